#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "gui/controls/YZoomer.h"
#include "gui/graphs/YAxisRenderer.h"
#include "gui/graphs/YFunctionGraph.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/graphs/GraphTestSupport.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Graphs = YSpectralAnalyzerGraphsT<float, 1024>;
using LiveCurve = YFunctionGraphT<Graphs::GraphStateT<Graphs::GraphFunctionBase>>;
using StoredCurve = YFunctionGraphT<Graphs::GraphStateConstantT<Graphs::GraphFunctionBase>>;

constexpr int32_t Points = 1024;
constexpr double Floor = -100.0;
const YColor Black = YColor::FromRGBA(0, 0, 0, 255);
const YColor Navy = YColor::FromRGBA(0, 0, 128, 255);
const YColor Yellow = YColor::FromRGBA(255, 255, 0, 255);

// Display point i of 1024 up to the top frequency: 10^(log10 20 + (i + 0.5)(log10 top -
// log10 20) / 1024) Hz.
double PointFrequency(int32_t i, double top = 20000.0)
{
    const double low = std::log10(20.0);
    return std::pow(10.0, low + (i + 0.5) * (std::log10(top) - low) / 1024.0);
}

// The level of a magnitude: its decibels on the scale from the floor (0) to 0 dB (1).
double LevelOf(double magnitude)
{
    return (20.0 * std::log10(magnitude) - Floor) / -Floor;
}

double MagnitudeOf(double level)
{
    return std::pow(10.0, Floor * (1.0 - level) / 20.0);
}

// The summed channel differences of two colours.
int32_t Distance(YColor a, YColor b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) +
           std::abs(a.alpha - b.alpha);
}

// A peak at point i that its neighbours fall away from evenly, so that it lies on the point.
void AddPeak(std::vector<float>& values, int32_t i, float magnitude)
{
    values[size_t(i)] = magnitude;
    values[size_t(i - 1)] = values[size_t(i + 1)] = magnitude / 2;
    values[size_t(i - 2)] = values[size_t(i + 2)] = magnitude / 4;
}

// Its prefilter doubles every value, to show where the graphs apply it.
class DoublingAnalyzer : public Analyzer
{
public:
    void ApplyPrefilter(float* values) override
    {
        for (int32_t i = 0; i < Points; ++i)
            values[i] *= 2.0f;
    }
};

// A stored curve over an analyzer prepared at 48 kHz (display points to 20 kHz, floor
// -100 dB) in a 560 x 300 plot, painted as the analyzer's editor paints it onto a canvas of
// the editor's size: its line and fill off, so that only what the curve's own paint adds
// shows.
class AnalyzerCurveTest : public GraphEditorTest
{
protected:
    // The window holds the editor around a 560-pixel plot whole.
    AnalyzerCurveTest() : GraphEditorTest(YSize{640, 360})
    {
        EXPECT_TRUE(analyzer.Prepare(48000.0, 4096, 20000, 0.0));
        analyzer.SetDisplayFloor(Floor);
        curve.source = &analyzer;
        curve.stored = stored.data();
        curve.fill = false;
        curve.drawLine = false;
        curve.colorBar = false;
        curve.ownColor = Navy;
    }

    GraphCanvas& PaintCurve(YColor background = Black)
    {
        canvas = std::make_unique<GraphCanvas>(editor->GetCurrentSize());
        const YSize size = editor->GetCurrentSize();
        for (int32_t i = 0; i < size.width * size.height; ++i)
            canvas->bitmap.GetPixels()[i] = background;
        curve.UpdateMapping(*editor);
        curve.Update();
        curve.Paint(*editor, canvas->drawer);
        return *canvas;
    }
    // Where a peak's dot is centred, from the frequency of its point and its level, in the
    // plot and window of the editor.
    YPoint PeakPixel(int32_t i, double magnitude) const
    {
        const YRectangle& plot = editor->GetPlotArea();
        const double* w = editor->GetVisibleWindow();
        const double x = (std::log10(PointFrequency(i)) - std::log10(20.0)) / 3.0;
        const double px = (plot.right - plot.left) * (x - w[0]) / (w[1] - w[0]) + plot.left;
        const double py =
            plot.bottom - (plot.bottom - plot.top) * (LevelOf(magnitude) - w[2]) / (w[3] - w[2]);
        return YPoint{int32_t(px), int32_t(py)};
    }
    // The blue channel of the dot just below its centre (the leader line comes from above),
    // the one farthest from the background's.
    int32_t DotBlue(YPoint p, uint8_t background) const
    {
        int32_t found = background;
        for (int32_t y = p.y + 1; y <= p.y + 2; ++y)
            for (int32_t x = p.x - 1; x <= p.x + 1; ++x)
            {
                const int32_t blue = canvas->At(x, y).blue;
                if (std::abs(blue - background) > std::abs(found - background))
                    found = blue;
            }
        return found;
    }
    bool Untouched(const YRectangle& area, YColor background) const
    {
        for (int32_t y = area.top; y <= area.bottom; ++y)
            for (int32_t x = area.left; x <= area.right; ++x)
                if (!(canvas->At(x, y) == background))
                    return false;
        return true;
    }

