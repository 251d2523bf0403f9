// The real FFT of the medium orders at levels 1 to 4 (the fused kernel of levels 1 to 3 or the
// medium-order kernel of level 4, and for the last medium order the bit reversal with the
// butterfly passes) through the level entries, against FFTW in double precision, against the
// level-0 transform and against each other.
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace yfft_test;

namespace
{

constexpr int FirstMediumOrder = 7;
// One past the last medium order of levels 2 and 3, so that both sides of every limit are seen.
constexpr int LastCheckedOrder = 19;

// A record made by a level's InitAlloc, with a work buffer of the reported size.
class Record
{
public:
    Record(int level, int order, int flag)
    {
        EXPECT_EQ(YFFTEntriesOfLevel[level].initAlloc(&spec_, order, flag, 0), YVecOk);
        int size = 0;
        EXPECT_EQ(YFFTRealGetBufferSize(spec_, &size), YVecOk);
        work_.resize(size);
    }
    ~Record() { YFFTRealFree(spec_); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    const YFFTRealSpec* Spec() const { return spec_; }
    std::uint8_t* Work() { return work_.empty() ? nullptr : work_.data(); }
    int WorkBytes() const { return static_cast<int>(work_.size()); }

private:
    YFFTRealSpec* spec_ = nullptr;
    std::vector<std::uint8_t> work_;
};

std::vector<float> Transformed(int level, bool inverse, Record& r, std::vector<float> x)
{
    const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
    EXPECT_EQ((inverse ? e.inverse : e.forward)(x.data(), r.Spec(), r.Work()), YVecOk);
    return x;
}

double Bound(int order)
{
    return order <= 16 ? 1e-6 : 2e-6;
}

} // namespace

// Every medium order and flag, forward, inverse and round trip, agrees with FFTW within float
// accuracy and with the level-0 transform; the first order above the medium range is checked as
// well, so both sides of each path limit are seen.
TEST(YFFTRealMedium, MatchesFftwAndLevel0AtEveryOrderAndFlag)
{
    for (int order = FirstMediumOrder; order <= LastCheckedOrder; ++order)
    {
        const int64_t n = int64_t(1) << order;
        const std::vector<float> x = RandomFloats(n, 4000 + order);
        const std::vector<double> spectrum = ReferenceForward(x.data(), order);
        const std::vector<float> packed = RandomFloats(n, 5000 + order);
        const std::vector<double> signal = ReferenceInverse(packed.data(), order);
        Record level0(0, order, 8);
        const std::vector<float> level0Forward = Transformed(0, false, level0, x);
        const std::vector<float> level0Inverse = Transformed(0, true, level0, packed);
        const std::vector<double> forward0(level0Forward.begin(), level0Forward.end());
        const std::vector<double> inverse0(level0Inverse.begin(), level0Inverse.end());
        YFFTForEachVectorLevel(
            [&](int level)
            {
                for (int flag : {1, 2, 4, 8})
                {
                    SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                    Record r(level, order, flag);
                    const double f = ScaleFactor(order, flag, 1);
                    const double g = ScaleFactor(order, flag, 2);

                    const std::vector<float> y = Transformed(level, false, r, x);
                    const ErrorStats fwd = Compare(y.data(), spectrum, f);
                    EXPECT_LE(fwd.relativeL2, Bound(order));
                    EXPECT_LE(fwd.maxOverRms, 1e-5);
                    EXPECT_LE(Compare(y.data(), forward0, f).relativeL2, 2 * Bound(order));

                    const std::vector<float> back = Transformed(level, true, r, y);
                    const std::vector<double> original(x.begin(), x.end());
                    EXPECT_LE(
                        Compare(back.data(), original, flag == 8 ? double(n) : 1.0).relativeL2,
                        2e-6);

                    const std::vector<float> z = Transformed(level, true, r, packed);
                    const ErrorStats inv = Compare(z.data(), signal, g);
                    EXPECT_LE(inv.relativeL2, Bound(order));
                    EXPECT_LE(inv.maxOverRms, 1e-5);
                    EXPECT_LE(Compare(z.data(), inverse0, g).relativeL2, 2 * Bound(order));
                }
            });
    }
}

// An impulse, the alternating signal and a constant give their spectra exactly at every medium
// order of each level.
TEST(YFFTRealMedium, ExactSpectraOfImpulseAlternationAndConstant)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            for (int order = FirstMediumOrder; order <= YFFTLastOwnOrder(level); ++order)
            {
                SCOPED_TRACE(order);
                const int64_t n = int64_t(1) << order;
                for (int flag : {1, 4, 8})
                {
                    Record r(level, order, flag);
                    const float f = static_cast<float>(ScaleFactor(order, flag, 1));
                    std::vector<float> impulse(n, 0.0f);
                    impulse[0] = 1.0f;
                    impulse = Transformed(level, false, r, impulse);
                    std::vector<float> alternating(n);
                    for (int64_t j = 0; j < n; ++j)
                    {
                        alternating[j] = j % 2 == 0 ? 1.0f : -1.0f;
                    }
                    alternating = Transformed(level, false, r, alternating);
                    const std::vector<float> constant =
                        Transformed(level, false, r, std::vector<float>(n, 0.5f));
                    for (int64_t k = 0; k < n; ++k)
                    {
                        ASSERT_EQ(impulse[k], (k < 2 || k % 2 == 0) ? f : 0.0f) << k;
                        ASSERT_EQ(alternating[k], k == 1 ? static_cast<float>(n) * f : 0.0f) << k;
                        ASSERT_EQ(constant[k], k == 0 ? 0.5f * static_cast<float>(n) * f : 0.0f)
                            << k;
                    }
                }
            }
        });
}

