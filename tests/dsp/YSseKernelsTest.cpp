/*
 * Compares the SSE kernels, and the helpers that choose between kernel and loop, with plain scalar
 * formulas. A table pairs each call with its formula; the tests run it over random bit patterns,
 * several lengths and every position a float can have within 16 bytes, in guarded buffers. Results
 * must match bit for bit, except that any NaN equals any other, and except for sums, whose order
 * of addition may differ. Maximum, sum, clamp and mix also have small cases with known answers,
 * and the last test compares the feature flags with CPUID.
 */
#include "dsp/filters/YSseKernels.h"

#include "dsp/filters/YProcessorFeatures.h"
#include "foundation/YFloatArray.h"
#include "tests/dsp/YProcessorFlagScope.h"
#include "tests/vector/YVecTestHarness.h"

#include <gtest/gtest.h>

#include <cpuid.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Distances in bytes from a 16-byte boundary. A float takes 4 bytes, so these are all the
// positions that float-aligned data can have in an SSE vector.
constexpr unsigned kOffsets[] = {0, 4, 8, 12};

// Building the values from raw bits lets infinities, NaNs, denormals and negative zeros in, which
// a range of ordinary random numbers would hardly give.
std::vector<float> Floats(const std::vector<std::uint32_t>& bits)
{
    std::vector<float> v;
    for (std::uint32_t b : bits)
    {
        v.push_back(YVecFloatOf(b));
    }
    return v;
}

// Equal bits, or both NaN: which NaN an operation on two NaN operands gives is not fixed.
testing::AssertionResult SameFloats(const std::vector<float>& expected,
                                    const std::vector<float>& actual)
{
    if (expected.size() != actual.size())
    {
        return testing::AssertionFailure() << "sizes differ";
    }
    // Bits are compared rather than values because == takes -0.0 and 0.0 as equal and would let a
    // lost sign pass.
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const bool bothNan = std::isnan(expected[i]) && std::isnan(actual[i]);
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

// An element-wise operation dst[i] = rule(dst[i], a[i], b[i]) and the call that runs it.
struct ElementwiseCase
{
    std::string name;
    // Each call takes all three pointers, whether it uses them or not, so that one loop can drive
    // every case.
    std::function<void(float* dst, const float* a, const float* b, unsigned len)> run;
    std::function<float(float d, float a, float b)> rule;
    // The 0.10 helpers choose between kernel and loop by YProcessorHasSSE.
    bool followsTheFlag = false;
};

// Builds the table that two of the tests walk through. Each rule must do its arithmetic in the
// same order as the kernel, in single precision, because the results are compared by bits.
std::vector<ElementwiseCase> ElementwiseCases()
{
    std::vector<ElementwiseCase> cases;
    const float inf = std::numeric_limits<float>::infinity();
    // Besides an ordinary range there are limits the wrong way round, infinite limits that change
    // nothing but a NaN, and two zeros, for which -0.0 must come out as 0.0.
    const float clampLimits[][2] = {{-1.0f, 1.0f}, {0.5f, 0.25f}, {-inf, inf}, {0.0f, 0.0f}};
    for (const auto& limits : clampLimits)
    {
        const float low = limits[0], high = limits[1];
        cases.push_back({"YSseClamp " + std::to_string(low) + " " + std::to_string(high),
                         [=](float* d, const float*, const float*, unsigned n)
                         { YSseClamp(d, n, low, high); },
                         [=](float d, float, float)
                         {
                             // The form of the comparison matters: for a NaN it is false and gives
                             // low, as the SSE maximum does with low as its second operand. With
                             // the limits -inf and inf a NaN thus becomes -inf.
                             d = d > low ? d : low;
                             return d < high ? d : high;
                         }});
    }
    // The zero factor is not trivial: a negative element gives -0.0 and an infinite one gives NaN,
    // so a kernel may not simply store zeros.
    for (float f : {0.5f, -3.25f, 0.0f})
    {
        const std::string k = " " + std::to_string(f);
        cases.push_back({"YSseScale" + k,
                         [=](float* d, const float*, const float*, unsigned n)
                         { YSseScale(d, n, f); },
                         [=](float d, float, float) { return d * f; }});
        cases.push_back({"YSseScaleCopy" + k,
                         [=](float* d, const float* a, const float*, unsigned n)
                         { YSseScaleCopy(d, a, n, f); },
                         [=](float, float a, float) { return a * f; }});
        cases.push_back({"YSseScaleAdd" + k,
                         [=](float* d, const float* a, const float*, unsigned n)
                         { YSseScaleAdd(d, a, n, f); },
                         [=](float d, float a, float) { return d + a * f; }});
        // The final true marks a helper that looks at YProcessorHasSSE, so it is run once with the
        // flag on and once with it off.
        cases.push_back({"YMultiplyByConstant" + k,
                         [=](float* d, const float* a, const float*, unsigned n)
                         { YMultiplyByConstant(d, a, static_cast<int32_t>(n), f); },
                         [=](float, float a, float) { return a * f; }, true});
        cases.push_back({"YAddMultipliedByConstant" + k,
                         [=](float* d, const float* a, const float*, unsigned n)
                         { YAddMultipliedByConstant(d, a, static_cast<int32_t>(n), f); },
                         [=](float d, float a, float) { return d + a * f; }, true});
    }
    cases.push_back({"YSseMul",
                     [](float* d, const float* a, const float* b, unsigned n)
                     { YSseMul(d, a, b, n); },
                     [](float, float a, float b) { return a * b; }});
    cases.push_back({"YMultiplyElements",
                     [](float* d, const float* a, const float* b, unsigned n)
                     { YMultiplyElements(d, a, b, static_cast<int32_t>(n)); },
                     [](float, float a, float b) { return a * b; }, true});
    // 1e-15 is lost beside an element near 1 but turns a zero into 1e-15, so leaving out the
    // addition would show.
    for (float offset : {1e-15f, -0.75f})
    {
        const std::string k = " " + std::to_string(offset);
        cases.push_back({"YSseOffsetMul" + k,
                         [=](float* d, const float*, const float* b, unsigned n)
                         { YSseOffsetMul(d, offset, b, n); },
                         [=](float d, float, float b) { return (d + offset) * b; }});
        cases.push_back({"YAddConstantAndMultiply" + k,
                         [=](float* d, const float*, const float* b, unsigned n)
                         { YAddConstantAndMultiply(d, offset, b, static_cast<int32_t>(n)); },
                         [=](float d, float, float b) { return (d + offset) * b; }, true});
    }
    // The two factors differ in size and sign, so swapped sources or factors give another result:
    // a = 4 and b = 2 give 3 - 3 = 0.
    cases.push_back({"YSseMix2",
                     [](float* d, const float* a, const float* b, unsigned n)
                     { YSseMix2(d, a, 0.75f, b, -1.5f, n); },
                     [](float, float a, float b) { return a * 0.75f + b * -1.5f; }});
    return cases;
}

} // namespace

