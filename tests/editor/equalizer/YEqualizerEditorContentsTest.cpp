// The equalizer's editor contents as the product builds them: the effect behind the effect
// adapter, its editor window on the headless backend, mouse and keys injected.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YAreasEditor.h"
#include "editor/equalizer/YEqualizerBandWindow.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/images/YContentImage.h"
#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/editor/AdapterEditorTestSupport.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/controls/ShownCaptionButton.h"
#include "tests/gui/graphs/PaintCountingGraph.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

namespace
{

// Drives the equalizer through its real adapter, editor window and message loop, and checks the
// results in the model, in the controls and on the screen. The fixture's helpers turn control and
// band positions into screen points, inject mouse input through the backend and settle pending
// messages, so that a check placed after a helper sees the finished effect. The contents are found
// through the model's curve control, so a test opens the editor before it asks for them and asks
// again after a reopening. Beyond mouse work, the tests cover settings and window state passing
// through save and load, an editor destroyed inside its own command, and an editor closed while
// another thread feeds audio.
class YEqualizerEditorContentsTest : public AdapterEditorTest<YAudioEffectPluginToAudioPluginAdapter>
{
protected:
    // The cast is unchecked: it holds only while the fixture builds the adapter around this effect
    // type.
    YEqualizerAudioEffectPlugin& Effect()
    {
        return *static_cast<YEqualizerAudioEffectPlugin*>(adapter->effect);
    }
    YEqualizerBase& Model() { return Effect().equalizer; }
    // The lookup starts at the control the model draws its curve on, which is null once the editor
    // is destroyed. Call it after Open, and do not keep the result, or pointers taken from it,
    // across DestroyEditor.
    YEqualizerEditorContents* Contents()
    {
        return YEqualizerEditorContents::Of(Model().curveControl);
    }
    // The order matters: the window must exist before it gets a style and a size, and it is shown
    // only when both are set. A failed ASSERT in here returns from Open alone, so the calling test
    // goes on with its next line.
    void Open()
    {
        ASSERT_TRUE(adapter->CreateEditor());
        if (styled)
            Editor()->SetStyle(&textured);
        adapter->ApplyEditorDefaultSize();
        // A width under 4 pixels counts as not laid out yet, and the window is refreshed before
        // anyone sees it.
        if (Editor()->GetCurrentSize().width < 4)
            Editor()->RefreshWindow();
        Editor()->ShowWindow();
        SettleAndDispatch();
    }

