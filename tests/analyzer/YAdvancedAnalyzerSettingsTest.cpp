/*
 * Tests how the advanced analyzer turns its settings record into a working state: prefilter gains,
 * transform and window sizes, processors, graph styles, decibel axes and smoothing. Most tests
 * make a fresh analyzer, edit the record from GetSettings, call ApplySettings with a sample rate
 * and a rebuild flag, and compare the result with values worked out by hand. Where the outcome is
 * visual, a RecordingDisplay keeps what the analyzer told it. Settings a test does not touch keep
 * their defaults, and several expectations rest on those, such as processor 0 being on.
 */
#include "tests/analyzer/YAdvancedAnalyzerTestSupport.h"
#include "tests/analyzer/YAnalyzerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace yanalyzertest;

namespace
{

// The number of values ApplyPrefilter works on and of frequencies in the display mapping; the last
// index is therefore 1023.
constexpr int32_t Points = 1024;
// The curves' x axis is the base 10 logarithm of the frequency, so the range from 20 Hz to 20 kHz
// spans three units, from about 1.301 to 4.301.
const double LogLow = std::log10(20.0);
const double LogHigh = std::log10(20000.0);

// A curve through (log10 20, 0), (x, y) and (log10 20000, 0), straight between them.
void SetPeak(YEnvelope& curve, double x, double y)
{
    // The old points go first, so the curve has exactly three points however often it is set. They
    // are added in rising order of x, which needs x to lie between the two ends.
    curve.Points.Clear();
    auto add = [&](double px, double py, uint8_t flags)
    {
        auto* point = new YEnvelope::Point(px, py);
        point->Flags |= flags;
        curve.Points.Add(point);
    };
    add(LogLow, 0.0, YEnvelope::FixedX);
    add(x, y, 0);
    add(LogHigh, 0.0, YEnvelope::FixedX);
}

// The level expected from SetPeak's curve, computed apart from the analyzer. With a peak of 12 at
// x = 3, the point halfway up the left side, near 2.15, gives 6. A peak on either end would divide
// by zero.
double PeakLevel(double x, double peakX, double peakY)
{
    return x <= peakX ? peakY * (x - LogLow) / (peakX - LogLow)
                      : peakY * (LogHigh - x) / (LogHigh - peakX);
}

// The analyzer gets a bare pointer, so tests declare their display before it; the display is then
// destroyed after it.
std::unique_ptr<Advanced> MakeAdvanced(RecordingDisplay* display = nullptr)
{
    auto analyzer = std::make_unique<Advanced>();
    analyzer->SetDisplay(display);
    return analyzer;
}

TEST(YAdvancedAnalyzerSettings, PrefilterLowersAPointByItsLevelAtEveryRate)
{
    // About 6.02 dB, the level that exactly halves an amplitude, which makes the expected gain at
    // the peak 0.5.
    const double sixDecibels = 20.0 * std::log10(2.0);
    for (double rate : {48000.0, 32000.0, 44100.0})
    {
        // The display ends at 20 kHz or at half the rate, whichever is lower: 20000 for 48 kHz,
        // 16000 for 32 kHz, and 20000 for 44.1 kHz, whose half is 22050.
        const double top = std::min(20000.0, std::trunc(rate) / 2.0);
        auto analyzer = MakeAdvanced();
        // The curve's point sits at display point 500's frequency for this rate.
        const int32_t point = 500;
        const double peakX = std::log10(DisplayPointFrequency(point, top));
        SetPeak(analyzer->GetPrefilterCurve(), peakX, sixDecibels);
        ASSERT_TRUE(analyzer->ApplySettings(rate, true));
        ASSERT_TRUE(analyzer->IsPrefilterActive());

        // Starting from ones, each value ends up as the gain it was multiplied by, so it can be
        // compared directly with GetPrefilterGain below.
        std::vector<float> values(Points, 1.0f);
        analyzer->ApplyPrefilter(values.data());
        EXPECT_NEAR(values[point], 0.5, 1e-4) << rate << " Hz: lowered by 6.02 dB";
        for (int32_t i = 0; i < Points; ++i)
        {
            const double x = std::log10(DisplayPointFrequency(i, top));
            // A positive curve level lowers the signal, hence the minus sign. The tolerance is
            // scaled by the expected gain, so strongly lowered points are checked as strictly as
            // the others.
            const double expected = std::pow(10.0, -PeakLevel(x, peakX, sixDecibels) / 20.0);
            ASSERT_NEAR(values[size_t(i)], expected, 1e-4 * expected) << rate << " Hz, point " << i;
            ASSERT_EQ(analyzer->GetPrefilterGain(i), values[size_t(i)]);
        }
    }
}

// One combination of depth, curve and switches. Being active and changing the values are separate
// expectations: several cases are active and still have a gain of 1.
struct PrefilterCase
{
    const char* name;
    double depth;
    bool flat;
    bool enabled;
    bool sonogram;
    bool active;
    double gainAtPeak; // 1 where nothing is multiplied
};

TEST(YAdvancedAnalyzerSettings, DepthCurveAndSwitchesDecideWhetherThePrefilterActs)
{
    const double level = 20.0 * std::log10(2.0);
    // Depth scales the level in decibels, not the gain: half of 6.02 dB is 3.01 dB, a gain of
    // about 0.707 and not 0.75. The flat curve makes the prefilter inactive at depth 0.5 but not
    // at depth 0.
    const PrefilterCase cases[] = {
        {"full depth", 1.0, false, true, false, true, 0.5},
        {"half depth", 0.5, false, true, false, true, std::pow(10.0, -0.5 * level / 20.0)},
        {"depth 0: active with unit gains", 0.0, false, true, false, true, 1.0},
        {"flat curve", 0.5, true, true, false, false, 1.0},
        {"flat curve at depth 0", 0.0, true, true, false, true, 1.0},
        {"analyzer and sonogram off", 1.0, false, false, false, true, 1.0},
        {"sonogram alone", 1.0, false, false, true, true, 0.5},
    };
    for (const PrefilterCase& c : cases)
    {
        auto analyzer = MakeAdvanced();
        Advanced::Settings& s = analyzer->GetSettings();
        s.prefilterDepth = c.depth;
        s.enabled = c.enabled;
        s.sonogramEnabled = c.sonogram;
        const double peakX = std::log10(DisplayPointFrequency(300, 20000.0));
        if (c.flat)
        {
            SetPeak(analyzer->GetPrefilterCurve(), peakX, 0.0);
        }
        else
        {
            SetPeak(analyzer->GetPrefilterCurve(), peakX, level);
        }
        if (!c.enabled && !c.sonogram)
        {
            // Gains staged while on stay, but reading them stops with both off.
            s.enabled = true;
            // A first pass with the analyzer on gives the prefilter real gains. Without it, the
            // unit gain expected after switching off would also hold if none had ever been
            // computed.
            ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
            s.enabled = false;
        }
        ASSERT_TRUE(analyzer->ApplySettings(48000.0, true)) << c.name;
        EXPECT_EQ(analyzer->IsPrefilterActive(), c.active) << c.name;
        std::vector<float> values(Points, 1.0f);
        analyzer->ApplyPrefilter(values.data());
        EXPECT_NEAR(values[300], c.gainAtPeak, 1e-4) << c.name;
        if (c.gainAtPeak == 1.0)
        {
            // Here the values must be exactly 1 at all points, not just close to it at the peak.
            EXPECT_EQ(values, std::vector<float>(Points, 1.0f)) << c.name;
        }
    }
}

// The fields up to windowType are what goes into the record and the call; those after it are what
// the analyzer must report. The window type is checked as well.
struct PreparationCase
{
    const char* name;
    double rate;
    int32_t fftSizePow;
    bool superResolution;
    double timeResolution;
    int32_t windowType;
    int32_t fftSize;
    int32_t windowLength;
    int32_t top;
    double analysisRate;
};

TEST(YAdvancedAnalyzerSettings, ApplySettingsPreparesTheEngineFromTheRecord)
{
    // A transform size is 2 to the power fftSizePow, so 12 gives 4096, except in multi-resolution,
    // where 16 still gives 2048. Time resolution 0 keeps the window at the full size and 1
    // shortens it to 20 ms, 48000 * 0.02 = 960 samples. At 0.5 it is 1744, which is 960 plus a
    // quarter of the 3136 between the two. A 192 kHz input is analysed at half its rate.
    const PreparationCase cases[] = {
        {"48 kHz", 48000.0, 12, false, 0.0, YSignalWindowHann, 4096, 4096, 20000, 48000.0},
        {"20 ms window", 48000.0, 12, false, 1.0, YSignalWindowHann, 4096, 960, 20000, 48000.0},
        {"half time resolution", 48000.0, 12, false, 0.5, YSignalWindowBlackman, 4096, 1744, 20000,
         48000.0},
        {"32 kHz", 32000.0, 12, false, 0.0, YSignalWindowHann, 4096, 4096, 16000, 32000.0},
        {"192 kHz", 192000.0, 13, false, 0.0, YSignalWindowHamming, 8192, 8192, 20000, 96000.0},
        {"multi-resolution", 48000.0, 16, true, 0.0, YSignalWindowHann, 2048, 2048, 20000,
         48000.0},
    };
    for (const PreparationCase& c : cases)
    {
        auto analyzer = MakeAdvanced();
        Advanced::Settings& s = analyzer->GetSettings();
        s.fftSizePow = c.fftSizePow;
        s.superResolution = c.superResolution;
        s.timeResolution = c.timeResolution;
        s.windowType = c.windowType;
        ASSERT_TRUE(analyzer->ApplySettings(c.rate, true)) << c.name;
        EXPECT_EQ(analyzer->GetFFTSize(), c.fftSize) << c.name;
        EXPECT_EQ(analyzer->GetWindow().Length(), c.windowLength) << c.name;
        EXPECT_EQ(analyzer->GetWindow().Type(), c.windowType) << c.name;
        EXPECT_EQ(analyzer->GetTopDisplayFrequency(), c.top) << c.name;
        EXPECT_EQ(analyzer->GetAnalysisSampleRate(), c.analysisRate) << c.name;
        EXPECT_EQ(analyzer->GetInputSampleRate(), c.rate) << c.name;
        // Comparing the last mapped frequency shows that the mapping was rebuilt for this case's
        // top frequency.
        const float last = analyzer->GetDisplayMapping().GetFrequencies()[Points - 1];
        EXPECT_NEAR(last, DisplayPointFrequency(Points - 1, c.top), 1e-3) << c.name;
        Advanced::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
        EXPECT_EQ(analysis.IsMultiResolution(), c.superResolution) << c.name;
        EXPECT_EQ(analysis.GetPreparedSize(), c.fftSize) << c.name;
        EXPECT_NE(analysis.GetProcessor(0, Advanced::ProcessorAverage), nullptr) << c.name;
    }
}

// The sonogram needs the average processor even if the user has switched off every graph, so that
// processor must exist while its graph stays hidden.
TEST(YAdvancedAnalyzerSettings, SonogramAloneCreatesTheAverageAndHidesItsGraph)
{
    RecordingDisplay display;
    auto analyzer = MakeAdvanced(&display);
    Advanced::Settings& s = analyzer->GetSettings();
    for (auto& processor : s.processors)
    {
        processor.enabled = false;
    }
    s.sonogramEnabled = true;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    Advanced::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(0);
    EXPECT_NE(analysis.GetProcessor(0, Advanced::ProcessorAverage), nullptr);
    // The other three kinds serve only their own graphs here, so none of them may be made.
    for (int32_t kind = 1; kind < 4; ++kind)
    {
        EXPECT_EQ(analysis.GetProcessor(0, kind), nullptr) << kind;
    }
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        // Existing for the sonogram does not count as applied. The lookups with at() also fail if
        // the display was never told about a graph.
        EXPECT_FALSE(analyzer->IsProcessorApplied(kind)) << kind;
        EXPECT_FALSE(display.graphs.at({kind, 0})) << kind;
        EXPECT_FALSE(display.graphs.at({kind, 1})) << kind;
    }
    EXPECT_TRUE(display.sonogram);
    EXPECT_EQ(display.clears, 0);
    EXPECT_TRUE(analyzer->IsAppliedSonogram());

