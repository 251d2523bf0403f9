#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace yanalyzertest;

namespace
{

constexpr int32_t Points = 1024;

// Its fractional bin: min(f, (R - 2) / 2)(2 / R)(N / 2).
double PointPosition(double frequency, double rate, int32_t fftSize)
{
    return std::min(frequency, (rate - 2.0) / 2.0) * (2.0 / rate) * (fftSize / 2.0);
}

std::vector<float> Read(Analyzer& analyzer, int32_t kind, double amount = 0.0, int32_t channel = 0)
{
    std::vector<float> out(Points, -1.0f);
    analyzer.GetSpectrum(analyzer.GetChannelAnalysis(channel), out.data(), kind, amount);
    return out;
}

struct MappingCase
{
    double inputRate;
    int32_t fftSize;
    double analysisRate;
    int32_t top;
};

TEST(YSpectralAnalyzerReadOut, PointsAndBinPositionsFollowTheFormula)
{
    const MappingCase cases[] = {
        {44100.0, 4096, 44100.0, 20000},
        {32000.0, 4096, 32000.0, 16000},
        {48000.0, 1 << 18, 48000.0, 20000},
        {192000.0, 2048, 96000.0, 20000},
    };
    for (const MappingCase& c : cases)
    {
        const std::string what =
            std::to_string(c.inputRate) + " Hz, N " + std::to_string(c.fftSize);
        EngineSetup setup;
        setup.sampleRate = c.inputRate;
        setup.fftSize = c.fftSize;
        auto analyzer = MakeAnalyzer(setup);
        ASSERT_NE(analyzer, nullptr) << what;
        ASSERT_EQ(analyzer->GetTopDisplayFrequency(), c.top) << what;
        const Analyzer::DisplayMapping& main = analyzer->GetDisplayMapping();
        ASSERT_EQ(main.GetCount(), Points) << what;
        for (int32_t i = 0; i < Points; ++i)
        {
            const double f = DisplayPointFrequency(i, c.top);
            ASSERT_NEAR(main.GetFrequencies()[i], f, 1e-6 * f) << what << ", point " << i;
            const double p = PointPosition(main.GetFrequencies()[i], c.analysisRate, c.fftSize);
            ASSERT_NEAR(main.GetPositions()[i], p, 1e-6 * p) << what << ", point " << i;
        }
        // Each level maps the main points it serves, at those points' own frequencies, at
        // its own rate: from the lower edge of its first point to the upper edge of its last.
        for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
        {
            const int32_t from = std::vector<int32_t>{613, 408, 203, 0, 0}[size_t(level)];
            const int32_t to = std::vector<int32_t>{1023, 818, 613, 408, 203}[size_t(level)];
            const std::string where = what + ", level " + std::to_string(level);
            const Analyzer::DisplayMapping& mapping = analyzer->GetLevelMapping(level);
            ASSERT_EQ(mapping.GetCount(), to - from + 1) << where;
            const double edge = std::pow(c.top / 20.0, 1.0 / Points);
            EXPECT_NEAR(mapping.GetLow(), 20.0 * std::pow(edge, from), 1e-9 * mapping.GetLow())
                << where;
            EXPECT_NEAR(mapping.GetHigh(), 20.0 * std::pow(edge, to + 1), 1e-9 * mapping.GetHigh())
                << where;
            EXPECT_EQ(mapping.GetSampleRate(), c.analysisRate / (1 << level)) << where;
            const double rate = c.analysisRate / (1 << level);
            for (int32_t i = from; i <= to; ++i)
            {
                const double f = DisplayPointFrequency(i, c.top);
                ASSERT_NEAR(mapping.GetFrequencies()[i - from], f, 1e-6 * f) << where << ", " << i;
                const double p = PointPosition(mapping.GetFrequencies()[i - from], rate, c.fftSize);
                ASSERT_NEAR(mapping.GetPositions()[i - from], p, 1e-6 * p) << where << ", " << i;
            }
        }
    }

    EngineSetup setup;
    setup.sampleRate = 44100.0;
    auto analyzer = MakeAnalyzer(setup);
    const Analyzer::DisplayMapping& main = analyzer->GetDisplayMapping();
    EXPECT_NEAR(main.GetFrequencies()[0], 20.07, 0.005);
    EXPECT_NEAR(main.GetPositions()[0], 1.86, 0.005);
    EXPECT_NEAR(main.GetFrequencies()[Points - 1], 19932.0, 1.0);
}

TEST(YSpectralAnalyzerReadOut, PointsWhosePositionsStopRisingReadZero)
{
    // Points up to 20 kHz over a 32 kHz analysis: above 15999 Hz the positions are held.
    Analyzer::DisplayMapping mapping;
    mapping.Build(4096, 32000.0, 20.0, 20000.0, Points);
    const std::vector<float> bins(2048, 1.0f);
    std::vector<float> out(Points, -1.0f);
    mapping.Apply(bins.data(), int32_t(bins.size()), out.data(), true);
    int32_t held = 0;
    for (int32_t i = 0; i < Points; ++i)
    {
        const bool clamped = DisplayPointFrequency(i, 20000.0) >= 15999.0;
        held += clamped ? 1 : 0;
        if (!clamped)
        {
            EXPECT_EQ(out[size_t(i)], 1.0f) << i;
        }
        else if (held > 1)
        {
            // The first held point still gathers the bins up to the limit.
            EXPECT_EQ(out[size_t(i)], 0.0f) << i;
        }
    }
    EXPECT_GT(held, 20);
}

TEST(YSpectralAnalyzerReadOut, NothingReadsPastTheLastBin)
{
    // Points closer than a bin right up to the Nyquist limit: every point interpolates and
    // the last ones reach the last bin, which is its own upper neighbour.
    Analyzer::DisplayMapping mapping;
    mapping.Build(1024, 48000.0, 23000.0, 23999.0, Points);
    ASSERT_GT(mapping.GetPositions()[Points - 1], 511.0f);
    // Exactly N/2 values on the heap, so that a read past them is caught.
    std::vector<float> bins(512);
    std::iota(bins.begin(), bins.end(), 1.0f);
    std::vector<float> out(Points);
    mapping.Apply(bins.data(), 512, out.data(), true);
    EXPECT_EQ(out[Points - 1], 512.0f);
    for (int32_t i = 0; i < Points; ++i)
    {
        const double p = mapping.GetPositions()[i];
        const int32_t k = int32_t(p);
        const double f = p - k;
        const double expected =
            k >= 511 ? 512.0 : std::pow(double(k + 2), f) * std::pow(double(k + 1), 1.0 - f);
        ASSERT_NEAR(out[size_t(i)], expected, 1e-5 * expected) << i;
    }
}

struct ToneCase
{
    double frequency;
    bool interpolated;
};

TEST(YSpectralAnalyzerReadOut, ToneReadOutMatchesTheReferenceBins)
{
    constexpr double Rate = 44100.0;
    constexpr int32_t Size = 4096;
    for (const ToneCase& c : {ToneCase{15000.0, false}, ToneCase{1000.0, true}})
    {
        const std::string what = std::to_string(c.frequency) + " Hz";
        EngineSetup setup;
        setup.sampleRate = Rate;
        auto analyzer = MakeAnalyzer(setup);
        const std::vector<float> tone = yspectraltest::Sine(c.frequency, Rate, 0.5, Size);
        const float* channels[] = {tone.data()};
        analyzer->Feed(channels, Size, 1);
        ASSERT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 1);
        const std::vector<double> bins =
            ReferenceMagnitudes(WindowFormula(YSignalWindowHann, Size), tone, Size);
        const std::vector<float> out = Read(*analyzer, Analyzer::ProcessorMaximumInfinite);

        std::vector<double> positions(Points);
        int32_t nearest = 0;
        for (int32_t i = 0; i < Points; ++i)
        {
            const double f = DisplayPointFrequency(i, 20000.0);
            positions[size_t(i)] = PointPosition(f, Rate, Size);
            if (std::fabs(std::log(f / c.frequency)) <
                std::fabs(std::log(DisplayPointFrequency(nearest, 20000.0) / c.frequency)))
            {
                nearest = i;
            }
        }
        const int32_t loudest = int32_t(std::max_element(out.begin(), out.end()) - out.begin());
        EXPECT_LE(std::abs(loudest - nearest), 1) << what;

        if (c.interpolated)
        {
            // Closer than a bin: b[k + 1]^f b[k]^(1 - f) of the two bins around the point.
            for (int32_t i = nearest - 3; i <= nearest + 3; ++i)
            {
                const double p = positions[size_t(i)];
                ASSERT_LE(p - 1.0, positions[size_t(i - 1)]) << what;
                const size_t k = size_t(p);
                const double f = p - double(k);
                const double expected = std::pow(bins[k + 1], f) * std::pow(bins[k], 1.0 - f);
                EXPECT_NEAR(out[size_t(i)], expected, 1e-4 * expected) << what << ", point " << i;
            }
        }
        else
        {
            // Wider than a bin: the loudest point shows the peak of the bins nearer to it
            // than to either neighbour.
            const double p = positions[size_t(loudest)];
            const size_t k0 = size_t(std::ceil((positions[size_t(loudest - 1)] + p) / 2));
            const size_t k1 = size_t(std::ceil((p + positions[size_t(loudest + 1)]) / 2));
            ASSERT_GT(k1, k0) << what;
            const double expected = *std::max_element(bins.begin() + k0, bins.begin() + k1);
            EXPECT_NEAR(out[size_t(loudest)], expected, 1e-4 * expected) << what;
            EXPECT_NEAR(expected, *std::max_element(bins.begin(), bins.end()), 1e-12) << what;
        }
    }
}