    // A left click in the middle of a control of the editor window, as a user makes it.
    void ClickOn(YControl* control)
    {
        ASSERT_NE(control, nullptr);
        // All that is needed from the control is read before the button goes down, because the
        // click itself may destroy the control together with its editor.
        const YPoint at = control->GetPositionInWindow();
        const YPoint origin = Editor()->GetPosition();
        const YSize size = control->GetCurrentSize();
        // A second on the backend's clock keeps this press apart from the one before, so two calls
        // in a row are two single clicks and not a double click.
        backend->Advance(1000);
        // Window position, control position and half the size add up to a screen point: a window
        // at (100, 50) with a 40 by 10 control at (20, 30) is clicked at (140, 85).
        backend->MouseMove(
            YPoint{origin.x + at.x + size.width / 2, origin.y + at.y + size.height / 2});
        backend->ButtonDown(ywin::Button::Left);
        SettleAndDispatch();
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
    }
    // The button the style shows for one of the Bands panel's caption buttons.
    YButton* CaptionButton(const char* name)
    {
        YPanel* panel = Contents()->GetBandsPanel();
        for (YCaptionButton* button : panel->GetCaptionButtons())
        {
            // The panel lists descriptions of its caption buttons, while a click needs the real
            // control, which is looked up from the matching description. An unknown name gives
            // null, and ClickOn then stops at its first assertion.
            if (Ascii(button->name) == name)
                return FindShownCaptionButton(panel, button);
        }
        return nullptr;
    }
    // The screen point of a band's place in the graph editor.
    YPoint BandOnScreen(int32_t band)
    {
        YEqualizerEditorContents* contents = Contents();
        const YEqualizerBandGraph& graph = contents->GetGraphs().bands;
        const YEqualizerBase::BandPoint& point = *Model().bands[band];
        // The mapping gives pixels counted from the graph's origin, so the origin and the window's
        // place on the screen are added. The point follows the model's present values, so ask
        // again after a band has moved.
        const YPoint origin = contents->GetGraphEditor()->GetOrigin();
        const YPoint window = Editor()->GetPosition();
        return YPoint{window.x + origin.x + YGraphPixel::Clamp(graph.mapping.ToPixelX(point.x)),
                      window.y + origin.y + YGraphPixel::Clamp(graph.mapping.ToPixelY(point.y))};
    }
    // Moves straight up or down and lets the editor handle each step before the next one. A
    // negative distance goes up, which raises a band's gain.
    void DragBy(YPoint from, int32_t dy)
    {
        backend->Advance(1000);
        backend->MouseMove(from);
        backend->ButtonDown(ywin::Button::Left);
        SettleAndDispatch();
        for (int32_t step = 1; step <= 4; ++step)
        {
            // Multiplying before dividing makes the last step land exactly on the full distance:
            // -10 gives -2, -5, -7 and -10, and -40 gives -10, -20, -30 and -40.
            backend->MouseMove(YPoint{from.x, from.y + dy * step / 4});
            SettleAndDispatch();
        }
        backend->ButtonUp(ywin::Button::Left);
        SettleAndDispatch();
    }
    void Shoot(YBitmap& shown)
    {
        // This copies what the backend holds for the window and requests no repaint, so areas that
        // were not redrawn stay visible as they are.
        ImageToBitmap(backend->Screenshot(
                          YWindows::GetGlobal()->GetWindowSystem()->GetWindowHandle(Editor())),
                      shown);
    }
    // The curve's level in dB at a log10 frequency, from the filters as they stand.
    double CurveAt(double x)
    {
        YEqualizerCurveGraph& curve = Contents()->GetGraphs().curve;
        // The graph evaluates its own copy of the filters, so the copy is taken first; otherwise
        // the value could belong to an earlier state. A failed copy is reported, but the value is
        // still read.
        EXPECT_TRUE(curve.TakeCopy());
        return curve.GetValue(x);
    }
};

// The names of a control's children and of its caption buttons, one line each, indented by
// depth; the zoomers' and the caption panel's insides are the toolkit's and left out.
std::string Tree(const YControl* control, int depth = 0)
{
    std::string text(depth * 2, ' ');
    text += Ascii(control->GetName());
    if (control->IsCollapsed())
        text += " (collapsed)";
    for (const YCaptionButton* button : control->GetCaptionButtons())
        text += " [" + Ascii(button->name) + "]";
    text += "\n";
    const std::string name = Ascii(control->GetName());
    // The test is for a leading "Zoomer", so it matches ZoomerX and ZoomerY alike. The control's
    // own line is already in the text at this point; only its children are left out.
    if (name.rfind("Zoomer", 0) == 0 || name == "CaptionPanel")
        return text;
    // Children are written in list order, so comparing the text checks their order as well as
    // their names and nesting.
    for (const YControl* child : control->GetChildren())
        text += Tree(child, depth + 1);
    return text;
}

TEST_F(YEqualizerEditorContentsTest, TheContentsFillThePageAsTheExpectedTree)
{
    Open();
    YEqualizerEditorContents* contents = Contents();
    ASSERT_NE(contents, nullptr) << "request 5 reached the contents through the editor hook";
    YEqualizerEditorContents::GraphEditor* graph = contents->GetGraphEditor();
    YControl* page = graph->GetParent();
    // Both expected blocks start without indentation because Tree is called on the graph and on
    // the panel separately. The band rows are direct children of the panel: 8 rows of 6 controls,
    // enable1 to harmonics8, 48 names at one level.
    std::string expected = "Graph\n"
                           "  ZoomerX\n"
                           "  ZoomerY\n"
                           "  Areas\n"
                           "  AutoListen\n"
                           "  Analyzer\n"
                           "  Fill\n"
                           "  Sonogram\n"
                           "  Settings\n"
                           "  Pre\n"
                           "  Pause\n"
                           "  Normalize\n"
                           "  Reset\n"
                           "  Copy\n"
                           "  Paste\n"
                           "editors (collapsed) [Reset] [Invert]\n"
                           "  headerfreq\n"
                           "  headerq\n"
                           "  headergain\n"
                           "  headerharmonics\n";
    // The band list's rows, one per band.
    for (const char* row : {"1", "2", "3", "4", "5", "6", "7", "8"})
        for (const char* column : {"enable", "type", "freq", "q", "gain", "harmonics"})
            expected += std::string("  ") + column + row + "\n";
    expected += "  CaptionPanel\n";
    std::string shown;
    for (const YControl* child : page->GetChildren())
    {
        // Only these two children of the page are compared, so other controls on the page do not
        // disturb the test, but the graph must still come before the panel.
        if (child == graph || child == contents->GetBandsPanel())
            shown += Tree(child);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(page->GetClientControl(), graph);
    EXPECT_EQ(Ascii(contents->GetBandsPanel()->GetCaption()), "Bands");
    EXPECT_TRUE(contents->GetBandsPanel()->Flags().Collapsable()) << "kept in the state";
    // The buttons stand in the graph's top layout, the panel in the page's bottom one.
    ASSERT_FALSE(graph->GetLayouts().IsEmpty());
    // The layout in question is the last in the graph's list. The cast checks its kind, and the
    // buttons below are then compared with this very object.
    YLayout* top = graph->GetLayouts()[graph->GetLayouts().Count() - 1];
    EXPECT_NE(dynamic_cast<YLayoutTop*>(top), nullptr);
    for (const char* name : {"Areas", "AutoListen", "Analyzer", "Paste"})
    {
        SCOPED_TRACE(name);
        const YControl* button = nullptr;
        for (const YControl* child : graph->GetChildren())
            if (Ascii(child->GetName()) == name)
                button = child;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPlacingLayout(), top);
    }
    EXPECT_EQ(contents->GetBandsPanel()->GetPlacingLayout(),
              page->GetLayouts()[page->GetLayouts().Count() - 1]);
    EXPECT_TRUE(contents->GetAutoListenButton()->IsSwitchable());

    // The equalizer's five graphs follow the analyzer's, the four upper ones drawn on top.
    YEqualizerGraphs& graphs = contents->GetGraphs();
    const YList<YGraph*>& all = graph->GetGraphs();
    ASSERT_GE(all.Count(), 5);
    const YGraph* ours[] = {&graphs.bands, &graphs.autoListen, &graphs.curve, &graphs.secondCurve,
                            &graphs.areas};
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        // The five graphs must close the list in exactly this order: with 7 graphs in all, they
        // stand at indices 2 to 6. Graphs in front of them may vary in number.
        EXPECT_EQ(all[all.Count() - 5 + i], ours[i]);
        EXPECT_EQ(ours[i]->IsOnTop(), ours[i] != &graphs.autoListen);
    }
    EXPECT_TRUE(graphs.curve.IsInteractive());
    EXPECT_FALSE(graphs.secondCurve.IsInteractive());
    EXPECT_TRUE(graphs.secondCurve.IsVisible());
    EXPECT_EQ(graphs.curve.colorIndex, 1);
    EXPECT_EQ(graphs.curve.ownColor.alpha, 0);
    // The horizontal axis is in log10 of the frequency, so it runs from about 1.301 to 4.301,
    // three decades. Band positions and CurveAt use the same unit.
    EXPECT_DOUBLE_EQ(graph->xRange[0], std::log10(20.0));
    EXPECT_DOUBLE_EQ(graph->xRange[1], std::log10(20000.0));
    EXPECT_EQ(graph->yRange[0], -24.0);
    EXPECT_EQ(graph->yRange[1], 24.0);
    EXPECT_EQ(graph->leftRenderer, &graphs.gainAxis);
    EXPECT_NE(graph->bottomRenderer, nullptr);
    const std::string help = Ascii(graph->GetHelp());
    // Finding the text at position 0 means that the help begins with it, not merely that it
    // contains it.
    EXPECT_EQ(help.find("<name>Equalizer shape graph</name>"), 0u);
    EXPECT_NE(help.find("additional settings.<p>Note that response"), std::string::npos);

