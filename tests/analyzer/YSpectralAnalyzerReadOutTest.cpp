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
        // Each level maps the main points it serves at its own rate.
        for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
        {
            const int32_t from = std::vector<int32_t>{613, 408, 203, 0, 0}[size_t(level)];
            const int32_t to = std::vector<int32_t>{1023, 818, 613, 408, 203}[size_t(level)];
            const Analyzer::DisplayMapping& mapping = analyzer->GetLevelMapping(level);
            ASSERT_EQ(mapping.GetCount(), to - from + 1) << what << ", level " << level;
            EXPECT_EQ(mapping.GetLow(), double(main.GetFrequencies()[from])) << what;
            EXPECT_EQ(mapping.GetHigh(), double(main.GetFrequencies()[to])) << what;
            EXPECT_EQ(mapping.GetSampleRate(), c.analysisRate / (1 << level)) << what;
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
            // Wider than a bin: the loudest point shows the peak bin it covers.
            const size_t k0 = size_t(positions[size_t(loudest - 1)]);
            const size_t k1 = size_t(positions[size_t(loudest)]);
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