    Analyzer analyzer;
    std::vector<float> stored = std::vector<float>(Points, 1e-7f);
    StoredCurve curve;
    std::unique_ptr<GraphCanvas> canvas;
};

TEST_F(AnalyzerCurveTest, NothingIsLabelledWithoutAStrictMaximumInsideTheScan)
{
    YGraphEditor& e = MakePlot(560, 300);
    curve.showPeaks = true;
    struct Case
    {
        const char* name;
        std::vector<float> values;
    };
    std::vector<float> edges(Points, 1e-7f), plateau(Points, 1e-7f);
    // Peaks at points 1 and 1022 lie outside the scan of points 2 .. 1021.
    edges[1] = 0.5f;
    edges[1022] = 0.5f;
    // Two neighbouring points of the same value: neither is strictly above the other.
    plateau[500] = plateau[501] = 0.5f;
    const Case cases[] = {
        {"silence", std::vector<float>(Points, 0.0f)},
        {"edges", edges},
        {"plateau", plateau},
    };
    for (const Case& c : cases)
    {
        stored = c.values;
        curve.stored = stored.data();
        PaintCurve();
        EXPECT_TRUE(Untouched(
            YRectangle{0, 0, e.GetCurrentSize().width - 1, e.GetCurrentSize().height - 1}, Black))
            << c.name;
    }
}

TEST_F(AnalyzerCurveTest, TheFourStrongestPeaksAreLabelledTheWeakestLeastOpaque)
{
    // Five peaks, the strongest at the highest point; the fifth is never labelled.
    const int32_t points[5] = {950, 750, 550, 350, 150};
    const double decibels[5] = {-30.0, -32.0, -34.0, -36.0, -38.0};
    struct Case
    {
        const char* name;
        YColor colour;
        YColor background;
        double windowEnd;
        // Per peak: the label's alpha, 0 for none.
        int32_t alpha[5];
    };
    const YColor grey = YColor::FromRGBA(128, 128, 128, 255);
    const Case cases[] = {
        // A dark curve labels in white; the alpha falls by 31 of 255 per rank.
        {"dark", Navy, Black, 1.0, {255, 224, 193, 162, 0}},
        // Zoomed to 0 .. 0.75: the strongest lies outside and is skipped, but still counts.
        {"zoomed", Navy, Black, 0.75, {0, 224, 193, 162, 0}},
        // A light curve labels in black.
        {"light", Yellow, grey, 1.0, {255, 224, 193, 162, 0}},
    };
    for (const Case& c : cases)
    {
        MakePlot(560, 300);
        editor->zoomerX->SetViewStart(0.0, true);
        editor->zoomerX->SetViewSize(c.windowEnd, true);
        Settle();
        ASSERT_NEAR(editor->GetVisibleWindow()[1], c.windowEnd, 1e-9) << c.name;
        stored.assign(Points, 1e-7f);
        for (int32_t k = 0; k < 5; ++k)
            AddPeak(stored, points[k], float(std::pow(10.0, decibels[k] / 20.0)));
        curve.stored = stored.data();
        curve.showPeaks = true;
        curve.ownColor = c.colour;
        PaintCurve(c.background);
        const uint8_t ink = c.colour == Navy ? 255 : 0;
        for (int32_t k = 0; k < 5; ++k)
        {
            const YPoint p = PeakPixel(points[k], std::pow(10.0, decibels[k] / 20.0));
            const int32_t a = c.alpha[k];
            const int32_t expected = (ink * a + c.background.blue * (255 - a) + 127) / 255;
            if (a == 0)
            {
                const YRectangle& plot = editor->GetPlotArea();
                if (p.x <= plot.right)
                {
                    EXPECT_TRUE(
                        Untouched(YRectangle{p.x - 3, p.y - 3, p.x + 3, p.y + 3}, c.background))
                        << c.name << " peak " << k;
                }
                continue;
            }
            EXPECT_NEAR(DotBlue(p, c.background.blue), expected, 2) << c.name << " peak " << k;
            const YColor dot = canvas->At(p.x, p.y + 1);
            EXPECT_TRUE(dot.red == dot.green && dot.green == dot.blue) << c.name << " peak " << k;
        }
    }
}

