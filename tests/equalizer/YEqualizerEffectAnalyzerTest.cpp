// The spectrum analyzer inside the product's effect: what reaches it from the audio thread,
// its settings element, and the level it reads for a sine fed through the effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YStringConversion.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YSpectralTestSupport.h"

namespace
{

using Effect = YEqualizerAudioEffectPlugin;
using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;

// The analyzer's default analysis: blocks of N samples, a new one every N / 4.
constexpr int32_t FFTSize = 4096;
constexpr int32_t Hop = FFTSize / 4;
constexpr int32_t Block = 512;

struct Options
{
    double rate = 48000.0;
    bool enabled = true;
    bool pre = false;
    bool editorOpen = true;
    bool whenHidden = false;
    bool attached = true;
};

// An effect whose analyzer is set up for two channels as the host's processing set-up does;
// "attached" stands for the analyzer's display, which the editor attaches.
struct AnalyzedEffect
{
    explicit AnalyzedEffect(const Options& o)
    {
        Analyzer::Settings& s = effect.analyzer.GetSettings();
        s.enabled = o.enabled;
        s.pre = o.pre;
        s.enableWhenHidden = o.whenHidden;
        effect.analyzer.SetDisplayAttached(o.attached);
        effect.maximumBlockLength = Block;
        double rate = o.rate;
        YPluginRequestBlock format;
        format.entries[0].value = 2;
        format.entries[1].value = reinterpret_cast<uint64_t>(&rate);
        EXPECT_EQ(effect.Dispatch(100, &format), 0);
        effect.parameters.queueState->editorOpen = o.editorOpen ? 1 : 0;
    }

    // The signal on both channels, in blocks.
    void Process(const std::vector<float>& signal)
    {
        std::vector<float> left(Block), right(Block), outLeft(Block), outRight(Block);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        for (size_t start = 0; start < signal.size(); start += Block)
        {
            const int32_t count =
                static_cast<int32_t>(std::min<size_t>(Block, signal.size() - start));
            std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(start), count, left.begin());
            std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(start), count, right.begin());
            effect.Process(nullptr, inputs, outputs, count);
        }
    }

    void Silence(uint32_t count)
    {
        YPluginRequestBlock silence;
        silence.entries[0].value = count;
        EXPECT_EQ(effect.Dispatch(104, &silence), 0);
    }

    int64_t Analysed() { return effect.analyzer.GetChannelAnalysis(0).GetAnalysedBlocks(0); }

    // The average's spectrum as the graphs read it.
    std::vector<float> Spectrum()
    {
        std::vector<float> out(1024);
        effect.analyzer.GetSpectrum(effect.analyzer.GetChannelAnalysis(0), out.data(),
                                    Analyzer::ProcessorAverage, 0.0);
        return out;
    }

    Effect effect;
};

double Decibels(double magnitude)
{
    return 20.0 * std::log10(std::max(magnitude, 1e-10));
}

// Display point i of 1024 from 20 Hz to 20 kHz.
double PointFrequency(int32_t i)
{
    const double low = std::log10(20.0);
    return std::pow(10.0, low + (i + 0.5) * (std::log10(20000.0) - low) / 1024.0);
}

int32_t PointNearest(double frequency)
{
    int32_t best = 0;
    for (int32_t i = 1; i < 1024; ++i)
    {
        if (std::fabs(std::log(PointFrequency(i) / frequency)) <
            std::fabs(std::log(PointFrequency(best) / frequency)))
            best = i;
    }
    return best;
}

TEST(EqualizerEffectAnalyzer, StartsOffHalfTransparentWithItsOwnColourAndTheDecibelsOnTheRight)
{
    Effect effect;
    const Analyzer::Settings& s = effect.analyzer.GetSettings();
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.alpha, 0.5);
    EXPECT_TRUE(s.processors[0].overrideColor);
    EXPECT_FALSE(effect.analyzer.HasDecibelAxis(0));
    EXPECT_TRUE(effect.analyzer.HasDecibelAxis(1));
    // Everything else is the analyzer's own default.
    Analyzer::Settings expected;
    expected.enabled = false;
    expected.alpha = 0.5;
    expected.processors[0].overrideColor = true;
    EXPECT_TRUE(s == expected);
}

