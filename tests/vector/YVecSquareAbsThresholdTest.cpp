// Square, absolute value and lower threshold: unary float maps whose rules are fixed per
// element (and, for the threshold, per level).

#include "tests/vector/YVecElementwiseCheck.h"
#include "vector/YVecAbs.h"
#include "vector/YVecSquare.h"
#include "vector/YVecThreshold.h"
#include "vector/companions/YVecCompanions.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace
{

using Bytes = std::uint8_t*;

std::vector<int> Lengths()
{
    // The companion test sizes its arrays by the last length, so the largest must stay at the end
    // of the list.
    return YVecTestLengths({1024, 2040, 2048, 2056});
}

// Runs a unary primitive (out of place or in place) through YVecExpectMap on random inputs.
template <typename Rule, typename Run>
void ExpectUnary(bool inPlace, YVecLevels levels, Rule&& rule, Run&& run)
{
    const std::vector<int> lengths = Lengths();
    const std::vector<std::uint32_t> x = YVecRandomInputs(lengths);
    // The rule maps input bits to expected bits and never sees the kernel. The harness also passes
    // a third pointer, which a unary map has no use for.
    YVecExpectMap<std::uint32_t, std::uint32_t>(
        lengths, levels, inPlace, x, x, [&](std::size_t i) { return rule(x[i]); },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        {
            // The in-place callers ignore src and work on dst alone, so with inPlace set dst must
            // hold the input before the call. Note that run takes src before dst, the reverse of
            // the harness order.
            float* d = reinterpret_cast<float*>(dst);
            ASSERT_EQ(YVecOk, run(level, reinterpret_cast<float*>(src), d, len));
        });
}

} // namespace

TEST(YVecSquare, OneRoundedProductPerElementAtEveryLevel)
{
    const auto square = YVEC_TEST_ENTRIES(YVecSquare);
    const auto inPlace = YVEC_TEST_ENTRIES(YVecSquareInPlace);
    // The expected value is one float multiplication, rounded once, and is compared through its
    // bits.
    const auto rule = [](std::uint32_t x)
    {
        const float v = YVecFloatOf(x);
        return YVecBitsOf(v * v);
    };
    ExpectUnary(false, {}, rule,
                [&](int level, float* src, float* dst, int len)
                { return square[level](src, dst, len); });
    ExpectUnary(true, {}, rule,
                [&](int level, float*, float* srcDst, int len)
                { return inPlace[level](srcDst, len); });
}

TEST(YVecSquare, SpecialValuesSquareAsIeeeArithmeticSays)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Chosen for the edges of the range: 2^64 squared is 2^128, just past the largest float, and
    // overflows to infinity, as does -2^70. 2^-70 squared is 2^-140, below the smallest normal
    // float 2^-126 yet exact as a denormal.
    const float in[6] = {-0.0f, inf, -inf, 0x1p64f, -0x1p70f, 0x1p-70f};
    const auto square = YVEC_TEST_ENTRIES(YVecSquare);
    YVecForEachLevel(square,
                     [&](int, auto entry)
                     {
                         float out[6];
                         // Overflow to infinity is a normal result here, so the status stays
                         // YVecOk.
                         ASSERT_EQ(YVecOk, entry(in, out, 6));
                         // Compared as bits because -0 == +0 as floats; the square of -0 must be
                         // +0.
                         EXPECT_EQ(0u, YVecBitsOf(out[0]));
                         EXPECT_EQ(inf, out[1]);
                         EXPECT_EQ(inf, out[2]);
                         EXPECT_EQ(inf, out[3]);
                         EXPECT_EQ(inf, out[4]);
                         EXPECT_EQ(0x1p-140f, out[5]); // subnormal, no flush by default
                     });
    // A caller that flushes tiny results to zero gets zero.
    YVecForEachLevel(square,
                     [&](int, auto entry)
                     {
                         // 0x1F80 is the default MXCSR, with the exceptions masked, and 0x8000
                         // adds flush-to-zero. It is set inside the lambda so that each level's
                         // call runs under it.
                         _mm_setcsr(0x1F80 | 0x8000);
                         float out[6];
                         ASSERT_EQ(YVecOk, entry(in, out, 6));
                         EXPECT_EQ(0u, YVecBitsOf(out[5]));
                     });
}

TEST(YVecAbs, ClearsOnlyTheSignBitAtEveryLevel)
{
    const auto abs = YVEC_TEST_ENTRIES(YVecAbs);
    const auto inPlace = YVEC_TEST_ENTRIES(YVecAbsInPlace);
    // Works on the integer pattern, so a NaN keeps its payload and stays signalling if it was:
    // 0xFF800001 becomes 0x7F800001.
    const auto rule = [](std::uint32_t x) { return YVecAllowedBits(x & 0x7FFFFFFF); };
    ExpectUnary(false, {}, rule,
                [&](int level, float* src, float* dst, int len)
                { return abs[level](src, dst, len); });
    ExpectUnary(true, {}, rule,
                [&](int level, float*, float* srcDst, int len)
                { return inPlace[level](srcDst, len); });
}

