#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YZoomer.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/lists/ListTestSupport.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;
using Editor = Display::CustomGraphEditor;

constexpr int32_t Points = 1024;

enum class Signal
{
    Silence,
    Dc,
    Square, // full scale, 1 kHz
    Sine,   // half scale, 1 kHz
};

const char* Name(Signal s)
{
    switch (s)
    {
    case Signal::Silence:
        return "silence";
    case Signal::Dc:
        return "DC";
    case Signal::Square:
        return "square";
    case Signal::Sine:
        return "sine";
    }
    return "?";
}

// The analyzer's control panel and editor in a live window in the installed style, as the
// plug-in's editor has them, fed by an audio thread
// that, as the plug-in's, tries the processing lock and skips the block when it is taken.
class AnalyzerEndsTest : public LiveTest
{
protected:
    AnalyzerEndsTest() : window(&graphStyle, YSize{640, 404}) {}
    ~AnalyzerEndsTest() override { StopAudio(); }

    void SetUp() override
    {
        if (!LoadInstalledStyle(textured))
            GTEST_SKIP() << "the installed style is not built";
        window.SetStyle(&textured);
        analyzer->SetSettingsLock(&processing);
        analyzer->SetDecibelAxisSides(true, false);
        analyzer->SetDisplay(display.get());
        Analyzer::Settings& s = analyzer->GetSettings();
        // The average with its labels and colour bar, the held maximum, the comparison
        // and the sonogram all shown.
        s.processors[Analyzer::ProcessorMaximumInfinite].enabled = true;
        s.processors[Analyzer::ProcessorMaximumInfinite].peaks = true;
        s.comparisonEnable = true;
        s.sonogramEnabled = true;
        panel = new YPanel(&window, YString::FromLiteral("Panel"), false);
        panel->SetPosition(YPoint{0, 0});
        panel->StoreSize(YSize{632, 24});
        new YLayoutTop(panel);
        display->CreateControlPanel(panel, false, false, true);
        MakeEditor();
        window.Open(YPoint{100, 100});
        Settle();
        ExpectShownWhole(window);
    }
    void MakeEditor()
    {
        editor = display->CreateGraphEditor(&window);
        editor->SetPosition(YPoint{10, 34});
        editor->StoreSize(YSize{620, 360});
        window.UpdateDisplay();
        Settle();
    }
    // As the effect completes a set-up: with no lock held, since ApplySettings takes the
    // preparation lock before the settings lock (here the processing lock), as the panel's
    // calls on the GUI thread do.
    void Apply(double rate)
    {
        ASSERT_TRUE(analyzer->ApplySettings(rate, true));
        this->rate = rate;
    }
    void StartAudio()
    {
        stop = false;
        audio = std::thread(
            [this]
            {
                std::vector<float> samples(256);
                int64_t n = 0;
                while (!stop)
                {
                    const double r = rate;
                    const Signal s = signal;
                    for (float& x : samples)
                    {
                        const double phase = std::fmod(1000.0 * double(n++) / r, 1.0);
                        switch (s)
                        {
                        case Signal::Silence:
                            x = 0.0f;
                            break;
                        case Signal::Dc:
                            x = 1.0f;
                            break;
                        case Signal::Square:
                            x = phase < 0.5 ? 1.0f : -1.0f;
                            break;
                        case Signal::Sine:
                            x = float(0.5 * std::sin(2.0 * M_PI * phase));
                            break;
                        }
                    }
                    const float* channels[2] = {samples.data(), samples.data()};
                    if (processing.Acquire(0) == 0)
                    {
                        analyzer->Feed(channels, int32_t(samples.size()), 2);
                        processing.Release();
                        fed += int64_t(samples.size());
                    }
                    std::this_thread::yield();
                }
            });
    }
    void StopAudio()
    {
        stop = true;
        if (audio.joinable())
            audio.join();
    }
    // The audio thread started on the signal at the rate, run for the seconds; what the
    // window shows then.
    void StartAndShoot(Signal s, double at, double seconds, YBitmap& shown)
    {
        signal = s;
        StartAudio();
        Apply(at);
        Run(seconds);
        LiveTest::Shot(window, shown);
    }
    // Waits, painting, until the audio thread has fed the seconds of audio at the rate.
    void Run(double seconds)
    {
        const int64_t until = fed + int64_t(seconds * rate);
        while (fed < until)
        {
            editor->Invalidate();
            Settle();
            std::this_thread::yield();
        }
        editor->Invalidate();
        SettleAndDispatch();
    }
    YPoint Screen(YPoint inEditor) const
    {
        const YPoint origin = editor->GetOrigin();
        return YPoint{100 + origin.x + inEditor.x, 100 + origin.y + inEditor.y};
    }
    // A left click in the middle of the panel's button, as a user makes it.
    void Click(const char* name)
    {
        YButton* button = nullptr;
        for (YControl* child : panel->GetChildren())
            if (Ascii(child->GetName()) == name)
                button = dynamic_cast<YButton*>(child);
        ASSERT_NE(button, nullptr) << name;
        const YPoint at = button->GetPositionInWindow();
        const YSize size = button->GetCurrentSize();
        backend->MouseMove(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
        Settle();
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        backend->Advance(1000);
        SettleAndDispatch();
    }
    void Wheel(YPoint inEditor, int32_t delta)
    {
        backend->MouseMove(Screen(inEditor));
        Settle();
        backend->Wheel(delta);
        Settle();
    }

    // Every curve shown holds finite values, and levels no lower than the lowest decibels
    // shown on the scale whose 0 is the display's floor.
    void ExpectFiniteCurves()
    {
        const double floor = analyzer->GetDisplayFloor();
        const auto lowest = float((Display::DisplayValues::DecibelFloor - floor) / -floor);
        const auto check = [lowest](const Display::GraphBaseWithRelease& graph, const char* what)
        {
            if (!graph.IsVisible())
                return;
            for (int32_t i = 0; i < Points; ++i)
            {
                ASSERT_TRUE(std::isfinite(graph.values[i])) << what << " value " << i;
                ASSERT_TRUE(std::isfinite(graph.levels[i])) << what << " level " << i;
                ASSERT_GE(graph.levels[i], lowest - 1e-4f) << what << " level " << i;
            }
        };
        check(display->GetProcessorGraph(0, 0), "average");
        check(display->GetProcessorGraph(Analyzer::ProcessorMaximumInfinite, 0), "maximum");
        check(display->GetComparisonGraph(), "comparison");
        for (const Display::GraphSonogramBase::Row* row : display->GetSonogram().GetRing())
            ASSERT_TRUE(std::all_of(row->values, row->values + Points,
                                    [](float v) { return std::isfinite(v); }));
    }
    // The editor's pixels outside its plot: the axes and their labels.
    static bool SameOutsidePlot(const YBitmap& a, const YBitmap& b, const YRectangle& plot,
                                YPoint origin, YSize size)
    {
        for (int32_t y = origin.y; y < origin.y + size.height; ++y)
            for (int32_t x = origin.x; x < origin.x + size.width; ++x)
            {
                const int32_t px = x - origin.x, py = y - origin.y;
                if (px >= plot.left - 1 && px <= plot.right + 1 && py >= plot.top - 1 &&
                    py <= plot.bottom + 1)
                    continue;
                const size_t i = size_t(y) * size_t(a.GetWidth()) + size_t(x);
                if (!(a.GetPixels()[i] == b.GetPixels()[i]))
                {
                    ADD_FAILURE() << "pixel " << px << ", " << py << " of the editor changed";
                    return false;
                }
            }
        return true;
    }

    std::unique_ptr<Analyzer> analyzer = std::make_unique<Analyzer>();
    std::unique_ptr<Display> display = std::make_unique<Display>(*analyzer);
    // Only until the installed style replaces it, before the editor is made.
    GraphStyle graphStyle;
    YTexturedStyle textured;
    LiveWindow window;
    Editor* editor = nullptr;
    YPanel* panel = nullptr;
    YLock processing;
    std::thread audio;
    std::atomic<bool> stop{false};
    std::atomic<double> rate{48000.0};
    std::atomic<Signal> signal{Signal::Silence};
    std::atomic<int64_t> fed{0};
};

TEST_F(AnalyzerEndsTest, SilenceDcAndFullScaleSquaresAtTheLowestAndHighestRatesStayInThePlot)
{
    struct Case
    {
        Signal signal;
        double rate;
    };
    const Case cases[] = {{Signal::Silence, 8000},  {Signal::Dc, 8000},
                          {Signal::Square, 8000},   {Signal::Silence, 384000},
                          {Signal::Dc, 384000},     {Signal::Square, 384000},
                          {Signal::Silence, 48000}, {Signal::Square, 48000}};
    YBitmap blank;
    StartAndShoot(Signal::Silence, 48000, 0.2, blank);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << Name(c.signal) << " at " << c.rate << " Hz");
        signal = c.signal;
        Apply(c.rate);
        // A block the audio thread began before the switch is fed before two more blocks
        // are, so none of the old signal reaches the held maximum after the reset.
        Run(600.0 / c.rate);
        // The held maximum starts anew by the panel's reset while the audio runs.
        Click("Reset");
        Run(1.0);
        ExpectFiniteCurves();
        const Display::ProcessorGraph& average = display->GetProcessorGraph(0, 0);
        const Display::ProcessorGraph& maximum =
            display->GetProcessorGraph(Analyzer::ProcessorMaximumInfinite, 0);
        const float largest = *std::max_element(maximum.levels, maximum.levels + Points);
        switch (c.signal)
        {
        case Signal::Silence:
            // At or below the floor everywhere: nothing drawn above the plot's bottom.
            EXPECT_LE(largest, 0.0f);
            EXPECT_LE(*std::max_element(average.levels, average.levels + Points), 0.0f);
            break;
        case Signal::Dc:
        {
            // Normalised, the shown top is 0 dB at the lowest point; DC is below 20 Hz.
            const auto top = std::max_element(average.levels, average.levels + Points);
            EXPECT_NEAR(*top, 1.0f, 1e-3f);
            EXPECT_LT(top - average.levels, 8);
            break;
        }
        case Signal::Square:
        case Signal::Sine:
        {
            // The fundamental at 1 kHz is the top; the odd harmonics fall off by 1/n.
            const auto top = std::max_element(average.levels, average.levels + Points);
            EXPECT_NEAR(*top, 1.0f, 1e-3f);
            const double f = average.frequencies[top - average.levels];
            EXPECT_NEAR(std::log2(f / 1000.0), 0.0, 0.1) << f;
            // And it is drawn there on the frequency axis.
            const double x = (3.0 - std::log10(20.0)) / 3.0; // 20 Hz .. 20 kHz
            EXPECT_NEAR(average.GetValue(x), *top, 0.02) << "at 1 kHz on the axis";
            break;
        }
        }
        YBitmap shown;
        LiveTest::Shot(window, shown);
        SameOutsidePlot(blank, shown, editor->GetPlotArea(), editor->GetPositionInWindow(),
                        editor->GetSize());
    }
    StopAudio();
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-full-scale-square.png");
}