// Out of place equals in place to the bit and leaves the source alone; no alignment of source,
// destination or work buffer and no choice between a supplied and a missing work buffer changes
// a bit; a work buffer of the reported size is enough from any offset.
TEST(YFFTRealMedium, PlacementAndAlignmentNeverChangeBits)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            const YFFTLevelEntries& e = YFFTEntriesOfLevel[level];
            for (int order = FirstMediumOrder; order <= YFFTLastOwnOrder(level); ++order)
            {
                const int64_t n = int64_t(1) << order;
                const std::vector<float> x = RandomFloats(n, 6000 + order);
                Record r(level, order, 4);
                for (bool inverse : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << "order " << order << " inverse " << inverse);
                    auto outOfPlace = inverse ? e.inverseOutOfPlace : e.forwardOutOfPlace;
                    const std::vector<float> want = Transformed(level, inverse, r, x);
                    for (unsigned offset = 0; offset < 16; offset += 4)
                    {
                        SCOPED_TRACE(offset);
                        YVecGuardedBuffer src(4 * n, offset);
                        YVecGuardedBuffer dst(4 * n, (offset + 8) % 16);
                        YVecGuardedBuffer work(r.WorkBytes(), offset);
                        src.Assign(x.data(), 4 * n);
                        ASSERT_EQ(
                            outOfPlace(src.As<float>(), dst.As<float>(), r.Spec(), work.Data()),
                            YVecOk);
                        EXPECT_TRUE(YVecSameBytes(want.data(), dst.Data(), 4 * n));
                        EXPECT_TRUE(YVecSameBytes(x.data(), src.Data(), 4 * n));
                        ASSERT_EQ(outOfPlace(src.As<float>(), src.As<float>(), r.Spec(), nullptr),
                                  YVecOk);
                        EXPECT_TRUE(YVecSameBytes(want.data(), src.Data(), 4 * n));
                        EXPECT_TRUE(src.CheckGuards());
                        EXPECT_TRUE(dst.CheckGuards());
                        EXPECT_TRUE(work.CheckGuards());
                    }
                }
            }
        });
}

// Levels 2 and 3 give the same bits at every medium order; level 1 gives their bits where its
// radix plan is theirs (complex orders 6, 11, 14 and 16, the last on the permute-first path at
// level 1 and the fused path at levels 2 and 3).
TEST(YFFTRealMedium, LevelsAgreeToTheBitWhereTheirPlansAgree)
{
    if (!YVecLevelSupported(3))
    {
        GTEST_SKIP() << "needs levels 1 to 3";
    }
    for (int order = FirstMediumOrder; order <= YFFTLastOwnOrder(2); ++order)
    {
        SCOPED_TRACE(order);
        const int64_t n = int64_t(1) << order;
        const std::vector<float> x = RandomFloats(n, 7000 + order);
        for (bool inverse : {false, true})
        {
            std::vector<float> results[4];
            for (int level = 1; level <= 3; ++level)
            {
                if (order <= YFFTLastOwnOrder(level))
                {
                    Record r(level, order, 4);
                    results[level] = Transformed(level, inverse, r, x);
                }
            }
            EXPECT_TRUE(YVecSameBytes(results[2].data(), results[3].data(), 4 * n));
            const bool samePlan = order == 7 || order == 12 || order == 15 || order == 17;
            if (samePlan)
            {
                EXPECT_TRUE(YVecSameBytes(results[1].data(), results[2].data(), 4 * n));
            }
        }
    }
}

// One record serves eight threads at once, each with its own work buffer or none.
TEST(YFFTRealMedium, ThreadsShareOneRecord)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            const int order = 13;
            Record r(level, order, 1);
            const std::vector<float> x = RandomFloats(int64_t(1) << order, 88);
            const std::vector<float> want = Transformed(level, false, r, x);
            std::vector<int> mismatches(8, 0);
            std::vector<std::thread> threads;
            for (int t = 0; t < 8; ++t)
            {
                threads.emplace_back(
                    [&, t]
                    {
                        std::vector<std::uint8_t> own(r.WorkBytes());
                        for (int call = 0; call < 50; ++call)
                        {
                            std::vector<float> y = x;
                            YFFTEntriesOfLevel[level].forward(y.data(), r.Spec(),
                                                              t % 2 == 0 ? own.data() : nullptr);
                            mismatches[t] += y != want;
                        }
                    });
            }
            for (std::thread& t : threads)
            {
                t.join();
            }
            for (int t = 0; t < 8; ++t)
            {
                EXPECT_EQ(mismatches[t], 0) << "thread " << t;
            }
        });
}