TEST(YVecAbs, CompanionsClearTheSignOrSaturateAtLevelsOneToFour)
{
    const std::vector<int> lengths = Lengths();
    const std::size_t n = std::size_t(lengths.back());
    std::vector<std::uint64_t> doubles = YVecRandomDoubleBits(n, YVecTestRandom());
    std::vector<std::int16_t> shorts(n);
    std::vector<std::int32_t> ints(n);
    // A reference, so the draws advance the generator itself rather than a copy. The order of the
    // draws decides the test data.
    std::mt19937& rng = YVecTestRandom();
    for (std::size_t i = 0; i < n; ++i)
    {
        shorts[i] = std::int16_t(rng());
        ints[i] = std::int32_t(rng());
    }
    // Zero and the minimum are planted by hand, since random 32-bit draws would hardly ever
    // produce them.
    shorts[3] = ints[3] = 0;
    shorts[5] = std::numeric_limits<std::int16_t>::min();
    ints[5] = std::numeric_limits<std::int32_t>::min();
    using AbsDouble = void (*)(const double*, double*, int);
    using AbsInt16 = void (*)(const std::int16_t*, std::int16_t*, int);
    using AbsInt32 = void (*)(const std::int32_t*, std::int32_t*, int);
    // The tables are indexed by level, but the maps below run them from level 1 to 4. These
    // kernels return void, so there is no status to check.
    const AbsDouble absDouble[YVecLevelCount] = YVEC_COMPANIONS(YVecAbsDoubleKernel);
    const AbsInt16 absInt16[YVecLevelCount] = YVEC_COMPANIONS(YVecAbsInt16Kernel);
    const AbsInt32 absInt32[YVecLevelCount] = YVEC_COMPANIONS(YVecAbsInt32Kernel);
    // Doubles are handled as 64-bit patterns so that NaN payloads and the sign of zero are
    // compared too.
    YVecExpectMap<std::uint64_t, std::uint64_t>(
        lengths, {1, 4}, false, doubles, doubles,
        [&](std::size_t i) { return YVecAllowedBits(doubles[i] & 0x7FFFFFFFFFFFFFFF); },
        [&](int level, Bytes dst, Bytes src, Bytes, int len) {
            absDouble[level](reinterpret_cast<const double*>(src), reinterpret_cast<double*>(dst),
                             len);
        });
    // The most negative value saturates to the largest.
    YVecExpectMap<std::int16_t, std::int16_t>(
        lengths, {1, 4}, false, shorts, shorts,
        [&](std::size_t i) {
            // Widening to int first leaves room for the result: -32768 gives 32768, which min
            // brings down to 32767. A wrapping absolute value would return -32768 unchanged.
            return YVecAllowedBits(
                YVecBitsOf(std::int16_t(std::min(32767, std::abs(int(shorts[i]))))));
        },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        {
            absInt16[level](reinterpret_cast<const std::int16_t*>(src),
                            reinterpret_cast<std::int16_t*>(dst), len);
        });
    YVecExpectMap<std::int32_t, std::int32_t>(
        lengths, {1, 4}, false, ints, ints,
        [&](std::size_t i)
        {
            // The same in 64 bits: -2147483648 gives 2147483648, which no int32 can hold, and is
            // cut to 2147483647. std::abs on the int itself would be undefined for that value.
            const std::int64_t a = std::abs(std::int64_t(ints[i]));
            return YVecAllowedBits(YVecBitsOf(std::int32_t(std::min<std::int64_t>(a, 2147483647))));
        },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        {
            absInt32[level](reinterpret_cast<const std::int32_t*>(src),
                            reinterpret_cast<std::int32_t*>(dst), len);
        });
}

TEST(YVecThresholdLowerInPlace, EachLevelKeepsItsOwnRuleForEqualValuesAndNaN)
{
    const auto entries = YVEC_TEST_ENTRIES(YVecThresholdLowerInPlace);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Here level is the threshold, and lvl below is the processor level. The two rules part on
    // zeros and NaN. With threshold +0 and x = -0, levels 1 to 4 write +0 and level 0 leaves -0.
    // With a NaN threshold each comparison is false, so levels 1 to 4 overwrite every element and
    // level 0 changes none.
    for (float level :
         {-200.0f, 0.0f, -0.0f, 1.0e-10f, -std::numeric_limits<float>::infinity(), nan})
    {
        SCOPED_TRACE(level);
        // Kept as bits so that a threshold of -0 or NaN must arrive in the output exactly.
        const std::uint32_t t = YVecBitsOf(level);
        // Levels 1-4: x stays only when x > level; level 0: the level wins only when level > x.
        ExpectUnary(
            true, {1, 4},
            [&](std::uint32_t x) { return YVecAllowedBits(YVecFloatOf(x) > level ? x : t); },
            [&](int lvl, float*, float* srcDst, int len)
            { return entries[lvl](srcDst, len, level); });
        // The range {0, 0} runs level 0 alone. A NaN input makes level > x false and is kept,
        // whereas the rule above replaces it because x > level is false too.
        ExpectUnary(
            true, {0, 0},
            [&](std::uint32_t x) { return YVecAllowedBits(level > YVecFloatOf(x) ? t : x); },
            [&](int, float*, float* srcDst, int len) { return entries[0](srcDst, len, level); });
    }
}

TEST(YVecThresholdLowerInPlace, FloorOfTheSpectrumDisplay)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values below, at and just above the floor of -200, then both infinities and a NaN.
    const float in[6] = {-250.0f, -200.0f, -199.5f, inf, -inf, nan};
    YVecForEachLevel(YVEC_TEST_ENTRIES(YVecThresholdLowerInPlace),
                     [&](int level, auto entry)
                     {
                         float data[6];
                         // The entry overwrites its input, so each level starts from a fresh copy.
                         std::memcpy(data, in, sizeof data);
                         ASSERT_EQ(YVecOk, entry(data, 6, -200.0f));
                         EXPECT_EQ(-200.0f, data[0]);
                         EXPECT_EQ(-200.0f, data[1]);
                         EXPECT_EQ(-199.5f, data[2]);
                         EXPECT_EQ(inf, data[3]);
                         // -infinity is an ordinary value below the floor and is raised to it.
                         EXPECT_EQ(-200.0f, data[4]);
                         // Only level 0 keeps the NaN.
                         EXPECT_EQ(level == 0, std::isnan(data[5]));
                     });
}
