#include "analyzer/YSpectralAnalyzerDisplayMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
using Analyzer = YSpectralAnalyzerT<float, 1024>;
using Values = Analyzer::DisplayValues;
using Interpolator = Analyzer::Interpolator;
constexpr int Points = 1024;
// One display point in octaves, log2(1000) / 1024 as the display points are laid out.
constexpr double PointOctaves = 0.0097322265625;

std::vector<float> Spectrum(unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(0.001f, 1.0f);
    std::vector<float> x(Points);
    for (float& v : x)
        v = uniform(engine);
    return x;
}

// The weighted mean with the ends repeated, in double, with the weights exp(-(2k / w)^2).
std::vector<double> GaussianMean(const std::vector<double>& x, double width)
{
    const int half = int(std::ceil(width));
    std::vector<double> y(x.size());
    for (int i = 0; i < Points; ++i)
    {
        double sum = 0.0;
        double weights = 0.0;
        for (int k = -half; k <= half; ++k)
        {
            const double w = std::exp(-std::pow(2.0 * k / width, 2.0));
            sum += w * x[size_t(std::clamp(i + k, 0, Points - 1))];
            weights += w;
        }
        y[size_t(i)] = sum / weights;
    }
    return y;
}

void ExpectNear(const std::vector<double>& expected, const float* actual, double relative,
                const std::string& what)
{
    for (int i = 0; i < Points; ++i)
        ASSERT_NEAR(actual[i], expected[size_t(i)],
                    relative * std::fabs(expected[size_t(i)]) + 1e-9)
            << what << " at point " << i;
}

// The settings are applied in their order, each written out here from its formula: the slope
// as 10^(s x point octaves x i / 20), the gain as 10^(g / 20), the Gaussian mean in double,
// and the bands as runs of 1024 (b + 1) / B points raised to their largest.
TEST(YSpectralAnalyzerDisplayMathTest, TheSettingsApplyInOrderAsTheirFormulasSay)
{
    struct Case
    {
        const char* name;
        double slope;     // NaN: no slope setting
        double gain;      // NaN: no gain setting
        double width;     // 0: no kernel
        int32_t bandMode; // -1: no band mode
        int32_t bandCount;
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"nothing set", none, none, 0, -1, 0},
        {"a slope below 0.0001 counts as none", 0.00005, none, 0, -1, 0},
        {"3 dB per octave", 3.0, none, 0, -1, 0},
        {"-4.5 dB per octave and 6 dB gain", -4.5, 6.0, 0, -1, 0},
        {"a half-width of 1 leaves the values", none, none, 1.0, -1, 0},
        {"smoothing of width 2", none, none, 2.0, -1, 0},
        {"smoothing of width 40 (the transform path)", none, none, 40.0, -1, 0},
        {"30 bands", none, none, 0, 1, 0},
        {"10 bands", none, none, 0, 2, 0},
        {"a band count before the mode", none, none, 0, 1, 7},
        {"a mode outside the table", none, none, 0, 9, 0},
        {"everything", 3.0, -12.0, 5.0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<float> input = Spectrum(7);
        std::vector<double> expected(input.begin(), input.end());
        Values curve;
        const double slope = c.slope;
        const double gain = c.gain;
        YGaussianKernel kernel(c.width);
        const int32_t mode = c.bandMode;
        const int32_t count = c.bandCount;
        if (!std::isnan(c.slope))
        {
            curve.slope = &slope;
            if (std::fabs(c.slope) >= 0.0001)
                for (int i = 0; i < Points; ++i)
                    expected[size_t(i)] *= std::pow(10.0, c.slope * PointOctaves * i / 20.0);
        }
        if (!std::isnan(c.gain))
        {
            curve.gain = &gain;
            for (double& v : expected)
                v *= std::pow(10.0, c.gain / 20.0);
        }
        if (c.width > 0)
        {
            curve.kernel = &kernel;
            if (std::ceil(c.width) >= 2)
                expected = GaussianMean(expected, c.width);
        }
        if (c.bandMode >= 0)
            curve.bandMode = &mode;
        if (c.bandCount > 0)
            curve.bandCount = &count;
        const int32_t bands = c.bandCount > 0   ? c.bandCount
                              : c.bandMode == 1 ? 30
                              : c.bandMode == 2 ? 10
                                                : 0;
        for (int b = 0, first = 0; b < bands; ++b)
        {
            const int end = Points * (b + 1) / bands;
            const double largest =
                *std::max_element(expected.begin() + first, expected.begin() + end);
            std::fill(expected.begin() + first, expected.begin() + end, largest);
            first = end;
        }
        const float largest = curve.Update(input.data());
        ExpectNear(expected, curve.values, 2e-5, c.name);
        EXPECT_FLOAT_EQ(largest, *std::max_element(curve.values, curve.values + Points));
        if (bands == 30)
        {
            EXPECT_EQ(curve.values[33], curve.values[0]) << "the first third octave is 0-33";
            EXPECT_NE(curve.values[34], curve.values[33]);
        }
    }
    // 3 dB per octave lifts the last point about 29.9 dB above the first.
    std::vector<float> flat(Points, 0.5f);
    Values tilted;
    const double three = 3.0;
    tilted.slope = &three;
    tilted.Update(flat.data());
    EXPECT_NEAR(20.0 * std::log10(tilted.values[Points - 1] / tilted.values[0]), 29.87, 0.01);
}

