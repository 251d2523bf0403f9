#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "gui/styles/YTexturedStyle.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "values/YValueText.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;
using Editor = Display::CustomGraphEditor;
using StoredCurve = YFunctionGraphT<Display::GraphStateConstantT<Display::GraphFunctionBase>>;

constexpr int32_t Points = 1024;
constexpr double Rate = 48000.0;

// A settings lock that counts how often the thread it watches takes it.
class CountingLock : public YSynchronizer
{
public:
    uint32_t Acquire(uint32_t timeout) override
    {
        if (std::this_thread::get_id() == watched)
            ++taken;
        return inner.Acquire(timeout);
    }
    void Release() override { inner.Release(); }

    YLock inner;
    std::thread::id watched = std::this_thread::get_id();
    std::atomic<int32_t> taken{0};
};

// Sines of 1 kHz, the left and the right at their amplitudes, through Feed.
void FeedSines(Analyzer& analyzer, double seconds, double left, double right)
{
    std::vector<float> l(4800), r(4800);
    int64_t n = 0;
    for (int32_t block = 0; block < int32_t(seconds * 10); ++block)
    {
        for (size_t i = 0; i < l.size(); ++i, ++n)
        {
            const double s = std::sin(2.0 * M_PI * 1000.0 * double(n) / Rate);
            l[i] = float(left * s);
            r[i] = float(right * s);
        }
        const float* channels[2] = {l.data(), r.data()};
        analyzer.Feed(channels, int32_t(l.size()), 2);
    }
}

float Largest(const Display::GraphBaseWithRelease& graph)
{
    return *std::max_element(graph.values, graph.values + Points);
}

bool AllZero(const Display::GraphBaseWithRelease& graph)
{
    return std::all_of(graph.values, graph.values + Points, [](float v) { return v == 0.0f; });
}

// The graph editors' test style at the scale of a plain screen, where the editor's
// minimal height of 300 is 300 pixels.
class UnscaledGraphStyle : public GraphStyle
{
public:
    int32_t ScaleX(int32_t value) override { return value; }
    int32_t ScaleY(int32_t value) override { return value; }
};

// The analyzer with its display half attached and the analyzer's graph editor in a live
// window of the headless backend, 560 x 300 and more.
class AnalyzerEditorTest : public LiveTest
{
protected:
    AnalyzerEditorTest() : window(&graphStyle, YSize{640, 380}) {}

    Editor& Open(bool leftAxis = true, bool rightAxis = false)
    {
        analyzer->SetDecibelAxisSides(leftAxis, rightAxis);
        analyzer->SetDisplay(display.get());
        editor = display->CreateGraphEditor(&window);
        editor->SetPosition(YPoint{10, 10});
        editor->StoreSize(YSize{620, 360});
        if (!opened)
            window.Open(YPoint{100, 100});
        opened = true;
        window.UpdateDisplay();
        Settle();
        return *editor;
    }
    // Applies the settings as a processing set-up does, on the calling thread.
    void Apply() { ASSERT_TRUE(analyzer->ApplySettings(Rate, true)); }
    void Paint()
    {
        editor->Invalidate();
        Settle();
    }
    YPoint Screen(YPoint inEditor) const
    {
        const YPoint origin = editor->GetOrigin();
        return YPoint{100 + origin.x + inEditor.x, 100 + origin.y + inEditor.y};
    }

    std::unique_ptr<Analyzer> analyzer = std::make_unique<Analyzer>();
    std::unique_ptr<Display> display = std::make_unique<Display>(*analyzer);
    UnscaledGraphStyle graphStyle;
    // Loaded by the tests whose pictures show the editor as a user sees it; it outlives
    // the window that may use it.
    YTexturedStyle textured;
    LiveWindow window;
    Editor* editor = nullptr;
    bool opened = false;
};

