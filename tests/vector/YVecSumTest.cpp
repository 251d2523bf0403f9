// The sum and the largest magnitude: every level against an independent sum and maximum, and
// every level against level 0 bit for bit.

#include "vector/YVecSum.h"

#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

// Byte offsets for YFloatBlock, measured from a 64-byte boundary. Each is a multiple of
// sizeof(float), so the floats stay aligned as floats while the block starts at each of the four
// float positions within 16 bytes.
constexpr unsigned kOffsets[] = {0, 4, 8, 12};

} // namespace

TEST(YVecMaxAbs, FindsTheLargestMagnitudeAtEveryOffsetAndLevel)
{
    const auto maxAbs = YVEC_TEST_ENTRIES(YVecMaxAbs);
    for (int len : YVecTestLengths({1000, 1001}))
    {
        // About a quarter of these values are special patterns, so infinities, subnormals and both
        // zeros take part. One infinity makes the expected maximum infinity.
        auto values = YVecRandomFloats(len, YVecTestRandom());
        float expected = 0.0f;
        for (float& v : values)
        {
            if (std::isnan(v))
            {
                // v is a reference, so the replacement is also what the kernels read. Its
                // magnitude is +0 and cannot raise the expected maximum.
                v = -0.0f; // where a NaN lies decides its effect: see the header
            }
            expected = std::max(expected, std::fabs(v));
        }
        YVecForEachLevel(maxAbs,
                         [&](int, auto entry)
                         {
                             for (unsigned offset : kOffsets)
                             {
                                 YVecGuardedBuffer block = YFloatBlock(values, offset);
                                 // No magnitude is negative, so an entry that reports YVecOk
                                 // without storing a result fails the comparison.
                                 float result = -1.0f;
                                 // A failed ASSERT leaves only this lambda: the remaining offsets
                                 // of this level are skipped, and the next level still runs.
                                 ASSERT_EQ(YVecOk, entry(block.As<float>(), len, &result));
                                 EXPECT_EQ(YVecBitsOf(expected), YVecBitsOf(result))
                                     << "len " << len;
                             }
                         });
    }
}

TEST(YVecMaxAbs, CoversEveryElementAfterAnUnalignedStart)
{
    const auto maxAbs = YVEC_TEST_ENTRIES(YVecMaxAbs);
    YVecForEachLevel(maxAbs,
                     [&](int, auto entry)
                     {
                         // The largest magnitude belongs to the smallest signed value, so a
                         // maximum taken without clearing signs would give 2 instead of 3.
                         const float four[] = {-3.0f, 1.0f, 2.0f, 0.5f};
                         float result = 0.0f;
                         ASSERT_EQ(YVecOk, entry(four, 4, &result));
                         EXPECT_EQ(3.0f, result);

                         // 4 elements at an unaligned address followed by 13 more: the peak
                         // anywhere is found.
                         for (int peak = 0; peak < 17; ++peak)
                         {
                             // 17 is 4 + 3 * 4 + 1, so the last peak position lies beyond the full
                             // groups of four. A kernel that misses the peak returns 0.25.
                             std::vector<float> values(17, 0.25f);
                             values[peak] = -7.0f;
                             YVecGuardedBuffer block = YFloatBlock(values, 4);
                             ASSERT_EQ(YVecOk, entry(block.As<float>(), 17, &result));
                             EXPECT_EQ(7.0f, result) << "peak at " << peak;
                         }
                     });
}

TEST(YVecMaxAbs, FewerThanFourElementsStartFromZeroAndSkipNaN)
{
    const auto maxAbs = YVEC_TEST_ENTRIES(YVecMaxAbs);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    YVecForEachLevel(maxAbs,
                     [&](int, auto entry)
                     {
                         const float negativeZero[] = {-0.0f};
                         float result = -1.0f;
                         ASSERT_EQ(YVecOk, entry(negativeZero, 1, &result));
                         // Compared as bits because -0.0f == 0.0f holds: a result that kept the
                         // sign would pass a float comparison.
                         EXPECT_EQ(0u, YVecBitsOf(result));
                         // The NaN stands between the peak and a smaller value. A maximum that the
                         // NaN displaced would end as NaN or 1.5, not 2.
                         const float withNan[] = {-2.0f, nan, 1.5f};
                         ASSERT_EQ(YVecOk, entry(withNan, 3, &result));
                         EXPECT_EQ(2.0f, result);
                     });
}