    // Switching the sonogram off has to clear it exactly once; while it was on, no clear was
    // allowed.
    s.sonogramEnabled = false;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    EXPECT_FALSE(display.sonogram);
    EXPECT_EQ(display.clears, 1);
    EXPECT_FALSE(analyzer->IsAppliedSonogram());
}

// Editing the record alone changes nothing the analyzer works with; the applied copies follow at
// ApplySettings, and some of them only if its second argument asks for a rebuild.
TEST(YAdvancedAnalyzerSettings, AppliedCopiesChangeOnlyWhenApplied)
{
    auto analyzer = MakeAdvanced();
    Advanced::Settings& s = analyzer->GetSettings();
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    EXPECT_TRUE(analyzer->IsAppliedEnabled());
    EXPECT_TRUE(analyzer->IsProcessorApplied(0));
    EXPECT_EQ(analyzer->GetAppliedChannelMode(), YSpectralAnalyzerChannelMix);

    // The channel mode follows a rebuild only.
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, false));
    EXPECT_EQ(analyzer->GetAppliedChannelMode(), YSpectralAnalyzerChannelMix);
    // A size of 0 means the second channel has not been prepared; it reaches 4096 only after the
    // rebuild with left and right.
    EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetPreparedSize(), 0);
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    EXPECT_EQ(analyzer->GetAppliedChannelMode(), YSpectralAnalyzerChannelLeftAndRight);
    EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetPreparedSize(), 4096);

    // With the analyzer off no processor counts as applied and the processors stay.
    s.enabled = false;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    EXPECT_FALSE(analyzer->IsAppliedEnabled());
    for (int32_t kind = 0; kind < 4; ++kind)
    {
        EXPECT_FALSE(analyzer->IsProcessorApplied(kind)) << kind;
    }
    EXPECT_NE(analyzer->GetChannelAnalysis(0).GetProcessor(0, 0), nullptr);
}

