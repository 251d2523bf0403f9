// What the analyzer's graph editor shows of a sine and of white noise, against references
// computed here: FFTW in double of the windowed block, the display points and their bin
// positions from their formulas, the slope, the Gaussian smoothing and the decibels written
// out. The audio reaches the analyzer through one feed function: straight in, or through the
// product's effect and its processing call with the display attached as its editor does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;
using Editor = Display::CustomGraphEditor;

constexpr int32_t Points = 1024;
constexpr int32_t FFTSize = 4096;

// Hands count samples of each of two channels to the analyzer.
using Feed = std::function<void(const float* const* channels, int32_t count)>;

class UnscaledGraphStyle : public GraphStyle
{
public:
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
};

// The display settings of a row of the tables.
struct DisplaySettings
{
    const char* name;
    double slope;
    double smoothness;
};

constexpr DisplaySettings Neutral{"neutral", 0.0, 0.0};
constexpr DisplaySettings Defaults{"defaults", 3.0, 0.01};

// The analyzer at a rate with its editor of 560 x 300 in a live window, fed stereo through
// the feed; normalising off, peak labels off so that the curve's top is the curve.
class AnalyzerShownLevelsTest : public LiveTest
{
protected:
    AnalyzerShownLevelsTest() : window(&graphStyle, YSize{600, 340}) {}

    // Through the effect, the analyzer is the effect's (default bands, stereo) and the feed
    // runs the effect's processing call in blocks; the display is attached as the editor does.
    void Prepare(double rate, const DisplaySettings& row, int32_t kind, int32_t windowType,
                 bool throughEffect = false)
    {
        editorShown.reset();
        display.reset();
        effect.reset();
        own.reset();
        if (throughEffect)
        {
            effect = std::make_unique<YEqualizerAudioEffectPlugin>();
            analyzer = &effect->analyzer;
        }
        else
        {
            own = std::make_unique<Analyzer>();
            analyzer = own.get();
        }
        display = std::make_unique<Display>(*analyzer);
        Analyzer::Settings& s = analyzer->GetSettings();
        for (int32_t k = 0; k < 4; ++k)
            s.processors[k].enabled = k == kind;
        s.processors[kind].peaks = false;
        s.processors[kind].showColorValues = false;
        s.channelMode = YSpectralAnalyzerChannelMix;
        s.normalize = false;
        s.deharmonize = 0.0;
        s.slope = row.slope;
        s.windowType = windowType;
        s.fftSizePow = 12;
        analyzer->SetSmoothness(row.smoothness);
        editor = display->CreateGraphEditor(&window);
        editorShown.reset(editor);
        editor->SetPosition(YPoint{10, 10});
        editor->StoreSize(YSize{560, 300});
        if (!opened)
            window.Open(YPoint{100, 100});
        opened = true;
        window.UpdateDisplay();
        if (throughEffect)
            PrepareEffect(rate);
        else
            ASSERT_TRUE(analyzer->ApplySettings(rate, true));
        // The mouse away from the plot, so that no read-out covers the curve.
        backend->MouseMove(YPoint{0, 0});
        Settle();
        if (throughEffect)
            feed = [this](const float* const* channels, int32_t count)
            { ProcessThroughEffect(channels, count); };
        else
            feed = [this](const float* const* channels, int32_t count)
            { analyzer->Feed(channels, count, 2); };
    }
    // The host's processing set-up for two channels, with the editor open and showing the
    // analyzer's graph editor.
    void PrepareEffect(double rate)
    {
        // The effect's analyzer starts off: the user turns it on.
        analyzer->GetSettings().enabled = true;
        effect->analyzer.SetDisplayAttached(true);
        effect->analyzerEditor = editor;
        effect->maximumBlockLength = Block;
        YPluginRequestBlock format;
        format.entries[0].value = 2;
        format.entries[1].value = reinterpret_cast<uint64_t>(&rate);
        ASSERT_EQ(effect->Dispatch(100, &format), 0);
        effect->parameters.queueState->editorOpen = 1;
        ASSERT_TRUE(analyzer->IsAppliedEnabled());
    }
    void ProcessThroughEffect(const float* const* channels, int32_t count)
    {
        std::vector<float> left(Block), right(Block), outLeft(Block), outRight(Block);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        for (int32_t start = 0; start < count; start += Block)
        {
            const int32_t n = std::min(Block, count - start);
            std::copy_n(channels[0] + start, n, left.begin());
            std::copy_n(channels[1] + start, n, right.begin());
            effect->Process(nullptr, inputs, outputs, n);
        }
        effect->ProcessUpdate();
    }
    void Paint()
    {
        editor->Invalidate();
        Settle();
    }
    void ShowsTheSine(bool throughEffect);
    const float* Shown(int32_t kind) { return display->GetProcessorGraph(kind, 0).values; }