TEST_F(AnalyzerEditorTest, TheEditorListsTheComparisonThenEachProcessorsTwoCurvesThenTheRest)
{
    StoredCurve further, later;
    display->AddFurtherGraph(&further);
    Editor& e = Open();
    display->AddFurtherGraph(&later);
    std::vector<YGraph*> expected{&display->GetComparisonGraph()};
    for (int32_t kind = 0; kind < 4; ++kind)
        for (int32_t side = 0; side < 2; ++side)
            expected.push_back(&display->GetProcessorGraph(kind, side));
    // The sonogram is the first further graph.
    expected.push_back(&display->GetSonogram());
    expected.push_back(&further);
    expected.push_back(&later);
    ASSERT_EQ(e.GetGraphs().Count(), int32_t(expected.size()));
    for (int32_t i = 0; i < e.GetGraphs().Count(); ++i)
        EXPECT_EQ(e.GetGraphs()[i], expected[size_t(i)]) << i;
    EXPECT_EQ(Chars(e.GetName()), u"Graph");
    EXPECT_EQ(e.GetMinimalClientSize().height, 300);
    // The editor made, the engine takes audio and the display settings reach the graphs.
    EXPECT_TRUE(analyzer->IsDisplayAttached());
    EXPECT_EQ(display->GetGraphEditor(), &e);
    EXPECT_EQ(e.yRange[0], analyzer->GetSettings().resolutionDb);
    EXPECT_EQ(e.yRange[1], 0.0);
    EXPECT_EQ(e.leftRenderer, &display->GetDecibelAxis());
    EXPECT_EQ(e.bottomRenderer, &display->GetFrequencyAxis());
    EXPECT_DOUBLE_EQ(e.xRange[0], std::log10(20.0));
    EXPECT_DOUBLE_EQ(e.xRange[1], std::log10(20000.0));
}

// Settings applied while no display was there (a state loaded before the editor opened), then
// a display and its editor made: the editor shows the graphs the settings applied, as one made
// again for new contents does.
TEST_F(AnalyzerEditorTest, AnEditorMadeAfterTheSettingsWereAppliedShowsTheAppliedGraphs)
{
    display.reset();
    Analyzer::Settings& s = analyzer->GetSettings();
    s.enabled = true;
    s.processors[2].enabled = true;
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    s.sonogramEnabled = true;
    s.comparisonEnable = true;
    Apply();
    for (int32_t again = 0; again < 2; ++again)
    {
        SCOPED_TRACE(again == 0 ? "the first editor" : "an editor made again");
        if (editor != nullptr)
            delete editor;
        display = std::make_unique<Display>(*analyzer);
        Open();
        for (int32_t kind = 0; kind < 4; ++kind)
            for (int32_t side = 0; side < 2; ++side)
                EXPECT_EQ(display->GetProcessorGraph(kind, side).IsVisible(),
                          kind == 0 || kind == 2)
                    << kind << ", " << side;
        EXPECT_TRUE(display->GetSonogram().IsVisible());
        EXPECT_TRUE(display->GetComparisonGraph().IsVisible());
    }
}

