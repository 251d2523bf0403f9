#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "analyzer/display/YSpectralAnalyzerSettings.h"
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/help/YContextHelp.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/menus/YTabSet.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YXMLItem.h"
#include "tests/analyzer/YAdvancedAnalyzerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/WindowSystemTestSupport.h"
#include "tests/gui/controls/TextEntryInput.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/help/ShownHelpWindow.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "values/YValue.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;
using Settings = YAnalyzerSettingsWindow;

constexpr int32_t Points = 1024;
constexpr double Rate = 44100.0;
constexpr uint32_t KeyEnd = 35;
constexpr uint32_t KeyHome = 36;
constexpr uint32_t KeyRight = 39;
constexpr uint32_t KeyUp = 38;
constexpr uint32_t KeyDown = 40;

YControl* Find(YControl& root, const std::string& name)
{
    if (Ascii(root.GetName()) == name)
        return &root;
    for (YControl* child : root.GetChildren())
        if (YControl* found = Find(*child, name))
            return found;
    return nullptr;
}

// The analyzer with its display half and graph editor in a live window, applied at
// 44.1 kHz; the settings window opens over it as the control panel opens it, shown
// modeless so that the test can drive it.
class YSpectralAnalyzerSettingsTest : public LiveTest
{
protected:
    // Tall enough for the editor as it lays out: its plot keeps a height of at least 300
    // with the x zoomer below it.
    YSpectralAnalyzerSettingsTest() : window(&graphStyle, YSize{640, 368}) {}
    ~YSpectralAnalyzerSettingsTest() override
    {
        settings.reset();
        Run();
        graphStyle.shown = nullptr;
    }
    void SetUp() override
    {
        // The window in the installed style, at the sizes a user sees.
        if (!LoadInstalledStyle(textured))
            GTEST_SKIP() << "the installed style is not built";
        window.SetStyle(&textured);
        // The control panel above the editor, as the plug-in's editor has it.
        panel = new YPanel(&window, YString::FromLiteral("Panel"), false);
        panel->SetPosition(YPoint{0, 0});
        panel->StoreSize(YSize{640, 24});
        new YLayoutTop(panel);
        display->CreateControlPanel(panel, false, false, true);
        editor = display->CreateGraphEditor(&window);
        editor->SetPosition(YPoint{10, 30});
        editor->StoreSize(YSize{620, 300});
        ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
        window.Open(YPoint{20, 20});
        Run();
        // The whole editor, its zoomers included, is in the window and in its pictures.
        const YPoint at = editor->GetPositionInWindow();
        ASSERT_LE(at.y + editor->GetSize().height, window.GetSize().height);
        ASSERT_LE(at.x + editor->GetSize().width, window.GetSize().width);
    }