    struct EditorDeleter
    {
        void operator()(Editor* e) const { delete e; }
    };

    static constexpr int32_t Block = 512;

    UnscaledGraphStyle graphStyle;
    LiveWindow window;
    std::unique_ptr<YEqualizerAudioEffectPlugin> effect;
    std::unique_ptr<Analyzer> own;
    Analyzer* analyzer = nullptr;
    std::unique_ptr<Display> display;
    std::unique_ptr<Editor, EditorDeleter> editorShown;
    Editor* editor = nullptr;
    Feed feed;
    bool opened = false;
};

// Display point i's fractional bin: min(f, (R - 2) / 2)(2 / R)(N / 2).
double BinPosition(int32_t i, double rate)
{
    const double f = yanalyzertest::DisplayPointFrequency(i, 20000.0);
    return std::min(f, (rate - 2.0) / 2.0) * (2.0 / rate) * (FFTSize / 2.0);
}

// The point read between the two bins around its position, geometrically.
double Interpolated(const std::vector<double>& bins, double position)
{
    const auto k = size_t(position);
    const double f = position - double(k);
    return std::pow(bins[k + 1], f) * std::pow(bins[k], 1.0 - f);
}

// Whether a pixel changed by more than the grid's shading would.
bool Differs(YColor a, YColor b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 40;
}

int32_t NearestPoint(double frequency)
{
    int32_t nearest = 0;
    for (int32_t i = 0; i < Points; ++i)
        if (std::fabs(std::log(yanalyzertest::DisplayPointFrequency(i, 20000.0) / frequency)) <
            std::fabs(std::log(yanalyzertest::DisplayPointFrequency(nearest, 20000.0) / frequency)))
            nearest = i;
    return nearest;
}

// A 1 kHz sine at -6 dBFS for 2 s (after the effect's latency) at both rates, in both rows.
void AnalyzerShownLevelsTest::ShowsTheSine(bool throughEffect)
{
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    for (const double rate : {48000.0, 44100.0})
        for (const DisplaySettings& row : {Neutral, Defaults})
        {
            const std::string what = std::to_string(int(rate)) + " Hz, " + row.name;
            Prepare(rate, row, Analyzer::ProcessorAverage, YSignalWindowHann, throughEffect);
            const size_t latency = throughEffect ? size_t(effect->GetLatency()) : 0;
            const std::vector<float> tone =
                yspectraltest::Sine(1000.0, rate, amplitude, latency + size_t(2.0 * rate));
            // The plot before the sine, so that the curve is found whatever its colour and
            // transparency.
            YBitmap before;
            Shot(window, before);
            const float* channels[2] = {tone.data(), tone.data()};
            feed(channels, int32_t(tone.size()));
            Paint();

            const float* shown = Shown(Analyzer::ProcessorAverage);
            const int32_t nearest = NearestPoint(1000.0);
            const int32_t loudest = int32_t(std::max_element(shown, shown + Points) - shown);
            EXPECT_LE(std::abs(loudest - nearest), 1) << what;

            // The reference: one block of the sine through the window and the transform,
            // read at the points, tilted and smoothed as the row says.
            // The effect's default bands pass the sine unchanged, only later by its latency.
            const auto analysed = tone.end() - std::ptrdiff_t(latency);
            const std::vector<float> block(analysed - FFTSize, analysed);
            const std::vector<double> bins = yanalyzertest::ReferenceMagnitudes(
                yanalyzertest::WindowFormula(YSignalWindowHann, FFTSize), block, FFTSize);
            const int32_t halfWidth =
                row.smoothness > 0.0 ? int32_t(std::ceil(std::floor(row.smoothness * 1024 + 0.5)))
                                     : 0;
            const double tilt = std::pow(10.0, row.slope * 0.0097322265625 * 0.05);
            double sum = 0.0, weighted = 0.0;
            for (int32_t k = -halfWidth; k <= halfWidth; ++k)
            {
                const int32_t i = loudest + k;
                const double x = halfWidth > 0 ? 2.0 * k / halfWidth : 0.0;
                const double w = std::exp(-x * x);
                sum += w;
                weighted += w * Interpolated(bins, BinPosition(i, rate)) * std::pow(tilt, i);
            }
            const double expected = yanalyzertest::Decibels(weighted / sum);
            EXPECT_NEAR(yanalyzertest::Decibels(shown[loudest]), expected, 0.5) << what;

            if (row.slope != 0.0)
                continue;
            // On screen: the curve's highest pixel in the column of 1 kHz, on the row of the
            // reference level.
            YBitmap shot;
            Shot(window, shot);
            const YRectangle plot = editor->GetPlotArea();
            const YPoint origin = editor->GetOrigin();
            // Inside the axis lines on the left and at the bottom.
            int32_t top = plot.bottom + 1, column = -1;
            for (int32_t y = plot.top; y < plot.bottom && column < 0; ++y)
                for (int32_t x = plot.left + 1; x <= plot.right; ++x)
                    if (Differs(shot.GetColor(origin.x + x, origin.y + y),
                                before.GetColor(origin.x + x, origin.y + y)))
                    {
                        top = y;
                        column = x;
                        break;
                    }
            const double position = (std::log10(1000.0) - std::log10(20.0)) / 3.0;
            const double floor = analyzer->GetSettings().resolutionDb;
            EXPECT_NEAR(column, plot.left + position * (plot.right - plot.left), 1.0) << what;
            EXPECT_NEAR(top, plot.bottom - (plot.bottom - plot.top) * (expected - floor) / -floor,
                        3.0)
                << what;
        }
}