// The weighted maximum keeps a lone peak's height and widens it.
TEST(YSpectralAnalyzerDisplayMathTest, MaximizedSmoothingKeepsPeaks)
{
    std::vector<float> input(Points, 0.0f);
    input[500] = 1.0f;
    Values curve;
    YGaussianKernel kernel(8.0);
    const bool maximum = true;
    curve.kernel = &kernel;
    curve.maximizedSmoothing = &maximum;
    curve.Update(input.data());
    EXPECT_FLOAT_EQ(curve.values[500], 1.0f);
    EXPECT_NEAR(curve.values[504], std::exp(-1.0), 1e-6);
    EXPECT_EQ(curve.values[520], 0.0f);
}

TEST(YSpectralAnalyzerDisplayMathTest, NormalisingDividesByTheReferenceOrTheLargestValue)
{
    const struct
    {
        const char* name;
        bool flag;
        bool withReference;
        float reference;
        float peak;
        float shownPeak;
    } cases[] = {
        {"off", false, false, 0, 0.25f, 0.25f},
        {"by the largest value", true, false, 0, 0.25f, 1.0f},
        {"by the reference", true, true, 0.5f, 0.25f, 0.5f},
        {"a reference below 1e-6 changes nothing", true, true, 5e-7f, 0.25f, 0.25f},
        {"values all below 1e-6 stay", true, false, 0, 8e-7f, 8e-7f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> values(Points, c.peak / 4);
        values[100] = c.peak;
        Values curve;
        curve.normalize = &c.flag;
        if (c.withReference)
            curve.normalisationReference = &c.reference;
        curve.Normalize(values.data());
        EXPECT_FLOAT_EQ(values[100], c.shownPeak);
        EXPECT_FLOAT_EQ(values[0], c.shownPeak / 4);
    }
}

// A release decays the held values by the square root of the setting before the new
// spectrum is taken; the settings act after it, so they never pile up.
TEST(YSpectralAnalyzerDisplayMathTest, TheReleaseHoldsTheSpectrumBeforeTheSettings)
{
    const std::vector<float> input = Spectrum(3);
    const std::vector<float> silence(Points, 0.0f);
    const double decay = 0.25;
    const double slope = 3.0;
    const double gain = 6.0;
    Values held;
    held.release = &decay;
    held.slope = &slope;
    held.gain = &gain;
    Values plain;
    plain.slope = &slope;
    plain.gain = &gain;
    plain.Update(input.data());
    for (int update = 0; update < 10; ++update)
        held.Update(input.data());
    for (int i = 0; i < Points; i += 97)
        EXPECT_FLOAT_EQ(held.values[i], plain.values[i]) << "a steady spectrum shows as itself";
    for (int update = 1; update <= 3; ++update)
    {
        held.Update(silence.data());
        for (int i = 0; i < Points; i += 97)
            EXPECT_NEAR(held.values[i], plain.values[i] * std::pow(0.5, update),
                        1e-5 * plain.values[i])
                << "update " << update << ", point " << i;
    }
    const double none = 0.0;
    held.release = &none;
    held.Update(silence.data());
    EXPECT_EQ(held.values[0], 0.0f) << "a release of 0 shows each spectrum as it is";
}

TEST(YSpectralAnalyzerDisplayMathTest, LevelsPutZeroDecibelsAtOneAndTheFloorAtZero)
{
    const struct
    {
        float value;
        double floor;
        double level;
    } cases[] = {
        {1.0f, -90.0, 1.0},
        {0.031622777f, -90.0, 60.0 / 90.0}, // -30 dB
        {3.16227766e-5f, -90.0, 0.0},       // -90 dB
        {2.0f, -90.0, 1.0 + 6.0206 / 90.0}, // above 0 dB
        {0.0f, -90.0, -110.0 / 90.0},       // -200 dB
        {1e-12f, -120.0, -80.0 / 120.0},    // -240 dB raised to -200
        {0.001f, -120.0, 60.0 / 120.0},
    };
    Values curve;
    for (int i = 0; i < int(std::size(cases)); ++i)
        curve.values[i] = cases[i].value;
    for (int i = 0; i < int(std::size(cases)); ++i)
    {
        curve.PrepareLevels(cases[i].floor);
        EXPECT_NEAR(curve.levels[i], cases[i].level, 2e-5) << "value " << cases[i].value;
    }
}

TEST(YSpectralAnalyzerDisplayMathTest, TheZoomChoosesTheValueFunction)
{
    const struct
    {
        double x0, x1;
        int32_t left, right;
        Interpolator::Function function;
        int32_t parameter;
    } cases[] = {
        {0, 1, 0, 1023, &Interpolator::Linear, -1},      // d = 1
        {0, 1, 10, 409, &Interpolator::MaxOfPair, 0},    // d = 2.56
        {0, 1, 0, 99, &Interpolator::MaxOfWindow, 5},    // d = 10.24
        {0.25, 0.5, 0, 99, &Interpolator::MaxOfPair, 0}, // zoomed in: d = 2.56
        {0, 1, 0, 340, &Interpolator::MaxOfWindow, 1},   // d just above 3
        {0, 1, 0, 0, &Interpolator::MaxOfWindow, 1024},  // one column reads every point
    };
    for (const auto& c : cases)
    {
        Interpolator chooser;
        ASSERT_TRUE(chooser.Choose(c.x0, c.x1, c.left, c.right));
        EXPECT_EQ(chooser.function, c.function) << c.left << ".." << c.right;
        EXPECT_EQ(chooser.parameter, c.parameter) << c.left << ".." << c.right;
    }
    Interpolator empty;
    EXPECT_FALSE(empty.Choose(0, 1, 10, 9)) << "an empty plot area paints nothing";
    EXPECT_FALSE(empty.Choose(0, 1, 10, -50));
}

TEST(YSpectralAnalyzerDisplayMathTest, TheValueFunctionsReadTheLevelsAroundX)
{
    std::vector<float> levels(Points);
    for (int i = 0; i < Points; ++i)
        levels[size_t(i)] = float(i % 7) / 7.0f;
    const auto at = [](int i, double t) { return (i + t) / 1023.0; };
    const float* L = levels.data();
    EXPECT_NEAR(Interpolator::Linear(L, -1, at(10, 0.25)), 0.75f * L[10] + 0.25f * L[11], 1e-6);
    EXPECT_FLOAT_EQ(Interpolator::Linear(L, -1, 1.0), L[1023]) << "x = 1 reads the last point";
    EXPECT_FLOAT_EQ(Interpolator::Linear(L, -1, 0.0), L[0]);
    EXPECT_FLOAT_EQ(Interpolator::MaxOfPair(L, 0, at(13, 0.5)), std::max(L[13], L[14]));
    EXPECT_FLOAT_EQ(Interpolator::MaxOfPair(L, 0, 1.0), std::max(L[1022], L[1023]));
    EXPECT_FLOAT_EQ(Interpolator::MaxOfWindow(L, 2, at(20, 0.1)),
                    *std::max_element(L + 18, L + 23));
    EXPECT_FLOAT_EQ(Interpolator::MaxOfWindow(L, 5, 0.0), *std::max_element(L, L + 6));
    EXPECT_FLOAT_EQ(Interpolator::MaxOfWindow(L, 5, 1.0), *std::max_element(L + 1017, L + 1024));
    EXPECT_FLOAT_EQ(Interpolator::MaxOfPair(L, 0, std::nan("")), std::max(L[0], L[1]))
        << "NaN reads the first points";
}
} // namespace