    Settings& Open(bool full = true, int32_t* kind = nullptr)
    {
        settings.reset();
        Run();
        analyzer->SetOwnerValue(kind);
        settings = std::make_unique<Settings>(YString("AnalyzerSettings"), *display, full);
        settings->ShowModeless(&window);
        Run();
        return *settings;
    }
    void Run()
    {
        do
            Settle();
        while (YEventProcessor::GetGlobal().GetPendingCount() > 0 &&
               (YEventProcessor::GetGlobal().ProcessPendingEvents(), true));
    }
    YControl* Lookup(const std::string& name) { return Find(*settings, name); }
    YControl& Named(const std::string& name, YControl* in = nullptr)
    {
        YControl* found = Find(in != nullptr ? *in : *settings, name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : *settings;
    }
    YPoint Screen(YControl& control, YPoint inControl) const
    {
        const YPoint root = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        return YPoint{root.x + at.x + inControl.x, root.y + at.y + inControl.y};
    }
    void Press(YPoint screen)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        Settle();
        backend->ButtonDown(ywin::Button::Left);
        Settle();
    }
    void Release()
    {
        backend->ButtonUp(ywin::Button::Left);
        Settle();
    }
    void Click(YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        Press(Screen(control, YPoint{size.width / 2, size.height / 2}));
        Release();
        Run();
    }
    // The tab of the header shown, as a click on it.
    void ShowTab(int32_t index)
    {
        auto& tabs = dynamic_cast<YTabSet&>(Named("Header"));
        const YRectangle r = tabs.GetTabRect(index);
        Press(Screen(tabs, YPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        Release();
        Run();
    }
    void Key(uint32_t key)
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
        Run();
    }
    // The control focused by a click, then the key.
    void KeyOn(YControl& control, uint32_t key)
    {
        control.SetFocus();
        Run();
        Key(key);
    }
    // Blocks of 100 ms of a 1 kHz sine (at 44.1 kHz), the same on every channel.
    void Feed(double amplitude, int32_t blocks = 10, int32_t channelCount = 2)
    {
        std::vector<float> samples(4410);
        for (int32_t block = 0; block < blocks; ++block)
        {
            for (size_t i = 0; i < samples.size(); ++i, ++fed)
                samples[i] = float(amplitude * std::sin(2.0 * M_PI * 1000.0 * double(fed) / Rate));
            const std::vector<const float*> channels(size_t(channelCount), samples.data());
            analyzer->Feed(channels.data(), int32_t(samples.size()), channelCount);
        }
    }
    std::string DisplayText(const std::string& name)
    {
        auto* control = dynamic_cast<YControlValue*>(&Named(name));
        return control != nullptr && control->GetValue() != nullptr
                   ? Ascii(control->GetValue()->FormatDisplayText())
                   : std::string("?");
    }

    // The window's value fields: the setting each edits and its range.
    struct Field
    {
        const char* name;
        const char* in; // the panel it lies in, or null for the window
        int32_t tab;
        std::function<double()> setting;
        double low;
        double high;
    };
    std::vector<Field> ValueFields()
    {
        Analyzer::Settings* s = &analyzer->GetSettings();
        return {
            {"Opacity", nullptr, 0, [s] { return s->alpha; }, 0.0, 1.0},
            {"Averaging", nullptr, 0, [s] { return s->averageLength; }, 0.0, 1.0},
            {"Smoothness", nullptr, 0, [s] { return s->smoothness; }, 0.0, 0.2},
            {"Slope", nullptr, 0, [s] { return s->slope; }, -9.0, 9.0},
            {"Deharmonize", nullptr, 0, [s] { return s->deharmonize; }, 0.0, 1.0},
            {"Decay", nullptr, 0, [s] { return s->decay; }, 0.0, 1.0},
            {"Gain", nullptr, 0, [s] { return s->gain; }, -48.0, 48.0},
            {"Resolution", nullptr, 0, [s] { return double(s->resolutionDb); }, -180.0, -30.0},
            {"TimeResolution", nullptr, 0, [s] { return s->timeResolution; }, 0.0, 1.0},
            {"PeakDetection", nullptr, 0, [this] { return analyzer->GetPeakDetectionAmount(); },
             0.0, 1.0},
            {"PeakDetectionThreshold", nullptr, 0,
             [this] { return analyzer->GetPeakDetectionThreshold(); }, -100.0, 0.0},
            {"Opacity", "Sonogram", 0, [s] { return s->sonogramAlpha; }, 0.0, 1.0},
            {"Depth", nullptr, 1, [s] { return s->prefilterDepth; }, 0.0, 1.0},
        };
    }

    std::unique_ptr<Analyzer> analyzer = std::make_unique<Analyzer>();
    std::unique_ptr<Display> display = std::make_unique<Display>(*analyzer);
    GraphStyle graphStyle;
    YTexturedStyle textured;
    LiveWindow window;
    Display::CustomGraphEditor* editor = nullptr;
    YPanel* panel = nullptr;
    std::unique_ptr<Settings> settings;
    int64_t fed = 0;
};

TEST_F(YSpectralAnalyzerSettingsTest, TheShortAndFullFormsHoldTheirControls)
{
    const struct
    {
        bool full;
        int32_t kind;
        int32_t columns;
    } forms[] = {{false, 0, 2}, {false, 1, 2}, {true, 0, 2}, {true, 1, 6}, {true, 2, 6}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(std::to_string(form.full) + " kind " + std::to_string(form.kind));
        int32_t kind = form.kind;
        Settings& s = Open(form.full, &kind);
        EXPECT_EQ(Ascii(s.GetCaption()), "Analyzer settings");
        for (const char* name : {"enabled", "Averaging", "Smoothness"})
            EXPECT_EQ(Lookup(name) != nullptr, form.full) << name;
        for (const char* name : {"okbutton", "freeze", "normalize", "Opacity", "ViewType",
                                 "SuperResolution", "MaximizedSmoothing", "EnableWhenHidden",
                                 "TimeResolution", "FFTSize", "Prefiltering", "Depth", "Colors"})
            EXPECT_NE(Lookup(name), nullptr) << name;
        YLayoutGrid* grid = nullptr;
        for (YLayout* layout : s.GetLayouts())
            if (grid == nullptr)
                grid = dynamic_cast<YLayoutGrid*>(layout);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetColumnCount(), form.columns);
        // Knobs for kind 1, value buttons for 2, trackers otherwise.
        YControl& opacity = Named("Opacity");
        EXPECT_EQ(dynamic_cast<YKnob*>(&opacity) != nullptr, form.kind == 1);
        EXPECT_EQ(dynamic_cast<YValueButton*>(&opacity) != nullptr, form.kind == 2);
        EXPECT_EQ(DisplayText("Overlap"), "4x");
        EXPECT_EQ(DisplayText("FFTSize"), "4096");
    }
}

TEST_F(YSpectralAnalyzerSettingsTest, EachControlMovedOneStepReachesTheAnalyzer)
{
    Open();
    Analyzer::Settings& s = analyzer->GetSettings();
    const auto up = [this](const char* name)
    { KeyOn(dynamic_cast<YSwitcher&>(Named(name)), KeyUp); };
    // FFT size: one step up doubles it in the engine.
    ASSERT_EQ(analyzer->GetFFTSize(), 4096);
    up("FFTSize");
    EXPECT_EQ(s.fftSizePow, 13);
    EXPECT_EQ(analyzer->GetFFTSize(), 8192);
    EXPECT_EQ(DisplayText("FFTSize"), "8192");
    // The window type goes to the engine's next preparation.
    const int32_t type = s.windowType;
    up("WindowType");
    EXPECT_EQ(s.windowType, type + 1);
    EXPECT_EQ(int32_t(analyzer->GetWindowType()), type + 1);
    // The display floor follows the resolution.
    KeyOn(Named("Resolution"), KeyRight);
    EXPECT_EQ(s.resolutionDb, -59);
    EXPECT_EQ(analyzer->GetDisplayFloor(), -59.0);
    // The smoothing kernel takes the new width, 1024 times the amount, and the editor
    // paints again.
    const uint32_t generation = analyzer->GetSmoothingKernel().GetGeneration();
    KeyOn(Named("Smoothness"), KeyEnd);
    EXPECT_EQ(s.smoothness, 0.2);
    const YGaussianKernel expected(std::round(1024.0 * s.smoothness));
    EXPECT_NE(analyzer->GetSmoothingKernel().GetGeneration(), generation);
    EXPECT_EQ(analyzer->GetSmoothingKernel().GetHalfWidth(), expected.GetHalfWidth());
    // Time resolution at 100 % leaves a 20 ms window: the smaller of N and 20 ms of samples.
    KeyOn(Named("FFTSize"), KeyDown);
    ASSERT_EQ(analyzer->GetFFTSize(), 4096);
    KeyOn(Named("TimeResolution"), KeyEnd);
    EXPECT_EQ(s.timeResolution, 1.0);
    const double rate = analyzer->GetAnalysisSampleRate();
    const int32_t m = std::min(4096, int32_t(rate * 0.02));
    EXPECT_EQ(m, 882);
    EXPECT_EQ(analyzer->GetWindow().Length(), m);
    KeyOn(Named("TimeResolution"), KeyHome);
    EXPECT_EQ(analyzer->GetWindow().Length(), 4096);
    // "freeze" is the engine's flag, the same the panel's "Pause" shows.
    Click(Named("freeze"));
    EXPECT_TRUE(analyzer->IsFrozen());
    analyzer->SetFrozen(false);
    EXPECT_FALSE(dynamic_cast<YButton&>(Named("freeze")).IsSwitched());
    // "EnableWhenHidden" is the record's atomic.
    ASSERT_TRUE(s.enableWhenHidden.Load());
    Click(Named("EnableWhenHidden"));
    EXPECT_FALSE(s.enableWhenHidden.Load());
    // "SuperResolution" rebuilds: the engine runs at 2048.
    Click(Named("SuperResolution"));
    EXPECT_TRUE(s.superResolution);
    EXPECT_EQ(analyzer->GetFFTSize(), 2048);
}