TEST(YSpectralAnalyzerReadOut, UnusedKindsReadZeroAndAnEmptyAverageTheFloor)
{
    EngineSetup setup;
    setup.processors = Analyzer::ProcessorSettings{};
    auto analyzer = MakeAnalyzer(setup);
    for (int32_t kind : {1, 2, 3, -1, 4})
    {
        for (float value : Read(*analyzer, kind))
        {
            ASSERT_EQ(value, 0.0f) << kind;
        }
    }
    for (float value : Read(*analyzer, Analyzer::ProcessorAverage))
    {
        ASSERT_NEAR(value, 1e-10, 1e-15);
    }
    // A channel analysis that was never set up reads zeros too.
    for (float value : Read(*analyzer, Analyzer::ProcessorAverage, 0.0, 1))
    {
        ASSERT_EQ(value, 0.0f);
    }
}

struct BlendCase
{
    int32_t point;
    // The weights of the five levels' logs at the point, from the fade rule: level L fades
    // in over its points up to the top of level L + 1 and out over those from the bottom of
    // level L - 1.
    double weights[5];
};

TEST(YSpectralAnalyzerReadOut, MultiResolutionBlendsTheLevelsInTheLogDomain)
{
    EngineSetup setup;
    setup.fftSize = 2048;
    setup.processors.multiResolution = true;
    auto analyzer = MakeAnalyzer(setup);
    Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
    // A constant spectrum per level, handed straight to its processors.
    const double levels[Analyzer::LevelCount] = {2.0, 0.5, 4.0, 0.25, 8.0};
    for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
    {
        Analyzer::Spectrum spectrum;
        spectrum.Resize(1024);
        spectrum.Fill(float(std::log(levels[level])));
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            Analyzer::BlockProcessor* processor = analysis.GetProcessor(level, kind);
            ASSERT_NE(processor, nullptr) << level << ", " << kind;
            processor->Reset();
            processor->Process(spectrum);
        }
    }
    const std::vector<BlendCase> cases = {
        {0, {0, 0, 0, 0, 1}},
        {100, {0, 0, 0, 100.0 / 204, 104.0 / 204}},
        {203, {0, 0, 0, 203.0 / 204, 1.0 / 204}},
        {300, {0, 0, 97.0 / 206, 109.0 / 206, 0}},
        {408, {0, 0, 205.0 / 206, 1.0 / 206, 0}},
        {613, {0, 205.0 / 206, 1.0 / 206, 0, 0}},
        {700, {87.0 / 206, 119.0 / 206, 0, 0, 0}},
        {818, {205.0 / 206, 1.0 / 206, 0, 0, 0}},
        {819, {1, 0, 0, 0, 0}},
        {1023, {1, 0, 0, 0, 0}},
    };
    for (int32_t kind :
         {int32_t(Analyzer::ProcessorMaximum), int32_t(Analyzer::ProcessorMaximumInfinite)})
    {
        const std::vector<float> out = Read(*analyzer, kind);
        for (const BlendCase& c : cases)
        {
            double log = 0.0;
            for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
            {
                log += c.weights[level] * std::log(levels[level]);
            }
            const double expected = std::exp(log);
            EXPECT_NEAR(out[size_t(c.point)], expected, 1e-5 * expected)
                << "kind " << kind << ", point " << c.point;
        }
        // Level 0 alone above the last shared point.
        for (int32_t i = 819; i < Points; ++i)
        {
            ASSERT_NEAR(out[size_t(i)], 2.0f, 2e-5f) << i;
        }
    }
    // A kind no level has reads zeros, as a single level does.
    Analyzer::ProcessorSettings none = setup.processors;
    for (bool& on : none.enabled)
    {
        on = false;
    }
    none.enabled[Analyzer::ProcessorAverage] = true;
    analyzer->CreateBlockProcessors(analysis, none);
    for (float value : Read(*analyzer, Analyzer::ProcessorMaximum))
    {
        ASSERT_EQ(value, 0.0f);
    }
}

