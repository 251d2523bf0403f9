#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace yanalyzertest;

namespace
{

constexpr double Rate = 48000.0;
constexpr int32_t Size = 4096;

std::vector<float> Tone(double bin, double amplitude, size_t length, double rate = Rate,
                        int32_t size = Size)
{
    return yspectraltest::Sine(bin * rate / size, rate, amplitude, length);
}

std::vector<float> Negated(std::vector<float> x)
{
    for (float& v : x)
    {
        v = -v;
    }
    return x;
}

// The on-bin Hann peak of amplitude A reads A / 2; the bilinear window leaks a little.
constexpr double HannTolerance = 2e-4;

class ListenerCount : public Analyzer::Listener
{
public:
    void OnBlock(Analyzer::ChannelAnalysis&) override { ++blocks; }
    int64_t blocks = 0;
};

TEST(YSpectralAnalyzerFeed, ChannelModesPickOrMixTheChannels)
{
    const std::vector<float> left = Tone(100, 0.5, Size);
    const std::vector<float> right = Tone(200, 0.3, Size);
    struct Expect
    {
        int32_t channel;
        int32_t bin;
        double magnitude; // < 0: the floor in every bin
    };
    struct Case
    {
        std::string name;
        int32_t mode;
        std::vector<std::vector<float>> channels;
        std::vector<Expect> expect;
    };
    std::vector<Case> cases;
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        cases.push_back({"mono", mode, {left}, {{0, 100, 0.25}}});
    }
    cases.push_back({"left", YSpectralAnalyzerChannelLeft, {left, right}, {{0, 100, 0.25}}});
    cases.push_back({"right", YSpectralAnalyzerChannelRight, {left, right}, {{0, 200, 0.15}}});
    cases.push_back({"mix of two",
                     YSpectralAnalyzerChannelMix,
                     {left, right},
                     {{0, 100, 0.125}, {0, 200, 0.075}}});
    cases.push_back(
        {"mix cancelling", YSpectralAnalyzerChannelMix, {left, Negated(left)}, {{0, 0, -1.0}}});
    cases.push_back({"left and right",
                     YSpectralAnalyzerChannelLeftAndRight,
                     {left, right},
                     {{0, 100, 0.25}, {1, 200, 0.15}}});
    // Six channels at bins 100 .. 600, each 1/6 of the mix: A / 12 on its bin.
    Case six{"six", YSpectralAnalyzerChannelMix, {}, {}};
    for (int i = 0; i < 6; ++i)
    {
        six.channels.push_back(Tone(100.0 * (i + 1), 0.6, Size));
        six.expect.push_back({0, 100 * (i + 1), 0.05});
    }
    cases.push_back(six);
    // An unknown mode number mixes, as unknown mode names do.
    cases.push_back({"unknown mode", 9, {left, right}, {{0, 100, 0.125}, {0, 200, 0.075}}});

    for (const Case& c : cases)
    {
        const std::string what = c.name + ", mode " + std::to_string(c.mode);
        EngineSetup setup;
        setup.channelMode = YSpectralAnalyzerChannelLeftAndRight; // both analyses prepared
        auto analyzer = MakeAnalyzer(setup);
        analyzer->SetAppliedChannelMode(c.mode);
        std::vector<const float*> pointers;
        for (const std::vector<float>& channel : c.channels)
        {
            pointers.push_back(channel.data());
        }
        analyzer->Feed(pointers.data(), Size, int32_t(pointers.size()));
        const bool both = c.mode == YSpectralAnalyzerChannelLeftAndRight && pointers.size() > 1;
        EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetAnalysedBlocks(0), both ? 1 : 0) << what;
        for (const Expect& e : c.expect)
        {
            const std::vector<double> m =
                Magnitudes(*analyzer, e.channel, 0, Analyzer::ProcessorMaximumInfinite);
            if (e.magnitude < 0)
            {
                for (double value : m)
                {
                    ASSERT_NEAR(value, 1e-10, 1e-15) << what;
                }
                continue;
            }
            EXPECT_NEAR(m[size_t(e.bin)], e.magnitude, HannTolerance * e.magnitude)
                << what << ", channel " << e.channel << ", bin " << e.bin;
        }
    }
}