// The prefilter curve starts flat at 0 dB with a point at 1 kHz.
void FlatCurveWithMiddlePoint(YEnvelope& curve)
{
    curve.Points.Clear();
    curve.Points.Add(new YEnvelope::Point(std::log10(20.0), 0.0));
    curve.Points.Add(new YEnvelope::Point(3.0, 0.0));
    curve.Points.Add(new YEnvelope::Point(std::log10(20000.0), 0.0));
}

TEST_F(YSpectralAnalyzerSettingsTest, APrefilterDragWeightsTheDisplayWithoutSilencingABlock)
{
    // The effect's processing lock: the audio thread only tries it and skips the block when
    // it is held.
    YLock processing;
    analyzer->SetSettingsLock(&processing);
    FlatCurveWithMiddlePoint(analyzer->GetPrefilterCurve());
    ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
    Open();
    ShowTab(1);
    YGraphEditor& prefilter = *settings->GetPrefilterEditor();
    YEnvelopeGraph& graph = settings->GetPrefilterGraph();
    ASSERT_TRUE(prefilter.IsVisible());
    ASSERT_TRUE(graph.IsMapped());

    std::atomic<bool> stop{false};
    std::atomic<bool> measuring{false};
    std::atomic<int64_t> silenced{0};
    std::atomic<int64_t> processed{0};
    std::thread audio(
        [&]
        {
            std::vector<float> block(64, 0.25f);
            const float* channels[2] = {block.data(), block.data()};
            while (!stop.load())
            {
                const bool counting = measuring.load();
                if (processing.Acquire(0) == 0)
                {
                    analyzer->Feed(channels, 64, 2);
                    processing.Release();
                    if (counting)
                        ++processed;
                }
                else if (counting)
                    ++silenced;
                std::this_thread::yield();
            }
        });
    // The drag and its paints: nothing of them takes the processing lock (the edit
    // re-applies once, at the release).
    measuring = true;
    const YPoint from{int32_t(graph.PixelX(3.0)), int32_t(graph.PixelY(0.0))};
    Press(Screen(prefilter, from));
    const int32_t target = int32_t(std::lround(graph.PixelY(6.0)));
    for (int32_t step = 1; step <= 10; ++step)
    {
        backend->MouseMove(
            Screen(prefilter, YPoint{from.x, from.y + (target - from.y) * step / 10}));
        Settle();
    }
    measuring = false;
    Release();
    Run();
    stop = true;
    audio.join();
    EXPECT_GT(processed.load(), 0);
    EXPECT_EQ(silenced.load(), 0);
    analyzer->SetSettingsLock(nullptr);

    // The point stands near +6 dB at 1 kHz; the gain of the display point nearest 1 kHz is
    // 10^(-y/20), y the level of the straight segments there.
    const YEnvelope& curve = analyzer->GetPrefilterCurve();
    ASSERT_EQ(curve.Points.Count(), 3);
    const YEnvelope::Point& top = *curve.Points[1];
    EXPECT_NEAR(top.Y, 6.0, 0.5);
    const double low = std::log10(20.0);
    const double high = std::log10(double(analyzer->GetTopDisplayFrequency()));
    const double step = (high - low) / Points;
    const auto nearest = int32_t(std::lround((3.0 - low) / step - 0.5));
    const double x = low + (nearest + 0.5) * step;
    const YEnvelope::Point& a = x < top.X ? *curve.Points[0] : top;
    const YEnvelope::Point& b = x < top.X ? top : *curve.Points[2];
    const double y = a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
    EXPECT_NEAR(analyzer->GetPrefilterGain(nearest), std::pow(10.0, -y / 20.0), 1e-4);

    // Depth 0 leaves every display point as it is.
    KeyOn(Named("Depth"), KeyHome);
    EXPECT_EQ(analyzer->GetSettings().prefilterDepth, 0.0);
    for (int32_t i = 0; i < Points; ++i)
        ASSERT_EQ(analyzer->GetPrefilterGain(i), 1.0f) << i;
}

TEST_F(YSpectralAnalyzerSettingsTest, PresetsOfBothKindsComeBackAsSaved)
{
    TestFolder folder;
    ScopedEnvironment env;
    env.Set("XDG_DATA_HOME", folder.Path("data"));
    RecordingPresetGUI gui;
    FlatCurveWithMiddlePoint(analyzer->GetPrefilterCurve());
    Settings& s = Open();
    // Both bars and the colour map's are made through the preset GUI.
    EXPECT_EQ(std::count(gui.calls.begin(), gui.calls.end(), "bar arrows"), 3);
    Analyzer::Settings& record = analyzer->GetSettings();
    record.slope = 4.5;
    record.fftSizePow = 14;
    gui.names = {"Wide", "Tilt"};
    ASSERT_TRUE(s.GetSettingsPresets().AddPresetFromMenu());
    analyzer->GetPrefilterCurve().Points[1]->Y = -12.0;
    ASSERT_TRUE(s.GetPrefilterPresets().AddPresetFromMenu());
    EXPECT_EQ(gui.asked.size(), 2u);

    // Changed, then loaded back.
    record.slope = -3.0;
    record.fftSizePow = 11;
    analyzer->GetPrefilterCurve().Points[1]->Y = 5.0;
    ASSERT_TRUE(s.GetSettingsPresets().LoadPresetByIndex(nullptr, 0));
    Run();
    EXPECT_EQ(record.slope, 4.5);
    EXPECT_EQ(record.fftSizePow, 14);
    EXPECT_EQ(analyzer->GetFFTSize(), 16384);
    ASSERT_TRUE(s.GetPrefilterPresets().LoadPresetByIndex(nullptr, 0));
    Run();
    ASSERT_EQ(analyzer->GetPrefilterCurve().Points.Count(), 3);
    EXPECT_EQ(analyzer->GetPrefilterCurve().Points[1]->Y, -12.0);
    // The curve loaded is applied: the gain at 1 kHz raises the display by 12 dB.
    EXPECT_GT(analyzer->GetPrefilterGain(Points / 2), 1.0f);

    // A cancelled name saves nothing.
    ASSERT_TRUE(gui.names.empty());
    EXPECT_FALSE(s.GetSettingsPresets().AddPresetFromMenu());
    EXPECT_EQ(s.GetSettingsPresets().GetPresetCount(), 1);
}