// The display points each level serves and the weight of its log there: it fades in over
// its points up to the top of the level above and out over those from the bottom of the
// level below.
constexpr int32_t LevelFrom[Analyzer::LevelCount] = {613, 408, 203, 0, 0};
constexpr int32_t LevelTo[Analyzer::LevelCount] = {1023, 818, 613, 408, 203};

double LevelWeight(int32_t level, int32_t point)
{
    if (point < LevelFrom[level] || point > LevelTo[level])
    {
        return 0.0;
    }
    double weight = 1.0;
    if (level < Analyzer::LevelCount - 1 && point <= LevelTo[level + 1])
    {
        weight *= double(point - LevelFrom[level]) / (LevelTo[level + 1] - LevelFrom[level] + 1);
    }
    if (level > 0 && point >= LevelFrom[level - 1])
    {
        weight *= 1.0 - double(point - LevelFrom[level - 1]) /
                            (LevelTo[level] - LevelFrom[level - 1] + 1);
    }
    return weight;
}

// What a mapping of the display points first .. last shows at point i from the bins b at the
// rate: a point closer than a bin to the one below (and the first) lies between two bins and
// takes b[k + 1]^f b[k]^(1 - f); a wider one shows the largest of the bins nearer to it than
// to either neighbour, the last reaching as far above as it does below.
double PointReading(const std::vector<double>& b, int32_t i, int32_t first, int32_t last,
                    double rate, int32_t fftSize, double top)
{
    const auto position = [&](int32_t j)
    { return PointPosition(DisplayPointFrequency(j, top), rate, fftSize); };
    const double p = position(i);
    if (i == first || p - 1.0 <= position(i - 1))
    {
        const size_t k = size_t(p);
        const double f = p - double(k);
        return std::pow(b[k + 1], f) * std::pow(b[k], 1.0 - f);
    }
    const double below = position(i - 1);
    const double above = i < last ? position(i + 1) : p + (p - below);
    double largest = 0.0;
    for (size_t k = size_t(std::ceil((below + p) / 2)); double(k) < (p + above) / 2; ++k)
    {
        largest = std::max(largest, b[k]);
    }
    return largest;
}