TEST(YAdvancedAnalyzerSettings, RightGraphsFollowTheChannelModeInAShadedColour)
{
    RecordingDisplay display;
    auto analyzer = MakeAdvanced(&display);
    Advanced::Settings& s = analyzer->GetSettings();
    // With processor 0 on by default and 1 left off, kinds 0, 2 and 3 are the ones expected to
    // show below.
    s.processors[2].enabled = true;
    s.processors[2].color = YColor::FromRGBA(172, 0, 0, 255); // value 172: 64 darker
    s.processors[3].enabled = true;
    s.processors[3].color = YColor::FromRGBA(20, 60, 40, 200); // value 60: 64 brighter
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        s.channelMode = mode;
        ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
        for (int32_t kind = 0; kind < 4; ++kind)
        {
            const bool enabled = kind == 0 || kind >= 2;
            EXPECT_EQ(display.graphs.at({kind, 0}), enabled) << mode << ", " << kind;
            // Only mode 3 shows a second graph per processor. It is also the last mode of the
            // loop, so the shade checks after it look at styles made with both graphs visible.
            EXPECT_EQ(display.graphs.at({kind, 1}), enabled && mode == 3) << mode << ", " << kind;
            EXPECT_EQ(analyzer->IsProcessorGraphVisible(kind, 1), enabled && mode == 3);
        }
    }
    struct Shade
    {
        int32_t kind;
        int32_t valueChange;
    };
    // The value of a colour is its largest component: 172 becomes 108 and 60 becomes 124. Hue and
    // saturation get a small tolerance because they pass through 8-bit conversions, while alpha
    // must match exactly.
    for (const Shade& shade : {Shade{2, -64}, Shade{3, 64}})
    {
        const YColor left = display.styles.at({shade.kind, 0}).ownColor;
        const YColor right = display.styles.at({shade.kind, 1}).ownColor;
        EXPECT_EQ(left, s.processors[shade.kind].color);
        uint8_t h0, s0, v0, h1, s1, v1;
        left.ToHSV(h0, s0, v0);
        right.ToHSV(h1, s1, v1);
        EXPECT_NEAR(int(v1), int(v0) + shade.valueChange, 1) << shade.kind;
        EXPECT_NEAR(int(h1), int(h0), 2) << shade.kind;
        EXPECT_NEAR(int(s1), int(s0), 3) << shade.kind;
        EXPECT_EQ(right.alpha, left.alpha) << shade.kind;
    }
    // Without the override the style's colour index is used.
    const Advanced::GraphStyle& average = display.styles.at({0, 1});
    EXPECT_EQ(average.ownColor.alpha, 0);
    EXPECT_EQ(average.colorIndex, analyzer->GetStyleColorIndex());
}