TEST_F(YSpectralAnalyzerSettingsTest, APresetLoadedOnAnotherThreadRefreshesTheWindowOnTheGuiThread)
{
    // A preset of the record with peak detection at half, then turned off in the window.
    analyzer->SetPeakDetection(0.5, -30.0);
    YXMLItem preset("preset");
    analyzer->Store(true, preset);
    Open();
    ASSERT_EQ(DisplayText("PeakDetection"), "50.0%");
    KeyOn(Named("PeakDetection"), KeyHome);
    ASSERT_EQ(analyzer->GetPeakDetectionAmount(), 0.0);
    ASSERT_EQ(DisplayText("PeakDetection"), "0.00%");
    std::thread host([&] { analyzer->LoadSettingsPreset(preset); });
    host.join();
    EXPECT_EQ(analyzer->GetPeakDetectionAmount(), 0.5);
    // Nothing of the window was touched off the GUI thread; its posted refresh shows it.
    EXPECT_EQ(DisplayText("PeakDetection"), "0.00%");
    Run();
    EXPECT_EQ(DisplayText("PeakDetection"), "50.0%");
    EXPECT_EQ(DisplayText("PeakDetectionThreshold"), "-30.00 dB");
}

TEST_F(YSpectralAnalyzerSettingsTest, AppearanceGroupsFollowTheirCurves)
{
    yanalyzertest::TestClipboard clipboard;
    Analyzer::Settings& s = analyzer->GetSettings();
    for (auto& processor : s.processors)
        processor.enabled = false;
    ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
    Settings& w = Open();
    const char* const groups[] = {"Average", "Average (infinite)", "Maximum", "Maximum (infinite)",
                                  "Comparison"};
    // Every group is greyed: its options take no input, its copy button copies nothing.
    for (int32_t i = 0; i < 5; ++i)
    {
        YControl* group = w.GetGroup(i);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(Ascii(group->GetName()), groups[i]);
        EXPECT_TRUE(group->IsEnabledInTree());
        EXPECT_FALSE(Named("ShowPeaks", group).IsEnabledInTree()) << groups[i];
    }
    Feed(0.5);
    Click(Named("comparecopy", w.GetGroup(0)));
    EXPECT_TRUE(clipboard.content.empty());
    const bool peaks = s.processors[1].peaks;
    Click(Named("ShowPeaks", w.GetGroup(1)));
    EXPECT_EQ(s.processors[1].peaks, peaks);

    // Only the first block's options carry help.
    for (int32_t i = 0; i < 5; ++i)
        for (const char* box : {"ShowPeaks", "ShowColorValues", "ShowColorValuesFill",
                                "FillInterior", "OverrideColor"})
            EXPECT_EQ(Named(box, w.GetGroup(i)).GetHelp().IsEmpty(), i != 0) << groups[i] << box;

    // A block's enable button enables its options at once and shows the curve.
    YControl* enables[5] = {};
    int32_t found = 0;
    for (YControl* child : Named("Appearance").GetChildren())
        if (Ascii(child->GetName()) == "Enable" && found < 5)
            enables[found++] = child;
    ASSERT_EQ(found, 5);
    Click(*enables[2]);
    EXPECT_TRUE(s.processors[2].enabled);
    EXPECT_TRUE(analyzer->IsProcessorApplied(2));
    EXPECT_TRUE(Named("ShowPeaks", w.GetGroup(2)).IsEnabledInTree());
    // Its options now reach the graph's style.
    Click(Named("FillInterior", w.GetGroup(2)));
    EXPECT_TRUE(s.processors[2].fill);
    EXPECT_TRUE(analyzer->GetProcessorGraphStyle(2, 0).fill);

    // "comparepaste" without an analysis on the clipboard pastes nothing and logs nothing.
    TakeLog();
    Click(Named("comparepaste"));
    EXPECT_FALSE(s.comparisonEnable);
    EXPECT_FALSE(Named("ShowPeaks", w.GetGroup(4)).IsEnabledInTree());
    EXPECT_TRUE(TakeLog().empty());
    // With the maximum's analysis copied, the paste switches the comparison on and its
    // group with it.
    Feed(0.5);
    Click(Named("comparecopy", w.GetGroup(2)));
    ASSERT_FALSE(clipboard.content.empty());
    Click(Named("comparepaste"));
    EXPECT_TRUE(s.comparisonEnable);
    EXPECT_TRUE(analyzer->IsComparisonVisible());
    EXPECT_TRUE(Named("ShowPeaks", w.GetGroup(4)).IsEnabledInTree());
}

