/*
 * Checks the complex magnitude at each level, first through the YVecComplexMagnitude entries and
 * then through the kernels for split, double and integer input. Generated pairs go through one
 * level at a time, and the results are held against a reference computed here. Level 0 has to
 * match the reference bit for bit; the faster levels get a small relative tolerance but must agree
 * with one another exactly. The companion kernels are reached through a table of function pointers
 * indexed by level, and their tests run over that table. Several outputs carry one extra element
 * set to -1, which a magnitude can never be, so a write past the end shows up.
 */
#include "vector/YVecComplexMagnitude.h"
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace
{

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The exact magnitude: squares and sum in double, the root correctly
// rounded, rounded once more to single.
float Exact(float re, float im)
{
    // A float has 24 significant bits, so each square fits exactly in the 53 bits of a double, and
    // only the sum, the root and the final narrowing can round. The squares also stay in range:
    // 1e20 squares to 1e40 and 1e-23 to 1e-46, both ordinary doubles. For (3e38, 3e38) the root is
    // about 4.24e38, above the largest float, and the narrowing gives infinity.
    return float(std::sqrt(double(re) * re + double(im) * im));
}

// Runs one level's entry over interleaved re, im pairs and returns one float per pair. The level
// indexes the table of entries directly, so it must be a valid level number. The offsets are
// handed on unchanged; tests vary them because the destination's position decides which elements
// share a group.
std::vector<float> Magnitudes(int level, const std::vector<float>& pairs, unsigned srcOffset,
                              unsigned dstOffset)
{
    return YPairsToFloats(YVEC_TEST_ENTRIES(YVecComplexMagnitude)[level], pairs, srcOffset,
                          dstOffset);
}

// Pairs of varied magnitude, some with a zero part.
std::vector<float> RandomPairs(int len, std::mt19937& rng)
{
    std::vector<float> v = YOrdinaryFloats(2 * len, rng, 2.0f);
    // Sums of squares stay normal in single; tiny and huge ones have their own
    // tests.
    std::uniform_int_distribution<int> exponent(-50, 50);
    for (int i = 0; i < len; ++i)
    {
        // Both parts share e, and the second exponent differs from it by at most 5, so the two
        // squares stay comparable in size. With independent exponents one square would often
        // vanish beside the other, and the addition would hardly be tested.
        const int e = exponent(rng);
        v[2 * i] = std::ldexp(v[2 * i], e);
        v[2 * i + 1] = std::ldexp(v[2 * i + 1], e + exponent(rng) / 10);
        // Pairs 5, 16, 27 and so on become purely real, where the magnitude is just the absolute
        // value of the real part.
        if (i % 11 == 5)
            v[2 * i + 1] = 0.0f;
    }
    return v;
}

// Level 0 is exact; levels 1-4 are within 4e-7 relative of it and agree bit
// for bit with each other for the same dst address modulo 16.
TEST(YVecComplexMagnitude, LevelZeroIsExactAndTheFastLevelsAreClose)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({1000, 4099}))
        for (unsigned srcOffset : {0u, 4u, 8u, 1u})
            for (unsigned dstOffset : YAllOffsets())
            {
                const std::vector<float> pairs = RandomPairs(len, rng);
                // Holds the output of the first fast level that runs, as the yardstick for the
                // later ones. It starts empty for each combination of length and offsets, because
                // the levels need to agree only for the same destination alignment.
                std::vector<float> fast;
                YVecForEachLevel(
                    [&](int level)
                    {
                        const std::vector<float> got =
                            Magnitudes(level, pairs, srcOffset, dstOffset);
                        for (int i = 0; i < len; ++i)
                        {
                            const float want = Exact(pairs[2 * i], pairs[2 * i + 1]);
                            if (level == 0)
                            {
                                ASSERT_EQ(YVecBitsOf(want), YVecBitsOf(got[i])) << "i " << i;
                            }
                            else
                            {
                                // The tolerance is relative, so it shrinks to nothing when the
                                // magnitude is 0, and the result must then be exactly 0. A failed
                                // ASSERT returns from the lambda only.
                                ASSERT_NEAR(want, got[i], 4e-7 * want) << "i " << i;
                            }
                        }
                        if (level == 0)
                            return;
                        if (fast.empty())
                            fast = got;
                        // This is stricter than the tolerance above: two levels could both lie
                        // within 4e-7 of the exact value and still differ in their last bits.
                        EXPECT_TRUE(YVecSameBytes(fast.data(), got.data(), 4 * len))
                            << "len " << len << " offsets " << srcOffset << ", " << dstOffset;
                    });
            }
}