    // The effect, the model and the analyzer show this editor, and forget it when it goes.
    EXPECT_EQ(Effect().editorDisplay, graph);
    EXPECT_EQ(Effect().analyzerEditor, graph);
    EXPECT_EQ(Model().curveControl, graph);
    EXPECT_EQ(Effect().analyzer.GetDisplay(), &contents->GetDisplay());
    // The local pointers and references into the editor are no longer valid after this call, so
    // the remaining checks read only the effect and the model.
    adapter->DestroyEditor();
    EXPECT_EQ(Effect().editorDisplay, nullptr);
    EXPECT_EQ(Model().curveControl, nullptr);
    EXPECT_EQ(Effect().analyzer.GetDisplay(), nullptr) << "the display half went with them";
}

TEST_F(YEqualizerEditorContentsTest, PointImagesAreLoadedOnceAndTintedToTheBandColours)
{
    Open();
    // The counter is static and outlives each editor, so the value 1 holds whether or not an
    // earlier test in the same process has already opened one.
    const int32_t loads = YEqualizerEditorContents::PointImageLoads();
    EXPECT_EQ(loads, 1);
    adapter->DestroyEditor();
    Open();
    ASSERT_NE(Contents(), nullptr);
    EXPECT_EQ(YEqualizerEditorContents::PointImageLoads(), loads) << "a second editor loads none";

    // The hue of an RGB colour on the 0..255 circle, from its largest and smallest channel.
    const auto hueOf = [](const YColor& c)
    {
        const double r = c.red, g = c.green, b = c.blue;
        const double high = std::max({r, g, b}), low = std::min({r, g, b});
        // A grey has no hue, and the formula below would divide by zero for it. The -1 lies
        // outside the circle, and the pixel loop uses it to skip such pixels.
        if (high - low < 1)
            return -1.0;
        // The circle has six parts, with red at 0, green at 2 and blue at 4, and the two smaller
        // channels shift the value from there. Pure green gives 2, which is 2 * 256 / 6 or about
        // 85.3.
        double h = high == r   ? (g - b) / (high - low)
                   : high == g ? 2 + (b - r) / (high - low)
                               : 4 + (r - g) / (high - low);
        // Reds that lean towards blue come out negative and are moved to the upper end: (255, 0,
        // 128) gives about -0.5, then 5.5, then about 235.
        if (h < 0)
            h += 6;
        return h * 256.0 / 6.0;
    };
    const uint8_t hues[8] = {0, 31, 63, 95, 127, 159, 191, 223};
    for (int32_t band = 0; band < 8; ++band)
    {
        SCOPED_TRACE(band);
        YColor expected{};
        expected.alpha = 255;
        // The last argument alternates between 120 for even and 60 for odd indices, so
        // neighbouring bands differ in more than their hue.
        expected.SetHSV(hues[band], 100, band % 2 == 0 ? 120 : 60);
        const YColor colour = YEqualizerEditorContents::BandColor(band);
        EXPECT_EQ(colour.red, expected.red);
        EXPECT_EQ(colour.green, expected.green);
        EXPECT_EQ(colour.blue, expected.blue);
        EXPECT_EQ(colour.alpha, 255);

        YBitmap* image = YEqualizerEditorContents::GetPointImage(band);
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->IsEmpty()) << "the built-in block has the picture";
        // The same object is expected here, not an equal copy.
        EXPECT_EQ(YPullPointIcons[band], image) << "the band graph draws it";
        // Every coloured pixel of the picture now has the band colour's hue.
        const double want = hueOf(expected);
        int32_t coloured = 0;
        const int32_t count = image->GetWidth() * image->GetHeight();
        for (int32_t i = 0; i < count; ++i)
        {
            const YColor& p = image->GetPixels()[i];
            const double h = hueOf(p);
            // Transparent, grey and dark pixels are passed over. In dark ones the rounding to
            // whole channel values shifts the hue too far: with a largest channel of 10 and a
            // smallest of 0, one step in the middle channel is 256 / 6 / 10, about 4.3, already
            // beyond the tolerance of 4.
            if (p.alpha == 0 || h < 0 || std::max({p.red, p.green, p.blue}) < 60)
                continue;
            ++coloured;
            double d = std::fabs(h - want);
            // Distance is taken the shorter way round the circle, so a hue of 254 is 2 away from 0
            // and not 254.
            d = std::min(d, 256.0 - d);
            EXPECT_LE(d, 4.0) << "pixel " << i;
        }
        // Without this count the loop would also pass on a picture whose pixels were all skipped.
        EXPECT_GT(coloured, 20);
    }
}