// F1 over the Appearance panel, where no option reaches, explains the panel by its options:
// each option group is documented as one section, so the help lists the first block's check
// boxes and the copy and paste buttons, each once and in order; the other blocks' options
// have no help and add nothing.
TEST_F(YSpectralAnalyzerSettingsTest, F1OverTheAppearancePanelListsTheHelpOfItsOptionGroups)
{
    Settings& w = Open();
    YControl& appearance = Named("Appearance");
    // A point of the panel that none of its parts covers: its caption strip.
    const YPoint inWindow = appearance.GetPositionInWindow();
    const YSize size = appearance.GetCurrentSize();
    YPoint spot{-1, -1};
    for (int32_t y = 1; y < size.height && spot.y < 0; ++y)
        if (w.FindControlAt(inWindow.x + size.width / 2, inWindow.y + y) == &appearance)
            spot = YPoint{size.width / 2, y};
    ASSERT_GE(spot.y, 0) << "the panel is covered by its parts";
    backend->MouseMove(Screen(appearance, spot));
    Run();
    ShownHelpWindow seen;
    PressF1AndReadHelp(*this, seen, "analyzer-settings-f1-over-appearance.png", [this] { Run(); });
    ASSERT_TRUE(seen.shown) << "F1 brought no help";
    const std::string page = Ascii(YWindows::BuildHelpPage(&appearance));
    const std::string S = "<justify><s/></justify>";
    const auto help = [&](const char* name, int32_t group)
    { return S + Ascii(Named(name, w.GetGroup(group)).GetHelp()); };
    EXPECT_EQ(page, help("ShowPeaks", 0) + help("ShowColorValues", 0) +
                        help("ShowColorValuesFill", 0) + help("FillInterior", 0) +
                        help("OverrideColor", 0) + help("comparecopy", 0) + help("comparecopy", 1) +
                        help("comparecopy", 2) + help("comparecopy", 3) + help("comparepaste", 4));
    YControl* helpControl = nullptr;
    const std::string text = Ascii(YComposeContextHelp(&appearance, helpControl));
    EXPECT_EQ(helpControl, &appearance);
    EXPECT_EQ(seen.items, DocumentItems(text));
    EXPECT_NE(text.find(page), std::string::npos) << "the help window shows the page";
    ExpectEachOnceInOrder(text, {"<name>Show peaks</name>", "<name>Show sonogram</name>",
                                 "<name>Full sonogram</name>",
                                 "<name><img icon=clipboardpaste> button</name>"});
}

TEST_F(YSpectralAnalyzerSettingsTest, ThePanelsSettingsButtonOpensTheWindowModally)
{
    YControl& pause = *Find(*panel, "Pause");
    Click(pause);
    ASSERT_TRUE(analyzer->IsFrozen());
    bool seen = false;
    int32_t tries = 0;
    // Runs inside the modal loop once the window is open (posted again until then).
    std::function<void()> inside = [&]
    {
        Display::YAdvancedSettings* open = display->GetSettingsWindow();
        if (open == nullptr)
        {
            if (++tries < 1000)
                Later(inside);
            return;
        }
        seen = true;
        // The short form, and "freeze" shows the panel's "Pause".
        EXPECT_EQ(Find(*open, "enabled"), nullptr);
        auto* freeze = dynamic_cast<YButton*>(Find(*open, "freeze"));
        EXPECT_TRUE(freeze != nullptr && freeze->IsSwitched());
        open->Close(1);
    };
    // Posted between the press and the release, so that it runs after the click opened the
    // window.
    YControl& button = *Find(*panel, "Settings");
    const YSize size = button.GetCurrentSize();
    Press(Screen(button, YPoint{size.width / 2, size.height / 2}));
    Later(inside);
    Release();
    Run();
    EXPECT_TRUE(seen);
    EXPECT_EQ(display->GetSettingsWindow(), nullptr);
}

TEST_F(YSpectralAnalyzerSettingsTest, BothPagesForPeople)
{
    FlatCurveWithMiddlePoint(analyzer->GetPrefilterCurve());
    analyzer->GetPrefilterCurve().Points[1]->Y = 6.0;
    analyzer->GetSettings().processors[1].enabled = true;
    ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
    Settings& s = Open();
    const auto shot = [&](YBitmap& picture)
    {
        s.UpdateDisplay();
        Run();
        ImageToBitmap(
            backend->Screenshot(YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(&s)),
            picture);
    };
    YBitmap first, second;
    shot(first);
    ShowTab(1);
    EXPECT_TRUE(s.GetPrefilterEditor()->IsVisible());
    shot(second);
    // Side by side in one picture.
    YBitmap both;
    const int32_t width = first.GetWidth() + second.GetWidth();
    const int32_t height = std::max(first.GetHeight(), second.GetHeight());
    Paint(both, width, height,
          [&](int32_t x, int32_t y)
          {
              const YBitmap& from = x < first.GetWidth() ? first : second;
              const int32_t fx = x < first.GetWidth() ? x : x - first.GetWidth();
              return y < from.GetHeight() ? from.GetColor(fx, y) : YColor::FromRGBA(0, 0, 0, 255);
          });
    WriteArtefact(both, "analyzer-settings-window.png");
    // The two pages differ where the prefilter editor shows.
    EXPECT_NE(first.GetColor(first.GetWidth() / 2, first.GetHeight() * 2 / 3),
              second.GetColor(second.GetWidth() / 2, second.GetHeight() * 2 / 3));
}