TEST_F(AnalyzerEditorTest, TheLevelIsTheLargestValueOfTheCurvesShown)
{
    Open();
    for (int32_t i = 0; i < Points; ++i)
        analyzer->GetComparison()[i] = 0.02f * float(i % 7);
    struct Case
    {
        const char* name;
        bool processors[4];
        int32_t mode;
        bool comparison;
    };
    const Case cases[] = {
        {"nothing shown", {false, false, false, false}, YSpectralAnalyzerChannelMix, false},
        {"average, mixed", {true, false, false, false}, YSpectralAnalyzerChannelMix, false},
        {"two kinds, left", {true, false, true, false}, YSpectralAnalyzerChannelLeft, false},
        {"left and right", {true, false, true, false}, YSpectralAnalyzerChannelLeftAndRight, false},
        {"comparison only", {false, false, false, false}, YSpectralAnalyzerChannelMix, true},
    };
    for (const Case& c : cases)
    {
        Analyzer::Settings& s = analyzer->GetSettings();
        for (int32_t kind = 0; kind < 4; ++kind)
            s.processors[kind].enabled = c.processors[kind];
        s.channelMode = c.mode;
        s.comparisonEnable = c.comparison;
        Apply();
        analyzer->Reset();
        // The right channel louder, so that the right curves lead when they take part.
        FeedSines(*analyzer, 0.5, 0.1, 0.5);
        // Cleared, so that a curve left out shows as not updated.
        for (int32_t kind = 0; kind < 4; ++kind)
            for (int32_t side = 0; side < 2; ++side)
                std::fill_n(display->GetProcessorGraph(kind, side).values, Points, 0.0f);
        std::fill_n(display->GetComparisonGraph().values, Points, 0.0f);
        const float level = display->UpdateNormalizationPeak();
        float expected = 0.0f;
        for (int32_t kind = 0; kind < 4; ++kind)
            for (int32_t side = 0; side < 2; ++side)
            {
                const Display::ProcessorGraph& graph = display->GetProcessorGraph(kind, side);
                const bool shown = c.processors[kind] &&
                                   (side == 0 || c.mode == YSpectralAnalyzerChannelLeftAndRight);
                if (shown)
                    expected = std::max(expected, Largest(graph));
                else
                    EXPECT_TRUE(AllZero(graph)) << c.name << " kind " << kind << " side " << side;
            }
        if (c.comparison)
            expected = std::max(expected, Largest(display->GetComparisonGraph()));
        else
            EXPECT_TRUE(AllZero(display->GetComparisonGraph())) << c.name;
        EXPECT_EQ(level, expected) << c.name;
        EXPECT_EQ(display->GetNormalizationLevel(), level) << c.name;
        if (c.mode == YSpectralAnalyzerChannelLeftAndRight)
        {
            EXPECT_GT(level, std::max(Largest(display->GetProcessorGraph(0, 0)),
                                      Largest(display->GetProcessorGraph(2, 0))))
                << c.name;
        }
        if (std::string(c.name) == "nothing shown")
            EXPECT_EQ(level, 0.0f);
        else
            EXPECT_GT(level, 0.0f) << c.name;
        // Each paint takes its level the same way.
        Paint();
        EXPECT_FLOAT_EQ(display->GetNormalizationLevel(), level) << c.name;
    }
}

