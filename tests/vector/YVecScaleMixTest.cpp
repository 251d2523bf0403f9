// Scaling, scaled adding, multiplying, mixing and clamping: every level against the plain loop
// of each rule, at every offset of the arrays modulo 16.

#include "vector/YVecScaleMix.h"

#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Every float-aligned start within 16 bytes: 0 is on a 16-byte boundary, while 4, 8 and 12 leave
// three, two or one floats before the next one.
constexpr unsigned kOffsets[] = {0, 4, 8, 12};

// Equal bits, or both NaN: which NaN an operation on two NaN operands gives is not fixed.
testing::AssertionResult SameFloats(const std::vector<float>& expected,
                                    const std::vector<float>& actual)
{
    if (expected.size() != actual.size())
    {
        return testing::AssertionFailure() << "sizes differ";
    }
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const bool bothNan = std::isnan(expected[i]) && std::isnan(actual[i]);
        // Bits rather than ==, so that -0.0 in place of +0.0 counts as a difference. A NaN against
        // a number fails too, since only a pair of NaNs is let through.
        if (!bothNan && YVecBitsOf(expected[i]) != YVecBitsOf(actual[i]))
        {
            return testing::AssertionFailure()
                   << "element " << i << ": expected " << expected[i] << " (0x" << std::hex
                   << YVecBitsOf(expected[i]) << "), got " << actual[i] << " (0x"
                   << YVecBitsOf(actual[i]) << ")";
        }
    }
    return testing::AssertionSuccess();
}

// An element-wise operation dst[i] = rule(dst[i], a[i], b[i]) and the call that runs it at a
// level.
struct ElementwiseCase
{
    std::string name;
    // Gives primitives of different signatures one shape. Each case's lambda passes on the arrays
    // its primitive takes and leaves the others unread.
    std::function<YVecStatus(int level, float* dst, const float* a, const float* b, int len)> run;
    std::function<float(float d, float a, float b)> rule;
};

// Binds constants into pairs of lambdas, one calling the primitive and one computing a single
// element, so both tests that use the list can walk the primitives in one loop. A new element-wise
// primitive needs just a new entry here.
std::vector<ElementwiseCase> ElementwiseCases()
{
    // Static because the returned lambdas use these lists after this function has ended; a static
    // is reached without being captured.
    static const auto clamp = YVEC_TEST_ENTRIES(YVecClampInPlace);
    static const auto scaleInPlace = YVEC_TEST_ENTRIES(YVecScaleInPlace);
    static const auto scale = YVEC_TEST_ENTRIES(YVecScale);
    static const auto addScaled = YVEC_TEST_ENTRIES(YVecAddScaled);
    static const auto mul = YVEC_TEST_ENTRIES(YVecMul);
    static const auto addConstMul = YVEC_TEST_ENTRIES(YVecAddConstMulInPlace);
    static const auto mix = YVEC_TEST_ENTRIES(YVecMix);
    std::vector<ElementwiseCase> cases;
    const float inf = std::numeric_limits<float>::infinity();
    // In turn: ordinary limits, limits the wrong way round, limits that change no number, and
    // equal limits, which turn every element into 0.
    const float clampLimits[][2] = {{-1.0f, 1.0f}, {0.5f, 0.25f}, {-inf, inf}, {0.0f, 0.0f}};
    for (const auto& limits : clampLimits)
    {
        const float low = limits[0], high = limits[1];
        cases.push_back({"YVecClampInPlace " + std::to_string(low) + " " + std::to_string(high),
                         [=](int l, float* d, const float*, const float*, int n)
                         { return clamp[l](low, high, d, n); },
                         [=](float d, float, float)
                         {
                             // The comparisons fix the awkward cases. A NaN fails d > low and
                             // becomes low, and -0.0 against a low limit of 0.0 becomes +0.0,
                             // which the comparison of bits can see.
                             d = d > low ? d : low;
                             return d < high ? d : high;
                         }});
    }
    // A positive factor, one that flips signs, and zero, which turns negative finite values into
    // -0.0 and infinities into NaN.
    for (float f : {0.5f, -3.25f, 0.0f})
    {
        const std::string k = " " + std::to_string(f);
        cases.push_back({"YVecScaleInPlace" + k,
                         [=](int l, float* d, const float*, const float*, int n)
                         { return scaleInPlace[l](f, d, n); },
                         [=](float d, float, float) { return d * f; }});
        cases.push_back({"YVecScale" + k,
                         [=](int l, float* d, const float* a, const float*, int n)
                         { return scale[l](a, f, d, n); },
                         [=](float, float a, float) { return a * f; }});
        // Must match bit for bit, so rounding counts: rounding the product and then the sum can
        // differ in the last bit from one fused rounding.
        cases.push_back({"YVecAddScaled" + k,
                         [=](int l, float* d, const float* a, const float*, int n)
                         { return addScaled[l](a, f, d, n); },
                         [=](float d, float a, float) { return d + a * f; }});
    }
    cases.push_back({"YVecMul",
                     [](int l, float* d, const float* a, const float* b, int n)
                     { return mul[l](a, b, d, n); },
                     [](float, float a, float b) { return a * b; }});
    // The tiny offset vanishes beside ordinary values, 1 + 1e-15 being 1 in float, yet decides the
    // result where d is 0: 1e-15 * b instead of 0.
    for (float offset : {1e-15f, -0.75f})
    {
        const std::string k = " " + std::to_string(offset);
        cases.push_back({"YVecAddConstMulInPlace" + k,
                         [=](int l, float* d, const float*, const float* b, int n)
                         { return addConstMul[l](offset, b, d, n); },
                         [=](float d, float, float b) { return (d + offset) * b; }});
    }
    // The weights stand in both lambdas and must change together. For example, a = 4 and b = 2
    // give 3 - 3 = 0.
    cases.push_back({"YVecMix",
                     [](int l, float* d, const float* a, const float* b, int n)
                     { return mix[l](a, 0.75f, b, -1.5f, d, n); },
                     [](float, float a, float b) { return a * 0.75f + b * -1.5f; }});
    return cases;
}

} // namespace