// The fractional display point of a frequency: i + 0.5 = 1024 log(f / 20) / log(top / 20).
double PointOf(double frequency, double top)
{
    return Points * std::log(frequency / 20.0) / std::log(top / 20.0) - 0.5;
}

struct SineCase
{
    double rate;
    double frequency;
    double decibels; // amplitude, dBFS
};

std::vector<float> SteadySine(const SineCase& c, double seconds)
{
    return yspectraltest::Sine(c.frequency, c.rate, std::pow(10.0, c.decibels / 20),
                               size_t(c.rate * seconds));
}

// Enough input for level 4 of N = 2048 (a sixteenth of the analysis rate) to finish its
// second block, which starts well after the tone does: 72000 samples at the analysis rate.
std::vector<float> SineForEveryLevel(const SineCase& c)
{
    const double factor = Analyzer::DecimationFactorFor(c.rate);
    return SteadySine(c, 72000.0 * factor / c.rate);
}

// Where two levels cross-fade, both must show the tone at the same points: each point then
// reads the log blend of what every level's own bins say at that point's frequency.
TEST(YSpectralAnalyzerReadOut, MultiResolutionLevelsReadASineAtTheSamePoints)
{
    constexpr int32_t Size = 2048;
    const SineCase cases[] = {
        {48000.0, 1000.0, -6.0}, {48000.0, 2700.0, -6.0},   {48000.0, 4000.0, -12.0},
        {48000.0, 600.0, -20.0}, {48000.0, 150.0, -6.0},    {48000.0, 45.0, -3.0},
        {44100.0, 1500.0, -6.0}, {192000.0, 2000.0, -10.0}, {192000.0, 700.0, -6.0},
    };
    for (const SineCase& c : cases)
    {
        const std::string what =
            std::to_string(c.frequency) + " Hz at " + std::to_string(c.rate) + " Hz";
        EngineSetup setup;
        setup.sampleRate = c.rate;
        setup.fftSize = Size;
        setup.processors.multiResolution = true;
        auto analyzer = MakeAnalyzer(setup);
        ASSERT_NE(analyzer, nullptr) << what;
        const double analysisRate = analyzer->GetAnalysisSampleRate();
        const double top = analyzer->GetTopDisplayFrequency();
        const std::vector<float> tone = SineForEveryLevel(c);
        const float* channels[] = {tone.data()};
        analyzer->Feed(channels, int32_t(tone.size()), 1);
        ASSERT_GE(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(4), 2) << what;
        const std::vector<float> out = Read(*analyzer, Analyzer::ProcessorAverage);

        const double amplitude = std::pow(10.0, c.decibels / 20);
        std::vector<std::vector<double>> bins;
        for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
        {
            const double rate = analysisRate / (1 << level);
            const int32_t centre = int32_t(std::lround(c.frequency * Size / rate));
            bins.push_back(
                DirectSineBins(c.frequency, rate, amplitude, Size, centre - 40, centre + 40));
        }
        const int32_t middle = int32_t(std::lround(PointOf(c.frequency, top)));
        std::vector<double> expected;
        for (int32_t i = middle - 3; i <= middle + 3; ++i)
        {
            double log = 0.0;
            for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
            {
                const double weight = LevelWeight(level, i);
                if (weight > 0.0)
                {
                    const double reading =
                        PointReading(bins[size_t(level)], i, LevelFrom[level], LevelTo[level],
                                     analysisRate / (1 << level), Size, top);
                    log += weight * std::log(std::max(reading, 1e-10));
                }
            }
            expected.push_back(std::exp(log));
        }
        const double peak = *std::max_element(expected.begin(), expected.end());
        double shown = 0.0;
        for (int32_t i = middle - 3; i <= middle + 3; ++i)
        {
            const double reference = expected[size_t(i - middle + 3)];
            shown = std::max(shown, double(out[size_t(i)]));
            if (Decibels(reference) > Decibels(peak) - 20.0)
            {
                EXPECT_NEAR(Decibels(out[size_t(i)]), Decibels(reference), 0.5)
                    << what << ", point " << i;
            }
        }
        EXPECT_NEAR(Decibels(shown), Decibels(peak), 0.5) << what;
    }
}