TEST(YSseKernels, ElementwiseKernelsAndHelpersEqualTheirPlainLoopsAtEveryOffset)
{
    for (const ElementwiseCase& c : ElementwiseCases())
    {
        for (bool hasSse : {true, false})
        {
            // A direct kernel call ignores the flag, so a second round would only repeat the
            // first.
            if (!hasSse && !c.followsTheFlag)
            {
                continue;
            }
            YProcessorFlagScope flag(hasSse);
            SCOPED_TRACE(c.name + (hasSse ? " with SSE" : " without SSE"));
            for (int len : YVecTestLengths({255, 256, 257, 1000}))
            {
                const auto d = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
                const auto a = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
                const auto b = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
                // The expected values depend on the data alone, so one set serves all sixteen
                // pairs of offsets.
                std::vector<float> expected(len);
                for (int i = 0; i < len; ++i)
                {
                    expected[i] = c.rule(d[i], a[i], b[i]);
                }
                for (unsigned dstOffset : kOffsets)
                {
                    for (unsigned srcOffset : kOffsets)
                    {
                        // The blocks are made anew for each run, since many operations read the
                        // destination as well and would otherwise start from the last result.
                        YVecGuardedBuffer dst = YFloatBlock(d, dstOffset);
                        YVecGuardedBuffer src1 = YFloatBlock(a, srcOffset);
                        // The second source lies 8 bytes further round the vector than the first,
                        // so the two never share an alignment: 0 goes with 8, and 12 with 4.
                        YVecGuardedBuffer src2 = YFloatBlock(b, (srcOffset + 8) % 16);
                        c.run(dst.As<float>(), src1.As<float>(), src2.As<float>(),
                              static_cast<unsigned>(len));
                        // The values alone would not reveal a store that runs past either end of
                        // the block.
                        ASSERT_TRUE(dst.CheckGuards()) << "len " << len;
                        ASSERT_TRUE(SameFloats(expected, YFloatsOf(dst)))
                            << "len " << len << " offsets " << dstOffset << " " << srcOffset;
                    }
                }
            }
        }
    }
}

