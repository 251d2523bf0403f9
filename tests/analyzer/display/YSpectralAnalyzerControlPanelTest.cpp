/*
 * Builds the analyzer's button panel and graph editor in a live window of the headless backend and
 * drives them with simulated mouse clicks. A click travels through the backend and the window to
 * the button, and the tests then look at the settings, the engine, the clipboard or the drawn
 * pixels. The fixture's Open creates the controls and applies the settings, so what a test wants
 * in force from the start is set before it; later changes need their own ApplySettings. The
 * engine, the panel and the test share one settings object, so a value written by one is seen by
 * the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YPanel.h"
#include "gui/layouts/YLayoutSide.h"
#include "tests/analyzer/YAdvancedAnalyzerTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/graphs/GraphEditorFixture.h"

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;

// Has to equal the 1024 in the two aliases: it sizes the buffer handed to GetSpectrum and the
// range read from GetComparison.
constexpr int32_t Points = 1024;
constexpr double Rate = 44100.0;

// The graph style, or with unscaled set the same at a scale of 1, as a user at the usual
// resolution sees the panel.
class PanelStyle : public GraphStyle
{
public:
    // Read on each call, so the flag has to be set before Open; controls laid out earlier would
    // keep their scaled sizes.
    int32_t ScaleX(int32_t value) override { return unscaled ? value : GraphStyle::ScaleX(value); }
    int32_t ScaleY(int32_t value) override { return unscaled ? value : GraphStyle::ScaleY(value); }
    bool unscaled = false;
};

// The analyzer with its display half, a row of panel buttons above its graph editor in a
// live window of the headless backend, applied at 44.1 kHz. The window grows to hold the
// editor, whose least height the style scales.
class ControlPanelTest : public LiveTest
{
protected:
    // The window keeps using the style, which is declared before it and so is built first and
    // destroyed last.
    ControlPanelTest() : window(&graphStyle, YSize{640, 340}) {}
    // A test may have pointed the style at a font local to its body. That font is gone by now
    // while the window is still to be destroyed, so the pointer is cleared first.
    ~ControlPanelTest() override { graphStyle.shown = nullptr; }

    // Can be called again within a test to build another variant, provided the old panel is
    // deleted first; the window itself is opened once. The three flags choose which buttons are
    // offered.
    void Open(bool fullSettings = true, bool sideChain = false, bool pre = true)
    {
        panel = new YPanel(&window, YString::FromLiteral("Panel"), false);
        panel->SetPosition(YPoint{0, 0});
        panel->StoreSize(YSize{640, 24});
        // Added before the buttons are created, since they place themselves in the panel's first
        // layout.
        new YLayoutTop(panel);
        display->CreateControlPanel(panel, fullSettings, sideChain, pre);
        editor = display->CreateGraphEditor(&window);
        editor->SetPosition(YPoint{10, 30});
        editor->StoreSize(YSize{620, 300});
        // The engine takes its settings here, and a failure ends Open at once, leaving the window
        // unopened or not refreshed.
        ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
        if (!opened)
            window.Open(YPoint{100, 100});
        opened = true;
        window.UpdateDisplay();
        Settle();
        // An editor of height 300 at y 30 needs 30 + 300 + 10 = 340, the height the window starts
        // with. A style that scales the editor's least height beyond 300 makes the window grow.
        const int32_t needed =
            editor->GetPositionInWindow().y + editor->GetCurrentSize().height + 10;
        if (window.GetCurrentSize().height < needed)
        {
            window.SetSize(YSize{window.GetCurrentSize().width, needed});
            // Resizing alone leaves the layout pending; positions read or clicked afterwards have
            // to be those of the final size.
            window.UpdateDisplay();
            Settle();
        }
    }
    // In the order of the panel's children, which is the order of creation that the first test
    // checks. A child of another class yields a null pointer and not a gap, so the count still
    // tells of it.
    std::vector<YButton*> Buttons() const
    {
        std::vector<YButton*> buttons;
        for (YControl* child : panel->GetChildren())
            buttons.push_back(dynamic_cast<YButton*>(child));
        return buttons;
    }
    YButton& Button(const char* name) const
    {
        for (YButton* button : Buttons())
            if (Chars(button->GetName()) == Chars(YString::FromLiteral(name)))
                return *button;
        // Records the failure without stopping the test, so some button has to be returned; the
        // panel must therefore hold at least one.
        ADD_FAILURE() << "no button " << name;
        return *Buttons().front();
    }
    // A left click in the middle of the button as a user makes it, and what it posted run.
    void Click(const char* name)
    {
        YButton& button = Button(name);
        const YPoint at = button.GetPositionInWindow();
        const YSize size = button.GetCurrentSize();
        // The backend takes screen coordinates, while the button's position is relative to the
        // window, which Open put at 100, 100.
        backend->MouseMove(YPoint{100 + at.x + size.width / 2, 100 + at.y + size.height / 2});
        // The move has to be processed before the press, so that the window knows which button the
        // mouse is over.
        Settle();
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        // A click posts its action instead of running it, so without dispatching, the checks after
        // a click would still see the old state.
        SettleAndDispatch();
    }
    // One second of a 1 kHz sine in both channels.
    void Feed(double amplitude)
    {
        // 4410 samples are a tenth of a second at 44.1 kHz, and ten such calls make up the second.
        std::vector<float> samples(4410);
        for (int32_t block = 0; block < 10; ++block)
        {
            // The counter fed goes on across calls, so the sine has no jump in phase where two
            // calls meet. A jump would spread over the whole spectrum and raise the maximum.
            for (size_t i = 0; i < samples.size(); ++i, ++fed)
                samples[i] = float(amplitude * std::sin(2.0 * M_PI * 1000.0 * double(fed) / Rate));
            const float* channels[2] = {samples.data(), samples.data()};
            analyzer->Feed(channels, int32_t(samples.size()), 2);
        }
    }
    std::vector<float> Spectrum(int32_t kind)
    {
        std::vector<float> values(Points);
        // Writes Points values into the caller's buffer, which therefore has its full size
        // beforehand.
        analyzer->GetSpectrum(analyzer->GetChannelAnalysis(0), values.data(), kind, 0.0);
        return values;
    }
    // Grows while the engine analyses and stands still while it is frozen, which makes it the
    // measure for the pause test.
    int64_t Blocks() { return analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0); }

    std::unique_ptr<Analyzer> analyzer = std::make_unique<Analyzer>();
    // Refers to the engine, so it is declared after it and destroyed before it.
    std::unique_ptr<Display> display = std::make_unique<Display>(*analyzer);
    PanelStyle graphStyle;
    LiveWindow window;
    // Plain pointers to controls created in the window. They are replaced by each Open, so
    // pointers kept from an earlier one must not be used.
    YPanel* panel = nullptr;
    Display::CustomGraphEditor* editor = nullptr;
    int64_t fed = 0;
    bool opened = false;
};

TEST_F(ControlPanelTest, TheButtonsComeInOrderWithTheirFontsHelpAndWidths)
{
    struct Expected
    {
        const char* name;
        int32_t font;
        bool icon;
        const char* help;
    };
    const Expected table[] = {
        {"Analyzer", 1, false, "<name>Analyzer button</name> enables or disables the analyzer."},
        {"Fill", 1, false,
         "<name>Fill button</name> enables or disables the full-sized analyzer microsonogram."},
        {"Sonogram", 1, false, "<name>Sonogram button</name> enables or disables the sonogram."},
        {"Settings", 1, false,
         "<name>Settingsbutton</name> shows settings of the analyzer and sonogram."},
        {"Side-chain", 3, false,
         "<name>Side-chain button</name> makes the analyzer & sonogram work with the sidechain "
         "signal instead of the normal input."},
        {"Pre", 3, false,
         "<name>Pre button</name> makes the analyzer & sonogram work with the input signal "
         "instead of the output."},
        {"Pause", 1, true, "<name><img icon=pause> button</name> stops the analyzer temporarily."},
        {"Normalize", 1, true,
         "<name><img icon=up> button</name> controls the normalization, which makes the "
         "loudest frequency reach 0dB."},
        {"Reset", 1, true,
         "<name><img icon=Cancel> button</name> resets analyzer state. This is particularly "
         "useful when analyzing infinite average and maximum."},
        {"Copy", 1, true,
         "<name><img icon=ClipboardCopy> button</name> copies current analysis to clipboard. "
         "Then you can use the paste button to show the analysis in any of analyzer "
         "instanced."},
        {"Paste", 1, true,
         "<name><img icon=ClipboardPaste> button</name> pastes analysis from the system "
         "clipboard and displays it in the graph."},
    };
    // Which of the two optional buttons a panel is asked for.
    struct Build
    {
        bool sideChain, pre;
    };
    // The full table has 11 entries. The builds leave 10, 9 and 11 of them, so each optional
    // button is seen both present and absent.
    for (const Build build : {Build{false, true}, Build{false, false}, Build{true, true}})
    {
        // Null in the first round, where deleting does nothing; later it removes the previous
        // panel with its buttons.
        delete panel;
        Open(true, build.sideChain, build.pre);
        std::vector<const Expected*> expected;
        for (const Expected& e : table)
        {
            const std::string name = e.name;
            if ((name == "Side-chain" && !build.sideChain) || (name == "Pre" && !build.pre))
                continue;
            expected.push_back(&e);
        }
        const std::vector<YButton*> buttons = Buttons();
        // Has to hold before the loop pairs buttons and entries by index.
        ASSERT_EQ(buttons.size(), expected.size()) << build.sideChain << build.pre;
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const Expected& e = *expected[i];
            YButton* b = buttons[i];
            // Null would mean that the panel holds a child that is not a button.
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(Chars(b->GetName()), Chars(YString::FromLiteral(e.name)));
            EXPECT_EQ(b->GetFontNumber(), e.font) << e.name;
            EXPECT_EQ(b->GetControlType(), YControlTypeNoBackground) << e.name;
            EXPECT_EQ(Chars(b->GetHelp()), Chars(YString::FromLiteral(e.help))) << e.name;
            // Icon buttons have a horizontal ratio of 0 and so take no share of the spare width;
            // the ones with a text label do.
            EXPECT_EQ(b->GetLayoutRatio().x == 0, e.icon) << e.name;
            EXPECT_EQ(b->GetPlacingLayout(), panel->GetLayouts()[0]) << e.name;
        }
    }
    // Without comparisons offered there is neither "Copy" nor "Paste".
    delete panel;
    // Asked while the panel is being built, so it has to be set before Open.
    analyzer->SetComparisonOffered(false);
    Open();
    // The order was checked above, so "Reset" being last shows that both buttons after it are
    // gone.
    EXPECT_EQ(Chars(Buttons().back()->GetName()), Chars(YString::FromLiteral("Reset")));
}

TEST_F(ControlPanelTest, ClicksSwitchTheAnalyzer)
{
    Open();
    // A reference to the live settings: what a click changes is seen here, and what the test
    // writes is seen by the panel.
    Analyzer::Settings& s = analyzer->GetSettings();
    ASSERT_TRUE(s.enabled);
    ASSERT_TRUE(analyzer->IsAppliedEnabled());

    // "Analyzer" flips the setting and the engine follows.
    Click("Analyzer");
    EXPECT_FALSE(s.enabled);
    // The setting and the state applied in the engine are separate, and a click has to change
    // both.
    EXPECT_FALSE(analyzer->IsAppliedEnabled());
    EXPECT_FALSE(Button("Analyzer").IsSwitched());
    Click("Analyzer");
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(analyzer->IsAppliedEnabled());

    // "Fill" switches the analyzer on, whether it switches itself on or off.
    for (const bool fillBefore : {false, true})
    {
        s.enabled = false;
        s.processors[Analyzer::ProcessorAverage].showColorValuesFill = fillBefore;
        // Writing the setting does not reach the engine by itself; applying it makes sure that the
        // click starts from an engine that is really off.
        ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
        ASSERT_FALSE(analyzer->IsAppliedEnabled());
        Click("Fill");
        EXPECT_EQ(s.processors[Analyzer::ProcessorAverage].showColorValuesFill, !fillBefore);
        // With the fill on beforehand the click turns the fill off, yet the analyzer still comes
        // on. It is not tied to the new state of the fill.
        EXPECT_TRUE(s.enabled) << fillBefore;
        EXPECT_TRUE(analyzer->IsAppliedEnabled()) << fillBefore;
        EXPECT_TRUE(Button("Analyzer").IsSwitched()) << fillBefore;
    }

    // "Sonogram" shows the sonogram graph.
    ASSERT_FALSE(analyzer->IsSonogramVisible());
    Click("Sonogram");
    EXPECT_TRUE(s.sonogramEnabled);
    EXPECT_TRUE(analyzer->IsSonogramVisible());
    EXPECT_TRUE(display->GetSonogram().IsVisible());

    // "Normalize" only writes its flag.
    const bool normalize = s.normalize;
    Click("Normalize");
    // Compared with the value read before the click, so the test does not depend on which default
    // the setting has.
    EXPECT_EQ(s.normalize, !normalize);

    // "Pre" and "Pause" reach the flags the audio thread reads.
    ASSERT_FALSE(s.pre.Load());
    Click("Pre");
    EXPECT_TRUE(s.pre.Load());
    EXPECT_TRUE(Button("Pre").IsSwitched());
    // Written past the button on purpose: its switched look must be read from the flag and not
    // from a copy kept at the last click.
    s.pre.Store(false);
    EXPECT_FALSE(Button("Pre").IsSwitched());
}

TEST_F(ControlPanelTest, PauseStopsTheAnalysisAndShowsTheEnginesFlag)
{
    Open();
    Feed(0.5);
    const int64_t before = Blocks();
    // If nothing had been analysed by now, equal counts after the pause would mean nothing.
    ASSERT_GT(before, 0);
    Click("Pause");
    EXPECT_TRUE(analyzer->IsFrozen());
    EXPECT_TRUE(Button("Pause").IsSwitched());
    Feed(0.5);
    // A full second of audio went in without one further block, so the engine discards it and does
    // not queue it for later.
    EXPECT_EQ(Blocks(), before);
    // Whoever else switches the engine's flag, the button shows it.
    analyzer->SetFrozen(false);
    EXPECT_FALSE(Button("Pause").IsSwitched());
    Feed(0.5);
    EXPECT_GT(Blocks(), before);
}

TEST_F(ControlPanelTest, ResetReturnsTheInfiniteMaximumToItsStart)
{
    // Set before Open, which applies the settings; the next check confirms that the engine took it
    // up.
    analyzer->GetSettings().processors[Analyzer::ProcessorMaximumInfinite].enabled = true;
    Open();
    ASSERT_TRUE(analyzer->IsProcessorApplied(Analyzer::ProcessorMaximumInfinite));
    // The start state is recorded instead of assumed, and the spectrum after the reset is compared
    // with it value by value.
    const std::vector<float> initial = Spectrum(Analyzer::ProcessorMaximumInfinite);
    Feed(0.8);
    // A second of silence follows the tone to show that this maximum does not fall back by itself.
    // Were it to decay, the reset would have less to undo.
    Feed(0.0);
    ASSERT_NE(Spectrum(Analyzer::ProcessorMaximumInfinite), initial);
    Click("Reset");
    EXPECT_EQ(Spectrum(Analyzer::ProcessorMaximumInfinite), initial);
}

TEST_F(ControlPanelTest, CopyAndPasteWithNothingToTakeChangeNothing)
{
    // Stands in for the system clipboard for the whole test, with its content open to inspection
    // by format.
    yanalyzertest::TestClipboard clipboard;
    const int32_t format =
        YClipboard::RegisterFormat(YString::FromLiteral(Analyzer::ResultsFormat));
    // Filler that no copy would produce: if it is still there after the click, nothing was
    // written.
    clipboard.content[format] = {1, 2, 3};
    const auto kept = clipboard.content;
    // With no processor running there is no result to copy, however much audio is fed.
    for (auto& processor : analyzer->GetSettings().processors)
        processor.enabled = false;
    Open();
    // Empties the log of what opening the window may have written, so that the later checks see
    // messages of the clicks alone.
    TakeLog();
    Feed(0.5);
    Click("Copy");
    EXPECT_EQ(clipboard.content, kept);

    // Nothing of ours on the clipboard: the paste's failure is dropped unlogged.
    clipboard.content.clear();
    // Copied out, because the pointer refers to the engine's own storage and would show a change
    // on both sides of the comparison.
    const std::vector<float> comparison(analyzer->GetComparison(),
                                        analyzer->GetComparison() + Points);
    ASSERT_FALSE(analyzer->GetSettings().comparisonEnable);
    Click("Paste");
    EXPECT_FALSE(analyzer->GetSettings().comparisonEnable);
    EXPECT_FALSE(analyzer->IsComparisonVisible());
    EXPECT_EQ(std::vector<float>(analyzer->GetComparison(), analyzer->GetComparison() + Points),
              comparison);
    EXPECT_TRUE(TakeLog().empty());

    // With an analysis copied, "Paste" shows it as the comparison.
    analyzer->GetSettings().processors[Analyzer::ProcessorAverage].enabled = true;
    // The average was switched on after Open, so it has to be applied before the engine collects
    // anything for it.
    ASSERT_TRUE(analyzer->ApplySettings(Rate, true));
    // Gives the new average blocks to work with; before that it would be as empty as at the start.
    Feed(0.5);
    Click("Copy");
    ASSERT_FALSE(clipboard.content.empty());
    Click("Paste");
    EXPECT_TRUE(analyzer->GetSettings().comparisonEnable);
    EXPECT_TRUE(analyzer->IsComparisonVisible());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(ControlPanelTest, SwitchedButtonsShowTheirHighlight)
{
    // Outlived by the window, which is why the fixture's destructor takes it out of the style
    // again.
    YFont readable;
    LoadByPath(readable, DejaVuSansPath);
    readable.SetSize(11, 0);
    graphStyle.shown = &readable;
    // Together with the font this has to precede Open, as both decide the sizes the controls are
    // laid out with.
    graphStyle.unscaled = true;
    Open();
    YButton& button = Button("Analyzer");
    const YPoint at = button.GetPositionInWindow();
    const YSize size = button.GetCurrentSize();
    // Counts the pixels in the button's rectangle that differ from the background. The rectangle
    // is measured once, which is enough because switching does not move the button.
    const auto lit = [&](const YBitmap& shot)
    {
        int32_t count = 0;
        for (int32_t y = at.y; y < at.y + size.height; ++y)
            for (int32_t x = at.x; x < at.x + size.width; ++x)
                count += shot.GetColor(x, y) == Background ? 0 : 1;
        return count;
    };
    YBitmap on, off;
    Shot(window, on);
    // The analyzer starts switched on, so this click switches it off and the second picture shows
    // the plain button.
    Click("Analyzer");
    // Away from the button, so that only its switched state differs.
    backend->MouseMove(YPoint{5, 5});
    // Asks for a full redraw, so the picture does not mix new parts with leftovers from the
    // highlighted state.
    window.Invalidate();
    Settle();
    Shot(window, off);
    // The test requires just that the counts differ, so the style remains free to draw the
    // highlight in whatever way it likes.
    EXPECT_NE(lit(on), lit(off));
    // Switched on again, so that the picture written below shows a running analyzer with its
    // sonogram.
    Click("Analyzer");
    Click("Sonogram");
    Feed(0.5);
    window.Invalidate();
    Settle();
    YBitmap picture;
    Shot(window, picture);
    WriteArtefact(picture, "analyzer-control-panel.png");
    // The editor lies in the window, and the label at the foot of its y axis is drawn whole:
    // its lowest ink is above the window's last row.
    const YPoint place = editor->GetPositionInWindow();
    EXPECT_LE(place.y + editor->GetCurrentSize().height, picture.GetHeight());
    const YRectangle plot = editor->GetPlotArea();
    const YRectangle& client = editor->GetClientRect();
    // Stays at -1 if the strip holds no ink at all, which the first check below then reports.
    int32_t lowest = -1;
    // Scans the strip left of the plot, where the axis labels stand, down to the window's last row
    // and not just the editor's. Rows go downwards, so the last hit is the lowest.
    for (int32_t y = place.y + plot.top; y < picture.GetHeight(); ++y)
        for (int32_t x = place.x + client.left; x <= place.x + plot.left - 4; ++x)
            if (picture.GetColor(x, y) != Background)
                lowest = y;
    // Guards the next check: without a label near the foot of the plot, the ink found would belong
    // to a higher one and could not be cut off anyway.
    EXPECT_GE(lowest, place.y + plot.bottom - 12) << "the bottom label stands at the plot's foot";
    EXPECT_LT(lowest, picture.GetHeight() - 1) << "and is not cut at the window's edge";
}

} // namespace