TEST(YVecScaleMix, EveryLevelEqualsThePlainLoopAtEveryOffset)
{
    for (const ElementwiseCase& c : ElementwiseCases())
    {
        SCOPED_TRACE(c.name);
        for (int len : YVecTestLengths({255, 256, 257, 1000}))
        {
            const auto d = YVecRandomFloats(len, YVecTestRandom());
            const auto a = YVecRandomFloats(len, YVecTestRandom());
            const auto b = YVecRandomFloats(len, YVecTestRandom());
            std::vector<float> expected(len);
            for (int i = 0; i < len; ++i)
            {
                expected[i] = c.rule(d[i], a[i], b[i]);
            }
            YVecForEachLevel(
                [&](int level)
                {
                    for (unsigned dstOffset : kOffsets)
                    {
                        for (unsigned srcOffset : kOffsets)
                        {
                            // Fresh copies for each pair of offsets: the call overwrites dst, and
                            // the in-place primitives would otherwise start from the previous
                            // result.
                            YVecGuardedBuffer dst = YFloatBlock(d, dstOffset);
                            YVecGuardedBuffer src1 = YFloatBlock(a, srcOffset);
                            // Half of 16 bytes away from the first source, so the two are never
                            // aligned alike: offset 12 gives (12 + 8) % 16 = 4.
                            YVecGuardedBuffer src2 = YFloatBlock(b, (srcOffset + 8) % 16);
                            // A failed ASSERT returns from the lambda only, not from the test.
                            ASSERT_EQ(YVecOk, c.run(level, dst.As<float>(), src1.As<float>(),
                                                    src2.As<float>(), len));
                            ASSERT_TRUE(dst.CheckGuards()) << "len " << len;
                            ASSERT_TRUE(SameFloats(expected, YFloatsOf(dst)))
                                << "len " << len << " offsets " << dstOffset << " " << srcOffset;
                        }
                    }
                });
        }
    }
}

TEST(YVecScaleMix, DestinationMayBeASource)
{
    for (const ElementwiseCase& c : ElementwiseCases())
    {
        SCOPED_TRACE(c.name);
        for (int len : {1, 7, 16, 37, 100})
        {
            for (unsigned offset : kOffsets)
            {
                const auto a = YVecRandomFloats(len, YVecTestRandom());
                const auto b = YVecRandomFloats(len, YVecTestRandom());
                std::vector<float> expected(len);
                for (int i = 0; i < len; ++i)
                {
                    // The destination is also the first source, so the rule gets a[i] for both d
                    // and a. YVecAddScaled with 0.5 turns 2 into 2 + 2 * 0.5 = 3.
                    expected[i] = c.rule(a[i], a[i], b[i]);
                }
                YVecForEachLevel(
                    [&](int level)
                    {
                        YVecGuardedBuffer dst = YFloatBlock(a, offset);
                        YVecGuardedBuffer src2 = YFloatBlock(b, (offset + 4) % 16);
                        ASSERT_EQ(YVecOk, c.run(level, dst.As<float>(), dst.As<float>(),
                                                src2.As<float>(), len));
                        EXPECT_TRUE(SameFloats(expected, YFloatsOf(dst))) << "len " << len;
                    });
            }
        }
    }
}

TEST(YVecScaleMix, ClampAndMixExamples)
{
    const auto clamp = YVEC_TEST_ENTRIES(YVecClampInPlace);
    const auto mix = YVEC_TEST_ENTRIES(YVecMix);
    YVecForEachLevel(
        [&](int level)
        {
            float values[] = {-2.0f, -0.5f, 3.0f};
            ASSERT_EQ(YVecOk, clamp[level](-1.0f, 1.0f, values, 3));
            EXPECT_EQ(-1.0f, values[0]);
            EXPECT_EQ(-0.5f, values[1]);
            EXPECT_EQ(1.0f, values[2]);

            // Max with the low limit first: a NaN becomes the low limit, and for limits the
            // wrong way round every element becomes the high one.
            float specials[] = {std::numeric_limits<float>::quiet_NaN(), 5.0f, -5.0f};
            ASSERT_EQ(YVecOk, clamp[level](0.5f, 0.25f, specials, 3));
            for (float v : specials)
            {
                // The NaN and -5 first become 0.5 and 5 stays; all three are then above 0.25 and
                // are cut to it.
                EXPECT_EQ(0.25f, v);
            }

            // 21 elements leave a remainder after blocks of 4, 8 or 16. The small integers are
            // exact in float, so plain equality will do.
            std::vector<float> a(21), b(21);
            for (int i = 0; i < 21; ++i)
            {
                a[i] = float(2 * i);
                b[i] = float(4 * i);
            }
            // Here a is both source and destination: at i = 20 it holds 40, b holds 80, and 20 +
            // 40 = 60 is written back.
            ASSERT_EQ(YVecOk, mix[level](a.data(), 0.5f, b.data(), 0.5f, a.data(), 21));
            for (int i = 0; i < 21; ++i)
            {
                EXPECT_EQ(float(3 * i), a[i]);
            }
        });
}