// Two peaks close together: the stronger keeps its label where it alone would have it, and
// the weaker's label stands clear of it, a blank pixel at least between them, not under it.
TEST_F(AnalyzerCurveTest, ALabelThatWouldOverlapAStrongerPeaksMovesClearOfIt)
{
    MakePlot(560, 300);
    const auto paint = [&](bool stronger, bool weaker)
    {
        stored.assign(Points, 1e-7f);
        if (stronger)
            AddPeak(stored, 900, float(std::pow(10.0, -30.0 / 20.0)));
        if (weaker)
            AddPeak(stored, 908, float(std::pow(10.0, -31.0 / 20.0)));
        curve.stored = stored.data();
        curve.showPeaks = true;
        const YBitmap& shown = PaintCurve().bitmap;
        const YSize painted = editor->GetCurrentSize();
        return std::vector<YColor>(shown.GetPixels(),
                                   shown.GetPixels() + painted.width * painted.height);
    };
    const std::vector<YColor> both = paint(true, true);
    WriteArtefact(canvas->bitmap, "analyzer-close-peaks-labels.png");
    const std::vector<YColor> alone = paint(true, false);
    const YSize size = editor->GetCurrentSize();
    const auto at = [&](const std::vector<YColor>& pixels, int32_t x, int32_t y)
    { return pixels[size_t(y) * size_t(size.width) + size_t(x)]; };
    // The stronger's box: what it alone painted well right of its dot.
    const YPoint dot = PeakPixel(900, std::pow(10.0, -30.0 / 20.0));
    YRectangle box{size.width, size.height, -1, -1};
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = dot.x + 15; x < size.width; ++x)
            if (!(at(alone, x, y) == Black))
                box = YRectangle{std::min(box.left, x), std::min(box.top, y),
                                 std::max(box.right, x), std::max(box.bottom, y)};
    ASSERT_LE(box.left, box.right) << "the stronger peak is labelled";
    int32_t weakerPixels = 0, nearTheBox = 0, inTheBox = 0;
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
        {
            const bool inside = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
            if (inside && !(at(both, x, y) == at(alone, x, y)))
                ++inTheBox;
            if (at(both, x, y) == at(alone, x, y))
                continue;
            ++weakerPixels;
            if (x >= box.left - 1 && x <= box.right + 1 && y >= box.top - 1 && y <= box.bottom + 1)
                ++nearTheBox;
        }
    EXPECT_EQ(inTheBox, 0) << "the stronger peak's label is as it alone has it";
    EXPECT_EQ(nearTheBox, 0) << "nothing of the weaker's touches the stronger's label";
    EXPECT_GT(weakerPixels, 200) << "the weaker peak keeps a label of its own";
}

