/*
 * Checks the add, subtract and multiply-by-constant primitives bit by bit against host float
 * arithmetic. The main test builds a table of cases, each pairing a rule for the allowed result
 * bits with a call of one primitive at a given level, and hands every case to YVecExpectMap with
 * the same random inputs. Two smaller tests cover a destination that is also a source, and the
 * operand order of YVecSub.
 */
#include "vector/YVecArithmetic.h"
#include "tests/vector/YVecElementwiseCheck.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

// Lengths across the roads of levels 1-4: one by one below 11, blocks of 8, and streaming
// stores from 10,923 blocks after the peel (87,384 elements).
std::vector<int> Lengths()
{
    // 2040, 2048 and 2056 are 255, 256 and 257 blocks of 8. 87383 stays one element short of the
    // streaming limit of 10,923 * 8 = 87,384, while 87387 and 87400 lie past it.
    return YVecTestLengths({2040, 2048, 2056, 87383, 87387, 87400});
}

// IEEE sum or difference; when both operands are NaN either one's NaN may come out.
YVecAllowedBits Sum(std::uint32_t x, std::uint32_t y, bool subtract)
{
    // The answer here depends on which operand the instruction takes first, so both quieted
    // payloads are allowed. In all other cases, a single NaN included, there is one permitted bit
    // pattern.
    if (YVecIsNaNBits(x) && YVecIsNaNBits(y))
    {
        return {YVecQuieted(x), YVecQuieted(y)};
    }
    const float a = YVecFloatOf(x);
    const float b = YVecFloatOf(y);
    return YVecBitsOf(subtract ? a - b : a + b);
}

// Keeps the same allowance as Sum when both factors are NaN; otherwise the product must match in
// every bit, the sign of zero included.
YVecAllowedBits Product(std::uint32_t x, std::uint32_t y)
{
    if (YVecIsNaNBits(x) && YVecIsNaNBits(y))
    {
        return {YVecQuieted(x), YVecQuieted(y)};
    }
    return YVecBitsOf(YVecFloatOf(x) * YVecFloatOf(y));
}

using Bytes = std::uint8_t*;

// One row of the table. The rule works on bit patterns rather than floats, so that signed zeros
// and NaN payloads stay distinguishable.
struct Case
{
    const char* name;
    // For an in-place case x is what dst holds before the call: the constant cases pass dst alone
    // and their rules read only x. The two-operand in-place cases take y from src1.
    bool inPlace;
    // The rule for element i from x (first input) and y (second input).
    std::function<YVecAllowedBits(std::uint32_t x, std::uint32_t y)> rule;
    std::function<YVecStatus(int level, Bytes dst, Bytes src1, Bytes src2, int len)> run;
};

} // namespace