TEST(YVecComplexMagnitude, SpecialValues)
{
    struct Case
    {
        float re, im;
        float want; // at every level, exactly
    };
    // Results are compared by bits, so (-0, -0) has to give +0, not merely something equal to
    // zero. For (3e38, 3e38) the true magnitude, about 4.24e38, is itself beyond single. For
    // (-3e19, 4e19) only the squares are, at 9e38 and 1.6e39, while the answer 5e19 fits.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {-0.0f, -0.0f, 0.0f},
        {kInf, 1.0f, kInf},
        {1.0f, -kInf, kInf},
        {3e38f, 3e38f, kInf},
        // The single sum overflows; the result comes from the parts.
        {1e20f, 0.0f, 1e20f},
        {-3e19f, 4e19f, 5e19f},
    };
    for (const Case& c : cases)
        YVecForEachLevel(
            [&](int level)
            {
                // Alone (head of an unaligned dst) and inside a full group.
                for (unsigned dstOffset : {4u, 0u})
                {
                    // Eight pairs of (1, 1), the first of which is replaced by the case. Its
                    // neighbour must still give the square root of 2, so special handling of one
                    // element may not disturb the others.
                    std::vector<float> pairs(16, 1.0f);
                    pairs[0] = c.re;
                    pairs[1] = c.im;
                    const std::vector<float> got = Magnitudes(level, pairs, 0, dstOffset);
                    EXPECT_EQ(YVecBitsOf(c.want), YVecBitsOf(got[0])) << c.re << ", " << c.im;
                    EXPECT_NEAR(std::sqrt(2.0), got[1], 4e-7 * std::sqrt(2.0));
                }
                for (float nan : {kNaN, -kNaN})
                {
                    // The first pair has its NaN in the real part and the second in the imaginary
                    // part. Only isnan is asked, so the test fixes neither the payload nor the
                    // sign of the result.
                    const std::vector<float> a = Magnitudes(level, {nan, 1.0f, 2.0f, nan}, 0, 0);
                    EXPECT_TRUE(std::isnan(a[0]) && std::isnan(a[1]));
                }
            });
}

// A group of eight that holds a zero, subnormal or NaN sum takes the exact
// root for all eight: (3, 4) is then exactly 5.
TEST(YVecComplexMagnitude, GroupsWithAZeroOrNaNSumTakeTheExactRoot)
{
    // Each value spoils the group in its own way: 0 gives a zero sum, NaN a NaN sum, and 1e-20
    // squares to 1e-40, which is below the smallest normal float of about 1.18e-38 but not yet
    // zero.
    for (float odd : {0.0f, kNaN, 1e-20f})
        YVecForEachLevel(
            [&](int level)
            {
                if (level == 0)
                    return;
                std::vector<float> pairs;
                for (int i = 0; i < 8; ++i)
                {
                    // Slot 5 takes the odd pair. The others are multiples of (3, 4), whose sums
                    // are exact in single: i = 2 gives (9, 12), sum 225, root 15. An error in
                    // these slots can therefore come only from the root.
                    pairs.push_back(i == 5 ? odd : 3.0f * (i + 1));
                    pairs.push_back(i == 5 ? 0.0f : 4.0f * (i + 1));
                }
                // Destination offset 0 matters here: it keeps all eight results in one group,
                // whereas an unaligned start would split some off as a head.
                const std::vector<float> got = Magnitudes(level, pairs, 0, 0);
                for (int i = 0; i < 8; ++i)
                    if (i != 5)
                    {
                        const float s =
                            pairs[2 * i] * pairs[2 * i] + pairs[2 * i + 1] * pairs[2 * i + 1];
                        EXPECT_EQ(std::sqrt(s), got[i]);
                        EXPECT_EQ(5.0f * (i + 1), got[i]);
                    }
                // A square that underflows in single gives 0 at levels 1-4.
                EXPECT_EQ(0.0f, Magnitudes(level, {1e-23f, 0.0f}, 0, 0)[0]);
            });
    // Level 0 keeps the tiny magnitude.
    EXPECT_EQ(1e-23f, Magnitudes(0, {1e-23f, 0.0f}, 0, 0)[0]);
}

