// The real FFT through its level-0 entries, against independent references.
#include "tests/vector/YFFTLevelChecks.h"
#include "tests/vector/YFFTLevelEntries.h"

#include <gtest/gtest.h>

#include <vector>

// Every order of the normal range, on both sides of every path limit, every flag.
TEST(YFFTRealLevel0, MatchesReferenceAtEveryOrderAndFlag)
{
    for (int order = 0; order <= 20; ++order)
    {
        YFFTCheckLevelsAtOrder(0, 0, order, {1, 2, 4, 8}, false);
    }
}

// The orders above 2^20 need gigabytes and minutes; they run when VELLUMBRA_LONG_TESTS=1.
TEST(YFFTRealLevel0, LongMatchesReferenceAtTheLargestOrders)
{
    if (!YFFTLongTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_LONG_TESTS=1 to run orders 21 to 27";
    }
    for (int order = 21; order <= 27; ++order)
    {
        YFFTCheckLevelsAtOrder(0, 0, order, {1, 2, 4, 8}, false);
    }
}

TEST(YFFTRealLevel0, ExactSpectraOfImpulseAlternationAndConstant)
{
    for (int order = 1; order <= 14; ++order)
    {
        YFFTCheckExactSpectra(0, order);
    }
}

TEST(YFFTRealLevel0, SmallestOrdersFollowTheirFormulas)
{
    struct Case
    {
        int order;
        int flag;
        std::vector<float> input;
        std::vector<float> forward;
        std::vector<float> inverse;
    };
    const float r2 = 0.70710677f;
    const Case cases[] = {
        {0, 8, {3.0f}, {3.0f}, {3.0f}},
        {0, 4, {3.0f}, {3.0f}, {3.0f}},
        {1, 8, {3.0f, 5.0f}, {8.0f, -2.0f}, {8.0f, -2.0f}},
        {1, 1, {3.0f, 5.0f}, {4.0f, -1.0f}, {8.0f, -2.0f}},
        {1, 4, {3.0f, 5.0f}, {8.0f * r2, -2.0f * r2}, {8.0f * r2, -2.0f * r2}},
        {2, 8, {1.0f, 2.0f, 3.0f, 4.0f}, {10.0f, -2.0f, -2.0f, 2.0f}, {9.0f, -9.0f, -3.0f, 7.0f}},
        {2,
         2,
         {1.0f, 2.0f, 3.0f, 4.0f},
         {10.0f, -2.0f, -2.0f, 2.0f},
         {2.25f, -2.25f, -0.75f, 1.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
        YFFTLevelRecord r(0, c.order, c.flag);
        EXPECT_EQ(YFFTTransformed(0, false, r, c.input), c.forward);
        EXPECT_EQ(YFFTTransformed(0, true, r, c.input), c.inverse);
    }
    // An impulse at n = 1 of eight points shows the negative exponent.
    YFFTLevelRecord r(0, 3, 8);
    const std::vector<float> y = YFFTTransformed(0, false, r, {0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(y[2], r2);
    EXPECT_EQ(y[3], -r2);
}

// Out of place equals in place bit for bit, leaves the source alone, and no alignment of the
// source, destination or work buffer and no choice between a supplied and a missing work buffer
// changes a bit.
TEST(YFFTRealLevel0, PlacementAndAlignmentNeverChangeBits)
{
    for (int order = 0; order <= 18; ++order)
    {
        YFFTCheckPlacement(0, order);
    }
}

TEST(YFFTRealLevel0, ThreadsShareOneSpec)
{
    YFFTCheckThreadsShareOneRecord(0, 14, 1, false, 8, 100);
}
