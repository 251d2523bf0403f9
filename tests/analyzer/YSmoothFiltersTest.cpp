/*
 * Tests the smoothing functions against sums computed directly in double. Weights and DirectMean
 * build the expected mean, Curve supplies repeatable input, and ExpectMean compares the two. The
 * tests run the weighted mean with and without the transform, and the maximum filter on constants
 * and single impulses. The last two cover state kept between calls: work lists that must not be
 * allocated again, and a kernel shared by several convolvers.
 */
#include "analyzer/YSmoothFilters.h"

#include "tests/analyzer/YAnalyzerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using yanalyzertest::AllocationCounter;

namespace
{

// The Gaussian weights exp(-(2k / width)^2), |k| <= ceil(width), in double; a width of 0
// leaves the single weight 1.
std::vector<double> Weights(double width)
{
    // The weights are not normalized; DirectMean divides by their sum. A width of 5 gives 11
    // weights, from exp(-4), about 0.018, at either end to 1 in the middle.
    if (width <= 0.0)
    {
        return {1.0};
    }
    const int halfWidth = int(std::ceil(width));
    std::vector<double> w;
    for (int k = -halfWidth; k <= halfWidth; ++k)
    {
        const double x = 2.0 * k / width;
        w.push_back(std::exp(-x * x));
    }
    return w;
}

// The weighted mean with the ends repeated, directly in double.
std::vector<double> DirectMean(const std::vector<float>& x, double width)
{
    const std::vector<double> w = Weights(width);
    // The number of weights is odd, so halving it rounds down to the middle index: 11 weights give
    // 5, and the single weight of width 0 gives 0.
    const int halfWidth = int(w.size() / 2);
    const int n = int(x.size());
    double sum = 0.0;
    for (double v : w)
    {
        sum += v;
    }
    std::vector<double> y(x.size());
    for (int i = 0; i < n; ++i)
    {
        double acc = 0.0;
        for (int k = -halfWidth; k <= halfWidth; ++k)
        {
            // Clamping the index repeats the first and last points, so a curve shorter than the
            // kernel, such as 7 points under a half-width of 1024, still has a value for every
            // weight.
            acc += w[size_t(k + halfWidth)] * x[size_t(std::clamp(i + k, 0, n - 1))];
        }
        y[size_t(i)] = acc / sum;
    }
    return y;
}

std::vector<float> Curve(int count, unsigned seed)
{
    // Spectrum-like: positive, with a few peaks.
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> x(static_cast<size_t>(count));
    for (float& v : x)
    {
        // About one point in twenty is a peak of up to 1.01; the others lie between 0.01 and 0.06.
        v = 0.01f + uniform(engine) * (uniform(engine) < 0.05f ? 1.0f : 0.05f);
    }
    return x;
}

void ExpectMean(const std::vector<double>& expected, const std::vector<float>& actual,
                const std::string& what)
{
    // The tolerance follows the largest expected value, not the point itself, because rounding in
    // a float transform spreads from the peaks into small neighbours. The expected curve must not
    // be empty.
    const double largest = *std::max_element(expected.begin(), expected.end());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // comparison.
        ASSERT_NEAR(actual[i], expected[i], 1e-5 * largest) << what << ", point " << i;
    }
}

TEST(YSmoothFilters, MeanMatchesTheDirectSumOnBothPaths)
{
    // 30 and 31 lie on either side of the switch to the transform, and 0 is the kernel of a single
    // weight.
    for (int halfWidth : {0, 1, 5, 30, 31, 200, 1024})
    {
        for (int count : {7, 1000, 1024})
        {
            const std::string what =
                "half-width " + std::to_string(halfWidth) + ", count " + std::to_string(count);
            // Kernel and convolver are new for each case, so a nonzero position below can only
            // come from this case's calls.
            YGaussianKernel kernel(halfWidth);
            YFFTConvolver convolver;
            const std::vector<float> x = Curve(count, unsigned(halfWidth * 7 + count));
            const std::vector<double> expected = DirectMean(x, halfWidth);
            std::vector<float> transformed(x.size());
            YSmoothConvolve(kernel, convolver, transformed.data(), x.data(), count, true);
            ExpectMean(expected, transformed, what);
            std::vector<float> direct(x.size());
            YSmoothConvolve(kernel, convolver, direct.data(), x.data(), count, false);
            ExpectMean(expected, direct, what + ", direct");
            // From 31 on the transform serves: only float rounding tells the two apart.
            EXPECT_EQ(kernel.GetPosition() != 0, halfWidth >= 31) << what;
            // In place, as the analyzer calls it.
            std::vector<float> inPlace = x;
            // The comparison is exact: source and destination being the same array must not change
            // a single value.
            YSmoothConvolve(kernel, convolver, inPlace.data(), inPlace.data(), count, true);
            EXPECT_EQ(inPlace, transformed) << what;
        }
    }
}

TEST(YSmoothFilters, ConstantCurvesStayConstant)
{
    for (int halfWidth : {5, 200, 1024})
    {
        YGaussianKernel kernel(halfWidth);
        YFFTConvolver convolver;
        // 0.125 is exact in float, and the tolerance of one part in a million is about eight float
        // steps there. A mean whose weights were not divided by their sum would miss it by far.
        const std::vector<float> x(1024, 0.125f);
        for (bool transform : {false, true})
        {
            std::vector<float> y(x.size());
            YSmoothConvolve(kernel, convolver, y.data(), x.data(), 1024, transform);
            for (float v : y)
            {
                ASSERT_NEAR(v, 0.125, 0.125e-6) << halfWidth << (transform ? " transform" : "");
            }
            // The kernel's middle weight is 1 and the others are smaller, so the maximum of a
            // constant curve is the constant itself.
            YSmoothMaximum(kernel, convolver, y.data(), x.data(), 1024);
            for (float v : y)
            {
                ASSERT_NEAR(v, 0.125, 0.125e-6) << halfWidth << " maximum";
            }
        }
    }
}