TEST_F(AnalyzerCurveTest, TheColorBarShowsTheMapAtItsLevelsAndMixesBetween)
{
    const YColor map[5] = {YColor::FromRGBA(10, 20, 30, 255), YColor::FromRGBA(200, 0, 0, 255),
                           YColor::FromRGBA(0, 200, 0, 255), YColor::FromRGBA(0, 0, 200, 255),
                           YColor::FromRGBA(250, 250, 250, 255)};
    std::copy(map, map + 5, analyzer.GetSettings().scaleColors);
    // Six runs of 170 points at the levels 0, 0.2, 0.4, 0.6, 0.8 and, between two of the
    // map's colours, 0.3.
    const double levels[6] = {0.0, 0.2, 0.4, 0.6, 0.8, 0.3};
    stored.assign(Points, 1e-7f);
    for (int32_t i = 0; i < 6 * 170; ++i)
        stored[size_t(i)] = float(MagnitudeOf(levels[i / 170]));
    curve.stored = stored.data();
    curve.colorBar = true;
    const YRectangle plot = MakePlot(560, 300).GetPlotArea();
    auto column = [&](int32_t run)
    {
        const double x = (170.0 * run + 85.0) / 1023.0;
        return plot.left + int32_t(std::lround(x * (plot.right - plot.left)));
    };
    struct Case
    {
        const char* name;
        int32_t row;
        bool full;
        // The bar's rows, inclusive.
        int32_t top, bottom;
        int32_t alpha;
    };
    const Case cases[] = {
        // Ten scaled pixels high, one row more for the rectangle's both ends.
        {"row 0", 0, false, plot.bottom - 10, plot.bottom, 255},
        // Stacked by ten pixels a row.
        {"row 2", 2, false, plot.bottom - 30, plot.bottom - 20, 255},
        // The whole plot at half the curve's alpha: ((255 + 1) x (255 >> 1)) >> 8.
        {"full height", 0, true, plot.top, plot.bottom, 127},
    };
    for (const Case& c : cases)
    {
        curve.colorBarRow = c.row;
        curve.colorBarFill = c.full;
        PaintCurve();
        for (int32_t run = 0; run < 6; ++run)
        {
            YColor want = map[std::min(run, 4)];
            if (run == 5)
            {
                // Level 0.3: halfway between map[1] and map[2].
                auto half = [](uint8_t a, uint8_t b) { return uint8_t((a + b) / 2); };
                want =
                    YColor::FromRGBA(half(map[1].red, map[2].red), half(map[1].green, map[2].green),
                                     half(map[1].blue, map[2].blue), 255);
            }
            const int32_t x = column(run);
            for (int32_t y : {c.top, c.bottom})
            {
                const YColor shown = canvas->At(x, y);
                if (c.alpha == 255)
                {
                    EXPECT_EQ(shown, want) << c.name << " run " << run << " row " << y;
                }
                else
                {
                    EXPECT_NEAR(shown.red, want.red * c.alpha / 255.0, 1.0) << c.name << run;
                    EXPECT_NEAR(shown.green, want.green * c.alpha / 255.0, 1.0) << c.name << run;
                    EXPECT_NEAR(shown.blue, want.blue * c.alpha / 255.0, 1.0) << c.name << run;
                }
            }
            if (!c.full)
            {
                EXPECT_EQ(canvas->At(x, c.top - 1), Black) << c.name << run;
                if (c.bottom < plot.bottom)
                {
                    EXPECT_EQ(canvas->At(x, c.bottom + 1), Black) << c.name << run;
                }
            }
        }
    }
}

TEST_F(AnalyzerCurveTest, AnEmptyPlotAreaPaintsNothing)
{
    // An editor before its first layout: the plot area runs from 0, 0 to -1, -1.
    YGraphEditor detached(nullptr, "Detached");
    ASSERT_LT(detached.GetPlotArea().right, detached.GetPlotArea().left);
    AddPeak(stored, 500, 0.5f);
    curve.showPeaks = true;
    curve.colorBar = true;
    curve.colorBarFill = true;
    curve.fill = true;
    curve.drawLine = true;
    GraphCanvas picture(YSize{40, 40});
    curve.UpdateMapping(detached);
    curve.Update();
    curve.Paint(detached, picture.drawer);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_TRUE(picture.IsBlack(x, y)) << x << ", " << y;
}