TEST(YVecSum, AddsEveryElementAtEveryOffsetAndLevelInTheSameOrder)
{
    const auto sum = YVEC_TEST_ENTRIES(YVecSum);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (int len : YVecTestLengths({1000, 1001}))
    {
        std::vector<float> values(len);
        // The reference is summed in double, so its own rounding is negligible beside the float
        // error allowed below.
        double expected = 0.0, magnitude = 0.0;
        for (float& v : values)
        {
            v = dist(YVecTestRandom());
            expected += v;
            magnitude += std::fabs(v);
        }
        for (unsigned offset : kOffsets)
        {
            YVecGuardedBuffer block = YFloatBlock(values, offset);
            float level0 = 99.0f;
            // Level 0 runs again for each offset, so the bitwise comparison is between levels on
            // the same block; sums at different offsets are not compared with each other.
            ASSERT_EQ(YVecOk, sum[0](block.As<float>(), len, &level0));
            // The tolerance is the usual bound for float summation: one rounding of at most 2^-24
            // relative error per addition, scaled by the sum of magnitudes. With 1000 values and a
            // magnitude sum near 500 it allows about 0.03.
            EXPECT_NEAR(expected, level0, len * 0x1p-24 * magnitude) << "len " << len;
            YVecForEachLevel(sum,
                             [&](int, auto entry)
                             {
                                 float s = 99.0f;
                                 ASSERT_EQ(YVecOk, entry(block.As<float>(), len, &s));
                                 EXPECT_EQ(YVecBitsOf(level0), YVecBitsOf(s)) << "len " << len;
                             });
        }
    }
    std::vector<float> counting(100);
    for (int i = 0; i < 100; ++i)
    {
        // The sum of 1 to 100 is 5050, and every partial sum is an integer far below 2^24. No
        // addition rounds in any order, so exact equality is right here.
        counting[i] = float(i + 1);
    }
    YVecForEachLevel(sum,
                     [&](int, auto entry)
                     {
                         for (unsigned offset : kOffsets)
                         {
                             YVecGuardedBuffer block = YFloatBlock(counting, offset);
                             float s = 0.0f;
                             ASSERT_EQ(YVecOk, entry(block.As<float>(), 100, &s));
                             EXPECT_EQ(5050.0f, s);
                         }
                     });
}

TEST(YVecSum, AddsInTheFourLanesItsHeaderNames)
{
    // 1 + 2^-24 is not a float: added in index order 1 + e + e ... stays 1, while lanes that
    // gather the small terms first keep them. From an aligned start lane k takes the elements
    // k, k + 4 ...; lanes end as (0 + 2) + (1 + 3).
    const auto sum = YVEC_TEST_ENTRIES(YVecSum);
    const float e = 0x1p-24f;
    std::vector<float> values = {1.0f, e, e, e, 0.0f, e, e, e};
    // Lane 0 holds 1 and the other three hold 2^-23 each. The first pair gives 1 + 2^-23, the
    // second 2^-22, and the total 1 + 3 * 2^-23 is exactly a float. Another grouping may round
    // differently, which the bit comparison shows.
    float expected = ((1.0f + 0.0f) + (e + e)) + ((e + e) + (e + e));
    YVecForEachLevel(sum,
                     [&](int, auto entry)
                     {
                         // Offset 0 is required: the expected lanes hold only for an aligned
                         // start. Eight elements give each lane two terms.
                         YVecGuardedBuffer block = YFloatBlock(values, 0);
                         float s = 0.0f;
                         ASSERT_EQ(YVecOk, entry(block.As<float>(), 8, &s));
                         EXPECT_EQ(YVecBitsOf(expected), YVecBitsOf(s));
                     });
}
