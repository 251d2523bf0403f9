// The FFT kernels on their own: permutations, butterfly passes and the small-order kernels, against
// a plain DFT in long double.
#include "tests/vector/YFFTKernelTestSupport.h"
#include "tests/vector/YFFTReference.h"
#include "vector/fft/YFFTBitReverse.h"
#include "vector/fft/YFFTButterflies.h"
#include "vector/fft/YFFTLargeOrder.h"
#include "vector/fft/YFFTSmallKernels.h"
#include "vector/fft/YFFTTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace yfft_test;

namespace
{

std::vector<std::int32_t> SwapList(int m)
{
    std::vector<std::int32_t> table((1 << (m - 2)) + 1 + 8);
    YFFTRealBuildSwapList(m, table.data());
    return table;
}

} // namespace

TEST(YFFTBitReverseLevel0, SwapsExactlyTheBitReversedPairs)
{
    // n = 4: only 1 and 2 trade places; n = 16 as listed with the swap list.
    std::vector<float> four = Numbered(4);
    const std::vector<std::int32_t> table2 = {0, 0};
    YFFTBitReverseInPlace_Sse2(four.data(), 4, table2.data());
    EXPECT_EQ(four, (std::vector<float>{0, 0, 2, -2, 1, -1, 3, -3}));

    for (int m = 2; m <= 14; ++m)
    {
        SCOPED_TRACE(m);
        const int n = 1 << m;
        const std::vector<std::int32_t> table = SwapList(m);
        std::vector<float> data = Numbered(n);
        YFFTBitReverseInPlace_Sse2(data.data(), n, table.data());
        EXPECT_TRUE(IsBitReversed(data.data(), m));
        std::vector<float> copy(2 * n, 7.0f);
        const std::vector<float> source = Numbered(n);
        YFFTBitReverseCopy_Sse2(source.data(), copy.data(), n, table.data());
        EXPECT_EQ(copy, data);
        YFFTBitReverseInPlace_Sse2(data.data(), n, table.data());
        EXPECT_EQ(data, Numbered(n)) << "twice is not the identity";
    }
    // Fewer than four points stay as they are.
    std::vector<float> two = Numbered(2);
    YFFTBitReverseInPlace_Sse2(two.data(), 2, table2.data());
    EXPECT_EQ(two, Numbered(2));
}

// The loops run by count: entries past the ones the shape of the list names are never read, so a
// list whose terminating zeros are damaged still gives the permutation and reads nothing beyond.
TEST(YFFTBitReverseLevel0, ReadsTheSwapListByCount)
{
    for (int m : {3, 6, 9})
    {
        SCOPED_TRACE(m);
        const int n = 1 << m;
        const int quarter = n / 4;
        std::vector<std::int32_t> table = SwapList(m);
        table[quarter] = 4 * quarter;
        table.resize(quarter + 1);
        std::vector<float> data = Numbered(n);
        YFFTBitReverseInPlace_Sse2(data.data(), n, table.data());
        EXPECT_TRUE(IsBitReversed(data.data(), m));
    }
}

// The base passes over bit-reversed data, forward and inverse, from the smallest size they are
// defined for to the largest (4096 points for even m, 2048 for odd m).
TEST(YFFTButterfliesLevel0, GiveTheDftOfTheBitReversedInput)
{
    for (int m = 2; m <= 12; ++m)
    {
        const int n = 1 << m;
        if (m % 2 == 1 && m > 11)
        {
            continue;
        }
        SCOPED_TRACE(m);
        std::vector<float> sine(n / 4 + 1 + 8);
        const float* s = YFFTSineTable10;
        int sineOrder = 10;
        if (m > 10)
        {
            YFFTRealBuildSineTable(m, sine.data());
            s = sine.data();
            sineOrder = m;
        }
        std::vector<float> twiddles(6 * (n / 4 + 1) + 8);
        YFFTRealBuildButterflyTable_Sse2(m, s, sineOrder, twiddles.data());
        const std::vector<std::int32_t> table = SwapList(m);
        const std::vector<float> x = RandomFloats(2 * n, 40 + m);
        for (bool inverse : {false, true})
        {
            std::vector<float> y = x;
            YFFTBitReverseInPlace_Sse2(y.data(), n, table.data());
            if (inverse)
            {
                YFFTInvButterflies_Sse2(y.data(), n, twiddles.data());
            }
            else
            {
                YFFTFwdButterflies_Sse2(y.data(), n, twiddles.data());
            }
            const ErrorStats e = Compare(y.data(), ReferenceComplex(x.data(), m, inverse));
            EXPECT_LE(e.relativeL2, 1e-6) << (inverse ? "inverse" : "forward");
        }
    }
}