TEST_F(AnalyzerCurveTest, AnUpdateHoldsThePrefilteredSpectrumAndCopiesTheFrequencies)
{
    DoublingAnalyzer doubling;
    ASSERT_TRUE(doubling.Prepare(32000.0, 4096, 20000, 0.0));
    stored.assign(Points, 0.25f);
    stored[100] = 1.0f;
    curve.source = &doubling;
    curve.stored = stored.data();
    const double decay = 0.25;
    curve.release = &decay;
    EXPECT_FLOAT_EQ(curve.Update(), 2.0f);
    EXPECT_FLOAT_EQ(curve.values[0], 0.5f);
    // Silence next: the held, prefiltered values fall by the square root of the decay.
    stored.assign(Points, 0.0f);
    EXPECT_FLOAT_EQ(curve.Update(), 1.0f);
    EXPECT_FLOAT_EQ(curve.values[0], 0.25f);
    EXPECT_FLOAT_EQ(curve.values[100], 1.0f);
    // The frequencies are those of the source's set-up: 32 kHz shows up to 16 kHz.
    for (int32_t i = 0; i < Points; i += 101)
        EXPECT_NEAR(curve.frequencies[i], PointFrequency(i, 16000.0),
                    1e-5 * PointFrequency(i, 16000.0))
            << i;
}

// Two tones of the analyzer's own engine fed as a user would hear them, over noise.
void FeedTones(Analyzer& analyzer, double seconds)
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.003f);
    const double rate = 48000.0;
    std::vector<float> left(4800), right(4800);
    int64_t n = 0;
    for (int32_t block = 0; block < int32_t(seconds * 10); ++block)
    {
        for (size_t i = 0; i < left.size(); ++i, ++n)
        {
            const double t = double(n) / rate;
            left[i] = float(0.25 * std::sin(2.0 * M_PI * 440.0 * t) +
                            0.05 * std::sin(2.0 * M_PI * 3000.0 * t)) +
                      noise(random);
            right[i] = left[i];
        }
        const float* channels[2] = {left.data(), right.data()};
        analyzer.Feed(channels, int32_t(left.size()), 2);
    }
}

class AnalyzerLiveCurveTest : public AnalyzerCurveTest
{
protected:
    AnalyzerLiveCurveTest()
    {
        Analyzer::ProcessorSettings settings;
        for (bool& on : settings.enabled)
            on = true;
        analyzer.CreateBlockProcessors(analyzer.GetChannelAnalysis(0), settings);
        analyzer.SetAppliedEnabled(true);
        analyzer.SetDisplayAttached(true);
    }
    ~AnalyzerLiveCurveTest() override { graphStyle.shown = nullptr; }

    // What a picture's axes are labelled with: DejaVu Sans, 20 Hz to 20 kHz below, the floor
    // to 0 dB beside.
    struct Labels
    {
        Labels()
        {
            LoadByPath(font, DejaVuSansPath);
            font.SetSize(11, 0);
            decibels.SetRange(Floor, 0.0, 10, true);
        }
        YFont font;
        YAxisRendererFrequencyLog frequencies{std::log10(20.0), std::log10(20000.0)};
        YAxisRendererVolumedBValues decibels;
    };
    // A plot for pictures, labelled below and on the left and shown whole by the window, so
    // that nothing at its right end (the curves' last columns, the "20k" label) is cut off.
    YGraphEditor& MakeLabelledPlot(Labels& labels)
    {
        graphStyle.shown = &labels.font;
        YGraphEditor& e = MakePlot(540, 300, YGraphEditor::BottomLabels | YGraphEditor::LeftLabels);
        EXPECT_LE(e.GetOrigin().x + e.GetClientRect().right, window.GetClientRect().right)
            << "the window shows the whole editor";
        e.bottomRenderer = &labels.frequencies;
        e.leftRenderer = &labels.decibels;
        e.yRange[0] = Floor;
        e.yRange[1] = 0.0;
        return e;
    }
};

