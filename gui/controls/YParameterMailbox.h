#pragma once

#include <atomic>
#include <cstdint>

// Where the effect's change reports meet the editor: the reports come from any thread (the
// audio thread under automation) and only set bits, one per parameter and one for "all",
// without allocating or locking. The GUI side posts one refresh while bits are set and none
// is queued, and the refresh takes the bits: several reports of a parameter between two
// refreshes give one.
class YParameterMailbox
{
public:
    // Parameters beyond these indexes are reported as "all".
    static constexpr int32_t Capacity = 64 * 64;

    // Any thread: the parameter changed (a negative index: all of them).
    void Report(int32_t index) noexcept;
    // Any thread: true once for each batch of reports, when a refresh should be posted
    // (something is reported and no refresh is queued); the refresh is then queued.
    bool ClaimRefresh() noexcept;
    // Gives a claim back when its refresh could not be posted.
    void ReleaseClaim() noexcept { m_queued.store(false, std::memory_order_release); }

    // The GUI thread's refresh: ends the queued state, then hands over what was reported,
    // the "all" report first and then each parameter in ascending order.
    template <class All, class One> void Take(All&& all, One&& one)
    {
        m_queued.store(false, std::memory_order_release);
        if (m_all.exchange(false, std::memory_order_acq_rel))
            all();
        const uint64_t words = m_summary.exchange(0, std::memory_order_acq_rel);
        for (int32_t w = 0; w < 64; ++w)
        {
            if ((words >> w & 1) == 0)
                continue;
            uint64_t bits = m_words[w].exchange(0, std::memory_order_acq_rel);
            while (bits != 0)
            {
                const int32_t bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                one(w * 64 + bit);
            }
        }
    }

    // Whether anything is reported and not taken yet.
    bool HasReports() const noexcept;

private:
    std::atomic<bool> m_all{false};
    std::atomic<bool> m_queued{false};
    // Bit w: word w holds reports.
    std::atomic<uint64_t> m_summary{0};
    std::atomic<uint64_t> m_words[64] = {};
};
