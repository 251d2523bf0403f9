// The real FFT of the medium orders at levels 1 to 4 (the fused kernel of levels 1 to 3 or the
// medium-order kernel of level 4, and for the last medium order the bit reversal with the
// butterfly passes) through the level entries, against FFTW in double precision, against the
// level-0 transform and against each other.
#include "tests/vector/YFFTLevelChecks.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"

#include <gtest/gtest.h>

#include <vector>

using namespace yfft_test;

namespace
{

constexpr int FirstMediumOrder = 7;
// One past the last medium order of levels 2 and 3, so that both sides of every limit are seen.
constexpr int LastCheckedOrder = 19;

} // namespace

// Every medium order and flag, forward, inverse and round trip, agrees with FFTW within float
// accuracy and with the level-0 transform; the first order above the medium range is checked as
// well, so both sides of each path limit are seen.
TEST(YFFTRealMedium, MatchesFftwAndLevel0AtEveryOrderAndFlag)
{
    for (int order = FirstMediumOrder; order <= LastCheckedOrder; ++order)
    {
        YFFTCheckLevelsAtOrder(1, 4, order, {1, 2, 4, 8}, true);
    }
}

// An impulse, the alternating signal and a constant give their spectra exactly at every medium
// order of each level.
TEST(YFFTRealMedium, ExactSpectraOfImpulseAlternationAndConstant)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            for (int order = FirstMediumOrder; order <= YFFTLastMediumOrder(level); ++order)
            {
                YFFTCheckExactSpectra(level, order);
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
            for (int order = FirstMediumOrder; order <= YFFTLastMediumOrder(level); ++order)
            {
                YFFTCheckPlacement(level, order);
            }
        });
}

// Levels 2 and 3 give the same bits at every medium order; level 1 gives their bits where its
// radix plan is theirs (complex orders 6, 11, 14 and 16, the last on the permute-first path at
// level 1 and the fused path at levels 2 and 3).
TEST(YFFTRealMedium, LevelsAgreeToTheBitWhereTheirPlansAgree)
{
    for (int order = FirstMediumOrder; order <= YFFTLastMediumOrder(2); ++order)
    {
        SCOPED_TRACE(order);
        const int64_t n = int64_t(1) << order;
        const std::vector<float> x = RandomFloats(n, 7000 + order);
        for (bool inverse : {false, true})
        {
            std::vector<float> results[4];
            YFFTForEachQuadLevel(
                [&](int level)
                {
                    if (order <= YFFTLastMediumOrder(level))
                    {
                        YFFTLevelRecord r(level, order, 4);
                        results[level] = YFFTTransformed(level, inverse, r, x);
                    }
                });
            if (!results[3].empty())
            {
                EXPECT_TRUE(YVecSameBytes(results[2].data(), results[3].data(), 4 * n));
            }
            const bool samePlan = order == 7 || order == 12 || order == 15 || order == 17;
            if (samePlan && !results[2].empty())
            {
                EXPECT_TRUE(YVecSameBytes(results[1].data(), results[2].data(), 4 * n));
            }
        }
    }
}

// One record serves eight threads at once, each with its own work buffer or none.
TEST(YFFTRealMedium, ThreadsShareOneRecord)
{
    YFFTForEachVectorLevel([](int level)
                           { YFFTCheckThreadsShareOneRecord(level, 13, 1, false, 8, 50); });
}