TEST_F(AnalyzerEditorTest, TheReadOutShowsFrequencyNoteAndLevelOnlyWithTheLeftAxis)
{
    struct Case
    {
        const char* name;
        bool left;
        bool right;
        bool readOut;
    };
    const Case cases[] = {
        {"left axis", true, false, true},
        {"right axis, as the equalizer has it", false, true, false},
    };
    for (const Case& c : cases)
    {
        if (editor != nullptr)
            delete editor;
        Editor& e = Open(c.left, c.right);
        EXPECT_EQ(e.HasOption(YGraphEditor::LiveReadout), c.readOut) << c.name;
        EXPECT_EQ(e.HasOption(YGraphEditor::RightLabels), c.right) << c.name;
        if (c.readOut)
        {
            const std::u16string text = Chars(e.FormatPoint(YPointF{3.0, -12.0}));
            EXPECT_EQ(text.rfind(u"1000 Hz\n", 0), 0u);
            EXPECT_EQ(text, Chars(YFormatFrequency(1000.0)) + u"\n" + Chars(YFormatNote(1000.0)) +
                                u"\n-12.00 dB");
        }
        // What a user sees: with the read-out the mouse over the plot brings up its box.
        const YRectangle plot = e.GetPlotArea();
        const YPoint inside{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
        backend->MouseMove(Screen(YPoint{-5, -5}));
        Paint();
        YBitmap away, over;
        Shot(window, away);
        backend->MouseMove(Screen(inside));
        Paint();
        Shot(window, over);
        int32_t changed = 0;
        const YPoint origin = e.GetOrigin();
        for (int32_t y = plot.top; y <= plot.bottom; ++y)
            for (int32_t x = plot.left; x <= plot.right; ++x)
                changed += away.GetColor(origin.x + x, origin.y + y) ==
                                   over.GetColor(origin.x + x, origin.y + y)
                               ? 0
                               : 1;
        if (c.readOut)
            EXPECT_GT(changed, 50) << c.name;
        else
            EXPECT_EQ(changed, 0) << c.name;
    }
}

TEST_F(AnalyzerEditorTest, APaintTakesNoProcessingLockAndTheAudioThreadNoDisplayLock)
{
    CountingLock processing;
    analyzer->SetSettingsLock(&processing);
    Open();
    Analyzer::Settings& s = analyzer->GetSettings();
    for (Analyzer::ProcessorOptions& p : s.processors)
        p.enabled = true;
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    s.comparisonEnable = true;
    s.smoothness = 0.2;
    analyzer->SetSmoothness(s.smoothness);
    Apply();
    FeedSines(*analyzer, 0.3, 0.25, 0.25);
    processing.taken = 0;
    Paint();
    EXPECT_EQ(processing.taken.load(), 0);
    EXPECT_GT(display->GetNormalizationLevel(), 0.0f);

    // While a paint would hold the display lock, the audio thread feeds on.
    std::atomic<bool> held{false}, release{false};
    std::thread painter(
        [&]
        {
            YSynchronizerLocker lock(analyzer->GetDisplayLock());
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<float> before(Points), after(Points);
    analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), before.data(), 0, 0.0);
    FeedSines(*analyzer, 0.3, 0.5, 0.5);
    analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), after.data(), 0, 0.0);
    // A new smoothing width waits for the paint: the curves smooth with the kernel.
    std::atomic<bool> rebuilt{false};
    std::thread settings(
        [&]
        {
            analyzer->SetSmoothness(0.1);
            rebuilt = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(rebuilt.load());
    EXPECT_EQ(analyzer->GetSmoothingKernel().GetHalfWidth(), 205);
    release = true;
    painter.join();
    settings.join();
    EXPECT_EQ(analyzer->GetSmoothingKernel().GetHalfWidth(), 102);
    EXPECT_GT(*std::max_element(after.begin(), after.end()),
              1.5f * *std::max_element(before.begin(), before.end()));
    analyzer->SetSettingsLock(nullptr);
}

TEST_F(AnalyzerEditorTest, TheSonogramFollowsChannelZeroAndItsSettings)
{
    Open();
    Display::GraphStateT<Display::GraphSonogramBase>& sonogram = display->GetSonogram();
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetListenerCount(), 1);
    EXPECT_FALSE(sonogram.IsVisible());
    Analyzer::Settings& s = analyzer->GetSettings();
    s.sonogramEnabled = true;
    Apply();
    EXPECT_TRUE(sonogram.IsVisible());
    EXPECT_FLOAT_EQ(sonogram.opacity, float(s.sonogramAlpha * s.alpha));
    // The first paint makes the rows; the blocks after it scroll in.
    Paint();
    ASSERT_GT(sonogram.GetRowCount(), 0);
    FeedSines(*analyzer, 0.3, 0.25, 0.25);
    Paint();
    const int32_t head = sonogram.GetHead();
    EXPECT_GT(head, 0);
    const auto& newest =
        sonogram.GetRing()[(head + sonogram.GetRowCount() - 1) % sonogram.GetRowCount()];
    EXPECT_GT(*std::max_element(newest->values, newest->values + Points), 0.01f);

    // Switched off, the rows are asked to go; shown again, the history starts anew.
    s.sonogramEnabled = false;
    Apply();
    EXPECT_FALSE(sonogram.IsVisible());
    s.sonogramEnabled = true;
    Apply();
    Paint();
    EXPECT_EQ(sonogram.GetHead(), 0);
}