using Band = YEqualizerBase::BandPoint;

TEST_F(YEqualizerEditorContentsTest, InvertTwiceRestoresEveryGainAndResetGivesTheDefaultBands)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    Open();
    // The values cover both zeros, both ends of the graph's range and a number too small for a
    // float. Working through a float would turn 1e-300 into zero, and computing 0 - y would leave
    // 0.0 positive, so the checks hold only for a true change of sign on the double.
    const double gains[8] = {0.0, -0.0, 3.5, -7.25, 24.0, -24.0, 1e-300, 0.125};
    {
        // The lock covers the writes alone; the scope ends before UpdateFilters, which is called
        // without the test holding it.
        YSynchronizerLocker locked(Model().modelLock);
        for (int32_t b = 0; b < 8; ++b)
        {
            Model().bands[b]->y = gains[b];
            // With band 3 alone enabled, the curve at its frequency is that band's own gain, -7.25
            // dB. The disabled bands and the notch still have to be inverted, since every gain is
            // compared below.
            Model().bands[b]->enabled = b == 3;
            Model().bands[b]->type = b == 6 ? FilterType::Notch : FilterType::Peak;
        }
    }
    Model().UpdateFilters();
    const double x3 = Model().bands[3]->x;
    EXPECT_NEAR(CurveAt(x3), -7.25, 0.1);

    YButton* invert = CaptionButton("Invert");
    ASSERT_NE(invert, nullptr) << "the style shows the panel's caption buttons";
    ClickOn(invert);
    for (int32_t b = 0; b < 8; ++b)
    {
        SCOPED_TRACE(b);
        EXPECT_EQ(Model().bands[b]->y, -gains[b]);
        // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is compared on its own.
        EXPECT_NE(std::signbit(Model().bands[b]->y), std::signbit(gains[b])) << "a zero too";
    }
    EXPECT_NEAR(CurveAt(x3), 7.25, 0.1) << "the curve follows";
    ClickOn(invert);
    for (int32_t b = 0; b < 8; ++b)
    {
        SCOPED_TRACE(b);
        EXPECT_EQ(Model().bands[b]->y, gains[b]);
        EXPECT_EQ(std::signbit(Model().bands[b]->y), std::signbit(gains[b]));
    }

    ClickOn(CaptionButton("Reset"));
    // A newly constructed model supplies the expected values, so the test follows a change of the
    // defaults without being edited.
    const YEqualizerBase fresh;
    ASSERT_EQ(Model().bands.Count(), 8);
    for (int32_t b = 0; b < 8; ++b)
    {
        SCOPED_TRACE(b);
        const Band& got = *Model().bands[b];
        const Band& want = *fresh.bands[b];
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.enabled, want.enabled);
        EXPECT_EQ(got.q, want.q);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.order, want.order);
        EXPECT_EQ(got.harmonicsDepth, want.harmonicsDepth);
    }
    EXPECT_TRUE(Model().bands[4]->enabled);
    // The points spread over the axis: 1.5 is about 32 Hz, 3.0 is 1 kHz and 4.2 is about 16 kHz,
    // with x3 as the place where the curve stood at 7.25 dB before. Band 4 is enabled by default,
    // yet the curve has to be flat.
    for (const double x : {1.5, x3, 3.0, 4.2})
        EXPECT_NEAR(CurveAt(x), 0.0, 0.01) << "the curve shows the flat defaults at " << x;
}