// A sine at a display point where two levels cross-fade, on a bin of every level there,
// reads its bin's level at that point with one level and with five.
TEST(YSpectralAnalyzerReadOut, SineOnABinReadsTheSameWithOneLevelOrFive)
{
    constexpr int32_t Size = 2048;
    struct RegionCase
    {
        double rate;   // near this one, so that a bin falls on the point
        int32_t upper; // levels upper and upper + 1 cross-fade
        double decibels;
    };
    const RegionCase cases[] = {
        {48000.0, 0, -6.0},  {48000.0, 1, -12.0}, {48000.0, 2, -20.0}, {48000.0, 3, -3.0},
        {44100.0, 0, -20.0}, {44100.0, 1, -6.0},  {44100.0, 2, -3.0},  {44100.0, 3, -12.0},
    };
    for (const RegionCase& c : cases)
    {
        // A bin of level 0 lies on a bin of every level. Of the points where both levels
        // weigh at least a quarter, take the one for which the rate that puts a bin of
        // level 0 exactly on it lies nearest the case's.
        const int32_t finer = c.upper + 1;
        int32_t point = -1;
        int32_t bin = 0;
        double rate = 0.0;
        for (int32_t i = LevelFrom[c.upper]; i <= LevelTo[finer]; ++i)
        {
            const double f = DisplayPointFrequency(i, 20000.0);
            const int32_t k = int32_t(std::lround(f * Size / c.rate));
            const double exact = f * Size / k;
            if (k >= 1 && LevelWeight(c.upper, i) >= 0.25 && LevelWeight(finer, i) >= 0.25 &&
                std::fabs(exact - c.rate) < std::fabs(rate - c.rate))
            {
                point = i;
                bin = k;
                rate = exact;
            }
        }
        ASSERT_GE(point, 0);
        ASSERT_GT(rate, 40000.0) << "the display still ends at 20 kHz";
        const SineCase sine{rate, DisplayPointFrequency(point, 20000.0), c.decibels};
        const std::string what = std::to_string(sine.frequency) + " Hz at " + std::to_string(rate) +
                                 " Hz, point " + std::to_string(point);
        const std::vector<double> reference =
            DirectSineBins(sine.frequency, rate, std::pow(10.0, c.decibels / 20), Size, bin, bin);
        const double expected = Decibels(reference[size_t(bin)]);

        double readings[2] = {};
        for (bool multiResolution : {false, true})
        {
            EngineSetup setup;
            setup.sampleRate = rate;
            setup.fftSize = Size;
            setup.processors.multiResolution = multiResolution;
            auto analyzer = MakeAnalyzer(setup);
            const std::vector<float> tone = SineForEveryLevel(sine);
            const float* channels[] = {tone.data()};
            analyzer->Feed(channels, int32_t(tone.size()), 1);
            const double reading =
                Decibels(Read(*analyzer, Analyzer::ProcessorAverage)[size_t(point)]);
            EXPECT_NEAR(reading, expected, 0.5)
                << what << (multiResolution ? ", five levels" : ", one level");
            readings[multiResolution ? 1 : 0] = reading;
        }
        EXPECT_NEAR(readings[1], readings[0], 0.5) << what;
    }
}