namespace
{
// Peaks are the points above a tenth of the largest value that stand strictly above the two
// points on each side, strongest first, four at most; the scan leaves two points at each end.
TEST(YSpectralAnalyzerDisplayMathTest, PeaksAreTheStrongestFourStrictMaxima)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<int, float>> bumps; // on a floor of 0.01
        std::vector<int> peaks;
    } cases[] = {
        {"silence has none", {}, {}},
        {"one peak", {{300, 1.0f}}, {300}},
        {"points 1 and 1022 are never peaks", {{1, 1.0f}, {1022, 0.9f}}, {}},
        {"a plateau is no peak", {{400, 1.0f}, {401, 1.0f}}, {}},
        {"below a tenth of the largest", {{100, 1.0f}, {600, 0.09f}}, {100}},
        {"five give the four strongest",
         {{100, 0.5f}, {200, 0.9f}, {300, 0.2f}, {400, 1.0f}, {500, 0.7f}},
         {400, 200, 500, 100}},
        {"a neighbour two away counts", {{700, 1.0f}, {702, 1.0f}}, {}},
        {"points 2 and 1021 can be", {{2, 1.0f}, {1021, 0.8f}}, {2, 1021}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Values curve;
        const bool silent = c.bumps.empty();
        std::fill(curve.values, curve.values + Points, silent ? 0.0f : 0.01f);
        for (const auto& [point, value] : c.bumps)
            curve.values[point] = value;
        int32_t points[Values::MaxPeaks] = {};
        const int32_t count = curve.FindPeaks(points);
        EXPECT_EQ(std::vector<int>(points, points + count), c.peaks);
    }
}