TEST(EqualizerEffectAnalyzer, BlocksReachItOnlyWithTheEditorOpenOrWhenAskedToRunHidden)
{
    struct Case
    {
        bool enabled;
        bool editorOpen;
        bool whenHidden;
        bool attached;
        bool fed;
    };
    // 8192 samples make 1 + (8192 - N) / hop blocks; 8192 more make 8192 / hop more.
    const int64_t first = 1 + (8192 - FFTSize) / Hop;
    const int64_t more = 8192 / Hop;
    for (const Case& c :
         {Case{true, true, false, true, true}, Case{true, false, false, true, false},
          Case{true, false, true, true, true}, Case{false, true, true, true, false},
          Case{true, true, true, false, false}})
    {
        Options o;
        o.enabled = c.enabled;
        o.editorOpen = c.editorOpen;
        o.whenHidden = c.whenHidden;
        o.attached = c.attached;
        AnalyzedEffect a(o);
        a.Process(std::vector<float>(8192, 0.25f));
        EXPECT_EQ(a.Analysed(), c.fed ? first : 0)
            << c.enabled << c.editorOpen << c.whenHidden << c.attached;
        // Silence the host skips moves the analysis on whatever the editor shows.
        a.Silence(8192);
        const bool running = c.enabled && c.attached;
        EXPECT_EQ(a.Analysed(), running ? (c.fed ? first + more : first) : 0)
            << c.enabled << c.editorOpen << c.whenHidden << c.attached;
    }
}

TEST(EqualizerEffectAnalyzer, ClosingTheEditorStopsTheFeed)
{
    AnalyzedEffect a(Options{});
    a.Process(std::vector<float>(FFTSize, 0.25f));
    ASSERT_EQ(a.Analysed(), 1);
    a.effect.DestroyEditorContents(nullptr);
    a.Process(std::vector<float>(8192, 0.25f));
    a.Silence(8192);
    EXPECT_EQ(a.Analysed(), 1);
}

TEST(EqualizerEffectAnalyzer, PreReadsTheInputAheadOfTheEqualizersLatency)
{
    for (bool pre : {true, false})
    {
        Options o;
        o.pre = pre;
        AnalyzedEffect a(o);
        // Shorter than the latency: the output is still silent.
        const size_t length = 16384;
        ASSERT_GT(a.effect.GetLatency(), static_cast<int32_t>(length));
        a.Process(yspectraltest::Sine(1000.0, 48000.0, 0.5, length));
        const double level = Decibels(a.Spectrum()[PointNearest(1000.0)]);
        if (pre)
            EXPECT_GT(level, -20.0);
        else
            EXPECT_LT(level, -100.0);
    }
}

TEST(EqualizerEffectAnalyzer, ItsElementRoundTripsThroughTheEffectsSettings)
{
    Effect saved;
    {
        Analyzer::Settings& s = saved.analyzer.GetSettings();
        s.enabled = true;
        s.pre = true;
        s.enableWhenHidden = false;
        s.slope = 4.5;
        s.fftSizePow = 13;
        s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
        s.processors[2].enabled = true;
        s.processors[1].color = YColor::FromRGBA(10, 20, 30, 255);
        s.sonogramEnabled = true;
        s.scaleColors[3] = YColor::FromRGBA(1, 2, 3, 4);
    }
    YXMLItem node("settings");
    ASSERT_TRUE(saved.SaveSettings(&node));
    ASSERT_NE(node.FindSubItem("Analyzer"), nullptr);
    Effect loaded;
    ASSERT_TRUE(loaded.LoadSettings(&node));
    EXPECT_TRUE(loaded.analyzer.GetSettings() == saved.analyzer.GetSettings());
    // Saved again, the element is the same.
    YXMLItem again("settings");
    loaded.SaveSettings(&again);
    Effect third;
    third.LoadSettings(&again);
    EXPECT_TRUE(third.analyzer.GetSettings() == saved.analyzer.GetSettings());
}