// Points wider than a bin: a steady sine peaks at the point nearest its loudest bin, within
// half a point of its frequency, and shows that bin's level.
TEST(YSpectralAnalyzerReadOut, WidePointsShowASineAtItsOwnFrequency)
{
    struct WideCase
    {
        SineCase sine;
        int32_t fftSize;
        bool multiResolution;
    };
    const WideCase cases[] = {
        {{48000.0, 3000.0, -6.0}, 4096, false}, // on bin 256
        {{48000.0, 9130.0, -20.0}, 4096, false},
        {{44100.0, 15000.0, -3.0}, 4096, false},
        {{48000.0, 5000.0, -6.0}, 2048, false},
        {{48000.0, 16000.0, -12.0}, 1024, false},
        {{192000.0, 12000.0, -12.0}, 2048, false},
        {{48000.0, 7031.25, -6.0}, 2048, true}, // on bin 300, where level 0 alone serves
        {{48000.0, 11111.0, 0.0}, 2048, true},
    };
    for (const WideCase& c : cases)
    {
        const std::string what =
            std::to_string(c.sine.frequency) + " Hz at " + std::to_string(c.sine.rate) + " Hz, N " +
            std::to_string(c.fftSize) + (c.multiResolution ? ", five levels" : "");
        EngineSetup setup;
        setup.sampleRate = c.sine.rate;
        setup.fftSize = c.fftSize;
        setup.processors.multiResolution = c.multiResolution;
        auto analyzer = MakeAnalyzer(setup);
        const double rate = analyzer->GetAnalysisSampleRate();
        const double top = analyzer->GetTopDisplayFrequency();
        const std::vector<float> tone = SteadySine(c.sine, 0.5);
        const float* channels[] = {tone.data()};
        analyzer->Feed(channels, int32_t(tone.size()), 1);
        const std::vector<float> out = Read(*analyzer, Analyzer::ProcessorAverage);
        const int32_t loudest = int32_t(std::max_element(out.begin(), out.end()) - out.begin());
        // The points around the sine are wider than a bin.
        ASSERT_GT(PointPosition(DisplayPointFrequency(loudest, top), rate, c.fftSize) -
                      PointPosition(DisplayPointFrequency(loudest - 1, top), rate, c.fftSize),
                  1.0)
            << what;

        const int32_t centre = int32_t(std::lround(c.sine.frequency * c.fftSize / rate));
        const std::vector<double> bins =
            DirectSineBins(c.sine.frequency, rate, std::pow(10.0, c.sine.decibels / 20), c.fftSize,
                           centre - 8, centre + 8);
        const int32_t peak = int32_t(std::max_element(bins.begin(), bins.end()) - bins.begin());
        const double binFrequency = peak * rate / c.fftSize;
        // Midpoints between points are taken on the bin axis, a few thousandths of a point
        // off the logarithmic middle.
        EXPECT_NEAR(loudest, PointOf(binFrequency, top), 0.502) << what;
        const double halfBin = std::fabs(PointOf(binFrequency + 0.5 * rate / c.fftSize, top) -
                                         PointOf(binFrequency, top));
        EXPECT_NEAR(loudest, PointOf(c.sine.frequency, top), 0.502 + halfBin) << what;
        EXPECT_NEAR(Decibels(out[size_t(loudest)]), Decibels(bins[size_t(peak)]), 0.5) << what;
    }
}