// Hop 1024 (N 4096, overlap 3/4) and hop 4 (N 1024, overlap 1 - 2^-12); at 192 kHz the
// input low pass rounds differently where a call ends inside its blocks of four, so there
// the magnitudes agree to float rounding only (the bins read about 4e-3).
struct HopCase
{
    int32_t size;
    double overlap;
    int32_t hop;
    double rate;
    float tolerance;
};

TEST(YSpectralAnalyzerFeed, RandomCallSizesGiveTheBlocksOfOneCall)
{
    for (const HopCase& c : {HopCase{4096, 0.75, 1024, 48000.0, 0.0f},
                             HopCase{1024, 1.0 - 1.0 / 4096, 4, 48000.0, 0.0f},
                             HopCase{4096, 0.75, 1024, 192000.0, 1e-8f}})
    {
        const std::string what = "N " + std::to_string(c.size) + ", hop " + std::to_string(c.hop) +
                                 " at " + std::to_string(c.rate);
        EngineSetup setup;
        setup.sampleRate = c.rate;
        setup.fftSize = c.size;
        setup.processors.overlap = c.overlap;
        setup.channelMode = YSpectralAnalyzerChannelLeftAndRight;
        auto whole = MakeAnalyzer(setup);
        auto split = MakeAnalyzer(setup);
        ASSERT_EQ(whole->GetChannelAnalysis(0).GetOverlapLength(), c.size - c.hop) << what;
        ListenerCount heard;
        whole->GetChannelAnalysis(0).AddListener(&heard);

        const int32_t total = 3 * c.size + 12345;
        std::mt19937 engine(7);
        std::normal_distribution<float> normal(0.0f, 0.2f);
        std::vector<float> left(static_cast<size_t>(total));
        std::vector<float> right(static_cast<size_t>(total));
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = normal(engine);
            right[i] = normal(engine);
        }
        const float* channels[] = {left.data(), right.data()};
        whole->Feed(channels, total, 2);

        // The decimated stream keeps total / d samples of the input's rate.
        const int32_t analysed = total / whole->GetInputDecimationFactor();
        EXPECT_EQ(heard.blocks, (analysed - c.size) / c.hop + 1) << what;
        EXPECT_EQ(whole->GetChannelAnalysis(0).GetAnalysedBlocks(0), heard.blocks) << what;

        std::uniform_int_distribution<int32_t> sizes(1, 3000);
        for (int32_t position = 0; position < total;)
        {
            const int32_t count = std::min(sizes(engine), total - position);
            const float* pieces[] = {left.data() + position, right.data() + position};
            split->Feed(pieces, count, 2);
            position += count;
        }
        for (int32_t channel = 0; channel < 2; ++channel)
        {
            for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
            {
                const std::vector<float> one = Result(*whole, channel, 0, kind);
                const std::vector<float> many = Result(*split, channel, 0, kind);
                if (c.tolerance == 0.0f)
                {
                    EXPECT_EQ(one, many) << what << ", channel " << channel << ", kind " << kind;
                    continue;
                }
                ASSERT_EQ(one.size(), many.size());
                for (size_t k = 0; k < one.size(); ++k)
                {
                    ASSERT_NEAR(std::exp(one[k]), std::exp(many[k]), c.tolerance)
                        << what << ", channel " << channel << ", kind " << kind << ", bin " << k;
                }
            }
        }
    }
}

TEST(YSpectralAnalyzerFeed, DecimationFactorFollowsTheRate)
{
    struct Case
    {
        double rate;
        int32_t factor;
    };
    for (const Case& c :
         {Case{44100, 1}, Case{48000, 1}, Case{96000, 1}, Case{100000, 1}, Case{120000, 2},
          Case{176400, 2}, Case{192000, 2}, Case{384000, 4}, Case{768000, 8}})
    {
        EXPECT_EQ(Analyzer::DecimationFactorFor(c.rate), c.factor) << c.rate;
        Analyzer analyzer;
        ASSERT_TRUE(analyzer.Prepare(c.rate, Size, 20000, 0.0)) << c.rate;
        EXPECT_EQ(analyzer.GetInputDecimationFactor(), c.factor) << c.rate;
        EXPECT_DOUBLE_EQ(analyzer.GetAnalysisSampleRate(), c.rate / c.factor) << c.rate;
        EXPECT_EQ(analyzer.GetTopDisplayFrequency(),
                  std::min(20000, int32_t(c.rate / c.factor) / 2))
            << c.rate;
    }
}