// Passes the same block as destination and first source. That works only if each group of elements
// is read before it is overwritten and no later read needs an element already stored.
TEST(YSseKernels, DestinationMayBeASource)
{
    for (const ElementwiseCase& c : ElementwiseCases())
    {
        SCOPED_TRACE(c.name);
        // Covers less than one vector, whole vectors only, and vectors with a rest: 37 is nine
        // vectors of four and one more element.
        for (int len : {1, 7, 16, 37, 100})
        {
            for (unsigned offset : kOffsets)
            {
                const auto a = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
                const auto b = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
                std::vector<float> expected(len);
                for (int i = 0; i < len; ++i)
                {
                    // The destination starts out holding a, so a stands for both d and a in the
                    // rule.
                    expected[i] = c.rule(a[i], a[i], b[i]);
                }
                YVecGuardedBuffer dst = YFloatBlock(a, offset);
                YVecGuardedBuffer src2 = YFloatBlock(b, (offset + 4) % 16);
                c.run(dst.As<float>(), dst.As<float>(), src2.As<float>(),
                      static_cast<unsigned>(len));
                EXPECT_TRUE(SameFloats(expected, YFloatsOf(dst))) << "len " << len;
            }
        }
    }
}

TEST(YSseKernels, ScaleEqualsTheFoundationLoop)
{
    for (int len : YVecTestLengths({1000}))
    {
        const auto values = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
        std::vector<float> expected = values;
        // The foundation loop works in place, hence the copy; the untouched values are what each
        // block starts from.
        YMultiplyFloatsInPlace(expected.data(), len, -0.3f);
        for (unsigned offset : kOffsets)
        {
            YVecGuardedBuffer block = YFloatBlock(values, offset);
            YSseScale(block.As<float>(), static_cast<unsigned>(len), -0.3f);
            EXPECT_TRUE(SameFloats(expected, YFloatsOf(block))) << "len " << len;
        }
    }
}

TEST(YSseKernels, AbsMaxFindsTheLargestMagnitudeAtEveryOffset)
{
    for (int len : YVecTestLengths({1000, 1001}))
    {
        // The kernel is tried from one full vector of four elements upwards.
        if (len < 4)
        {
            continue;
        }
        auto values = Floats(YVecRandomFloatBits(len, YVecTestRandom()));
        float expected = 0.0f;
        for (float& v : values)
        {
            if (std::isnan(v))
            {
                v = -0.0f; // the order of NaN comparisons is not part of the contract
            }
            expected = std::max(expected, std::fabs(v));
        }
        for (unsigned offset : kOffsets)
        {
            YVecGuardedBuffer block = YFloatBlock(values, offset);
            // No magnitude is negative, so a kernel that leaves the result unwritten cannot pass.
            float result = -1.0f;
            YSseAbsMax(block.As<float>(), static_cast<unsigned>(len), &result);
            // The comparison by bits also demands a positive zero when all elements are zeros of
            // either sign.
            EXPECT_EQ(YVecBitsOf(expected), YVecBitsOf(result)) << "len " << len;
        }
    }
}

TEST(YSseKernels, AbsMaxCoversEveryElementAfterAnUnalignedStart)
{
    const float four[] = {-3.0f, 1.0f, 2.0f, 0.5f};
    float result = 0.0f;
    YSseAbsMax(four, 4, &result);
    EXPECT_EQ(3.0f, result);

    // 4 elements at an unaligned address followed by 13 more: the peak anywhere is found.
    for (int peak = 0; peak < 17; ++peak)
    {
        std::vector<float> values(17, 0.25f);
        // The peak is negative, so it is found only if the sign is removed before comparing.
        values[peak] = -7.0f;
        // From offset 4 the next 16-byte boundary comes after 3 elements, so the 17 split into 3
        // before it, 12 in whole vectors and 2 left over. The peak visits each of these parts.
        YVecGuardedBuffer block = YFloatBlock(values, 4);
        YSseAbsMax(block.As<float>(), 17, &result);
        EXPECT_EQ(7.0f, result) << "peak at " << peak;
    }
}