// Units in the last place between two floats.
int64_t UlpDistance(float a, float b)
{
    const auto ordered = [](float v)
    {
        int32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // Negative floats have the sign bit set and their bits grow with magnitude, so they are
        // mirrored below zero to make the integers ascend with the values. Both zeros map to 0,
        // and the smallest negative and positive floats are 2 apart. The 64-bit result keeps the
        // subtraction from overflowing.
        return bits < 0 ? int64_t(INT32_MIN) - bits : int64_t(bits);
    };
    return std::llabs(ordered(a) - ordered(b));
}

TEST(YSmoothFilters, MaximumWidensAnImpulseIntoAGaussianOfItsHeight)
{
    constexpr int Count = 1024;
    constexpr float Height = 0.7f;
    for (int halfWidth : {1, 5, 200, 1024})
    {
        // 500 leaves room on both sides for the narrower kernels, while at 3 all but the narrowest
        // reach past the start of the curve.
        for (int at : {500, 3})
        {
            YGaussianKernel kernel(halfWidth);
            YFFTConvolver convolver;
            std::vector<float> x(Count, 0.0f);
            x[size_t(at)] = Height;
            std::vector<float> y(x.size());
            YSmoothMaximum(kernel, convolver, y.data(), x.data(), Count);
            for (int i = 0; i < Count; ++i)
            {
                const int k = std::abs(i - at);
                // Outside the kernel's reach the result must be exactly zero. With a half-width of
                // 1024 no point is that far away, so the Gaussian is checked over the whole curve.
                if (k > halfWidth)
                {
                    ASSERT_EQ(y[size_t(i)], 0.0f) << halfWidth << ", point " << i;
                    continue;
                }
                // At the kernel's edge t is 2, so the impulse of 0.7 has fallen to 0.7 * exp(-4),
                // about 0.0128.
                const double t = 2.0 * k / halfWidth;
                const float expected = float(Height * std::exp(-t * t));
                ASSERT_LE(UlpDistance(y[size_t(i)], expected), 2)
                    << "half-width " << halfWidth << ", distance " << k << ": " << y[size_t(i)]
                    << " for " << expected;
            }
        }
    }
}

TEST(YSmoothFilters, WorkListsOnlyGrowAndFollowTheKernel)
{
    YGaussianKernel kernel(200);
    YFFTConvolver convolver;
    const std::vector<float> x = Curve(1024, 3);
    std::vector<float> y(x.size());
    // 1000 + 400 and 1024 + 400 both pad to 2048.
    YSmoothConvolve(kernel, convolver, y.data(), x.data(), 1000, true);
    // These two calls let the lists reach their full size before counting starts; the counted
    // calls then need nothing larger.
    YSmoothMaximum(kernel, convolver, y.data(), x.data(), 1024);
    EXPECT_EQ(kernel.GetPosition(), 2048);
    int64_t allocations = 0;
    {
        AllocationCounter counter;
        YSmoothConvolve(kernel, convolver, y.data(), x.data(), 1024, true);
        YSmoothConvolve(kernel, convolver, y.data(), x.data(), 1000, false);
        YSmoothMaximum(kernel, convolver, y.data(), x.data(), 1000);
        // The total is read and the counter destroyed before the check, so that the test
        // framework's own allocations stay out of it.
        allocations = counter.Allocations();
    }
    EXPECT_EQ(allocations, 0);

    // A new width rebuilds the kernel, and the next call its spectrum.
    kernel.SetWidth(150);
    EXPECT_EQ(kernel.GetPosition(), 0);
    YSmoothConvolve(kernel, convolver, y.data(), x.data(), 1024, true);
    ExpectMean(DirectMean(x, 150), y, "after SetWidth(150)");
    // 1024 + 300 pads to 2048 again, so the position returns to its earlier value although the
    // kernel is new.
    EXPECT_EQ(kernel.GetPosition(), 2048);
}

TEST(YSmoothFilters, ConvolversSharingOneKernelEachPrepareTheirOwnTransform)
{
    // The analyzer's curves share one kernel, each with a convolver of its own.
    YGaussianKernel kernel(200);
    YFFTConvolver first, second;
    const std::vector<float> x = Curve(1024, 5);
    std::vector<float> a(x.size()), b(x.size());
    YSmoothConvolve(kernel, first, a.data(), x.data(), 1024, true);
    // The first convolver's call has already given the kernel a position, so the second must not
    // take that as a sign that its own transform is ready.
    YSmoothConvolve(kernel, second, b.data(), x.data(), 1024, true);
    ExpectMean(DirectMean(x, 200), a, "first");
    ExpectMean(DirectMean(x, 200), b, "second");
    // A rebuild that one of them follows first leaves the other's spectrum stale.
    kernel.SetWidth(100);
    YSmoothConvolve(kernel, first, a.data(), x.data(), 1024, true);
    // With a width of 100 the padded size is still 2048 (1024 + 200), so the size alone cannot
    // tell the second convolver that the kernel has changed.
    YSmoothConvolve(kernel, second, b.data(), x.data(), 1024, true);
    ExpectMean(DirectMean(x, 100), a, "first after SetWidth(100)");
    ExpectMean(DirectMean(x, 100), b, "second after SetWidth(100)");
}

} // namespace
