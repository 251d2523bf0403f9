// The real FFT of the large orders at levels 1 to 4 (the row-column decomposition with its tiled
// bit reversal and, at the largest orders, one more split of the rows) through the level
// entries, against FFTW in double precision, against the level-0 transform and against each
// other.
#include "tests/vector/YFFTLevelChecks.h"
#include "tests/vector/YFFTLevelEntries.h"
#include "tests/vector/YFFTReference.h"

#include <gtest/gtest.h>

#include <vector>

using namespace yfft_test;

namespace
{

// The orders of the normal accuracy runs, above those the medium-order tests check (which reach
// the first large order of every level) up to one beyond the first tiled order of every level.
constexpr int FirstCheckedOrder = 20;
constexpr int LastCheckedOrder = 22;

int FirstLargeOrder(int level)
{
    return YFFTLastMediumOrder(level) + 1;
}

int FirstTiledOrder(int level)
{
    return level == 1 ? 21 : 20;
}

} // namespace

// Every large order of the normal runs and every flag, forward, inverse and round trip, agrees
// with FFTW within float accuracy and with the level-0 transform.
TEST(YFFTRealLarge, MatchesFftwAndLevel0AtTheLargeOrders)
{
    for (int order = FirstCheckedOrder; order <= LastCheckedOrder; ++order)
    {
        YFFTCheckLevelsAtOrder(1, 4, order, {1, 2, 4, 8}, true);
    }
}

// The orders above those need gigabytes and minutes; they run when VELLUMBRA_LONG_TESTS=1, one
// flag per order. Orders 26 (level 1) and 27 split their rows once more.
TEST(YFFTRealLarge, LongMatchesFftwAtTheLargestOrders)
{
    if (!YFFTLongTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_LONG_TESTS=1 to run orders 23 to 27";
    }
    const int flags[] = {1, 2, 4, 8};
    for (int order = LastCheckedOrder + 1; order <= 27; ++order)
    {
        YFFTCheckLevelsAtOrder(1, 4, order, {flags[(order + 1) % 4]}, false);
    }
}

// An impulse, the alternating signal and a constant give their spectra exactly at the large
// orders, on both sides of the tiled bit reversal.
TEST(YFFTRealLarge, ExactSpectraOfImpulseAlternationAndConstant)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            for (int order = FirstLargeOrder(level); order <= FirstTiledOrder(level); ++order)
            {
                YFFTCheckExactSpectra(level, order);
            }
        });
}

// Placement, alignment and the work buffer never change a bit at the first large order and the
// first tiled one of each level; an out-of-place forward transform copies its source first.
TEST(YFFTRealLarge, PlacementAndAlignmentNeverChangeBits)
{
    YFFTForEachVectorLevel(
        [](int level)
        {
            for (int order : {FirstLargeOrder(level), FirstTiledOrder(level)})
            {
                YFFTCheckPlacement(level, order);
            }
        });
}

// Where two levels split an order alike and their rows follow the same radix plan, they give
// the same bits, since the column passes and the permutations are one implementation: levels 1
// and 2 at orders 19 and 21 (rows of 2^14 and 2^16 points), levels 2 and 3 at orders 19 and 20.
TEST(YFFTRealLarge, LevelsAgreeToTheBitWhereTheirDecompositionsAgree)
{
    struct Pair
    {
        int order;
        int a;
        int b;
    };
    for (const Pair& pair : {Pair{19, 1, 2}, Pair{21, 1, 2}, Pair{19, 2, 3}, Pair{20, 2, 3}})
    {
        SCOPED_TRACE(testing::Message()
                     << "order " << pair.order << " levels " << pair.a << ", " << pair.b);
        const std::vector<float> x = RandomFloats(int64_t(1) << pair.order, 8000 + pair.order);
        for (bool inverse : {false, true})
        {
            std::vector<float> results[YVecLevelCount];
            YFFTForEachLevelIn(pair.a, pair.b,
                               [&](int level)
                               {
                                   YFFTLevelRecord r(level, pair.order, 1);
                                   results[level] = YFFTTransformed(level, inverse, r, x);
                               });
            if (!results[pair.b].empty())
            {
                EXPECT_TRUE(
                    YVecSameBytes(results[pair.a].data(), results[pair.b].data(), 4 * x.size()));
            }
        }
    }
}

// One record serves four threads at once, each with its own work buffer or none.
TEST(YFFTRealLarge, ThreadsShareOneRecord)
{
    YFFTForEachVectorLevel(
        [](int level)
        { YFFTCheckThreadsShareOneRecord(level, FirstTiledOrder(level), 4, true, 4, 3); });
}