// The refined frequency is the parabola's vertex through the three levels, moved toward the
// higher neighbour on the log axis and never past it.
TEST(YSpectralAnalyzerDisplayMathTest, APeaksFrequencyIsTheParabolasVertexTowardTheHigherNeighbour)
{
    std::vector<float> frequencies(Points);
    for (int i = 0; i < Points; ++i)
        frequencies[size_t(i)] = float(20.0 * std::pow(1000.0, (i + 0.5) / Points));
    const struct
    {
        float left, centre, right;
        double offset; // in points from the peak, toward the right when positive
    } cases[] = {
        {0.5f, 0.8f, 0.5f, 0.0}, // symmetric: the point itself
        {0.4f, 0.8f, 0.6f, 1.0 / 6.0}, {0.6f, 0.8f, 0.4f, -1.0 / 6.0},
        {0.8f, 0.8f, 0.2f, -0.5}, // equal to the left: halfway toward it
        {0.7f, 0.7f, 0.7f, 0.0},  // flat: no vertex
    };
    Values curve;
    for (const auto& c : cases)
    {
        curve.levels[499] = c.left;
        curve.levels[500] = c.centre;
        curve.levels[501] = c.right;
        // The vertex of the parabola through (-1, L), (0, C), (1, R), in the test's own words.
        const double expected = 20.0 * std::pow(1000.0, (500 + c.offset + 0.5) / Points);
        EXPECT_NEAR(curve.RefinePeak(frequencies.data(), 500), expected, 1e-4 * expected)
            << c.left << " " << c.centre << " " << c.right;
    }
}
} // namespace