TEST(YVecComplexMagnitude, BadArgumentsWriteNothing)
{
    float v[4] = {3, 4, 5, 12}, out[2] = {42, 42};
    const auto entries = YVEC_TEST_ENTRIES(YVecComplexMagnitude);
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         // Both arguments are bad in this call, and the null pointer has to be
                         // reported ahead of the size.
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, out, 0));
                         EXPECT_EQ(YVecErrNullPointer, entry(v, nullptr, 2));
                         EXPECT_EQ(YVecErrBadSize, entry(v, out, 0));
                         EXPECT_EQ(YVecErrBadSize, entry(v, out, -1));
                         // The 42 stored beforehand must survive all four rejected calls.
                         EXPECT_EQ(42.0f, out[0]);
                     });
    // The last call uses the function itself instead of a level's entry. Its second pair is (5,
    // 12), with magnitude 13.
    EXPECT_EQ(YVecOk, YVecComplexMagnitude(v, out, 2));
    EXPECT_NEAR(13.0f, out[1], 1e-5);
}

// ---------------------------------------------------------------------------
// The magnitude kernels of other element types (levels 1-4).

struct Companions
{
    // Each field takes its type from the level 1 kernel, so a kernel of another level fits only if
    // its signature is the same; a mismatch stops the build.
    decltype(&yvec::lvl1::YVecMagnitudeSplitKernel) split;
    decltype(&yvec::lvl1::YVecComplexMagnitudeDoubleKernel) complexDouble;
    decltype(&yvec::lvl1::YVecMagnitudeSplitDoubleKernel) splitDouble;
    decltype(&yvec::lvl1::YVecComplexMagnitudeInt16ToFloatKernel) int16ToFloat;
    // The scaled kernels take sf after the length and give the magnitude times 2^-sf as an
    // integer, so a negative sf enlarges the result.
    decltype(&yvec::lvl1::YVecComplexMagnitudeInt16ScaledKernel) int16Scaled;
    decltype(&yvec::lvl1::YVecMagnitudeSplitInt16ScaledKernel) splitInt16Scaled;
    decltype(&yvec::lvl1::YVecComplexMagnitudeInt32ScaledKernel) int32Scaled;
};

// The names stand in the order of the fields in Companions, since the braces fill them by
// position. A field added to the struct needs its kernel at the same place here.
#define YVEC_MAGNITUDE_COMPANIONS(ns)                                                              \
    Companions                                                                                     \
    {                                                                                              \
        ns::YVecMagnitudeSplitKernel, ns::YVecComplexMagnitudeDoubleKernel,                        \
            ns::YVecMagnitudeSplitDoubleKernel, ns::YVecComplexMagnitudeInt16ToFloatKernel,        \
            ns::YVecComplexMagnitudeInt16ScaledKernel, ns::YVecMagnitudeSplitInt16ScaledKernel,    \
            ns::YVecComplexMagnitudeInt32ScaledKernel                                              \
    }

// Indexed by level. The empty braces leave all of level 0's pointers null, so a test must not call
// through that row.
const Companions kCompanions[YVecLevelCount] = {
    {},
    YVEC_MAGNITUDE_COMPANIONS(yvec::lvl1),
    YVEC_MAGNITUDE_COMPANIONS(yvec::lvl2),
    YVEC_MAGNITUDE_COMPANIONS(yvec::lvl3),
    YVEC_MAGNITUDE_COMPANIONS(yvec::lvl4),
    YVEC_MAGNITUDE_COMPANIONS(yvec::lvl4), // level 5 runs level 4's
};