TEST_F(YEqualizerEditorContentsTest, AutoListenShowsSwitchedExactlyWhileTheFlagIsSet)
{
    Open();
    YButton* button = Contents()->GetAutoListenButton();
    const auto load = [&](bool on)
    {
        YXMLItem node("settings");
        // Starting from the effect's own saved settings keeps everything but the one attribute as
        // it is. Off is expressed by leaving the attribute out, so loading has to clear a flag
        // that is set when the attribute is missing.
        Effect().SaveSettings(&node);
        if (on)
            node.SetAttribute("AutoListenEnabled", "1");
        else
            node.RemoveAttribute("AutoListenEnabled");
        Effect().LoadSettings(&node);
        SettleAndDispatch();
    };
    // The steps run in order on one editor, each from the state the last one left. From the second
    // on, each expects the opposite of the step before, so a button that fails to follow is
    // noticed.
    const struct
    {
        const char* step;
        std::function<void()> act;
        bool expected;
    } steps[] = {
        {"fresh", [] {}, false},
        {"clicked", [&] { ClickOn(button); }, true},
        {"clicked again", [&] { ClickOn(button); }, false},
        {"loaded on", [&] { load(true); }, true},
        {"loaded off", [&] { load(false); }, false},
        {"loaded on from another thread",
         [&]
         {
             // The load runs outside the window's thread but is joined at once, so nothing else in
             // the test runs beside it. The button is checked only after the messages have been
             // dispatched on the test's own thread.
             std::thread(
                 [&]
                 {
                     YXMLItem node("settings");
                     Effect().SaveSettings(&node);
                     node.SetAttribute("AutoListenEnabled", "1");
                     Effect().LoadSettings(&node);
                 })
                 .join();
             SettleAndDispatch();
         },
         true},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        s.act();
        // The flag, the button's switched state and the way it is drawn are checked separately,
        // because any one of them could lag behind the others.
        EXPECT_EQ(Model().autoListen.enabled, s.expected);
        EXPECT_EQ(button->IsSwitched(), s.expected);
        EXPECT_EQ(button->IsDrawnPressed(), s.expected);
    }
}

TEST_F(YEqualizerEditorContentsTest, TheBandGraphsHelpAndTooltipTexts)
{
    Open();
    YEqualizerBandGraph& graph = Contents()->GetGraphs().bands;
    YXMLItem help("help");
    graph.GetHelpInfo(help);
    ASSERT_GT(help.GetSubItemCount(), 1);
    const YXMLItem* last = help.GetSubItems()[help.GetSubItemCount() - 1];
    EXPECT_EQ(Ascii(last->GetName()), "controlitem");
    EXPECT_EQ(Ascii(last->GetText()),
              "<control>Right mouse button</control> can be used to change filter type of a band.");

    // Q = 10 - 9.95 s^0.25, two decimals.
    Band& band = *Model().bands[2];
    band.q = 0.76;
    char q[16];
    // For 0.76 the fourth root is about 0.9337, times 9.95 is about 9.290, which leaves 0.710. The
    // literal 0.71 checked next pins the formula itself before the band's text is compared with
    // it.
    std::snprintf(q, sizeof q, "%.2f", 10.0 - 9.95 * std::pow(0.76, 0.25));
    EXPECT_STREQ(q, "0.71");
    EXPECT_EQ(Ascii(band.GetQText()), std::string("Q\n") + q);
    band.dynamicGain = 1.5;
    // The text is expected to carry an explicit plus sign and two decimals.
    EXPECT_EQ(Ascii(band.GetDynamicGainText()), "Dynamic gain\n+1.50 dB");
}

// The preset GUI's menu as the test says: whether the editor entry was chosen, and what
// happens meanwhile.
class ScriptedPresetMenu : public CaptionPresetGUI
{
public:
    void ShowPresetMenu(YPresetManagerBase&, const YPresetKindFunctions&, YObject*,
                        const YString& edit, const YString& close,
                        std::function<void()> openEditor) override
    {
        editHelp = Ascii(edit);
        closeHelp = Ascii(close);
        ++menus;
        // The callback runs before the editor is opened, so work it queues is still waiting when
        // openEditor enters its modal loop and gets run there.
        if (meanwhile)
            meanwhile();
        // With answer set to false the menu ends as if nothing had been chosen.
        if (answer)
            openEditor();
    }
    std::function<void()> meanwhile;
    bool answer = true;
    int32_t menus = 0;
    std::string editHelp, closeHelp;
};

TEST_F(YEqualizerEditorContentsTest, TheAreasCommandSurvivesTheHostClosingTheEditorMeanwhile)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    const struct
    {
        const char* name;
        bool closeEditor; // else the user confirms the areas editor
    } cases[] = {{"confirmed", false}, {"host closes the editor", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedPresetMenu menu;
        Open();
        YButton* areas = Contents()->GetAreasButton();
        bool ran = false;
        // The raw pointer serves the lookup below and is valid only while the editor lives. In the
        // case where the host closes the editor, the lookup therefore runs only before the
        // destruction.
        YControl* window = Editor();
        const auto areasEditor = [window]() -> YWindow*
        {
            for (YWindow* owned : window->GetOwnedWindows())
                if (Ascii(owned->GetName()) == "YEqualizerAreasEditor")
                    return owned;
            return nullptr;
        };
        // The click opens the scripted menu, which calls this function; it queues the inner
        // function, and the areas editor's loop then runs it. Both capture locals by reference, so
        // they must have run before the loop body ends.
        menu.meanwhile = [&]
        {
            // Runs inside the areas editor's modal loop.
            Later(
                [&]
                {
                    ran = true;
                    YWindow* shown = areasEditor();
                    ASSERT_NE(shown, nullptr);
                    EXPECT_TRUE(shown->IsModal());
                    // The editor is destroyed while the areas command and its modal loop are still
                    // on the call stack. The command then has to unwind without using the editor
                    // or its controls again.
                    if (c.closeEditor)
                        adapter->DestroyEditor();
                    else
                        shown->Close(1);
                });
        };
        ClickOn(areas);
        SettleAndDispatch();
        EXPECT_EQ(menu.menus, 1);
        // The checks inside the queued function count only if it ran, which this flag proves.
        EXPECT_TRUE(ran);
        EXPECT_EQ(menu.editHelp, "Shows a preset editor providing additional features.");
        EXPECT_EQ(menu.closeHelp, "Closes this menu.");
        if (c.closeEditor)
        {
            EXPECT_EQ(adapter->editorWindow, nullptr);
            EXPECT_EQ(Model().curveControl, nullptr);
        }
        else
        {
            EXPECT_EQ(areasEditor(), nullptr) << "the command's editor went";
            adapter->DestroyEditor();
        }
    }
}