TEST(YAdvancedAnalyzerSettings, ColourValueRowsStackOverTheVisibleGraphs)
{
    struct RowCase
    {
        int32_t mode;
        std::vector<std::pair<std::pair<int32_t, int32_t>, int32_t>> rows;
        int32_t comparisonRow;
    };
    // Each graph is a pair of processor kind and channel. With left and right, processors 0 and 2
    // take two rows each, 0 to 3, and the comparison gets 4; with the mix they take one each and
    // the comparison gets 2.
    const RowCase cases[] = {
        {YSpectralAnalyzerChannelLeftAndRight, {{{0, 0}, 0}, {{0, 1}, 1}, {{2, 0}, 2}, {{2, 1}, 3}},
         4},
        {YSpectralAnalyzerChannelMix, {{{0, 0}, 0}, {{2, 0}, 1}}, 2},
    };
    for (const RowCase& c : cases)
    {
        RecordingDisplay display;
        auto analyzer = MakeAdvanced(&display);
        Advanced::Settings& s = analyzer->GetSettings();
        s.channelMode = c.mode;
        s.processors[1].showColorValues = true; // hidden: no row
        s.processors[2].enabled = true;
        s.processors[2].showColorValues = true;
        s.processors[3].enabled = true;
        s.processors[3].showColorValues = true;
        s.processors[3].showColorValuesFill = true; // fills the plot: no row
        s.comparison.showColorValues = true;
        ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
        for (const auto& [graph, row] : c.rows)
        {
            EXPECT_EQ(display.styles.at(graph).colorValuesIndex, row)
                << c.mode << ": " << graph.first << ", " << graph.second;
        }
        EXPECT_EQ(display.comparisonStyle.colorValuesIndex, c.comparisonRow) << c.mode;
        // The comparison shares the next row: applying again gives the same rows.
        ASSERT_TRUE(analyzer->ApplySettings(48000.0, false));
        EXPECT_EQ(display.comparisonStyle.colorValuesIndex, c.comparisonRow) << c.mode;
    }
}