TEST_F(AnalyzerEndsTest, ZoomScrollAndHideWhileAudioRunsKeepTheCurvesFiniteAndTheWindowInside)
{
    YBitmap whole;
    StartAndShoot(Signal::Square, 96000, 0.5, whole);
    const YRectangle plot = editor->GetPlotArea();
    const YPoint corners[] = {{plot.left, plot.top},
                              {plot.right, plot.bottom},
                              {(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2}};
    const auto expectInside = [this]
    {
        const double* w = editor->GetVisibleWindow();
        for (int32_t i = 0; i < 4; ++i)
        {
            ASSERT_TRUE(std::isfinite(w[i]));
            ASSERT_GE(w[i], 0.0);
            ASSERT_LE(w[i], 1.0);
        }
        ASSERT_GT(w[1], w[0]);
        ASSERT_GT(w[3], w[2]);
    };
    for (const YPoint at : corners)
    {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        // Far past the closest zoom, the window stays a window and the curves paint.
        for (int32_t i = 0; i < 200; ++i)
            Wheel(at, 120);
        expectInside();
        Run(0.1);
        ExpectFiniteCurves();
        // Scrolled far past each end by a ctrl+alt drag.
        for (const int32_t direction : {-1, 1})
        {
            backend->Advance(1000);
            backend->SetKeyState(ywin::VK_MENU, true);
            backend->SetKeyState(ywin::VK_CONTROL, true);
            backend->MouseMove(Screen(corners[2]));
            Settle();
            backend->ButtonDown(ywin::Button::Left);
            Settle();
            for (int32_t step = 1; step <= 20; ++step)
            {
                backend->MouseMove(Screen(YPoint{corners[2].x + direction * step * 400,
                                                 corners[2].y + direction * step * 400}));
                Settle();
            }
            backend->ButtonUp(ywin::Button::Left);
            backend->SetKeyState(ywin::VK_MENU, false);
            backend->SetKeyState(ywin::VK_CONTROL, false);
            Settle();
            expectInside();
            Run(0.05);
            ExpectFiniteCurves();
        }
        if (at.x == corners[2].x)
        {
            YBitmap zoomed;
            LiveTest::Shot(window, zoomed);
            WriteArtefact(zoomed, "analyzer-zoomed-in-fully.png");
        }
        // Far past the whole view: the whole again, with the whole view's axes.
        for (int32_t i = 0; i < 200; ++i)
            Wheel(at, -120);
        expectInside();
        const double* w = editor->GetVisibleWindow();
        EXPECT_EQ(w[0], 0.0);
        EXPECT_EQ(w[1], 1.0);
        EXPECT_EQ(w[2], 0.0);
        EXPECT_EQ(w[3], 1.0);
    }
    Run(0.2);
    YBitmap after;
    LiveTest::Shot(window, after);
    SameOutsidePlot(whole, after, editor->GetPlotArea(), editor->GetPositionInWindow(),
                    editor->GetSize());

    // The editor closed and opened again while the analysis goes on, the tone changed
    // meanwhile: the new editor shows the new tone, not the old one.
    delete editor;
    editor = nullptr;
    Settle();
    EXPECT_FALSE(analyzer->IsDisplayAttached());
    signal = Signal::Sine;
    const int64_t until = fed + int64_t(0.5 * rate);
    while (fed < until)
        std::this_thread::yield();
    MakeEditor();
    EXPECT_TRUE(analyzer->IsDisplayAttached());
    Run(0.5);
    ExpectFiniteCurves();
    const Display::ProcessorGraph& average = display->GetProcessorGraph(0, 0);
    const auto top = std::max_element(average.values, average.values + Points);
    EXPECT_NEAR(std::log2(average.frequencies[top - average.values] / 1000.0), 0.0, 0.1);
    // A sine has no odd harmonics: the square's third is gone from the average.
    const auto third = std::lower_bound(average.frequencies, average.frequencies + Points, 3000.0f);
    EXPECT_LT(average.levels[third - average.frequencies], 0.5f);
    StopAudio();
}

TEST_F(AnalyzerEndsTest, PanelButtonsClickedWhileAudioRunsActOnTheRunningAnalysis)
{
    const int32_t maximum = Analyzer::ProcessorMaximumInfinite;
    const auto spectrum = [this](int32_t kind)
    {
        std::vector<float> values(Points);
        analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), values.data(), kind, 0.0);
        return values;
    };
    const auto near = [this](double hertz)
    {
        const Display::ProcessorGraph& average = display->GetProcessorGraph(0, 0);
        return std::lower_bound(average.frequencies, average.frequencies + Points, float(hertz)) -
               average.frequencies;
    };
    signal = Signal::Square;
    StartAudio();
    Apply(44100);
    Run(0.5);
    const int64_t third = near(3000.0);
    ASSERT_GT(spectrum(maximum)[size_t(third)], 0.05f);
    // Silence now: the held maximum keeps the square's third harmonic until the reset.
    signal = Signal::Silence;
    Run(0.5);
    EXPECT_GT(spectrum(maximum)[size_t(third)], 0.05f);
    for (int32_t i = 0; i < 3; ++i)
    {
        Click("Reset");
        Run(0.3);
        EXPECT_LT(spectrum(maximum)[size_t(third)], 1e-6f) << "reset " << i;
    }
    ExpectFiniteCurves();

    // The sonogram switched off and on while blocks arrive: off, it is hidden and keeps
    // no rows coming; on again, its history starts anew and shows the tone.
    signal = Signal::Sine;
    Display::GraphStateT<Display::GraphSonogramBase>& sonogram = display->GetSonogram();
    for (int32_t i = 0; i < 4; ++i)
    {
        Click("Sonogram");
        Run(0.2);
        const bool on = i % 2 == 1;
        EXPECT_EQ(analyzer->GetSettings().sonogramEnabled, on) << i;
        EXPECT_EQ(sonogram.IsVisible(), on) << i;
        ExpectFiniteCurves();
    }
    const int32_t rows = sonogram.GetRowCount();
    ASSERT_GT(rows, 0);
    const auto& newest = *sonogram.GetRing()[size_t((sonogram.GetHead() + rows - 1) % rows)];
    EXPECT_GT(newest.values[near(1000.0)], 0.01f);

    // Paused, the analysis stands still while the audio goes on; resumed, it follows again.
    // A block the audio thread was analysing as the click landed may still finish, so the
    // count is taken once that has had time to end.
    Click("Pause");
    Run(0.05);
    const int64_t blocks = analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0);
    signal = Signal::Square;
    Run(0.3);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks);
    EXPECT_LT(spectrum(0)[size_t(third)], 1e-3f);
    Click("Pause");
    Run(0.5);
    EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks);
    EXPECT_GT(spectrum(0)[size_t(third)], 1e-3f);
    StopAudio();
    Run(0.0);
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-panel-while-audio-runs.png");
}

