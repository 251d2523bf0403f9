/*
 * Collects change reports as atomic bits and lets one caller at a time claim the refresh that
 * takes them.
 */
#include "gui/controls/YParameterMailbox.h"

void YParameterMailbox::Report(int32_t index) noexcept
{
    if (index < 0 || index >= Capacity)
    {
        m_all.store(true, std::memory_order_release);
        return;
    }
    const int32_t word = index / 64;
    m_words[word].fetch_or(uint64_t(1) << (index % 64), std::memory_order_acq_rel);
    // The word's bit is set before the summary's, so a reader that sees the summary bit also finds
    // the report. Index 130 sets bit 2 of word 2.
    m_summary.fetch_or(uint64_t(1) << word, std::memory_order_acq_rel);
}

bool YParameterMailbox::HasReports() const noexcept
{
    return m_all.load(std::memory_order_acquire) || m_summary.load(std::memory_order_acquire) != 0;
}

bool YParameterMailbox::ClaimRefresh() noexcept
{
    if (!HasReports())
        return false;
    bool expected = false;
    return m_queued.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}
