// What the analyzer's graph editor shows of a sine and of white noise, against references
// computed here: FFTW in double of the windowed block, the display points and their bin
// positions from their formulas, the slope, the Gaussian smoothing and the decibels written
// out. The audio reaches the analyzer through one feed function, so that the same checks can
// run through a host's processing call instead.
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

    void Prepare(double rate, const DisplaySettings& row, int32_t kind, int32_t windowType)
    {
        editorShown.reset();
        display.reset();
        analyzer = std::make_unique<Analyzer>();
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
        ASSERT_TRUE(analyzer->ApplySettings(rate, true));
        // The mouse away from the plot, so that no read-out covers the curve.
        backend->MouseMove(YPoint{0, 0});
        Settle();
        feed = [this](const float* const* channels, int32_t count)
        { analyzer->Feed(channels, count, 2); };
    }
    void Paint()
    {
        editor->Invalidate();
        Settle();
    }
    const float* Shown(int32_t kind) { return display->GetProcessorGraph(kind, 0).values; }

    struct EditorDeleter
    {
        void operator()(Editor* e) const { delete e; }
    };

    UnscaledGraphStyle graphStyle;
    LiveWindow window;
    std::unique_ptr<Analyzer> analyzer;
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

int32_t NearestPoint(double frequency)
{
    int32_t nearest = 0;
    for (int32_t i = 0; i < Points; ++i)
        if (std::fabs(std::log(yanalyzertest::DisplayPointFrequency(i, 20000.0) / frequency)) <
            std::fabs(std::log(yanalyzertest::DisplayPointFrequency(nearest, 20000.0) / frequency)))
            nearest = i;
    return nearest;
}

TEST_F(AnalyzerShownLevelsTest, ASineShowsAtItsPointAndLevel)
{
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    for (const double rate : {48000.0, 44100.0})
        for (const DisplaySettings& row : {Neutral, Defaults})
        {
            const std::string what = std::to_string(int(rate)) + " Hz, " + row.name;
            Prepare(rate, row, Analyzer::ProcessorAverage, YSignalWindowHann);
            const std::vector<float> tone =
                yspectraltest::Sine(1000.0, rate, amplitude, size_t(2.0 * rate));
            const float* channels[2] = {tone.data(), tone.data()};
            feed(channels, int32_t(tone.size()));
            Paint();

            const float* shown = Shown(Analyzer::ProcessorAverage);
            const int32_t nearest = NearestPoint(1000.0);
            const int32_t loudest = int32_t(std::max_element(shown, shown + Points) - shown);
            EXPECT_LE(std::abs(loudest - nearest), 1) << what;

            // The reference: one block of the sine through the window and the transform,
            // read at the points, tilted and smoothed as the row says.
            const std::vector<float> block(tone.end() - FFTSize, tone.end());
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
                    if (shot.GetColor(origin.x + x, origin.y + y).red > 40)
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