// Fewer than two blocks leave the combining pass nothing to do.
TEST(YFFTTwiddlePassLevel0, OneBlockIsLeftAlone)
{
    std::vector<float> data = RandomFloats(2048, 5);
    const std::vector<float> before = data;
    const std::vector<float> table(512, 3.0f);
    YFFTTwiddlePass_Sse2(data.data(), 1024, 1024, table.data(), 1, 256);
    YFFTInvTwiddlePass_Sse2(data.data(), 1024, 1024, table.data(), 0, 256);
    EXPECT_EQ(data, before);
}

namespace
{

struct RealKernels
{
    int order;
    YFFTSmallKernel forward;
    YFFTSmallScaledKernel forwardScaled;
    YFFTSmallKernel inverse;
    YFFTSmallScaledKernel inverseScaled;
};

const RealKernels Level0Real[] = {
    {0, YFFTRealDirect0_Sse2, YFFTRealDirectScaled0_Sse2, YFFTRealDirect0_Sse2,
     YFFTRealDirectScaled0_Sse2},
    {1, YFFTRealDirect1_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealDirect1_Sse2,
     YFFTRealDirectScaled1_Sse2},
    {2, YFFTRealDirect2_Sse2, YFFTRealDirectScaled2_Sse2, YFFTRealInv4_Sse2,
     YFFTRealInvScaled4_Sse2},
    {3, YFFTRealDirect3_Sse2, YFFTRealDirectScaled3_Sse2, YFFTRealInv8_Sse2,
     YFFTRealInvScaled8_Sse2},
    {4, YFFTRealDirect4_Sse2, YFFTRealDirectScaled4_Sse2, YFFTRealInv16_Sse2,
     YFFTRealInvScaled16_Sse2},
    {5, YFFTRealDirect5_Sse2, YFFTRealDirectScaled5_Sse2, YFFTRealInv32_Sse2,
     YFFTRealInvScaled32_Sse2},
};

struct ComplexKernels
{
    int order;
    YFFTSmallKernel kernel;
    YFFTSmallScaledKernel scaled;
    bool inverse;
};

const ComplexKernels Level0Complex[] = {
    {0, YFFTComplexDirect0_Sse2, YFFTComplexDirectScaled0_Sse2, false},
    {1, YFFTComplexDirect1_Sse2, YFFTComplexDirectScaled1_Sse2, false},
    {2, YFFTComplexDirect2_Sse2, YFFTComplexDirectScaled2_Sse2, false},
    {3, YFFTComplexDirect3_Sse2, YFFTComplexDirectScaled3_Sse2, false},
    {4, YFFTComplexDirect4_Sse2, YFFTComplexDirectScaled4_Sse2, false},
    {5, YFFTComplexDirect5_Sse2, YFFTComplexDirectScaled5_Sse2, false},
    {5, YFFTComplexInv32_Sse2, YFFTComplexInvScaled32_Sse2, true},
};

// Runs a kernel in place and from a separate buffer at an odd float offset; both must agree to
// the bit and write nothing outside the n floats.
std::vector<float> RunKernel(const std::vector<float>& x, YFFTSmallKernel kernel,
                             YFFTSmallScaledKernel scaled, float factor)
{
    const std::size_t n = x.size();
    std::vector<float> inPlace(x);
    scaled ? scaled(inPlace.data(), inPlace.data(), factor)
           : kernel(inPlace.data(), inPlace.data());
    std::vector<float> out(n + 3, 9.0f);
    std::vector<float> src(x);
    scaled ? scaled(src.data(), out.data() + 1, factor) : kernel(src.data(), out.data() + 1);
    EXPECT_EQ(src, x) << "source written";
    EXPECT_EQ(out[0], 9.0f);
    EXPECT_EQ(out[n + 1], 9.0f);
    EXPECT_EQ(std::memcmp(out.data() + 1, inPlace.data(), 4 * n), 0) << "in place differs";
    return inPlace;
}

} // namespace