TEST(YSpectralAnalyzerReadOut, DeharmonizeKeepsFundamentalsAndTheLargestValue)
{
    Analyzer::Spectrum scratch;
    scratch.Resize(2048);
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> random(2048);
    for (float& v : random)
    {
        v = uniform(engine);
    }
    std::vector<float> x = random;
    Analyzer::Deharmonize(x.data(), 2048, 0.0, scratch);
    EXPECT_EQ(x, random) << "amount 0";

    // Amount 1 on a flat spectrum: bin 513 has no partner for h = 4 (1 + 512 x 4 is 2049).
    std::vector<float> flat(2048, 0.5f);
    Analyzer::Deharmonize(flat.data(), 2048, 1.0, scratch);
    for (int32_t i = 0; i < 2048; ++i)
    {
        ASSERT_EQ(flat[size_t(i)], i >= 1 && i <= 512 ? 0.5f : 0.0f) << i;
    }

    // A harmonic series at bins 1 + 100 m: only its lowest members have partners at twice,
    // three and four times their index, and the largest value stays.
    std::vector<float> series(2048, 1e-3f);
    for (int32_t m = 0; 1 + 100 * m < 2048; ++m)
    {
        series[size_t(1 + 100 * m)] = 1.0f / float(m + 1);
    }
    std::vector<float> kept = series;
    Analyzer::Deharmonize(kept.data(), 2048, 1.0, scratch);
    EXPECT_FLOAT_EQ(*std::max_element(kept.begin(), kept.end()), 1.0f);
    for (int32_t i = 0; i < 2048; ++i)
    {
        // The product of the bin and its three partners, scaled back to the largest.
        double product = series[size_t(i)];
        for (int32_t h = 2; h <= 4; ++h)
        {
            const int64_t j = 1 + int64_t(i - 1) * h;
            product *= i >= 1 && j < 2048 ? series[size_t(j)] : 0.0;
        }
        kept[size_t(i)] = float(product);
    }
    std::vector<float> actual = series;
    Analyzer::Deharmonize(actual.data(), 2048, 1.0, scratch);
    const double scale = 1.0 / *std::max_element(kept.begin(), kept.end());
    for (int32_t i = 0; i < 2048; ++i)
    {
        ASSERT_NEAR(actual[size_t(i)], kept[size_t(i)] * scale, 1e-6) << i;
    }

    // Without room for its copy it leaves the spectrum alone.
    Analyzer::Spectrum small;
    small.Resize(16);
    std::vector<float> untouched = random;
    Analyzer::Deharmonize(untouched.data(), 2048, 1.0, small);
    EXPECT_EQ(untouched, random);
}

// Reads every block's spectrum from inside the block and counts those that differ from the
// expected one; keeps the last.
class BlockReader final : public Analyzer::Listener
{
public:
    BlockReader(Analyzer& analyzer, const std::vector<float>& expected)
        : analyzer_(analyzer), expected_(expected), last(Points)
    {
    }

    void OnBlock(Analyzer::ChannelAnalysis& analysis) override
    {
        analyzer_.GetBlockSpectrum(analysis, last.data(), Analyzer::ProcessorMaximumInfinite, 0.0);
        ++blocks;
        if (last != expected_)
        {
            ++mismatches;
        }
    }

    std::atomic<int> blocks{0};
    std::atomic<int> mismatches{0};

private:
    Analyzer& analyzer_;
    const std::vector<float>& expected_;

public:
    std::vector<float> last;
};