TEST_F(AnalyzerEndsTest, DisplaySettingsAtTheirEndsKeepAFullScaleSquareInsideThePlot)
{
    // Each setting the window offers at an end, several at once, applied while the audio
    // thread feeds a full-scale square: levels far above 0 dB and far below the floor.
    struct Case
    {
        const char* what;
        double gain, slope, smoothness, averageLength, decay, timeResolution;
        int32_t viewType, resolutionDb, fftSizePow, overlapPow;
        bool normalize, maximizedSmoothing, superResolution;
    };
    const Case cases[] = {
        {"loudest, steepest up, octaves", 48, 9, 0.2, 1, 1, 1, 2, -30, 18, 12, false, true, true},
        {"quietest, steepest down, thirds", -48, -9, 0, 0, 0, 0, 1, -180, 10, 0, false, false,
         false},
        {"loudest, normalised, full resolution", 48, -9, 0.2, 0, 1, 1, 0, -180, 10, 12, true, true,
         false},
        {"quietest, normalised, octaves", -48, 9, 0, 1, 0, 0, 2, -30, 14, 0, true, false, true},
    };
    YBitmap before;
    StartAndShoot(Signal::Square, 48000, 0.2, before);
    Analyzer::Settings& s = analyzer->GetSettings();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        s.gain = c.gain;
        s.slope = c.slope;
        s.smoothness = c.smoothness;
        s.averageLength = c.averageLength;
        s.decay = c.decay;
        s.timeResolution = c.timeResolution;
        s.viewType = c.viewType;
        s.resolutionDb = c.resolutionDb;
        s.fftSizePow = c.fftSizePow;
        s.overlapPow = c.overlapPow;
        s.normalize = c.normalize;
        s.maximizedSmoothing = c.maximizedSmoothing;
        s.superResolution = c.superResolution;
        Apply(48000);
        // A block and a bit of the case's size.
        Run(1.2 * double(int64_t{1} << c.fftSizePow) / 48000);
        ExpectFiniteCurves();
        EXPECT_EQ(editor->yRange[0], double(c.resolutionDb));
        YBitmap shown;
        LiveTest::Shot(window, shown);
        // The dB labels follow the floor; the frequency axis below the plot does not move.
        const YRectangle plot = editor->GetPlotArea();
        const YPoint at = editor->GetPositionInWindow();
        SameOutsidePlot(before, shown, YRectangle{-10, plot.top, plot.right, plot.bottom}, at,
                        YSize{editor->GetSize().width, plot.bottom + 2});
        WriteArtefact(shown, std::string("analyzer-ends-") + std::to_string(&c - cases) + ".png");
    }
    StopAudio();
}