TEST(YFFTSmallKernelsLevel0, RealKernelsGiveTheDftScaledAndUnscaled)
{
    for (const RealKernels& k : Level0Real)
    {
        SCOPED_TRACE(k.order);
        const int n = 1 << k.order;
        const std::vector<float> x = RandomFloats(n, 60 + k.order);
        const std::vector<double> spectrum = ReferenceForward(x.data(), k.order);
        const std::vector<double> signal = ReferenceInverse(x.data(), k.order);
        const float f = 0.3f;
        EXPECT_LE(Compare(RunKernel(x, k.forward, nullptr, 0).data(), spectrum).relativeL2, 1e-6);
        EXPECT_LE(Compare(RunKernel(x, nullptr, k.forwardScaled, f).data(), spectrum, f).relativeL2,
                  1e-6);
        EXPECT_LE(Compare(RunKernel(x, k.inverse, nullptr, 0).data(), signal).relativeL2, 1e-6);
        EXPECT_LE(Compare(RunKernel(x, nullptr, k.inverseScaled, f).data(), signal, f).relativeL2,
                  1e-6);
        // A factor of 1 gives the unscaled bits.
        EXPECT_EQ(RunKernel(x, nullptr, k.forwardScaled, 1.0f),
                  RunKernel(x, k.forward, nullptr, 0));
    }
}

TEST(YFFTSmallKernelsLevel0, ComplexKernelsGiveTheDftScaledAndUnscaled)
{
    for (const ComplexKernels& k : Level0Complex)
    {
        SCOPED_TRACE(testing::Message() << "order " << k.order << (k.inverse ? " inverse" : ""));
        const int n = 1 << k.order;
        const std::vector<float> x = RandomFloats(2 * n, 80 + k.order);
        const std::vector<double> want = ReferenceComplex(x.data(), k.order, k.inverse);
        EXPECT_LE(Compare(RunKernel(x, k.kernel, nullptr, 0).data(), want).relativeL2, 1e-6);
        EXPECT_LE(Compare(RunKernel(x, nullptr, k.scaled, 0.125f).data(), want, 0.125).relativeL2,
                  1e-6);
        EXPECT_EQ(RunKernel(x, nullptr, k.scaled, 1.0f), RunKernel(x, k.kernel, nullptr, 0));
    }
}

TEST(YFFTSmallKernelsLevel0, ExactValuesOfTheSmallestKernels)
{
    const float r = 0.70710677f;
    std::vector<float> v = {1, 2, 3, 4};
    YFFTRealDirect2_Sse2(v.data(), v.data());
    EXPECT_EQ(v, (std::vector<float>{10, -2, -2, 2}));
    v = {1, 2, 3, 4};
    YFFTRealInv4_Sse2(v.data(), v.data());
    EXPECT_EQ(v, (std::vector<float>{9, -9, -3, 7}));

    std::vector<float> impulse(8, 0.0f);
    impulse[1] = 1.0f;
    YFFTRealDirect3_Sse2(impulse.data(), impulse.data());
    EXPECT_EQ(impulse[2], r);
    EXPECT_EQ(impulse[3], -r);

    std::vector<float> point(16, 0.0f);
    point[2] = 1.0f;
    YFFTComplexDirect3_Sse2(point.data(), point.data());
    EXPECT_EQ(point[2], r);
    EXPECT_EQ(point[3], -r);
    EXPECT_EQ(point[14], r);
    EXPECT_EQ(point[15], r);

    // Inverse of a unit DC gives ones, of a unit Nyquist the alternation.
    for (YFFTSmallKernel inverse : {YFFTRealInv16_Sse2, YFFTRealInv32_Sse2})
    {
        const int n = inverse == YFFTRealInv16_Sse2 ? 16 : 32;
        std::vector<float> dc(n, 0.0f);
        dc[0] = 1.0f;
        inverse(dc.data(), dc.data());
        EXPECT_EQ(dc, std::vector<float>(n, 1.0f));
        std::vector<float> nyquist(n, 0.0f);
        nyquist[1] = 1.0f;
        inverse(nyquist.data(), nyquist.data());
        for (int j = 0; j < n; ++j)
        {
            EXPECT_EQ(nyquist[j], j % 2 == 0 ? 1.0f : -1.0f);
        }
    }
}