TEST_F(YEqualizerEditorContentsTest, ClosingTheEditorWhileBlocksAreFed)
{
    Effect().analyzer.GetSettings().enabled = true;
    adapter->SetChannels(2, 2);
    adapter->SetHostSampleRate(48000);
    adapter->InitProcessing();
    std::atomic<bool> stop{false};
    std::atomic<int32_t> blocks{0};
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256), outLeft(256), outRight(256);
            // A fixed seed makes the noise the same in each run, and unsigned arithmetic wraps
            // around without undefined behaviour.
            uint32_t seed = 1;
            // Channel slot arrays: 8 slots per bus, 16 buses.
            float* inputs[128] = {left.data(), right.data()};
            float* outputs[128] = {outLeft.data(), outRight.data()};
            while (!stop.load())
            {
                for (int32_t i = 0; i < 256; ++i)
                {
                    seed = seed * 214013u + 2531011u;
                    // Fifteen bits of the seed give 0 to 32767, which the scaling maps to -1.0 up
                    // to just below 1.0.
                    left[i] = right[i] =
                        static_cast<float>((seed >> 16) & 0x7FFF) / 16384.0f - 1.0f;
                }
                adapter->ProcessAudio(inputs, outputs, 256, true);
                blocks.fetch_add(1);
            }
        });
    // The checks from here to the join are EXPECTs on purpose to keep: returning from the test
    // before the join would destroy a running std::thread and end the process.
    for (int32_t round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        Open();
        adapter->SetEditorOpen(true);
        const int32_t before = blocks.load();
        // Waits until about eight blocks have gone through the open editor, but for 20 turns at
        // most, so a slow audio thread cannot hang the test. The backend's clock moves by 20 ms a
        // turn, while the short real sleep lets the other thread work.
        for (int32_t t = 0; t < 20 && blocks.load() < before + 8; ++t)
        {
            backend->Advance(20);
            SettleAndDispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(Effect().analyzer.GetDisplay() != nullptr);
        // The adapter is told that the editor is closed before the window is destroyed. The audio
        // thread keeps running through both calls, so the pointers checked next must be cleared
        // while blocks are still being processed.
        adapter->SetEditorOpen(false);
        adapter->DestroyEditor();
        EXPECT_EQ(Effect().analyzer.GetDisplay(), nullptr);
        EXPECT_EQ(Effect().analyzerEditor, nullptr);
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
}

// The host calls its idle every 16 ms, each call running the plug-in's update, which asks the
// shown analyzer for a repaint; the editor's timer asks too. The analyzer shows what the
// audio brings at the display rate, one repaint a pass of the invalidator thread (50 ms, made
// here by the test on the clock it moves), not one an idle call, and only inside the plot's
// frame: around it the editor shows what a whole repaint shows. Two seconds of audio are fed
// on the host's thread between its idle calls.
TEST_F(YEqualizerEditorContentsTest, TheFedAnalyzerRepaintsItsPlotOnceAnInvalidatorPass)
{
    adapter->SetChannels(2, 2);
    adapter->SetHostSampleRate(48000);
    adapter->InitProcessing();
    Open();
    adapter->SetEditorOpen(true);
    // Added to the plot like any other graph, it counts how often the plot is really painted. The
    // graph editor refers to this local, so the editor has to be destroyed before the test
    // returns.
    PaintCountingGraph counter;
    YGraphEditor* graph = Contents()->GetGraphEditor();
    graph->AddGraph(&counter, false);
    YControl* analyzerButton = nullptr;
    for (YControl* child : graph->GetChildren())
        if (Ascii(child->GetName()) == "Analyzer")
            analyzerButton = child;
    ClickOn(analyzerButton);
    ASSERT_TRUE(Effect().analyzer.IsAppliedEnabled());
    const YRectangle frame = graph->GetFrameRect();
    ASSERT_FALSE(frame.IsEmpty());
    adapter->ProcessUpdate();
    // The pending area must be exactly the plot's frame: a larger one would redraw the
    // surroundings, a smaller one would miss part of the analyzer.
    EXPECT_EQ(graph->invalidator.GetPendingRectangle(), frame);

    constexpr int32_t Frames = 768; // 16 ms at 48 kHz
    std::vector<float> left(Frames), right(Frames), outLeft(Frames), outRight(Frames);
    // Channel slot arrays: 8 slots per bus, 16 buses.
    float* inputs[128] = {left.data(), right.data()};
    float* outputs[128] = {outLeft.data(), outRight.data()};
    uint32_t seed = 1;
    int64_t sample = 0;
    // Paints caused by opening the window and by the click are dropped, so only those during the
    // fed audio count.
    counter.paints = 0;
    int32_t passes = 0;
    int32_t idleCalls = 0;
    // The loop makes 2000 / 16 = 125 turns. Each one feeds a block, moves the clock, runs the idle
    // update, perhaps runs an invalidator pass and finally dispatches, so that a requested repaint
    // is carried out in the same turn.
    for (int32_t now = 16; now <= 2000; now += 16)
    {
        // 1 kHz at -6 dB over noise at -20 dB.
        for (int32_t i = 0; i < Frames; ++i)
        {
            seed = seed * 214013u + 2531011u;
            // The sample counter runs on across blocks, so the sine has no phase jump at a block
            // border. The sum of both parts stays within 0.6 of full scale.
            const double t = double(sample++) / 48000.0;
            left[i] = right[i] =
                static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * t) +
                                   0.1 * (double((seed >> 16) & 0x7FFF) / 16384.0 - 1.0));
        }
        adapter->ProcessAudio(inputs, outputs, Frames, true);
        backend->Advance(16);
        adapter->ProcessUpdate();
        ++idleCalls;
        // A pass is due whenever another 50 ms have been completed: none at 48, the first at 64,
        // the second at 112. As a turn is shorter than 50 ms, one pass a turn is enough, and 2000
        // / 50 gives 40.
        if (now / 50 > passes)
        {
            YControlInvalidatorThread::GetGlobal().Pass();
            ++passes;
        }
        SettleAndDispatch();
    }
    const int64_t paints = counter.paints;
    EXPECT_EQ(idleCalls, 125);
    EXPECT_EQ(passes, 40);
    // One more or less leaves room for a repaint pending at the start or the end of the count,
    // while one paint for each of the 125 idle calls would fall far outside.
    EXPECT_GE(paints, passes - 1);
    EXPECT_LE(paints, passes + 1);

    YBitmap shown, whole;
    // This picture must come first: it holds what the partial repaints left on the screen, before
    // the reference picture is made.
    Shoot(shown);
    ShootWindow(*Editor(), "equalizer-editor-analyzer-fed.png", whole);
    ASSERT_EQ(shown.GetWidth(), whole.GetWidth());
    ASSERT_EQ(shown.GetHeight(), whole.GetHeight());
    const YPoint at = graph->GetPositionInWindow();
    int32_t differing = 0;
    for (int32_t y = 0; y < shown.GetHeight(); ++y)
        for (int32_t x = 0; x < shown.GetWidth(); ++x)
        {
            // The frame is in the graph's coordinates, so the graph's position is subtracted from
            // the window pixel: with the graph at (10, 40), pixel (15, 60) is tested as (5, 20).
            // Differences inside the frame are ignored, because the analyzer may have changed
            // there.
            const bool inFrame = frame.Contains(x - at.x, y - at.y);
            const int32_t i = y * shown.GetWidth() + x;
            differing += !inFrame && !(shown.GetPixels()[i] == whole.GetPixels()[i]) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    adapter->SetEditorOpen(false);
    adapter->DestroyEditor();
}