// The input low pass: an 8th-order bilinear Butterworth at 25 kHz.
double ButterworthGain(double f, double fc, double fs)
{
    const double ratio = std::tan(std::numbers::pi * f / fs) / std::tan(std::numbers::pi * fc / fs);
    return 1.0 / std::sqrt(1.0 + std::pow(ratio, 16));
}

// The largest bin of the maximum after a few blocks of a steady tone.
double PeakOf(double frequency, double rate)
{
    EngineSetup setup;
    setup.sampleRate = rate;
    auto analyzer = MakeAnalyzer(setup);
    const std::vector<float> tone = yspectraltest::Sine(frequency, rate, 0.5, size_t(rate / 4));
    const float* channels[] = {tone.data()};
    analyzer->Feed(channels, int32_t(tone.size()), 1);
    const std::vector<double> m = Magnitudes(*analyzer, 0, 0, Analyzer::ProcessorAverage);
    return *std::max_element(m.begin(), m.end());
}

TEST(YSpectralAnalyzerFeed, HighRatesAreFilteredAndDecimated)
{
    // At 48 kHz and at 96 kHz after decimation, 1 kHz lies a third of a bin off its nearest
    // bin, and so does 40 kHz at 96 kHz: the peaks compare without scalloping.
    const double reference = PeakOf(1000.0, 48000.0);
    const double decimated = PeakOf(1000.0, 192000.0);
    EXPECT_NEAR(20 * std::log10(decimated / reference), 0.0, 0.1);
    const double high = PeakOf(40000.0, 192000.0);
    const double expected = 20 * std::log10(ButterworthGain(40000.0, 25000.0, 192000.0));
    EXPECT_NEAR(expected, -39.7, 0.05);
    EXPECT_NEAR(20 * std::log10(high / decimated), expected, 0.5);
}

TEST(YSpectralAnalyzerFeed, DecimationKeepsItsPhaseAcrossCallsAndSilence)
{
    EngineSetup setup;
    setup.sampleRate = 192000.0;
    setup.processors.multiResolution = false;
    auto analyzer = MakeAnalyzer(setup);
    const Analyzer::AnalysisLevel& level = analyzer->GetChannelAnalysis(0).GetLevel(0);
    const std::vector<float> samples(1001, 0.1f);
    const float* channels[] = {samples.data()};
    analyzer->Feed(channels, 1000, 1);
    EXPECT_EQ(level.fill, 500);
    analyzer->FeedSilence(1000);
    EXPECT_EQ(level.fill, 1000) << "silence is decimated as well";
    // Odd calls: 3 + 3 samples keep 2 + 1, the phase carried over.
    analyzer->Feed(channels, 3, 1);
    EXPECT_EQ(level.fill, 1002);
    analyzer->Feed(channels, 3, 1);
    EXPECT_EQ(level.fill, 1003);
    analyzer->FeedSilence(1);
    EXPECT_EQ(level.fill, 1004);
    analyzer->FeedSilence(1);
    EXPECT_EQ(level.fill, 1004);
    // 384 kHz keeps every fourth sample whatever the split.
    setup.sampleRate = 384000.0;
    auto quarter = MakeAnalyzer(setup);
    for (int i = 0; i < 10; ++i)
    {
        quarter->Feed(channels, 7, 1);
    }
    EXPECT_EQ(quarter->GetChannelAnalysis(0).GetLevel(0).fill, 18); // ceil(70 / 4)
}