TEST(YAdvancedAnalyzerSettings, OpacityAndComparisonVisibilityFollowTheRecord)
{
    RecordingDisplay display;
    auto analyzer = MakeAdvanced(&display);
    Advanced::Settings& s = analyzer->GetSettings();
    s.alpha = 0.5;
    s.sonogramAlpha = 0.25;
    s.comparisonEnable = true;
    s.comparison.fill = true;
    s.comparison.overrideColor = false;
    // Visibility and style need no rebuild, so false is enough here and below.
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, false));
    EXPECT_TRUE(display.comparison);
    EXPECT_FLOAT_EQ(display.styles.at({0, 0}).opacity, 0.5f);
    // The sonogram's own opacity is multiplied by the general one: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(display.sonogramStyle.opacity, 0.125f);
    EXPECT_TRUE(display.comparisonStyle.fill);
    EXPECT_EQ(display.comparisonStyle.ownColor.alpha, 0);
    EXPECT_FLOAT_EQ(display.comparisonStyle.opacity, 0.5f);
    s.comparisonEnable = false;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, false));
    EXPECT_FALSE(display.comparison);
}

TEST(YAdvancedAnalyzerSettings, AnEditorGetsTheDisplayFloorRangesAndAxes)
{
    RecordingDisplay display;
    auto analyzer = MakeAdvanced(&display);
    Advanced::Settings& s = analyzer->GetSettings();
    s.resolutionDb = -90;
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
    // Until a display is attached, the floor stays at -120 whatever resolutionDb says, and no
    // ranges or repaints are sent.
    EXPECT_EQ(analyzer->GetDisplayFloor(), -120.0) << "no editor attached";
    EXPECT_TRUE(display.ranges.empty());
    EXPECT_EQ(display.repaints, 0);

    analyzer->SetDisplayAttached(true);
    // Side 0 is off and side 1 on, so just one range and one axis fill may follow.
    analyzer->SetDecibelAxisSides(false, true);
    ASSERT_TRUE(analyzer->ApplySettings(48000.0, false));
    EXPECT_EQ(analyzer->GetDisplayFloor(), -90.0);
    ASSERT_EQ(display.ranges.count(0), 0u);
    EXPECT_EQ(display.ranges.at(1), std::make_pair(-90.0, 0.0));
    ASSERT_EQ(display.axisFills.size(), 1u);
    EXPECT_EQ(display.axisFills[0].side, 1);
    EXPECT_EQ(display.axisFills[0].low, -90.0);
    EXPECT_EQ(display.axisFills[0].step, 10.0);
    EXPECT_EQ(display.repaints, 1);

    // The axis is filled again only when the resolution changed.
    analyzer->UpdateDisplaySettings();
    EXPECT_EQ(display.axisFills.size(), 1u);
    s.resolutionDb = -120;
    analyzer->SetDecibelAxisSides(true, true);
    analyzer->UpdateDisplaySettings();
    // One earlier fill plus one for each of the two sides now on makes three. The repaints also
    // reach three, since the update without a change still asked for one.
    ASSERT_EQ(display.axisFills.size(), 3u);
    EXPECT_EQ(display.ranges.at(0), std::make_pair(-120.0, 0.0));
    EXPECT_EQ(display.ranges.at(1), std::make_pair(-120.0, 0.0));
    EXPECT_EQ(display.repaints, 3);
}