TEST_F(YEqualizerEditorContentsTest, TheWindowStateKeepsTheViewAndNeverTheProjectsBands)
{
    if (!styled)
        GTEST_SKIP() << "the installed style is not built";
    YInstallStateFiles();
    YXMLItem project("settings");
    // The project is saved before anything is touched, so loading it later has to undo the drag,
    // the auto listen click and the output gain.
    Effect().SaveSettings(&project);
    const double projectGain = Model().bands[4]->y;

    Open();
    DragBy(BandOnScreen(4), -40);
    EXPECT_GT(Model().bands[4]->y, projectGain + 1.0) << "the drag moved band 5";
    ClickOn(Contents()->GetAutoListenButton());
    ASSERT_TRUE(Model().autoListen.enabled);
    // The panel starts collapsed, so opening it gives the window state something other than the
    // default to keep.
    Contents()->GetBandsPanel()->SetCollapsed(false);
    // The host gives the window room for the open panel.
    const YSize size = Editor()->GetCurrentSize();
    Editor()->Resize(size.width, size.height + 300);
    Editor()->UpdateDisplay();
    SettleAndDispatch();
    YBitmap shown;
    Shoot(shown);
    WriteArtefact(shown, "equalizer-editor.png");

    // The output gain moved in the panel before the window's state is written.
    YPluginParameterRecord& gain = Effect().parameters.records[YEqualizerAudioEffectPlugin::Gain];
    const double projectOutputGain = gain.LoadFloatValue();
    // The host addresses parameters by index, so the effect's own identifier is translated through
    // the adapter's table first.
    adapter->SetParameterFromHost(
        adapter->parameterTable.Find(YEqualizerAudioEffectPlugin::Gain)->firstIndex, 0.9);
    adapter->RunPendingEditorUpdates();
    SettleAndDispatch();
    // If the gain had not moved, the later comparison with the project's value would prove
    // nothing.
    ASSERT_NE(gain.LoadFloatValue(), projectOutputGain);
    // A return of false means success here; the file is read back right after.
    ASSERT_FALSE(Editor()->SaveStateFile()) << "written";
    // The path is fetched now because the window it is asked from is gone after the next line.
    const std::string path = Ascii(Editor()->GetStateFilePath());
    adapter->DestroyEditor();
    std::string file;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            file.append(buffer, n);
        std::fclose(f);
    }
    // What the contents keep: the graph's view and the panel's collapsed state.
    const size_t from = file.find("<Graph");
    const size_t to = file.find("</fillcontainer>");
    ASSERT_NE(from, std::string::npos) << file;
    ASSERT_NE(to, std::string::npos) << file;
    const std::string contents = file.substr(from, to - from);
    EXPECT_NE(contents.find("<ZoomerX"), std::string::npos) << contents;
    // The element closes itself, so besides the open state it shows that nothing is stored for the
    // controls inside the panel.
    EXPECT_NE(contents.find("<editors collapsed=\"0\"/>"), std::string::npos) << contents;
    // The search is case-sensitive, so "graph" does not match the <Graph element at the start of
    // the excerpt.
    for (const char* absent : {"<point", "graph", "switched", "Areas", "AutoListen"})
        EXPECT_EQ(contents.find(absent), std::string::npos) << absent << " in\n" << contents;

    // The host restores its project; the reopened editor shows its bands and the panel as
    // the window's state left it.
    Effect().LoadSettings(&project);
    Open();
    EXPECT_EQ(Model().bands[4]->y, projectGain);
    EXPECT_EQ(gain.LoadFloatValue(), projectOutputGain) << "the panel brings back no value";
    EXPECT_FALSE(Model().autoListen.enabled);
    EXPECT_FALSE(Contents()->GetBandsPanel()->IsCollapsed());
}