// |z| 2^-sf rounded to nearest with ties to even, saturated, from the exact
// sum of squares: the 16-bit kernels' contract, computed independently.
std::int64_t Scaled16Reference(std::int64_t re, std::int64_t im, int sf)
{
    // Two squares of -32768 add up to 2^31, one more than a signed 32-bit integer holds, hence the
    // 64-bit parameters.
    const long double v = std::sqrt((long double)(re * re + im * im)) * std::ldexp(1.0L, -sf);
    const long double r = std::nearbyint(v); // the default mode rounds ties to even
    // The limit is applied before the conversion, because with sf = -100 the value can exceed what
    // 64 bits hold, and converting it would be undefined. No lower limit is needed, as a magnitude
    // is not negative.
    return r > 32767 ? 32767 : std::int64_t(r);
}

// The 32-bit kernel is defined by its double computation.
std::int64_t Scaled32Reference(std::int32_t re, std::int32_t im, int sf)
{
    // Squares of 32-bit parts reach 2^62, more than a double's 53 bits can hold exactly, so they
    // may round. The kernel is compared for equality, so this has to stay in double: a wider type
    // could settle a value near a tie the other way.
    const double v = std::sqrt(double(re) * re + double(im) * im) * std::ldexp(1.0, -sf);
    const double r = std::nearbyint(v);
    return r > 2147483647.0 ? 2147483647 : std::int64_t(r);
}

TEST(YVecMagnitudeCompanions, FloatAndDoubleKernelsMatchTheExactRoot)
{
    std::mt19937& rng = YVecTestRandom();
    for (int len : YVecTestLengths({1001}))
    {
        const std::vector<float> pairs = RandomPairs(len, rng);
        std::vector<float> re(len), im(len);
        std::vector<double> dpairs(2 * len);
        for (int i = 0; i < len; ++i)
        {
            re[i] = pairs[2 * i], im[i] = pairs[2 * i + 1];
            // The factor moves the parts far outside the range of single, so a double kernel that
            // passed through float would fail. An element of 1.0 becomes about 1e100, whose
            // square, 1e200, is still finite in double.
            dpairs[2 * i] = double(re[i]) * 1.000000001e100;
            dpairs[2 * i + 1] = double(im[i]) * 1.000000001e100;
        }
        YForEachKernelLevel(kCompanions,
                            [&](const Companions& k)
                            {
                                std::vector<float> split(len + 1, -1.0f);
                                k.split(re.data(), im.data(), split.data(), len);
                                // Exchanging the arrays changes nothing.
                                std::vector<float> swapped(len, -1.0f);
                                k.split(im.data(), re.data(), swapped.data(), len);
                                std::vector<double> cd(len + 1, -1.0), sd(len, -1.0);
                                k.complexDouble(dpairs.data(), cd.data(), len);
                                std::vector<double> dre(len), dim(len);
                                for (int i = 0; i < len; ++i)
                                    dre[i] = dpairs[2 * i], dim[i] = dpairs[2 * i + 1];
                                k.splitDouble(dre.data(), dim.data(), sd.data(), len);
                                for (int i = 0; i < len; ++i)
                                {
                                    const float want = Exact(re[i], im[i]);
                                    ASSERT_NEAR(want, split[i], 4e-7 * want) << "i " << i;
                                    ASSERT_EQ(YVecBitsOf(split[i]), YVecBitsOf(swapped[i]));
                                    // The double kernels get no tolerance: both have to return
                                    // exactly what this plain double expression gives.
                                    const double dwant =
                                        std::sqrt(dre[i] * dre[i] + dim[i] * dim[i]);
                                    ASSERT_EQ(dwant, cd[i]);
                                    ASSERT_EQ(dwant, sd[i]);
                                }
                                EXPECT_EQ(-1.0f, split[len]);
                                EXPECT_EQ(-1.0, cd[len]);
                            });
    }
}