TEST(YSpectralAnalyzerReadOut, BlockAndGuiReadersHaveSetsOfTheirOwnAndAllocateNothing)
{
    // One period of 64 samples repeated exactly: at a hop of 1024 every block of the
    // single level is the same, so once primed the infinite maximum stays put bit for bit.
    const std::vector<float> period = yspectraltest::Sine(48000.0 / 64, 48000.0, 0.5, 64);
    std::vector<float> tone(1 << 18);
    for (size_t t = 0; t < tone.size(); ++t)
    {
        tone[t] = period[t % 64];
    }
    const float* channels[] = {tone.data()};
    for (bool multiResolution : {false, true})
    {
        EngineSetup setup;
        setup.fftSize = multiResolution ? 2048 : 4096;
        setup.processors.multiResolution = multiResolution;
        auto analyzer = MakeAnalyzer(setup);
        analyzer->Feed(channels, int32_t(tone.size()), 1);
        const std::vector<float> expected = Read(*analyzer, Analyzer::ProcessorMaximumInfinite);
        ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.01f);

        BlockReader reader(*analyzer, expected);
        analyzer->GetChannelAnalysis(0).AddListener(&reader);
        std::atomic<bool> done{false};
        std::atomic<int> guiMismatches{0};
        std::atomic<int> guiReads{0};
        std::vector<float> row(Points);
        std::atomic<bool> started{false};
        // Made before the counting starts: a thread's start allocates.
        std::thread gui(
            [&]
            {
                while (!started.load())
                {
                    std::this_thread::yield();
                }
                while (!done.load() || guiReads.load() < 3)
                {
                    analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), row.data(),
                                          Analyzer::ProcessorMaximumInfinite, 0.0);
                    guiMismatches += row != expected ? 1 : 0;
                    ++guiReads;
                }
            });
        int64_t allocations = 0;
        {
            AllocationCounter counter;
            started = true;
            for (int32_t round = 0; round < 3; ++round)
            {
                analyzer->Feed(channels, int32_t(tone.size()), 1);
            }
            done = true;
            while (guiReads.load() < 3)
            {
                std::this_thread::yield();
            }
            allocations = counter.Allocations();
        }
        gui.join();
        analyzer->GetChannelAnalysis(0).RemoveListener(&reader);
        EXPECT_GT(reader.blocks.load(), 100);
        EXPECT_EQ(allocations, 0) << "the read-out sets are sized with the processors";
        EXPECT_EQ(reader.last, Read(*analyzer, Analyzer::ProcessorMaximumInfinite));
        if (!multiResolution)
        {
            // The levels above 0 pass a half-band filter whose rounding may still move the
            // maximum; a single level does not.
            EXPECT_EQ(reader.mismatches.load(), 0);
            EXPECT_EQ(guiMismatches.load(), 0);
        }
    }
}

} // namespace

TEST(YSpectralAnalyzerReadOut, DisplayFrequenciesAreCopiedWholeWhilePreparationsReplaceThem)
{
    // Two set-ups whose top display frequencies differ: 48 kHz gives 20 kHz, 32 kHz 16 kHz.
    const double tops[2] = {20000.0, 16000.0};
    const double rates[2] = {48000.0, 32000.0};
    EngineSetup setup;
    auto analyzer = MakeAnalyzer(setup);
    std::vector<float> copy(Points, 0.0f);
    for (int32_t s = 0; s < 2; ++s)
    {
        ASSERT_TRUE(analyzer->Prepare(rates[s], 4096, 20000, 0.0));
        analyzer->CopyDisplayFrequencies(analyzer->GetChannelAnalysis(s), copy.data());
        for (int32_t i = 0; i < Points; i += 97)
            EXPECT_NEAR(copy[size_t(i)], DisplayPointFrequency(i, tops[s]),
                        1e-5 * DisplayPointFrequency(i, tops[s]))
                << i;
    }
    // A reader copying while another thread prepares sees one whole set-up, never a mix.
    std::atomic<bool> done{false};
    std::thread preparer(
        [&]
        {
            for (int32_t k = 0; k < 40; ++k)
                analyzer->Prepare(rates[k % 2], 4096, 20000, 0.0);
            done = true;
        });
    int32_t mixed = 0;
    do
    {
        analyzer->CopyDisplayFrequencies(analyzer->GetChannelAnalysis(0), copy.data());
        const int32_t s =
            std::abs(copy[Points - 1] - tops[0]) < std::abs(copy[Points - 1] - tops[1]) ? 0 : 1;
        for (int32_t i = 0; i < Points; i += 31)
            mixed += std::abs(copy[size_t(i)] - DisplayPointFrequency(i, tops[s])) >
                             1e-5 * DisplayPointFrequency(i, tops[s])
                         ? 1
                         : 0;
    } while (!done);
    preparer.join();
    EXPECT_EQ(mixed, 0);
}