TEST(YSpectralAnalyzerFeed, ClosedGatesLeaveEverythingAsItWas)
{
    struct Gate
    {
        std::string name;
        void (*close)(Analyzer&);
    };
    const std::vector<Gate> gates = {
        {"frozen", [](Analyzer& a) { a.SetFrozen(true); }},
        {"no display", [](Analyzer& a) { a.SetDisplayAttached(false); }},
        {"neither enabled nor sonogram", [](Analyzer& a) { a.SetAppliedEnabled(false); }},
    };
    const std::vector<float> tone = Tone(100, 0.5, 3 * Size);
    for (const Gate& gate : gates)
    {
        auto analyzer = MakeAnalyzer({});
        const float* channels[] = {tone.data()};
        analyzer->Feed(channels, Size + 100, 1);
        const Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
        const int64_t blocks = analysis.GetAnalysedBlocks(0);
        const int32_t fill = analysis.GetLevel(0).fill;
        std::vector<std::vector<float>> before;
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            before.push_back(Result(*analyzer, 0, 0, kind));
        }
        gate.close(*analyzer);
        analyzer->Feed(channels, 2 * Size, 1);
        analyzer->FeedSilence(2 * Size);
        EXPECT_EQ(analysis.GetAnalysedBlocks(0), blocks) << gate.name;
        EXPECT_EQ(analysis.GetLevel(0).fill, fill) << gate.name;
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            EXPECT_EQ(Result(*analyzer, 0, 0, kind), before[size_t(kind)]) << gate.name;
        }
    }
    // The sonogram alone opens it.
    auto analyzer = MakeAnalyzer({});
    analyzer->SetAppliedEnabled(false);
    analyzer->SetAppliedSonogram(true);
    analyzer->FeedSilence(Size);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 1);
}

TEST(YSpectralAnalyzerFeed, BadArgumentsAreIgnored)
{
    auto analyzer = MakeAnalyzer({});
    const std::vector<float> samples(Size, 0.5f);
    const float* good[] = {samples.data(), samples.data()};
    const float* withNull[] = {samples.data(), nullptr};
    analyzer->Feed(nullptr, Size, 2);
    analyzer->Feed(good, 0, 2);
    analyzer->Feed(good, -5, 2);
    analyzer->Feed(good, Size, 0);
    analyzer->Feed(good, Size, -1);
    analyzer->Feed(withNull, Size, 2);
    analyzer->FeedSilence(0);
    analyzer->FeedSilence(-Size);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetLevel(0).fill, 0);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 0);

    // Channel analysis 1 without processors or levels is skipped in mode 3.
    analyzer->SetAppliedChannelMode(YSpectralAnalyzerChannelLeftAndRight);
    analyzer->Feed(good, Size, 2);
    analyzer->FeedSilence(Size);
    // One block, then one per hop of 1024.
    const int64_t blocks = 1 + Size / 1024;
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks);
    EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetAnalysedBlocks(0), 0);

    // An engine that was never prepared, or whose preparation was refused, feeds nothing.
    Analyzer unprepared;
    unprepared.SetAppliedEnabled(true);
    unprepared.SetDisplayAttached(true);
    unprepared.Feed(good, Size, 2);
    unprepared.FeedSilence(Size);
    for (double rate : {0.0, -48000.0, std::nan("")})
    {
        EXPECT_FALSE(analyzer->Prepare(rate, Size, 20000, 0.0)) << rate;
    }
    for (int32_t size : {0, 8, 4095, 1 << 19})
    {
        EXPECT_FALSE(analyzer->Prepare(Rate, size, 20000, 0.0)) << size;
    }
    EXPECT_EQ(analyzer->GetFFTSize(), 0);
    analyzer->Feed(good, 10 * Size, 2);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks);
}