TEST(YVecMagnitudeCompanions, SplitFloatSpecialSums)
{
    // Read the arrays by column: a zero sum, a NaN, a subnormal sum (1e-40 plus 1e-42), a sum that
    // overflows single, an ordinary (3, 4), and an infinite part. All six go through in one call,
    // so each case also sits beside the others.
    const std::vector<float> re = {0.0f, kNaN, 1e-20f, 1e20f, 3.0f, kInf};
    const std::vector<float> im = {-0.0f, 1.0f, 1e-21f, 1e20f, 4.0f, 0.0f};
    YForEachKernelLevel(kCompanions,
                        [&](const Companions& k)
                        {
                            std::vector<float> out(re.size());
                            k.split(re.data(), im.data(), out.data(), int(re.size()));
                            EXPECT_EQ(0u, YVecBitsOf(out[0]));
                            EXPECT_TRUE(std::isnan(out[1]));
                            // A subnormal sum takes its exact root.
                            EXPECT_EQ(std::sqrt(1e-20f * 1e-20f + 1e-21f * 1e-21f), out[2]);
                            // The single sum would be 2e40 and overflow, yet the magnitude of
                            // about 1.41e20 fits and must be right to the last bit.
                            EXPECT_EQ(Exact(1e20f, 1e20f), out[3]);
                            EXPECT_NEAR(5.0f, out[4], 4e-7 * 5);
                            EXPECT_EQ(kInf, out[5]);
                        });
}

TEST(YVecMagnitudeCompanions, Int16ToFloat)
{
    std::mt19937& rng = YVecTestRandom();
    std::uniform_int_distribution<int> value(-32768, 32767);
    for (int len : YVecTestLengths({999}))
    {
        std::vector<std::int16_t> pairs(2 * len);
        for (auto& p : pairs)
            p = std::int16_t(value(rng));
        // The most negative pair gives the largest sum, 2^31, which does not fit a signed 32-bit
        // integer; its root is about 46340.95. The zero pair after it must give exactly 0 and
        // exists only from length 2 on, hence the tests on len.
        pairs[0] = pairs[1] = -32768;
        if (len > 1)
            pairs[2] = pairs[3] = 0;
        YForEachKernelLevel(kCompanions,
                            [&](const Companions& k)
                            {
                                std::vector<float> out(len + 1, -1.0f);
                                k.int16ToFloat(pairs.data(), out.data(), len);
                                for (int i = 0; i < len; ++i)
                                {
                                    const double want =
                                        std::sqrt(double(pairs[2 * i]) * pairs[2 * i] +
                                                  double(pairs[2 * i + 1]) * pairs[2 * i + 1]);
                                    ASSERT_NEAR(want, out[i], 5e-7 * want) << "i " << i;
                                }
                                EXPECT_NEAR(46340.95, out[0], 0.01);
                                if (len > 1)
                                {
                                    EXPECT_EQ(0.0f, out[1]);
                                }
                                EXPECT_EQ(-1.0f, out[len]);
                            });
    }
}