// A user types odd texts into the value fields through their text entry (a shift-click, the
// dialog, OK): zero, negative, huge numbers and letters. Each setting stays a finite value in
// its range, its field shows what the setting holds, the engine follows it, and the analysis
// goes on with finite curves.
TEST_F(YSpectralAnalyzerSettingsTest, OddTextsTypedIntoTheFieldsKeepEachSettingInItsRange)
{
    YInstallDialogHooks();
    Settings& w = Open();
    Analyzer::Settings& s = analyzer->GetSettings();
    const TextEntryInput input{backend, system, [this](std::function<void()> call)
                               { Later(std::move(call)); }, [this] { Run(); }};
    const auto type = [&](YControl& field, const std::string& text)
    {
        const YSize size = field.GetCurrentSize();
        return TypeIntoTextEntry(input, Screen(field, YPoint{size.width / 4, size.height / 2}),
                                 text);
    };
    const std::vector<Field> fields = ValueFields();
    const char* const texts[] = {"0", "-5", "-99999999", "99999999", "1e30", "abc", "", "3x"};
    for (const Field& f : fields)
    {
        ShowTab(f.tab);
        YControl& field = f.in != nullptr ? Named(f.name, &Named(f.in)) : Named(f.name);
        ASSERT_TRUE(field.IsVisible()) << f.name;
        for (const char* text : texts)
        {
            SCOPED_TRACE(std::string(f.name) + " typed \"" + text + "\"");
            const double before = f.setting();
            ASSERT_TRUE(type(field, text));
            const double now = f.setting();
            EXPECT_TRUE(std::isfinite(now));
            EXPECT_GE(now, f.low);
            EXPECT_LE(now, f.high);
            // The ends for numbers beyond them, 0 itself where the range holds it, and no
            // change for text without a number.
            const std::string t = text;
            const double expected = t == "-99999999"                          ? f.low
                                    : t == "99999999"                         ? f.high
                                    : t == "0" && f.low <= 0.0 && f.high >= 0.0 ? 0.0
                                    : t == "abc"                               ? before
                                                                               : now;
            EXPECT_EQ(now, expected);
            auto& control = dynamic_cast<YControlValue&>(field);
            ASSERT_NE(control.GetValue(), nullptr);
            EXPECT_EQ(Ascii(control.GetContent().GetText()),
                      Ascii(control.GetValue()->GetDisplayText()));
        }
    }
    // The engine took what the fields hold, and goes on analysing.
    EXPECT_EQ(analyzer->GetDisplayFloor(), double(s.resolutionDb));
    EXPECT_GE(analyzer->GetWindow().Length(), 1);
    EXPECT_LE(analyzer->GetWindow().Length(), analyzer->GetFFTSize());
    const int64_t analysed = analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0);
    Feed(0.5, 20);
    EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), analysed);
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        if (!analyzer->IsProcessorApplied(kind))
            continue;
        std::vector<float> spectrum(Points);
        analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), spectrum.data(), kind,
                              s.deharmonize);
        EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(),
                                [](float v) { return std::isfinite(v) && v >= 0.0f; }))
            << "kind " << kind;
    }
    (void)w;
    YControlValue::SetTextEntryHook(nullptr);
    YEdit::SetErrorHook(nullptr);
    YControl::SetQuestionHook(nullptr);
}

// While audio runs and the sonogram shows, a user steps the FFT size, the overlap and the
// channel mode through their ends, switches the multi-resolution mode, the host changes the
// channel count and the rate, and the editor is made tiny and huge. After each change the analysis goes on with
// finite curves and the sonogram keeps one row per pixel of the plot's height (when there is
// a plot), its newest row showing the tone.
TEST_F(YSpectralAnalyzerSettingsTest, ChangesWhileTheSonogramRunsKeepItFollowingTheTone)
{
    Click(*Find(*panel, "Sonogram"));
    Analyzer::Settings& s = analyzer->GetSettings();
    ASSERT_TRUE(s.sonogramEnabled);
    Open();
    Display::GraphSonogramBase& sonogram = display->GetSonogram();
    const auto paint = [&]
    {
        editor->Invalidate();
        Run();
    };
    // The host's channel count.
    int32_t channelCount = 2;
    // Audio and paints, then what the user would see: a finite average, a sonogram as high
    // as the plot.
    const auto check = [&](const std::string& what)
    {
        SCOPED_TRACE(what);
        paint();
        // Audio in pieces of 100 ms, each followed by a paint, until a few blocks are
        // analysed: twice the longest block is enough.
        const int64_t analysed = analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0);
        const int64_t longest = int64_t(analyzer->GetFFTSize()) *
                                analyzer->GetInputDecimationFactor() *
                                (s.superResolution ? 16 : 1);
        for (int64_t fed = 0; fed < 2 * longest + 4410 * 15 &&
                              analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0) < analysed + 15;
             fed += 4410)
        {
            Feed(0.5, 1, channelCount);
            paint();
        }
        EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), analysed);
        std::vector<float> spectrum(Points);
        analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), spectrum.data(),
                              Analyzer::ProcessorAverage, 0.0);
        EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(),
                                [](float v) { return std::isfinite(v) && v >= 0.0f; }));
        const YRectangle& plot = editor->GetPlotArea();
        // An editor too small for a plot paints no graph: the sonogram keeps what it had.
        const int32_t height = plot.bottom - plot.top + 1;
        if (height > 0 && plot.right > plot.left)
        {
            EXPECT_EQ(sonogram.GetRowCount(), height);
            // The newest row is brightest near 1 kHz.
            const int32_t rows = sonogram.GetRowCount();
            const YBitmap& newest = *sonogram.GetRowBitmaps()[(sonogram.GetHead() + rows - 1) % rows];
            ASSERT_EQ(newest.GetWidth(), plot.right - plot.left + 1);
            // x runs from 0 to 1 over the 20 Hz to 20 kHz axis, whatever the top frequency
            // of the display points; the tone, 1 kHz at 44.1 kHz, moves with the host's rate.
            const double* w = editor->GetVisibleWindow();
            const double top = double(analyzer->GetTopDisplayFrequency());
            const auto columnOf = [&](double hz)
            {
                const double x = std::log10(hz / 20.0) / 3.0;
                return int32_t((x - w[0]) / (w[1] - w[0]) * (plot.right - plot.left));
            };
            const auto brightness = [&](int32_t x)
            {
                const YColor c = newest.GetColor(std::clamp(x, 0, newest.GetWidth() - 1), 0);
                return c.red + c.green + c.blue + c.alpha;
            };
            const double hz = 1000.0 * analyzer->GetInputSampleRate() / Rate;
            int32_t tone = 0;
            for (int32_t dx = -2; dx <= 2; ++dx)
                tone = std::max(tone, brightness(columnOf(hz) + dx));
            EXPECT_GT(tone, brightness(columnOf(hz / 5.0)));
            EXPECT_GT(tone, brightness(columnOf(std::min(hz * 4.0, top / 1.2))));
        }
    };
    const auto key = [&](const char* name, uint32_t k, int32_t times)
    {
        for (int32_t i = 0; i < times; ++i)
            KeyOn(Named(name), k);
    };
    check("at the start");
    {
        YBitmap first;
        LiveTest::Shot(window, first);
        WriteArtefact(first, "analyzer-sonogram-at-the-start.png");
    }
    // What of the x scroll bar's length its thumb leaves free: the arrows alone while the
    // view is the whole range.
    const YScrollBar& bar = *editor->zoomerX->scrollBar;
    const auto freeLength = [&] { return bar.GetSize().width - (bar.thumbLast - bar.thumbFirst); };
    const int32_t wholeRangeFree = freeLength();
    key("FFTSize", KeyUp, 6);
    EXPECT_EQ(analyzer->GetFFTSize(), 262144);
    check("the largest FFT size");
    key("FFTSize", KeyDown, 8);
    EXPECT_EQ(analyzer->GetFFTSize(), 1024);
    check("the smallest FFT size");
    key("Overlap", KeyUp, 10);
    EXPECT_EQ(s.overlapPow, 12);
    check("the largest overlap");
    key("Overlap", KeyDown, 12);
    EXPECT_EQ(s.overlapPow, 0);
    check("no overlap");
    // From the mix down to the left channel, then up through every mode.
    key("ChannelMode", KeyDown, 2);
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        EXPECT_EQ(s.channelMode, mode);
        check("channel mode " + std::to_string(s.channelMode));
        key("ChannelMode", KeyUp, 1);
    }
    // The host's channel count changes under the mix and under left and right.
    for (const int32_t mode : {int32_t(YSpectralAnalyzerChannelMix),
                               int32_t(YSpectralAnalyzerChannelLeftAndRight)})
    {
        key("ChannelMode", mode < s.channelMode ? KeyDown : KeyUp,
            std::abs(mode - s.channelMode));
        ASSERT_EQ(s.channelMode, mode);
        for (const int32_t count : {1, 3, 8, 2})
        {
            channelCount = count;
            check("channel mode " + std::to_string(mode) + ", " + std::to_string(count) +
                  " channels");
        }
    }
    Click(Named("SuperResolution"));
    ASSERT_TRUE(s.superResolution);
    key("FFTSize", KeyUp, 8);
    check("five levels at the largest FFT size");
    for (const double rate : {8000.0, 192000.0, 384000.0, Rate})
    {
        ASSERT_TRUE(analyzer->ApplySettings(rate, true));
        check("the host's rate " + std::to_string(rate));
    }
    Click(Named("SuperResolution"));
    key("FFTSize", KeyDown, 8);
    // The editor as a host may size it.
    const YSize sizes[] = {{1, 1}, {0, 0}, {24, 12}, {3000, 1800}, {620, 300}};
    for (const YSize size : sizes)
    {
        editor->StoreSize(size);
        window.UpdateDisplay();
        check("the editor at " + std::to_string(size.width) + " x " + std::to_string(size.height));
        // Nothing was zoomed: the view stays the whole range at every size.
        const double* w = editor->GetVisibleWindow();
        EXPECT_EQ(w[0], 0.0);
        EXPECT_EQ(w[1], 1.0);
        EXPECT_EQ(w[2], 0.0);
        EXPECT_EQ(w[3], 1.0);
    }
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-sonogram-after-changes.png");
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(freeLength(), wholeRangeFree);
}

} // namespace