TEST(YAdvancedAnalyzerSettings, SmoothnessSetsTheKernelWidth)
{
    struct Case
    {
        double amount;
        int32_t halfWidth;
        double stored;
    };
    // The width relates to the amount times 1024: 0.01 gives 10.24 and a width of 10, and
    // 0.0029296875 gives 3. Plain truncation does not describe small amounts, though, as 0.002
    // gives 2.048 but a width of 1. Amounts outside 0 to 1 are stored clamped, and NaN is stored
    // as 0.
    const Case cases[] = {
        {0.01, 10, 0.01},   {0.002, 1, 0.002}, {1.0, 1024, 1.0},
        {0.0, 1, 0.0},      {5.0, 1024, 1.0},  {-1.0, 1, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0.0},
        {0.0029296875, 3, 0.0029296875}, // 3 exactly
    };
    auto analyzer = MakeAdvanced();
    EXPECT_EQ(analyzer->GetSmoothingKernel().GetHalfWidth(), 10) << "at construction";
    for (const Case& c : cases)
    {
        // The kernel changes at once, without ApplySettings, so one analyzer can serve all the
        // cases.
        analyzer->SetSmoothness(c.amount);
        EXPECT_EQ(analyzer->GetSmoothingKernel().GetHalfWidth(), c.halfWidth) << c.amount;
        EXPECT_EQ(analyzer->GetSettings().smoothness, c.stored) << c.amount;
    }
}

// Walks one analyzer through growing, shrinking and switching between single and multi-resolution,
// since each step has to replace what the step before prepared. Neither allocating nor releasing
// may happen while the settings lock is held.
TEST(YAdvancedAnalyzerSettings, ApplySettingsAllocatesNothingUnderTheSettingsLock)
{
    RecordingDisplay display;
    auto analyzer = MakeAdvanced(&display);
    WatchedLock lock;
    analyzer->SetSettingsLock(&lock);
    Advanced::Settings& s = analyzer->GetSettings();
    // A peak of 12 dB at 1 kHz, so the prefilter has gains to compute in each step.
    SetPeak(analyzer->GetPrefilterCurve(), 3.0, 12.0);
    {
        AllocationCounter whileHeld(AllocationCounter::Scope::WhileMarked);
        ASSERT_TRUE(analyzer->ApplySettings(48000.0, true));
        s.fftSizePow = 18;
        s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
        s.windowType = YSignalWindowBlackman;
        s.overlapPow = 5;
        ASSERT_TRUE(analyzer->ApplySettings(96000.0, true));
        EXPECT_EQ(analyzer->GetFFTSize(), 1 << 18);
        s.fftSizePow = 12;
        s.superResolution = true;
        s.sonogramEnabled = true;
        ASSERT_TRUE(analyzer->ApplySettings(192000.0, true));
        EXPECT_EQ(analyzer->GetFFTSize(), 2048);
        s.superResolution = false;
        ASSERT_TRUE(analyzer->ApplySettings(44100.0, true));
        EXPECT_EQ(whileHeld.Allocations(), 0);
        EXPECT_EQ(whileHeld.Releases(), 0);
    }
    // Counts of zero would prove nothing if the lock had never been taken.
    EXPECT_GT(lock.acquisitions, 0);
    EXPECT_TRUE(analyzer->IsPrefilterActive());
    // The channel mode from the second step still holds, so the last rebuild prepared the second
    // channel too, at 2 to the power 12.
    EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetPreparedSize(), 4096);
    // The lock is declared after the analyzer and so destroyed before it; detaching it keeps the
    // analyzer from being left with a dangling pointer.
    analyzer->SetSettingsLock(nullptr);
}

} // namespace