TEST(YVecMagnitudeCompanions, ScaledIntegersRoundToNearestEvenAndSaturate)
{
    struct Case
    {
        std::int16_t re, im;
        int sf;
        std::int16_t want;
    };
    // The ties show the rounding: (3, 4) with sf 1 is 2.5 and gives 2, (7, 24) is 12.5 and gives
    // 12, (9, 12) is 7.5 and gives 8. A negative sf multiplies: (100, 100) with -1 is 282.84 and
    // gives 283, and (300, 400) with -7 is 500 * 128 = 64000, which saturates to 32767.
    const Case worked[] = {
        {3, 4, 0, 5},   {1, 1, 0, 1},        {0, 0, 0, 0},          {-32768, -32768, 0, 32767},
        {3, 4, 1, 2},   {7, 24, 1, 12},      {9, 12, 1, 8},         {1, 2, 1, 1},
        {3, 4, -1, 10}, {100, 100, -1, 283}, {300, 400, -7, 32767},
    };
    YForEachKernelLevel(kCompanions,
                        [&](const Companions& k)
                        {
                            for (const Case& c : worked)
                            {
                                const std::int16_t pair[2] = {c.re, c.im};
                                std::int16_t out = -1;
                                k.int16Scaled(pair, &out, 1, c.sf);
                                EXPECT_EQ(c.want, out) << c.re << ", " << c.im << " sf " << c.sf;
                                k.splitInt16Scaled(&c.re, &c.im, &out, 1, c.sf);
                                EXPECT_EQ(c.want, out);
                            }
                        });
    std::mt19937& rng = YVecTestRandom();
    std::uniform_int_distribution<int> value(-32768, 32767);
    // The outer shifts go past any useful result on purpose. At 40 and 100 each magnitude rounds
    // to 0, and at -100 each nonzero one saturates while zero stays 0.
    for (int sf : {-100, -20, -9, -3, -1, 0, 1, 2, 5, 15, 16, 40, 100})
        for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 17, 1000})
        {
            std::vector<std::int16_t> pairs(2 * len), re(len), im(len);
            std::vector<std::int32_t> pairs32(2 * len);
            for (int i = 0; i < len; ++i)
            {
                // A third of the pairs span the full 16-bit range, a third stay within 2048 and a
                // third within 32. The small ones keep negative shifts from saturating everywhere,
                // so rounding is tested there too.
                const int scale = i % 3 == 0 ? 1 : i % 3 == 1 ? 16 : 1024;
                re[i] = pairs[2 * i] = std::int16_t(value(rng) / scale);
                im[i] = pairs[2 * i + 1] = std::int16_t(value(rng) / scale);
                pairs32[2 * i] = std::int32_t(pairs[2 * i]) * 65536 + value(rng);
                pairs32[2 * i + 1] = std::int32_t(pairs[2 * i + 1]) * 65536 + value(rng);
            }
            YForEachKernelLevel(
                kCompanions,
                [&](const Companions& k)
                {
                    std::vector<std::int16_t> a(len + 1, -1), b(len + 1, -1);
                    std::vector<std::int32_t> c(len + 1, -1);
                    k.int16Scaled(pairs.data(), a.data(), len, sf);
                    k.splitInt16Scaled(re.data(), im.data(), b.data(), len, sf);
                    k.int32Scaled(pairs32.data(), c.data(), len, sf);
                    for (int i = 0; i < len; ++i)
                    {
                        ASSERT_EQ(Scaled16Reference(re[i], im[i], sf), a[i])
                            << re[i] << ", " << im[i] << " sf " << sf;
                        // The split kernel is compared with the interleaved one, which has just
                        // been checked against the reference, so both are tied to the same value.
                        ASSERT_EQ(a[i], b[i]);
                        ASSERT_EQ(Scaled32Reference(pairs32[2 * i], pairs32[2 * i + 1], sf), c[i])
                            << pairs32[2 * i] << ", " << pairs32[2 * i + 1] << " sf " << sf;
                    }
                    EXPECT_EQ(-1, a[len]);
                    EXPECT_EQ(-1, b[len]);
                    EXPECT_EQ(-1, c[len]);
                });
        }
}

TEST(YVecMagnitudeCompanions, Int32KeepsTheCallersRoundingMode)
{
    YForEachKernelLevel(kCompanions,
                        [&](const Companions& k)
                        {
                            const std::int32_t pairs[6] = {3, 4, 9, 12, 2147483647, 2147483647};
                            std::int32_t out[3];
                            const int saved = std::fegetround();
                            // Rounding upward would turn 5 / 2 = 2.5 into 3, so the 2 expected
                            // below shows that the kernel rounds to nearest even whatever mode the
                            // caller has set. The 7.5 of the second pair gives 8 either way.
                            std::fesetround(FE_UPWARD);
                            k.int32Scaled(pairs, out, 3, 1);
                            EXPECT_EQ(FE_UPWARD, std::fegetround());
                            // The caller's mode is restored before anything else runs, because the
                            // references in this file rely on nearbyint rounding to nearest.
                            std::fesetround(saved);
                            EXPECT_EQ(2, out[0]);
                            EXPECT_EQ(8, out[1]);
                            // The last pair has a magnitude of about 3.04e9; without a shift it
                            // passes the 32-bit limit and saturates.
                            k.int32Scaled(pairs + 4, out, 1, 0);
                            EXPECT_EQ(2147483647, out[0]);
                        });
}

} // namespace