TEST_F(AnalyzerLiveCurveTest, TheLiveCurveShowsItsKindsSpectrumWithItsDeharmonizing)
{
    FeedTones(analyzer, 0.5);
    for (const double amount : {0.0, 0.5})
        for (int32_t kind :
             {int32_t(Analyzer::ProcessorAverage), int32_t(Analyzer::ProcessorMaximumInfinite)})
        {
            LiveCurve live;
            live.source = &analyzer;
            live.analysis = &analyzer.GetChannelAnalysis(0);
            live.kind = kind;
            live.deharmonize = &amount;
            live.Update();
            std::vector<float> direct(Points, 0.0f);
            analyzer.GetSpectrum(analyzer.GetChannelAnalysis(0), direct.data(), kind, amount);
            for (int32_t i = 0; i < Points; ++i)
                ASSERT_EQ(live.values[i], direct[size_t(i)]) << kind << " point " << i;
            if (amount != 0.0)
                continue;
            // The loudest point is the one nearest the 440 Hz tone, within one point.
            const int32_t loudest =
                int32_t(std::max_element(live.values, live.values + Points) - live.values);
            int32_t nearest = 0;
            for (int32_t i = 0; i < Points; ++i)
                if (std::abs(PointFrequency(i) - 440.0) < std::abs(PointFrequency(nearest) - 440.0))
                    nearest = i;
            EXPECT_LE(std::abs(loudest - nearest), 1) << kind;
        }
}

// A host's burst of samples that are not numbers, between stretches of tones: the
// analysis reads it as silence, so every curve, the infinite average and maximum too, shows
// after it exactly what an analysis fed zeros in their place shows, on screen pixel for pixel.
TEST_F(AnalyzerLiveCurveTest, ABurstOfNonFiniteSamplesShowsInEveryCurveAsSilence)
{
    Labels labels;
    YGraphEditor& e = MakeLabelledPlot(labels);
    const YColor colours[Analyzer::ProcessorKindCount] = {
        YColor::FromRGBA(40, 120, 255, 255), YColor::FromRGBA(80, 220, 80, 255),
        YColor::FromRGBA(255, 160, 40, 255), YColor::FromRGBA(255, 80, 80, 255)};
    LiveCurve curves[Analyzer::ProcessorKindCount];
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        curves[kind].kind = kind;
        curves[kind].ownColor = colours[kind];
        curves[kind].fill = false;
        curves[kind].colorBar = false;
        e.AddGraph(&curves[kind], false);
    }
    // What the editor shows of an analysis, and its four spectra as they are.
    const auto show = [&](Analyzer& shown, YBitmap& shot, std::vector<float>& spectra)
    {
        spectra.assign(size_t(Analyzer::ProcessorKindCount) * Points, 0.0f);
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            shown.GetSpectrum(shown.GetChannelAnalysis(0), spectra.data() + kind * Points, kind,
                              0.0);
            curves[kind].source = &shown;
            curves[kind].analysis = &shown.GetChannelAnalysis(0);
            curves[kind].Update();
        }
        e.Invalidate();
        Settle();
        LiveTest::Shot(window, shot);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        std::vector<float> burst;
    } cases[] = {
        {"NaN", std::vector<float>(4096, std::nanf(""))},
        {"infinity", std::vector<float>(4096, inf)},
        {"minus infinity", std::vector<float>(4096, -inf)},
        {"mixed within ordinary samples", {0.5f, std::nanf(""), -0.5f, inf, 0.25f, -inf}},
    };
    bool written = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set up as the fixture's, fed the same tones, the burst or zeros, the same tones.
        Analyzer dirty, clean;
        for (Analyzer* a : {&dirty, &clean})
        {
            ASSERT_TRUE(a->Prepare(48000.0, 4096, 20000, 0.0));
            a->SetDisplayFloor(Floor);
            Analyzer::ProcessorSettings settings;
            for (bool& on : settings.enabled)
                on = true;
            a->CreateBlockProcessors(a->GetChannelAnalysis(0), settings);
            a->SetAppliedEnabled(true);
            a->SetDisplayAttached(true);
            FeedTones(*a, 0.5);
        }
        // The clean one gets the burst with zeros in place of what is not a number.
        std::vector<float> zeros = c.burst;
        for (float& v : zeros)
            v = std::isfinite(v) ? v : 0.0f;
        const float* bad[2] = {c.burst.data(), c.burst.data()};
        const float* silent[2] = {zeros.data(), zeros.data()};
        dirty.Feed(bad, int32_t(c.burst.size()), 2);
        clean.Feed(silent, int32_t(zeros.size()), 2);
        FeedTones(dirty, 0.5);
        FeedTones(clean, 0.5);

        YBitmap dirtyShot, cleanShot;
        std::vector<float> dirtySpectra, cleanSpectra;
        show(dirty, dirtyShot, dirtySpectra);
        show(clean, cleanShot, cleanSpectra);
        EXPECT_TRUE(std::all_of(dirtySpectra.begin(), dirtySpectra.end(),
                                [](float v) { return std::isfinite(v) && v > 0.0f; }));
        EXPECT_EQ(dirtySpectra, cleanSpectra);
        int32_t differing = 0;
        for (int32_t y = 0; y < dirtyShot.GetHeight(); ++y)
            for (int32_t x = 0; x < dirtyShot.GetWidth(); ++x)
                differing += dirtyShot.GetColor(x, y) == cleanShot.GetColor(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
        // Each curve is drawn: its own colour shows in most columns of the plot.
        const YRectangle plot = e.GetPlotArea();
        const YPoint origin = e.GetOrigin();
        for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
        {
            int32_t columns = 0;
            for (int32_t x = plot.left; x <= plot.right; ++x)
            {
                bool lit = false;
                for (int32_t y = plot.top; y <= plot.bottom && !lit; ++y)
                    lit = Distance(dirtyShot.GetColor(origin.x + x, origin.y + y), colours[kind]) <
                          90;
                columns += lit ? 1 : 0;
            }
            EXPECT_GT(columns, (plot.right - plot.left) / 2) << "kind " << kind;
        }
        if (!written)
        {
            WriteArtefact(dirtyShot, "analyzer-curves-after-a-nan-burst.png");
            written = true;
        }
    }
    graphStyle.shown = nullptr;
}