// A bad sample is read as 0 in the channel it came in: the other channels' samples at that
// instant stay in the mix, so the spectra are those of the same input with a 0 in its place.
TEST(YSpectralAnalyzerFeed, ABadSampleIsReadAsZeroInItsOwnChannel)
{
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    struct Case
    {
        std::string name;
        int32_t mode;
        int32_t channels;
        double rate;
    };
    const Case cases[] = {
        {"mix of two", YSpectralAnalyzerChannelMix, 2, Rate},
        {"mix of three", YSpectralAnalyzerChannelMix, 3, Rate},
        {"mix of two at 192 kHz", YSpectralAnalyzerChannelMix, 2, 192000.0},
        {"left and right", YSpectralAnalyzerChannelLeftAndRight, 2, Rate},
        {"right", YSpectralAnalyzerChannelRight, 2, Rate},
    };
    for (const Case& c : cases)
    {
        std::vector<std::vector<float>> zeroed;
        std::vector<std::vector<float>> dirty;
        for (int32_t channel = 0; channel < c.channels; ++channel)
        {
            zeroed.push_back(Tone(100.0 + 37.0 * channel, 0.4, 4 * Size, c.rate));
            dirty.push_back(zeroed.back());
            // Each channel has bad samples of its own, at instants where the others do not.
            for (int32_t k = 0; k < 3; ++k)
            {
                const size_t at = size_t(1000 + 3000 * k + 211 * channel);
                zeroed.back()[at] = 0.0f;
                dirty.back()[at] = bad[(k + channel) % 3];
            }
        }
        EngineSetup setup;
        setup.sampleRate = c.rate;
        setup.channelMode = c.mode;
        auto clean = MakeAnalyzer(setup);
        auto fed = MakeAnalyzer(setup);
        std::vector<const float*> cleanPointers;
        std::vector<const float*> dirtyPointers;
        for (int32_t channel = 0; channel < c.channels; ++channel)
        {
            cleanPointers.push_back(zeroed[size_t(channel)].data());
            dirtyPointers.push_back(dirty[size_t(channel)].data());
        }
        clean->Feed(cleanPointers.data(), 4 * Size, c.channels);
        fed->Feed(dirtyPointers.data(), 4 * Size, c.channels);
        const int32_t analyses = c.mode == YSpectralAnalyzerChannelLeftAndRight ? 2 : 1;
        for (int32_t analysis = 0; analysis < analyses; ++analysis)
        {
            ASSERT_GT(clean->GetChannelAnalysis(analysis).GetAnalysedBlocks(0), 0) << c.name;
            for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
            {
                EXPECT_EQ(Result(*fed, analysis, 0, kind), Result(*clean, analysis, 0, kind))
                    << c.name << ", analysis " << analysis << ", kind " << kind;
            }
        }
    }
}