namespace
{
// A user wheels and drags every value field of the settings window far past both of its ends,
// in each kind of value control, while blocks come in on an audio thread of its own at odd
// host rates and channel counts; then closes the window and opens it again. Each setting stops
// at its end and its field shows it, the FFT size and the overlap stop at theirs, the analysis
// goes on with finite curves, and the reopened window shows what the settings hold.
TEST_F(YSpectralAnalyzerSettingsTest, WheelAndDragPastTheEndsWhileAudioRunsStopAtTheEnds)
{
    struct Form
    {
        int32_t kind; // trackers, knobs, value buttons
        double rate;
        int32_t channels;
    };
    const Form forms[] = {{0, 8000, 1}, {1, 22050, 6}, {2, 192000, 8}, {0, 384000, 2}};
    Analyzer::Settings& s = analyzer->GetSettings();
    std::atomic<bool> stop{false};
    std::atomic<int32_t> channelCount{2};
    std::atomic<double> hostRate{Rate};
    std::atomic<int64_t> blocks{0};
    // The display before any audio, to see the curve against.
    YBitmap blank;
    LiveTest::Shot(window, blank);
    // The equalizer's processing lock, which the analyzer takes as its settings lock.
    YLock processing;
    analyzer->SetSettingsLock(&processing);
    std::thread audio(
        [&]
        {
            std::vector<float> samples(441);
            const float* channels[8];
            int64_t n = 0;
            while (!stop)
            {
                const double rate = hostRate;
                for (float& x : samples)
                    x = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * double(n++) / rate));
                const int32_t count = channelCount;
                std::fill(std::begin(channels), std::end(channels), samples.data());
                // As the plug-in's audio thread: under the processing lock, only tried.
                if (processing.Acquire(0) == 0)
                {
                    analyzer->Feed(channels, int32_t(samples.size()), count);
                    processing.Release();
                }
                ++blocks;
                std::this_thread::yield();
            }
        });
    // Where the user takes hold of a control: left in a tracker, on a knob's dial.
    const auto grip = [this](YControl& control)
    {
        const YSize size = control.GetCurrentSize();
        return Screen(control, YPoint{std::min(size.width / 4, size.height / 2), size.height / 2});
    };
    const auto turn = [&](YControl& control, int32_t delta)
    {
        backend->MouseMove(grip(control));
        Settle();
        backend->Wheel(delta);
        Run();
    };
    // Turns until the value stops moving.
    const auto wheel = [&](YControl& control, int32_t delta, const std::function<double()>& value)
    {
        for (int32_t turns = 0; turns < 400; ++turns)
        {
            const double before = value();
            turn(control, delta);
            if (turns > 2 && value() == before)
                break;
        }
    };
    const auto drag = [&](YControl& control, int32_t direction)
    {
        const YPoint from = grip(control);
        Press(from);
        backend->MouseMove(YPoint{from.x + direction * 4000, from.y - direction * 4000});
        Settle();
        Release();
        Run();
    };
    const auto shows = [](YControl& field)
    {
        auto& control = dynamic_cast<YControlValue&>(field);
        return control.GetValue() != nullptr &&
               Ascii(control.GetContent().GetText()) == Ascii(control.GetValue()->GetDisplayText());
    };
    const std::vector<Field> fields = ValueFields();
    for (const Form& form : forms)
    {
        SCOPED_TRACE(testing::Message() << "kind " << form.kind << " at " << form.rate << " Hz, "
                                        << form.channels << " channels");
        hostRate = form.rate;
        channelCount = form.channels;
        ASSERT_TRUE(analyzer->ApplySettings(form.rate, true));
        int32_t kind = form.kind;
        Open(true, &kind);
        // Every field to its low ends, then to its high ends, the window shot at each.
        YBitmap ends[2];
        for (const int32_t direction : {-1, 1})
        {
            for (const Field& f : fields)
            {
                ShowTab(f.tab);
                YControl& field = f.in != nullptr ? Named(f.name, &Named(f.in)) : Named(f.name);
                ASSERT_TRUE(field.IsVisible()) << f.name;
                const double end = direction > 0 ? f.high : f.low;
                wheel(field, direction * 12000, f.setting);
                EXPECT_EQ(f.setting(), end) << f.name << " wheeled " << direction;
                EXPECT_TRUE(shows(field)) << f.name;
                // Back into the range, then dragged past the end.
                turn(field, -direction * 120);
                ASSERT_NE(f.setting(), end) << f.name;
                drag(field, direction);
                EXPECT_EQ(f.setting(), end) << f.name << " dragged " << direction;
                EXPECT_TRUE(shows(field)) << f.name;
                editor->Invalidate();
                Run();
            }
            ShowTab(0);
            settings->UpdateDisplay();
            Run();
            ImageToBitmap(
                backend->Screenshot(
                    YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(settings.get())),
                ends[direction > 0 ? 1 : 0]);
        }
        // What each field of the first page paints differs between its two ends.
        for (const Field& f : fields)
        {
            if (f.tab != 0)
                continue;
            YControl& field = f.in != nullptr ? Named(f.name, &Named(f.in)) : Named(f.name);
            const YPoint at = field.GetPositionInWindow();
            const YSize size = field.GetCurrentSize();
            int32_t changed = 0;
            for (int32_t y = at.y; y < at.y + size.height; ++y)
                for (int32_t x = at.x; x < at.x + size.width; ++x)
                    changed += ends[0].GetColor(x, y) != ends[1].GetColor(x, y) ? 1 : 0;
            EXPECT_GT(changed, 0) << f.name << " paints both ends alike";
        }
        if (form.rate == 384000)
            WriteArtefact(ends[1], "analyzer-settings-at-the-ends.png");
        ShowTab(0);
        const std::function<double()> fftSize = [&] { return double(analyzer->GetFFTSize()); };
        const std::function<double()> overlap = [&] { return double(s.overlapPow); };
        wheel(Named("FFTSize"), 120, fftSize);
        EXPECT_EQ(analyzer->GetFFTSize(), 262144);
        wheel(Named("FFTSize"), -120, fftSize);
        EXPECT_EQ(analyzer->GetFFTSize(), 1024);
        wheel(Named("Overlap"), 120, overlap);
        EXPECT_EQ(s.overlapPow, 12);
        wheel(Named("Overlap"), -120, overlap);
        EXPECT_EQ(s.overlapPow, 0);
        KeyOn(Named("FFTSize"), KeyUp);
        KeyOn(Named("FFTSize"), KeyUp);
        KeyOn(Named("Overlap"), KeyUp);
        KeyOn(Named("Overlap"), KeyUp);
        // The analysis goes on at the host's rate with what the window set.
        const int64_t fed = blocks;
        const int64_t analysed = analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0);
        for (int32_t wait = 0;
             wait < 2000 && (blocks < fed + 200 ||
                             analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0) <= analysed);
             ++wait)
        {
            editor->Invalidate();
            Run();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), analysed);

        // Closed and opened again: every field shows the setting as it was left.
        std::vector<double> left;
        for (const Field& f : fields)
            left.push_back(f.setting());
        Click(Named("okbutton"));
        EXPECT_FALSE(settings->IsVisible()) << "OK closes the window";
        Open(true, &kind);
        for (size_t i = 0; i < fields.size(); ++i)
        {
            const Field& f = fields[i];
            ShowTab(f.tab);
            YControl& field = f.in != nullptr ? Named(f.name, &Named(f.in)) : Named(f.name);
            EXPECT_EQ(f.setting(), left[i]) << f.name;
            EXPECT_TRUE(shows(field)) << f.name;
        }
    }
    stop = true;
    audio.join();
    analyzer->SetSettingsLock(nullptr);
    EXPECT_EQ(analyzer->GetDisplayFloor(), double(s.resolutionDb));
    std::vector<float> spectrum(Points);
    analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), spectrum.data(),
                          Analyzer::ProcessorAverage, s.deharmonize);
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(),
                            [](float v) { return std::isfinite(v) && v >= 0.0f; }));
    // The fields left at their high ends: the tone's curve shows in the plot.
    editor->Invalidate();
    Run();
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "analyzer-display-after-the-ends.png");
    const YRectangle& plot = editor->GetPlotArea();
    const YPoint origin = editor->GetPositionInWindow();
    int32_t drawn = 0;
    for (int32_t y = plot.top; y <= plot.bottom; ++y)
        for (int32_t x = plot.left; x <= plot.right; ++x)
            drawn += shot.GetColor(origin.x + x, origin.y + y) !=
                             blank.GetColor(origin.x + x, origin.y + y)
                         ? 1
                         : 0;
    EXPECT_GT(drawn, 100);
}
} // namespace