TEST_F(YEqualizerEditorContentsTest, ATypeButtonShowsThePictureOfItsBandsTypeAfterEveryRefresh)
{
    Open();
    YEqualizerEditorContents* contents = Contents();
    // The band list's type button of band 3.
    auto* button = dynamic_cast<YButton*>(contents->bands.typeButton[2]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Ascii(button->GetName()), "type3");
    // The built-in pictures of the filter types 0 to 8.
    const char* const names[9] = {"peak",    "lowshelf", "highshelf", "lowpass", "highpass",
                                  "lowpass", "highpass", "bandpass",  "notch"};
    for (int32_t type = 0; type < 9; ++type)
    {
        SCOPED_TRACE(type);
        {
            // The lock is released before UpdateEditor is called, so the update runs without the
            // test holding it.
            YSynchronizerLocker locked(Model().modelLock);
            Model().bands[2]->type = type;
        }
        // The host's automation brings the editor up to date through the editor hook.
        Effect().bandAutomation.UpdateEditor();
        const YContent shown = button->GetContent();
        ASSERT_FALSE(shown.IsNull());
        YBitmap* picture = YEqualizerBandTypeImage(type);
        ASSERT_NE(picture, nullptr);
        // The button must refer to the shared picture itself; the pixels of that picture are
        // compared with the resource afterwards.
        EXPECT_EQ(YContentImage::PictureOf(shown->image.bitmap), picture);
        YBitmap expected;
        expected.LoadTGAFromResource(*YModuleInstance.load()->resources.Find(YString::ConcatLiteral(
                                         "Eq", YString::FromAnsi(names[type]))),
                                     false);
        // Equal sizes are asserted first because std::equal below takes its length from the
        // expected picture and would otherwise read past a smaller one.
        ASSERT_EQ(picture->GetWidth(), expected.GetWidth());
        ASSERT_EQ(picture->GetHeight(), expected.GetHeight());
        EXPECT_TRUE(std::equal(expected.GetPixels(),
                               expected.GetPixels() + expected.GetWidth() * expected.GetHeight(),
                               picture->GetPixels(),
                               [](const YColor& a, const YColor& b) {
                                   // Only the colour channels are compared; alpha is left out.
                                   return a.red == b.red && a.green == b.green && a.blue == b.blue;
                               }));
    }
}

TEST_F(YEqualizerEditorContentsTest, ARightClickOnABandPointOpensThatBandsWindow)
{
    Open();
    // Going from a higher band to a lower one shows that the window follows the clicked point and
    // not the order of the bands.
    for (const int32_t band : {4, 1})
    {
        SCOPED_TRACE(band);
        const YPoint at = BandOnScreen(band);
        backend->Advance(1000);
        backend->MouseMove(at);
        backend->ButtonDown(ywin::Button::Right);
        SettleAndDispatch();
        backend->ButtonUp(ywin::Button::Right);
        SettleAndDispatch();
        YEqualizerBandWindow* window = Contents()->bands.bandWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetBandIndex(), band);
        // The caption counts from 1, so index 4 has to read "Band 5 settings".
        EXPECT_EQ(Ascii(window->GetCaption()), "Band " + std::to_string(band + 1) + " settings");
        EXPECT_EQ(Contents()->bands.ownedBandWindow.get(), window) << "one window at a time";
        // Closed, it lies no longer over the next band's point.
        window->Close(1);
        SettleAndDispatch();
        // The contents must drop their pointer on closing, so that the next right click does not
        // meet a window that is gone.
        EXPECT_EQ(Contents()->bands.bandWindow, nullptr);
    }
    // The window goes with the editor.
    adapter->DestroyEditor();
}

} // namespace