TEST_F(AnalyzerEndsTest,
       BelowFortyKilohertzTheCurvesShowTonesAtTheirFrequenciesAndNothingAboveHalfTheRate)
{
    // Up to half the rate the display points end below 20 kHz, yet the axis stays 20 Hz
    // to 20 kHz: a tone is drawn where the axis names its frequency, where its label's dot
    // sits, and above half the rate the curve lies below the plot.
    const auto axis = [](double hertz) { return std::log10(hertz / 20.0) / 3.0; };
    // The average's curve alone, unlabelled, so that its highest pixel is the tone's.
    Analyzer::Settings& s = analyzer->GetSettings();
    s.processors[0].peaks = false;
    s.processors[0].showColorValues = false;
    s.processors[Analyzer::ProcessorMaximumInfinite].enabled = false;
    s.comparisonEnable = false;
    s.sonogramEnabled = false;
    YBitmap unused;
    StartAndShoot(Signal::Sine, 48000, 0.1, unused);
    for (const double at : {8000.0, 11025.0, 22050.0, 32000.0, 48000.0, 384000.0})
    {
        SCOPED_TRACE(testing::Message() << at << " Hz");
        Apply(at);
        analyzer->Reset();
        Run(0.5);
        ExpectFiniteCurves();
        Display::ProcessorGraph& average = display->GetProcessorGraph(0, 0);
        const float top = *std::max_element(average.levels, average.levels + Points);
        EXPECT_NEAR(average.GetValue(axis(1000.0)), top, 0.02);
        // An octave off either way the curve is far down the skirt of the tone.
        for (const double off : {500.0, 2000.0})
            EXPECT_LT(average.GetValue(axis(off)), top - 0.2) << off;
        const double half = std::min(at / 2.0, 96000.0 / 2.0);
        if (half < 20000.0)
        {
            for (const double above : {half * 1.05, 19999.0})
                EXPECT_LE(average.GetValue(axis(above)), 0.0) << above;
        }
        // On screen: the curve's highest pixel lies in the column of 1 kHz.
        YBitmap shot;
        LiveTest::Shot(window, shot);
        const YRectangle& plot = editor->GetPlotArea();
        const YPoint origin = editor->GetPositionInWindow();
        const double w = plot.right - plot.left;
        const int32_t column = plot.left + int32_t(std::lround(w * axis(1000.0)));
        int32_t best = plot.right, bestRow = plot.bottom + 1;
        // The first lit row from the top, where the curve's line meets the background.
        const YColor background =
            shot.GetPixels()[size_t(origin.y + plot.bottom - 2) * size_t(shot.GetWidth()) +
                             size_t(origin.x + plot.left + 3)];
        for (int32_t x = plot.left + 2; x < plot.right - 2; ++x)
            for (int32_t y = plot.top + 1; y < bestRow; ++y)
            {
                const YColor c = shot.GetPixels()[size_t(origin.y + y) * size_t(shot.GetWidth()) +
                                                  size_t(origin.x + x)];
                if (c.GetLuminance() > background.GetLuminance() + 60)
                {
                    best = x;
                    bestRow = y;
                    break;
                }
            }
        EXPECT_NEAR(best, column, 4) << "the tone's column";
        if (at == 8000.0)
            WriteArtefact(shot, "analyzer-sine-at-8k.png");
    }

    // The sonogram's newest row at 8 kHz is brightest in the column of 1 kHz.
    s.sonogramEnabled = true;
    Apply(8000);
    Run(0.5);
    Display::GraphStateT<Display::GraphSonogramBase>& sonogram = display->GetSonogram();
    const int32_t rows = sonogram.GetRowCount();
    ASSERT_GT(rows, 0);
    const auto newestRow = [&]() -> const YBitmap&
    { return *sonogram.GetRowBitmaps()[(sonogram.GetHead() + rows - 1) % rows]; };
    // On a loaded machine the audio may be fed before the display drew a row of it: more
    // audio until the newest row shows anything, for a generous while.
    const auto lit = [](const YBitmap& row)
    {
        for (int32_t x = 1; x < row.GetWidth(); ++x)
            if (row.GetColor(x, 0).GetLuminance() != row.GetColor(0, 0).GetLuminance())
                return true;
        return false;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!lit(newestRow()) && std::chrono::steady_clock::now() < giveUp)
        Run(0.05);
    const YBitmap& newest = newestRow();
    int32_t brightest = 0;
    for (int32_t x = 1; x < newest.GetWidth(); ++x)
        if (newest.GetColor(x, 0).GetLuminance() > newest.GetColor(brightest, 0).GetLuminance())
            brightest = x;
    EXPECT_NEAR(brightest, std::lround((newest.GetWidth() - 1) * axis(1000.0)), 4);
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-sonogram-at-8k.png");
    StopAudio();
}

} // namespace