TEST(EqualizerEffectAnalyzer, AnElementTheEarlierVersionKeptLoadsUnchanged)
{
    // The earlier version wrote its four switches over the element it had read, kept whole.
    YXMLItem node("settings");
    YXMLItem* element = node.GetOrAddSubItem("Analyzer");
    element->SetAttribute("Enabled", "1");
    element->SetAttribute("Pre", "1");
    element->SetAttribute("EnableWhenHidden", "0");
    element->SetAttribute("Alpha", "0.25");
    element->SetAttribute("Slope", "4.5");
    element->SetAttribute("FFTSizePow", "13");
    element->SetAttribute("AnalyzerChannelMode", "Left and right");
    element->GetOrAddSubItem("Processor2")->SetAttribute("Enabled", "1");
    element->GetOrAddSubItem("Sonogram")->SetAttribute("Enabled", "1");

    Effect effect;
    ASSERT_TRUE(effect.LoadSettings(&node));
    Analyzer::Settings expected;
    expected.enabled = true;
    expected.pre = true;
    expected.enableWhenHidden = false;
    expected.alpha = 0.25;
    expected.slope = 4.5;
    expected.fftSizePow = 13;
    expected.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    expected.processors[2].enabled = true;
    expected.sonogramEnabled = true;
    // What the element does not hold keeps the effect's own start values, but for the
    // sonogram's opacity, whose stored default is 0.5.
    expected.processors[0].overrideColor = true;
    expected.sonogramAlpha = 0.5;
    EXPECT_TRUE(effect.analyzer.GetSettings() == expected);
    EXPECT_EQ(effect.analyzer.GetSettings().channelMode, YSpectralAnalyzerChannelLeftAndRight);

    YXMLItem saved("settings");
    effect.SaveSettings(&saved);
    YXMLItem& again = *saved.FindSubItem("Analyzer");
    for (const char* name : {"Enabled", "Pre", "EnableWhenHidden", "FFTSizePow"})
    {
        EXPECT_EQ(YStringConversion::ToDouble(again.GetAttribute(YString::FromAnsi(name), "")),
                  YStringConversion::ToDouble(element->GetAttribute(YString::FromAnsi(name), "")))
            << name;
    }
    EXPECT_EQ(YStringConversion::ToDouble(again.GetAttribute("Alpha", "")), 0.25);
    EXPECT_EQ(YStringConversion::ToDouble(again.GetAttribute("Slope", "")), 4.5);
}

// |DFT(w x)| / sum w of one block of the sine under the analyzer's Hann window
// (0.5 - 0.5 cos(2 pi n / (N - 1))), by FFTW in double, read at the display point by the
// geometric interpolation between the two bins around its fractional bin f N / rate.
double ReferenceLevel(double frequency, double amplitude, double rate, int32_t point)
{
    const std::vector<float> sine = yspectraltest::Sine(frequency, rate, amplitude, FFTSize);
    std::vector<double> block(FFTSize);
    double sum = 0.0;
    for (int32_t n = 0; n < FFTSize; ++n)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / (FFTSize - 1));
        block[n] = w * sine[n];
        sum += w;
    }
    const std::vector<double> packed = yspectraltest::PackedSpectrum(block);
    const auto magnitude = [&](int32_t k)
    { return std::hypot(packed[2 * k], packed[2 * k + 1]) / sum; };
    const double position = PointFrequency(point) * FFTSize / rate;
    const int32_t k = static_cast<int32_t>(std::floor(position));
    const double t = position - k;
    return std::exp((1.0 - t) * std::log(magnitude(k)) + t * std::log(magnitude(k + 1)));
}