TEST_F(AnalyzerEditorTest, TheSonogramKeepsUpWithRateChangesAndTinyOrHugeDisplays)
{
    // A 1 kHz tone while the host changes the rate and the user makes the display very
    // small and very large: each paint holds a row per pixel of the plot's height, the
    // newest row shows the tone and every stored level is finite. The window is in the
    // installed style, so that its picture shows the labels a user reads.
    if (!LoadInstalledStyle(textured))
        GTEST_SKIP() << "the installed style is not built";
    window.SetStyle(&textured);
    Open();
    Analyzer::Settings& s = analyzer->GetSettings();
    s.sonogramEnabled = true;
    Display::GraphStateT<Display::GraphSonogramBase>& sonogram = display->GetSonogram();
    struct Case
    {
        double rate;
        YSize size;
    };
    const Case cases[] = {{48000, {620, 360}},  {8000, {620, 360}}, {192000, {60, 30}},
                          {44100, {3, 2}},      {96000, {1, 1}},    {22050, {3000, 2400}},
                          {384000, {620, 360}}, {48000, {2, 4000}}, {48000, {620, 360}}};
    int32_t rowsBefore = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.size.width);
        ASSERT_TRUE(analyzer->ApplySettings(c.rate, true));
        editor->StoreSize(c.size);
        window.UpdateDisplay();
        Paint();
        // A second, enough for the longest block at the highest rate.
        FeedSines(*analyzer, 1.0, 0.25, 0.25);
        Paint();
        for (const Display::GraphSonogramBase::Row* row : sonogram.GetRing())
        {
            ASSERT_TRUE(std::all_of(row->values, row->values + Points,
                                    [](float v) { return std::isfinite(v); }));
        }
        const YRectangle& plot = editor->GetPlotArea();
        if (plot.IsEmpty())
        {
            // Too small for a plot: nothing is painted and the history waits as it was.
            EXPECT_EQ(sonogram.GetRowCount(), rowsBefore);
            continue;
        }
        const int32_t rows = sonogram.GetRowCount();
        EXPECT_EQ(rows, plot.bottom - plot.top + 1);
        for (const YBitmap* row : sonogram.GetRowBitmaps())
            EXPECT_EQ(row->GetWidth(), plot.right - plot.left + 1);
        const auto& newest = *sonogram.GetRing()[(sonogram.GetHead() + rows - 1) % rows];
        EXPECT_GT(*std::max_element(newest.values, newest.values + Points), 0.01f);
        rowsBefore = rows;
    }
    editor->StoreSize(YSize{620, 360});
    window.UpdateDisplay();
    Paint();
    YBitmap shot;
    LiveTest::Shot(window, shot);
    WriteArtefact(shot, "sonogram-after-rates-and-sizes.png");
}

TEST_F(AnalyzerEditorTest, DisplayCallsOffTheGuiThreadWaitForIt)
{
    Editor& e = Open();
    Analyzer::Settings& s = analyzer->GetSettings();
    s.processors[1].enabled = true;
    s.processors[1].fill = true;
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    s.comparisonEnable = true;
    s.resolutionDb = -90;
    const Display::ProcessorGraph& rightInfinite = display->GetProcessorGraph(1, 1);
    ASSERT_FALSE(rightInfinite.IsVisible());
    std::thread host([&] { analyzer->ApplySettings(Rate, true); });
    host.join();
    // Recorded, not applied: the GUI objects are as they were.
    EXPECT_TRUE(display->HasStagedChanges());
    EXPECT_FALSE(rightInfinite.IsVisible());
    EXPECT_FALSE(display->GetComparisonGraph().IsVisible());
    EXPECT_EQ(e.yRange[0], -60.0);
    // The posted call applies it on the GUI thread.
    SettleAndDispatch();
    EXPECT_FALSE(display->HasStagedChanges());
    EXPECT_TRUE(rightInfinite.IsVisible());
    EXPECT_TRUE(rightInfinite.fill);
    EXPECT_TRUE(display->GetComparisonGraph().IsVisible());
    EXPECT_EQ(e.yRange[0], -90.0);
    EXPECT_EQ(e.yRange[1], 0.0);
    EXPECT_TRUE(display->GetProcessorGraph(0, 1).IsVisible());
    EXPECT_FALSE(display->GetProcessorGraph(2, 0).IsVisible());

    // On the GUI thread a call applies at once.
    display->ShowProcessorGraph(2, 0, true);
    EXPECT_TRUE(display->GetProcessorGraph(2, 0).IsVisible());
    EXPECT_FALSE(display->HasStagedChanges());

    // Many calls from another thread leave one posted call that applies the latest.
    std::thread again(
        [&]
        {
            for (int32_t i = 0; i < 100; ++i)
                display->ShowProcessorGraph(3, 0, i % 2 == 1);
        });
    again.join();
    EXPECT_FALSE(display->GetProcessorGraph(3, 0).IsVisible());
    SettleAndDispatch();
    EXPECT_TRUE(display->GetProcessorGraph(3, 0).IsVisible());
}