TEST_F(AnalyzerLiveCurveTest, PeakHoldPicture)
{
    Labels labels;
    YGraphEditor& e = MakeLabelledPlot(labels);
    const double decay = 0.9;
    LiveCurve average, maximum;
    average.kind = Analyzer::ProcessorAverage;
    average.ownColor = YColor::FromRGBA(40, 120, 255, 255);
    average.showPeaks = true;
    average.release = &decay;
    maximum.kind = Analyzer::ProcessorMaximumInfinite;
    maximum.ownColor = YColor::FromRGBA(255, 80, 80, 255);
    maximum.fill = false;
    maximum.colorBar = false;
    for (LiveCurve* c : {&average, &maximum})
    {
        c->source = &analyzer;
        c->analysis = &analyzer.GetChannelAnalysis(0);
    }
    // The comparison: a gentle slope stored earlier.
    for (int32_t i = 0; i < Points; ++i)
        stored[size_t(i)] = float(MagnitudeOf(0.55 - 0.25 * i / 1023.0));
    curve.stored = stored.data();
    curve.drawLine = true;
    curve.ownColor = YColor::FromRGBA(220, 220, 80, 255);
    e.AddGraph(&curve, false);
    e.AddGraph(&maximum, false);
    e.AddGraph(&average, false);
    FeedTones(analyzer, 2.0);
    for (Graphs::GraphBaseWithRelease* c :
         std::initializer_list<Graphs::GraphBaseWithRelease*>{&average, &maximum, &curve})
        c->Update();
    e.Invalidate();
    Settle();
    YBitmap shot;
    LiveTest::Shot(window, shot);
    const YRectangle plot = e.GetPlotArea();
    const YPoint origin = e.GetOrigin();
    // The average's label of the 440 Hz tone: white text on its dark blue, its dot on the
    // tone's column.
    const double x = (std::log10(440.0) - std::log10(20.0)) / 3.0;
    const int32_t column = plot.left + int32_t(x * (plot.right - plot.left));
    int32_t lit = 0;
    for (int32_t y = plot.top; y < plot.bottom - 12; ++y)
        for (int32_t dx = -2; dx <= 2; ++dx)
        {
            const YColor c = shot.GetColor(origin.x + column + dx, origin.y + y);
            lit += c.red > 200 && c.green > 200 && c.blue > 200 ? 1 : 0;
        }
    EXPECT_GT(lit, 3);
    WriteArtefact(shot, "analyzer-spectrum-peak-hold.png");
    graphStyle.shown = nullptr;
}

} // namespace