TEST(YSseKernels, SumAddsEveryElementAtEveryOffset)
{
    // The bounded range keeps NaNs and infinities out, for which an error bound would mean
    // nothing.
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (int len : YVecTestLengths({1000, 1001}))
    {
        std::vector<float> values(len);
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
            float sum = 99.0f;
            YSseSum(block.As<float>(), static_cast<unsigned>(len), &sum);
            // Adding in another order rounds differently, so the bound is the usual one for float
            // sums: length times 2^-24 times the sum of magnitudes. A thousand values averaging
            // 0.5 in magnitude allow about 0.03.
            EXPECT_NEAR(expected, sum, len * 0x1p-24 * magnitude) << "len " << len;
            for (bool sse : {true, false})
            {
                YProcessorFlagScope scope(sse);
                EXPECT_NEAR(expected, YSumElements(block.As<float>(), len),
                            len * 0x1p-24 * magnitude)
                    << "the helper, len " << len << (sse ? "" : " without SSE");
            }
        }
    }
    float sum = 99.0f;
    // A length of zero must give 0 without reading through the null pointer, and must overwrite
    // the 99.
    YSseSum(nullptr, 0, &sum);
    EXPECT_EQ(0.0f, sum);
    EXPECT_EQ(0.0f, YSumElements(nullptr, 0));
    // The numbers 1 to 100 add up to 100 * 101 / 2 = 5050. Every partial sum is a small whole
    // number that a float holds exactly, so here any order gives exact equality.
    std::vector<float> counting(100);
    for (int i = 0; i < 100; ++i)
    {
        counting[i] = float(i + 1);
    }
    for (unsigned offset : kOffsets)
    {
        YVecGuardedBuffer block = YFloatBlock(counting, offset);
        YSseSum(block.As<float>(), 100, &sum);
        EXPECT_EQ(5050.0f, sum);
    }
}

TEST(YSseKernels, ClampAndMixExamples)
{
    float values[] = {-2.0f, -0.5f, 3.0f};
    YSseClamp(values, 3, -1.0f, 1.0f);
    EXPECT_EQ(-1.0f, values[0]);
    EXPECT_EQ(-0.5f, values[1]);
    EXPECT_EQ(1.0f, values[2]);

    // Max with the low limit first: a NaN becomes the low limit, and for limits the wrong
    // way round every element becomes the high one.
    float specials[] = {std::numeric_limits<float>::quiet_NaN(), 5.0f, -5.0f};
    // Each element first becomes at least 0.5 and is then cut to 0.25: the NaN goes to 0.5 and
    // then 0.25, and so does -5.
    YSseClamp(specials, 3, 0.5f, 0.25f);
    for (float v : specials)
    {
        EXPECT_EQ(0.25f, v);
    }

    std::vector<float> a(21), b(21);
    for (int i = 0; i < 21; ++i)
    {
        a[i] = float(2 * i);
        b[i] = float(4 * i);
    }
    // The destination is also the first source. Element i becomes i + 2i, for example 20 + 40 = 60
    // at the end, and the 21 elements leave one beyond the last whole vector.
    YSseMix2(a.data(), a.data(), 0.5f, b.data(), 0.5f, 21);
    for (int i = 0; i < 21; ++i)
    {
        EXPECT_EQ(float(3 * i), a[i]);
    }
}

TEST(YProcessorFeatures, FlagsAndLeafReadersFollowTheProcessor)
{
    unsigned eax, ebx, ecx, edx;
    // Leaf 1 reports the features in ecx and edx; ebx is not compared, as it carries the initial
    // APIC ID, which differs between cores.
    ASSERT_TRUE(__get_cpuid(1, &eax, &ebx, &ecx, &edx));
    EXPECT_EQ(ecx, YCpuidLeaf1Ecx());
    EXPECT_EQ(edx, YCpuidLeaf1Edx());
    // This needs the flags at their startup values, which is why YProcessorFlagScope puts back the
    // value it found.
    EXPECT_EQ(((edx >> 25) & 1) != 0, YProcessorHasSSE);
    EXPECT_EQ(((edx >> 26) & 1) != 0, YProcessorHasSSE2);
    EXPECT_EQ(((ecx >> 0) & 1) != 0, YProcessorHasSSE3);
    EXPECT_EQ(((ecx >> 9) & 1) != 0, YProcessorHasSSSE3);
    EXPECT_EQ(((ecx >> 19) & 1) != 0, YProcessorHasSSE41);
    EXPECT_EQ(((ecx >> 20) & 1) != 0, YProcessorHasSSE42);
}