TEST_F(AnalyzerEditorTest, TheAnalyzerAndItsDisplayGoInEitherOrder)
{
    enum class First
    {
        Analyzer,
        Display,
        Editor,
    };
    for (First first : {First::Analyzer, First::Display, First::Editor})
    {
        if (editor != nullptr)
            delete editor;
        analyzer = std::make_unique<Analyzer>();
        display = std::make_unique<Display>(*analyzer);
        Editor& e = Open();
        analyzer->GetSettings().processors[2].enabled = true;
        Apply();
        FeedSines(*analyzer, 0.2, 0.3, 0.3);
        // A change staged on another thread is still waiting for the GUI thread.
        std::thread host([&] { display->ShowComparison(true); });
        host.join();
        Paint();
        switch (first)
        {
        case First::Analyzer:
            analyzer.reset();
            EXPECT_EQ(display->GetAnalyzer(), nullptr);
            // The editor goes on painting what is left: nothing of the analyzer.
            Paint();
            EXPECT_EQ(display->GetNormalizationLevel(), 0.0f);
            display.reset();
            EXPECT_EQ(e.GetGraphs().Count(), 0);
            Paint();
            break;
        case First::Display:
        {
            std::thread staged([&] { display->ShowProcessorGraph(0, 0, false); });
            staged.join();
            display.reset();
            EXPECT_EQ(analyzer->GetDisplay(), nullptr);
            EXPECT_FALSE(analyzer->IsDisplayAttached());
            EXPECT_EQ(e.GetGraphs().Count(), 0);
            // The posted call of the gone display is dropped; the editor paints its axes.
            SettleAndDispatch();
            Paint();
            analyzer.reset();
            break;
        }
        case First::Editor:
            delete &e;
            editor = nullptr;
            Settle();
            EXPECT_EQ(display->GetGraphEditor(), nullptr);
            EXPECT_FALSE(analyzer->IsDisplayAttached());
            // The owner detaches the display; the analyzer goes, then the display.
            analyzer->SetDisplay(nullptr);
            EXPECT_EQ(display->GetAnalyzer(), nullptr);
            analyzer.reset();
            display.reset();
            break;
        }
        SettleAndDispatch();
        if (first == First::Editor)
            continue;
        delete &e;
        editor = nullptr;
        Settle();
    }
}

TEST_F(AnalyzerEditorTest, EqualizerSetUpPicture)
{
    // As the equalizer has it: the dB axis on the right, the average and the infinite
    // maximum of a stereo tone pair shown left and right.
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    Analyzer::Settings& s = analyzer->GetSettings();
    s.processors[3].enabled = true;
    s.processors[3].fill = false;
    s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    s.decay = 0.5;
    Editor& e = Open(false, true);
    Apply();
    FeedSines(*analyzer, 1.0, 0.5, 0.1);
    Paint();
    YBitmap shot;
    Shot(window, shot);
    // The right axis carries the dB labels of the analyzer's range: -60 to 0 in steps of 10.
    EXPECT_EQ(e.rightRenderer, &display->GetDecibelAxis());
    EXPECT_EQ(display->GetDecibelAxis().labels.Count(), 7);
    EXPECT_EQ(e.rightYRange[0], -60.0);
    EXPECT_EQ(e.leftRenderer, nullptr);
    EXPECT_FALSE(e.HasOption(YGraphEditor::LeftLabels));
    WriteArtefact(shot, "analyzer-editor-equalizer.png");
    graphStyle.shown = nullptr;
}

} // namespace