// The mix of loud channels is their mean even where their float sum would pass the limit:
// each mix analysis reads as a mono analysis fed the mean taken in double and rounded once,
// which for ordinary samples is (a + b) / 2 in float bit for bit. Loud instants come in
// both signs, in one channel beside a NaN of the other, and in three channels.
TEST(YSpectralAnalyzerFeed, TheMixOfLoudChannelsIsTheirMean)
{
    struct Loud
    {
        size_t at;
        std::vector<float> values; // one per channel
    };
    struct Case
    {
        std::string name;
        int32_t channels;
        double rate;
        double amplitude; // of the ordinary tones; 0 for silence
        std::vector<Loud> loud;
    };
    const float big = 0.75f * FLT_MAX;
    const float nan = std::nanf("");
    const Case cases[] = {
        {"two channels",
         2,
         Rate,
         0.4,
         {{1000, {big, big}}, {5000, {-FLT_MAX, -big}}, {9000, {FLT_MAX, FLT_MAX}}}},
        {"two channels at 192 kHz", 2, 192000.0, 0.4, {{3000, {big, FLT_MAX}}}},
        {"beside a bad sample", 2, Rate, 0.4, {{2000, {FLT_MAX, nan}}, {6000, {big, big}}}},
        {"three channels", 3, Rate, 0.0, {{2000, {big, big, big}}, {7000, {FLT_MAX, nan, big}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<float>> channels;
        for (int32_t channel = 0; channel < c.channels; ++channel)
        {
            channels.push_back(Tone(100.0 + 37.0 * channel, c.amplitude, 4 * Size, c.rate));
        }
        for (const Loud& loud : c.loud)
        {
            for (int32_t channel = 0; channel < c.channels; ++channel)
            {
                channels[size_t(channel)][loud.at] = loud.values[size_t(channel)];
            }
        }
        std::vector<float> mean(4 * Size);
        for (size_t i = 0; i < mean.size(); ++i)
        {
            double sum = 0.0;
            for (const std::vector<float>& channel : channels)
            {
                sum += std::isfinite(channel[i]) ? channel[i] : 0.0;
            }
            mean[i] = float(sum / c.channels);
            // The reference agrees with the float form wherever that form is finite.
            const float pair = channels[0][i] + channels[1][i];
            if (c.channels == 2 && std::isfinite(pair))
            {
                ASSERT_EQ(mean[i], pair * 0.5f) << "at " << i;
            }
        }
        EngineSetup setup;
        setup.sampleRate = c.rate;
        auto mixed = MakeAnalyzer(setup);
        setup.channelMode = YSpectralAnalyzerChannelLeft;
        auto mono = MakeAnalyzer(setup);
        std::vector<const float*> pointers;
        for (const std::vector<float>& channel : channels)
        {
            pointers.push_back(channel.data());
        }
        const float* meanPointer[] = {mean.data()};
        mixed->Feed(pointers.data(), 4 * Size, c.channels);
        mono->Feed(meanPointer, 4 * Size, 1);
        EXPECT_EQ(mixed->GetChannelAnalysis(0).GetAnalysedBlocks(0),
                  mono->GetChannelAnalysis(0).GetAnalysedBlocks(0));
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            EXPECT_EQ(Result(*mixed, 0, 0, kind), Result(*mono, 0, 0, kind)) << "kind " << kind;
        }
    }
}

// What a host may send that the analysis must survive: samples that are not numbers, read as
// silence, and a burst at the float limit, a real signal but one that overflows the filters'
// delay lines, which must not stay spoilt. A clean engine gets zeros in their place; both
// then go on as they are or through the same Reset or rebuild, which must leave nothing
// behind in the dirty one.
TEST(YSpectralAnalyzerFeed, BadSamplesLeaveNothingBehindAfterResetOrRebuild)
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    struct Injection
    {
        std::string name;
        std::vector<float> samples;
        bool finite;
    };
    const std::vector<Injection> injections = {
        {"a NaN and infinities", {std::nanf(""), 0.0f, Infinity, 0.0f, -Infinity}, false},
        {"a burst at the float limit", std::vector<float>(64, FLT_MAX), true},
    };
    struct Recovery
    {
        std::string name;
        void (*apply)(Analyzer&, const EngineSetup&);
    };
    const std::vector<Recovery> recoveries = {
        {"none", [](Analyzer&, const EngineSetup&) {}},
        {"Reset", [](Analyzer& a, const EngineSetup&) { a.ResetChannel(a.GetChannelAnalysis(0)); }},
        {"rebuild", [](Analyzer& a, const EngineSetup& s)
         { a.CreateBlockProcessors(a.GetChannelAnalysis(0), s.processors); }},
        {"new size",
         [](Analyzer& a, const EngineSetup& s)
         {
             ASSERT_TRUE(
                 a.Prepare(a.GetInputSampleRate(), a.GetFFTSize() == 512 ? 256 : 512, 20000, 0.0));
             a.CreateBlockProcessors(a.GetChannelAnalysis(0), s.processors);
         }},
        // The size stays, so the levels go on without new processors.
        {"new rate",
         [](Analyzer& a, const EngineSetup& s)
         {
             ASSERT_TRUE(a.Prepare(s.sampleRate > 100000.0 ? 176400.0 : 44100.0, a.GetFFTSize(),
                                   20000, 0.0));
         }},
    };
    for (double rate : {48000.0, 192000.0})
    {
        for (bool multiResolution : {false, true})
        {
            for (const Injection& injection : injections)
            {
                EngineSetup setup;
                setup.sampleRate = rate;
                setup.fftSize = 512;
                // Averages of a few blocks, which the recovery soon fills again.
                setup.processors.averagingTime = 0.02;
                setup.processors.multiResolution = multiResolution;
                auto clean = MakeAnalyzer(setup);
                auto dirty = MakeAnalyzer(setup);
                // 30 ms with the bad samples at 10 ms, the recovery, then enough for every
                // level to fill its first block and its average.
                const size_t before = size_t(rate * 0.03);
                const double after = multiResolution ? 0.35 : 0.05;
                const std::vector<float> signal =
                    yspectraltest::Sine(1000.0, rate, 0.5, before + size_t(rate * after));
                std::vector<float> zeroed = signal;
                std::vector<float> bad = signal;
                const size_t at = size_t(rate * 0.01);
                for (size_t i = 0; i < injection.samples.size(); ++i)
                {
                    zeroed[at + i] = 0.0f;
                    bad[at + i] = injection.samples[i];
                }
                for (const Recovery& recovery : recoveries)
                {
                    const std::string what = std::to_string(rate) + " Hz" +
                                             (multiResolution ? ", five levels, " : ", ") +
                                             injection.name + ", recovery " + recovery.name;
                    const float* cleanChannels[] = {zeroed.data()};
                    const float* dirtyChannels[] = {bad.data()};
                    clean->Feed(cleanChannels, int32_t(before), 1);
                    dirty->Feed(dirtyChannels, int32_t(before), 1);
                    recovery.apply(*clean, setup);
                    recovery.apply(*dirty, setup);
                    int64_t cleanBlocks[Analyzer::LevelCount];
                    int64_t dirtyBlocks[Analyzer::LevelCount];
                    for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
                    {
                        cleanBlocks[level] = clean->GetChannelAnalysis(0).GetAnalysedBlocks(level);
                        dirtyBlocks[level] = dirty->GetChannelAnalysis(0).GetAnalysedBlocks(level);
                    }
                    cleanChannels[0] += before;
                    dirtyChannels[0] += before;
                    const int32_t rest = int32_t(signal.size() - before);
                    clean->Feed(cleanChannels, rest, 1);
                    dirty->Feed(dirtyChannels, rest, 1);

                    // Every level hands its blocks on again.
                    for (int32_t level = 0; level < Analyzer::LevelCount; ++level)
                    {
                        const int64_t cleanAfter =
                            clean->GetChannelAnalysis(0).GetAnalysedBlocks(level) -
                            cleanBlocks[level];
                        if (level == 0 || multiResolution)
                        {
                            ASSERT_GT(cleanAfter, 0) << what << ", level " << level;
                        }
                        EXPECT_EQ(dirty->GetChannelAnalysis(0).GetAnalysedBlocks(level) -
                                      dirtyBlocks[level],
                                  cleanAfter)
                            << what << ", level " << level;
                    }
                    // The display reads as the clean one, finite, with every average and
                    // maximum. The burst at the limit is a signal of its own, which the
                    // infinite average and the maxima keep: only the average of the latest
                    // blocks has moved past it.
                    const int32_t kinds = injection.finite ? 1 : Analyzer::ProcessorKindCount;
                    for (int32_t kind = 0; kind < kinds; ++kind)
                    {
                        std::vector<float> expected(1024);
                        std::vector<float> shown(1024);
                        clean->GetSpectrum(clean->GetChannelAnalysis(0), expected.data(), kind,
                                           0.0);
                        dirty->GetSpectrum(dirty->GetChannelAnalysis(0), shown.data(), kind, 0.0);
                        // The point that strays furthest, a value that is not finite first.
                        int32_t worst = 0;
                        double distance = -1.0;
                        for (int32_t i = 0; i < 1024; ++i)
                        {
                            const double d = std::fabs(Decibels(shown[size_t(i)]) -
                                                       Decibels(expected[size_t(i)]));
                            const double rank = std::isfinite(shown[size_t(i)]) && !std::isnan(d)
                                                    ? d
                                                    : std::numeric_limits<double>::infinity();
                            if (rank > distance)
                            {
                                worst = i;
                                distance = rank;
                            }
                        }
                        EXPECT_TRUE(std::isfinite(shown[size_t(worst)]))
                            << what << ", kind " << kind << ", point " << worst;
                        EXPECT_NEAR(Decibels(shown[size_t(worst)]),
                                    Decibels(expected[size_t(worst)]), 0.5)
                            << what << ", kind " << kind << ", point " << worst;
                    }
                }
            }
        }
    }
}

} // namespace