TEST(YVecArithmetic, EveryPrimitiveGivesTheIeeeResultAtEveryLevelAndOffset)
{
    const auto add = YVEC_TEST_ENTRIES(YVecAdd);
    const auto addInPlace = YVEC_TEST_ENTRIES(YVecAddInPlace);
    const auto addConst = YVEC_TEST_ENTRIES(YVecAddConst);
    const auto addConstInPlace = YVEC_TEST_ENTRIES(YVecAddConstInPlace);
    const auto sub = YVEC_TEST_ENTRIES(YVecSub);
    const auto subInPlace = YVEC_TEST_ENTRIES(YVecSubInPlace);
    const auto mulConst = YVEC_TEST_ENTRIES(YVecMulConstInPlace);

    // These lambdas refer to the entry arrays above by reference, so the arrays must outlive the
    // table.
    std::vector<Case> cases = {
        {"Add", false, [](auto x, auto y) { return Sum(x, y, false); },
         [&](int l, Bytes d, Bytes a, Bytes b, int n)
         {
             return add[l](reinterpret_cast<float*>(a), reinterpret_cast<float*>(b),
                           reinterpret_cast<float*>(d), n);
         }},
        {"AddInPlace", true, [](auto x, auto y) { return Sum(x, y, false); },
         [&](int l, Bytes d, Bytes a, Bytes, int n)
         { return addInPlace[l](reinterpret_cast<float*>(a), reinterpret_cast<float*>(d), n); }},
        // The second source minus the first.
        {"Sub", false, [](auto x, auto y) { return Sum(y, x, true); },
         [&](int l, Bytes d, Bytes a, Bytes b, int n)
         {
             return sub[l](reinterpret_cast<float*>(a), reinterpret_cast<float*>(b),
                           reinterpret_cast<float*>(d), n);
         }},
        {"SubInPlace", true, [](auto x, auto y) { return Sum(x, y, true); },
         [&](int l, Bytes d, Bytes a, Bytes, int n)
         { return subInPlace[l](reinterpret_cast<float*>(a), reinterpret_cast<float*>(d), n); }},
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 3.0e38 brings overflow: added to 1.0e38 it exceeds the largest float, about 3.4e38, and
    // gives infinity.
    for (float value : {1.5f, -0.0f, 0.0f, nan, -inf, 3.0e38f})
    {
        // A real addition would turn -0 + +0 into +0 and quiet a signalling NaN, which is why zero
        // needs its own branch in the rule. The comparison with 0.0f holds for -0 too.
        const std::uint32_t v = YVecBitsOf(value);
        // Adding a zero copies: -0 elements stay -0 and NaN payloads pass.
        const auto addRule = [v, value](std::uint32_t x, std::uint32_t)
        { return value == 0.0f ? YVecAllowedBits(x) : Sum(x, v, false); };
        // The constant is captured by value because the cases run after this loop has ended; a
        // reference to it would dangle.
        cases.push_back(
            {"AddConst", false, addRule, [&addConst, value](int l, Bytes d, Bytes a, Bytes, int n) {
                 return addConst[l](reinterpret_cast<float*>(a), value, reinterpret_cast<float*>(d),
                                    n);
             }});
        cases.push_back({"AddConstInPlace", true, addRule,
                         [&addConstInPlace, value](int l, Bytes d, Bytes, Bytes, int n)
                         { return addConstInPlace[l](value, reinterpret_cast<float*>(d), n); }});
    }
    // 1.0e-30 reaches the subnormal range: times 1.0e-10 it gives 1.0e-40, below the smallest
    // normal float of about 1.2e-38.
    for (float value : {1.0f, 0.0f, -0.0f, -1.0f, 3.25f, nan, inf, 1.0e-30f})
    {
        const std::uint32_t v = YVecBitsOf(value);
        // 1 leaves every bit alone; 0 of either sign gives +0 everywhere, NaN and inf included.
        const auto rule = [v, value](std::uint32_t x, std::uint32_t) -> YVecAllowedBits
        {
            // Returns the bits untouched, since a true multiplication by 1 would quiet a
            // signalling NaN.
            if (value == 1.0f)
            {
                return x;
            }
            // Differs from IEEE, where a negative x times 0 is -0 and infinity times 0 is NaN. A
            // NaN constant compares unequal to 0 and goes through Product.
            return value == 0.0f ? 0u : Product(x, v);
        };
        cases.push_back({"MulConstInPlace", true, rule,
                         [&mulConst, value](int l, Bytes d, Bytes, Bytes, int n)
                         { return mulConst[l](value, reinterpret_cast<float*>(d), n); }});
    }

    const std::vector<int> lengths = Lengths();
    const std::vector<std::uint32_t> x = YVecRandomInputs(lengths);
    const std::vector<std::uint32_t> y = YVecRandomInputs(lengths);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rule is looked up by element index, so x and y must cover the longest length; both
        // are made from the same list.
        YVecExpectMap<std::uint32_t, std::uint32_t>(
            lengths, {}, c.inPlace, x, y, [&](std::size_t i) { return c.rule(x[i], y[i]); },
            [&](int level, Bytes dst, Bytes src1, Bytes src2, int len)
            { ASSERT_EQ(YVecOk, c.run(level, dst, src1, src2, len)); });
    }
}

TEST(YVecArithmetic, DestinationMayBeASource)
{
    // x + x doubles exactly, x - x is +0 for every finite x, adding -0 to itself copies.
    const std::vector<std::uint32_t> values = YVecRandomFloatBits(100, YVecTestRandom());
    const auto addInPlace = YVEC_TEST_ENTRIES(YVecAddInPlace);
    const auto sub = YVEC_TEST_ENTRIES(YVecSub);
    const auto addConst = YVEC_TEST_ENTRIES(YVecAddConst);
    YVecForEachLevel(
        [&](int level)
        {
            // Each call overwrites its input, so each of the three gets its own copy of the
            // values.
            std::vector<std::uint32_t> doubled = values;
            float* d = reinterpret_cast<float*>(doubled.data());
            ASSERT_EQ(YVecOk, addInPlace[level](d, d, int(values.size())));
            std::vector<std::uint32_t> zero = values;
            float* z = reinterpret_cast<float*>(zero.data());
            ASSERT_EQ(YVecOk, sub[level](z, z, z, int(values.size())));
            std::vector<std::uint32_t> copied = values;
            float* c = reinterpret_cast<float*>(copied.data());
            ASSERT_EQ(YVecOk, addConst[level](c, -0.0f, c, int(values.size())));
            for (std::size_t i = 0; i < values.size(); ++i)
            {
                const float v = YVecFloatOf(values[i]);
                EXPECT_TRUE(Sum(values[i], values[i], false).Allows(doubled[i])) << i;
                // A non-finite element gives a NaN: infinity minus itself makes a new one, and a
                // NaN minus itself keeps its quieted payload. Both operands are the same bits, so
                // the two allowed patterns coincide and the first is enough.
                EXPECT_EQ(std::isfinite(v) ? 0u : Sum(values[i], values[i], true).first, zero[i])
                    << i;
                // Compared as bits, so a -0 that became +0 or a changed NaN payload would show.
                EXPECT_EQ(values[i], copied[i]) << i;
            }
        });
}

// Unequal numbers make the order visible: 10 - 1 = 9 and 20 - 2 = 18, where the reverse order
// would give -9 and -18.
TEST(YVecArithmetic, SubtractionTakesTheFirstSourceFromTheSecond)
{
    const float src1[2] = {1, 2};
    const float src2[2] = {10, 20};
    float dst[2];
    ASSERT_EQ(YVecOk, YVecSub(src1, src2, dst, 2));
    EXPECT_EQ(9.0f, dst[0]);
    EXPECT_EQ(18.0f, dst[1]);
}