TEST(EqualizerEffectAnalyzer, ASineFedThroughTheEffectPeaksAtItsPointAtTheReferenceLevel)
{
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    for (double rate : {48000.0, 44100.0})
    {
        AnalyzedEffect a(Options{rate});
        // Through the equalizer with its default bands, after its latency, for 2 s.
        const size_t length =
            static_cast<size_t>(a.effect.GetLatency()) + static_cast<size_t>(2.0 * rate);
        a.Process(yspectraltest::Sine(1000.0, rate, amplitude, length));
        const std::vector<float> spectrum = a.Spectrum();
        const int32_t nearest = PointNearest(1000.0);
        const int32_t peak = static_cast<int32_t>(
            std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
        EXPECT_LE(std::abs(peak - nearest), 1) << rate;
        // Well above what leaks in beside it.
        EXPECT_GT(Decibels(spectrum[nearest]), -20.0) << rate;
        EXPECT_NEAR(Decibels(spectrum[nearest]),
                    Decibels(ReferenceLevel(1000.0, amplitude, rate, nearest)), 0.5)
            << rate;
    }
}

// A burst of NaN, infinities or float max reaches the analyzer, before or after the equalizer;
// once a sine follows for long enough, the display reads it as it would have without the burst.
TEST(EqualizerEffectAnalyzer, TheDisplayRecoversFromABurstOfOddInput)
{
    const double rate = 48000.0;
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    const float inf = std::numeric_limits<float>::infinity();
    const float bursts[] = {std::nanf(""), inf, -inf, std::numeric_limits<float>::max()};
    for (const bool pre : {false, true})
    {
        for (const float odd : bursts)
        {
            SCOPED_TRACE(std::string(pre ? "before" : "after") + " the equalizer, " +
                         std::to_string(odd));
            Options options{rate};
            options.pre = pre;
            AnalyzedEffect a(options);
            a.Process(std::vector<float>(FFTSize, odd));
            const size_t length =
                static_cast<size_t>(a.effect.GetLatency()) + static_cast<size_t>(3.0 * rate);
            a.Process(yspectraltest::Sine(1000.0, rate, amplitude, length));
            const std::vector<float> spectrum = a.Spectrum();
            EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(),
                                    [](float v) { return std::isfinite(v); }));
            const int32_t nearest = PointNearest(1000.0);
            const int32_t peak = static_cast<int32_t>(
                std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
            EXPECT_LE(std::abs(peak - nearest), 1);
            EXPECT_NEAR(Decibels(spectrum[nearest]),
                        Decibels(ReferenceLevel(1000.0, amplitude, rate, nearest)), 0.5);
        }
    }
}

// Above 100 kHz the analyzer filters the input before it decimates. A burst at the float
// limit on the channel it analyses, finite but beyond what the filter's delay lines hold, must
// not leave them spoilt: the display goes on analysing the sine that follows, as an effect
// that had silence in its place.
TEST(EqualizerEffectAnalyzer, AtHighRatesTheDisplayGoesOnAfterABurstAtTheFloatLimit)
{
    const double rate = 192000.0;
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    for (const bool pre : {false, true})
    {
        SCOPED_TRACE(pre ? "before the equalizer" : "after the equalizer");
        Options options{rate};
        options.pre = pre;
        AnalyzedEffect burst(options);
        AnalyzedEffect plain(options);
        // The left channel alone: the mix of two such channels overflows to infinity, which
        // is read as silence before any filter.
        for (AnalyzedEffect* a : {&burst, &plain})
        {
            a->effect.analyzer.GetSettings().channelMode = YSpectralAnalyzerChannelLeft;
            ASSERT_TRUE(a->effect.analyzer.ApplySettings(rate, true));
        }
        std::vector<float> before = yspectraltest::Sine(1000.0, rate, amplitude, FFTSize);
        std::vector<float> zeroed = before;
        std::fill(before.begin() + 1000, before.begin() + 1064,
                  std::numeric_limits<float>::max());
        std::fill(zeroed.begin() + 1000, zeroed.begin() + 1064, 0.0f);
        burst.Process(before);
        plain.Process(zeroed);
        const int64_t analysed = burst.Analysed();
        const size_t length =
            static_cast<size_t>(burst.effect.GetLatency()) + static_cast<size_t>(2.0 * rate);
        const std::vector<float> sine = yspectraltest::Sine(1000.0, rate, amplitude, length);
        burst.Process(sine);
        plain.Process(sine);
        EXPECT_GT(burst.Analysed() - analysed, 0);
        const std::vector<float> shown = burst.Spectrum();
        const std::vector<float> expected = plain.Spectrum();
        const int32_t nearest = PointNearest(1000.0);
        EXPECT_GT(Decibels(expected[nearest]), -20.0);
        for (int32_t i = 0; i < 1024; ++i)
        {
            ASSERT_TRUE(std::isfinite(shown[i])) << "point " << i;
            ASSERT_NEAR(Decibels(shown[i]), Decibels(expected[i]), 0.5) << "point " << i;
        }
    }
}

} // namespace