TEST_F(AnalyzerShownLevelsTest, ASineShowsAtItsPointAndLevel)
{
    ShowsTheSine(false);
}

TEST_F(AnalyzerShownLevelsTest, ASineFedThroughTheEffectShowsAtItsPointAndLevel)
{
    ShowsTheSine(true);
}

TEST_F(AnalyzerShownLevelsTest, NoiseShowsTheLevelOfTheWindowsNoiseBandwidth)
{
    constexpr double Rate = 48000.0;
    constexpr double Sigma = 0.1;
    for (const int32_t type : {int32_t(YSignalWindowHann), int32_t(YSignalWindowBlackman)})
    {
        const std::string what = "window " + std::to_string(type);
        Prepare(Rate, Neutral, Analyzer::ProcessorAverageInfinite, type);
        std::mt19937 random(11);
        std::normal_distribution<float> noise(0.0f, float(Sigma));
        // 300 blocks at a hop of a quarter block.
        std::vector<float> samples(size_t(FFTSize + 299 * FFTSize / 4));
        for (float& v : samples)
            v = noise(random);
        const float* channels[2] = {samples.data(), samples.data()};
        feed(channels, int32_t(samples.size()));
        ASSERT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 300) << what;
        Paint();

        const std::vector<double> w =
            yanalyzertest::WindowFormula(YSignalWindowType(type), FFTSize);
        double sum = 0.0, squares = 0.0;
        for (double v : w)
        {
            sum += v;
            squares += v * v;
        }
        // The geometric mean of Rayleigh magnitudes lies gamma / 2 nepers below their rms.
        const double expected = 10.0 * std::log10(Sigma * Sigma * squares / (sum * sum)) -
                                yanalyzertest::EulerGamma / 2.0 * yanalyzertest::DecibelsPerNeper;
        const float* shown = Shown(Analyzer::ProcessorAverageInfinite);
        double total = 0.0;
        int32_t count = 0;
        for (int32_t i = 0; i < Points; ++i)
        {
            const double f = yanalyzertest::DisplayPointFrequency(i, 20000.0);
            if (f < 100.0 || f > 1500.0)
                continue;
            total += yanalyzertest::Decibels(shown[i]);
            ++count;
        }
        EXPECT_NEAR(total / count, expected, 0.5) << what;
    }
}

} // namespace
