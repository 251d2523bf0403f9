// The equalizer's editor contents as the product builds them: the effect behind the effect
// adapter, its editor window on the headless backend, mouse and keys injected.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/equalizer/YAreasEditor.h"
#include "editor/equalizer/YEqualizerEditorContents.h"
#include "editor/equalizer/YEqualizerGraphs.h"
#include "editor/plugin/YAudioPluginEditor.h"
#include "editor/plugin/YEditorHook.h"
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/layouts/YLayout.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/styles/YTexturedStyle.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "services/YConfiguration.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/CaptionPresetGUI.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/plugin/TestAudioPlugin.h"
#include "tests/services/TestFolder.h"

namespace
{

// Puts the equalizer effect behind an effect adapter with a recording host. The constructor makes
// no window: a test calls Open() for that, and the accessors then read whatever the live adapter
// holds at the moment, so pointers taken from them go stale when the editor is destroyed.
class EqualizerContentsTest : public LiveTest
{
protected:
    // Whatever hook was installed is taken out and kept before the body runs, so the destructor
    // can put it back and other tests see the hook they had.
    EqualizerContentsTest() : m_previousHook(YSetPluginEditorHook(nullptr))
    {
        // The home folder is redirected before the module instance and the configuration path are
        // asked for, so what they derive from it points into the test's folder.
        UseFolderAsHome(env, folder);
        YGetModuleInstance();
        YConfiguration::GetGlobalConfigurationPath();
        YInstallEditorHook();
        styled = LoadInstalledStyle(textured);
        adapter = std::make_unique<YAudioEffectPluginToAudioPluginAdapter>();
        adapter->Initialize("Vellumbra", "Korvanta", YEqualizerAudioEffectPluginInterface, nullptr);
        adapter->hostAdapter = &host;
    }
    ~EqualizerContentsTest() override
    {
        // The adapter goes while the editor hook is still the one its editor was opened with; the
        // previous hook returns after that.
        adapter.reset();
        YSetPluginEditorHook(m_previousHook);
    }
    // Null when the adapter's editorWindow is null or of another type; Open() uses the result
    // unchecked once CreateEditor() has reported success.
    YAudioPlugin::YEditor* Editor()
    {
        return dynamic_cast<YAudioPlugin::YEditor*>(adapter->editorWindow);
    }
    // The cast is unchecked and relies on the constructor having initialised the adapter with
    // YEqualizerAudioEffectPluginInterface.
    YEqualizerAudioEffectPlugin& Effect()
    {
        return *static_cast<YEqualizerAudioEffectPlugin*>(adapter->effect);
    }
    YEqualizerBase& Model() { return Effect().equalizer; }
    // Goes from the model's curveControl back to the contents, so it needs an editor that is open:
    // DestroyEditor() sets curveControl to null.
    YEqualizerEditorContents* Contents()
    {
        return YEqualizerEditorContents::Of(Model().curveControl);
    }
    void Open()
    {
        // A failed assertion leaves this helper but not the test that called it, which is why the
        // tests check Contents() for null before using it.
        ASSERT_TRUE(adapter->CreateEditor());
        if (styled)
            Editor()->SetStyle(&textured);
        adapter->ApplyEditorDefaultSize();
        // A width below 4 is taken as a window without a usable size yet, so it is refreshed
        // before it is shown.
        if (Editor()->GetCurrentSize().width < 4)
            Editor()->RefreshWindow();
        Editor()->ShowWindow();
        SettleAndDispatch();
    }

    // Members are destroyed in reverse order, so the style and the host declared above the adapter
    // outlive it, and the folder outlives the environment that points into it.
    TestFolder folder;
    ScopedEnvironment env;
    YTexturedStyle textured;
    // False when the style could not be loaded; Open() then leaves the editor with the style it
    // came with.
    bool styled = false;
    RecordingHostAdapter host;
    std::unique_ptr<YAudioEffectPluginToAudioPluginAdapter> adapter;

private:
    YPluginEditorHook* m_previousHook;
};

// The names of a control's children and of its caption buttons, one line each, indented by
// depth; the zoomers' and the caption panel's insides are the toolkit's and left out.
std::string Tree(const YControl* control, int depth = 0)
{
    std::string text(depth * 2, ' ');
    text += Ascii(control->GetName());
    if (control->IsCollapsed())
        text += " (collapsed)";
    // For the bands panel this gives "editors (collapsed) [Reset] [Invert]"; its child at depth 1
    // follows on a line of its own, two spaces in.
    for (const YCaptionButton* button : control->GetCaptionButtons())
        text += " [" + Ascii(button->name) + "]";
    text += "\n";
    const std::string name = Ascii(control->GetName());
    // A prefix test that takes in both ZoomerX and ZoomerY. The control's own line is already in
    // the text, so just its children are dropped.
    if (name.rfind("Zoomer", 0) == 0 || name == "CaptionPanel")
        return text;
    for (const YControl* child : control->GetChildren())
        text += Tree(child, depth + 1);
    return text;
}

TEST_F(EqualizerContentsTest, TheContentsFillThePageAsTheExpectedTree)
{
    Open();
    YEqualizerEditorContents* contents = Contents();
    ASSERT_NE(contents, nullptr) << "request 5 reached the contents through the editor hook";
    YEqualizerEditorContents::GraphEditor* graph = contents->GetGraphEditor();
    YControl* page = graph->GetParent();
    const std::string expected = "Graph\n"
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
                                 "  CaptionPanel\n";
    std::string shown;
    for (const YControl* child : page->GetChildren())
    {
        // Other children of the page are passed over. The two compared ones come in the page's
        // child order, so swapping them would fail as well.
        if (child == graph || child == contents->GetBandsPanel())
            shown += Tree(child);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(page->GetClientControl(), graph);
    EXPECT_EQ(Ascii(contents->GetBandsPanel()->GetCaption()), "Bands");
    EXPECT_TRUE(contents->GetBandsPanel()->Flags().Collapsable()) << "kept in the state";
    // The buttons stand in the graph's top layout, the panel in the page's bottom one.
    ASSERT_FALSE(graph->GetLayouts().IsEmpty());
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
    // Guards the indexing below, where all.Count() - 5 would be negative with fewer graphs.
    ASSERT_GE(all.Count(), 5);
    const YGraph* ours[] = {&graphs.bands, &graphs.autoListen, &graphs.curve, &graphs.secondCurve,
                            &graphs.areas};
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[all.Count() - 5 + i], ours[i]);
        EXPECT_EQ(ours[i]->IsOnTop(), ours[i] != &graphs.autoListen);
    }
    EXPECT_TRUE(graphs.curve.IsInteractive());
    EXPECT_FALSE(graphs.secondCurve.IsInteractive());
    EXPECT_TRUE(graphs.secondCurve.IsVisible());
    EXPECT_EQ(graphs.curve.colorIndex, 1);
    EXPECT_EQ(graphs.curve.ownColor.alpha, 0);
    // The horizontal axis runs over the base 10 logarithm of the frequency: about 1.301 for 20 Hz
    // to 4.301 for 20 kHz, three decades.
    EXPECT_DOUBLE_EQ(graph->xRange[0], std::log10(20.0));
    EXPECT_DOUBLE_EQ(graph->xRange[1], std::log10(20000.0));
    EXPECT_EQ(graph->yRange[0], -24.0);
    EXPECT_EQ(graph->yRange[1], 24.0);
    EXPECT_EQ(graph->leftRenderer, &graphs.gainAxis);
    EXPECT_NE(graph->bottomRenderer, nullptr);
    const std::string help = Ascii(graph->GetHelp());
    EXPECT_EQ(help.find("<name>Equalizer shape graph</name>"), 0u);
    EXPECT_NE(help.find("additional settings.<p>Note that response"), std::string::npos);

    // The effect, the model and the analyzer show this editor, and forget it when it goes.
    EXPECT_EQ(Effect().editorDisplay, graph);
    EXPECT_EQ(Effect().analyzerEditor, graph);
    EXPECT_EQ(Model().curveControl, graph);
    EXPECT_EQ(Effect().analyzer.GetDisplay(), &contents->GetDisplay());
    // The graph and contents pointers must not be followed from here on; the checks below read
    // just the effect and its model.
    adapter->DestroyEditor();
    EXPECT_EQ(Effect().editorDisplay, nullptr);
    EXPECT_EQ(Model().curveControl, nullptr);
    EXPECT_EQ(Effect().analyzer.GetDisplay(), nullptr) << "the display half went with them";
}

TEST_F(EqualizerContentsTest, PointImagesAreLoadedOnceAndTintedToTheBandColours)
{
    Open();
    // The count is static and so covers the whole process: it has to be 1 whether or not an
    // earlier test has already opened an editor.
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
        // A grey has equal channels and no hue; -1 marks it and also avoids dividing by zero
        // below.
        if (high - low < 1)
            return -1.0;
        // Each branch starts at its channel's place on a circle of six parts: pure green gives 2,
        // which is about 85.3 of 256, and pure blue gives 4, about 170.7.
        double h = high == r   ? (g - b) / (high - low)
                   : high == g ? 2 + (b - r) / (high - low)
                               : 4 + (r - g) / (high - low);
        // A red with more blue than green comes out negative: (255, 0, 128) gives about -0.5,
        // turned to 5.5, which is about 234.6 of 256.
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
        // Even bands use 120 and odd ones 60 as the last argument, so neighbouring bands differ by
        // more than their hue.
        expected.SetHSV(hues[band], 100, band % 2 == 0 ? 120 : 60);
        const YColor colour = YEqualizerEditorContents::BandColor(band);
        EXPECT_EQ(colour.red, expected.red);
        EXPECT_EQ(colour.green, expected.green);
        EXPECT_EQ(colour.blue, expected.blue);
        EXPECT_EQ(colour.alpha, 255);

        YBitmap* image = YEqualizerEditorContents::GetPointImage(band);
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->IsEmpty()) << "the built-in block has the picture";
        EXPECT_EQ(YPullPointIcons[band], image) << "the band graph draws it";
        // Every coloured pixel of the picture now has the band colour's hue.
        const double want = hueOf(expected);
        int32_t coloured = 0;
        const int32_t count = image->GetWidth() * image->GetHeight();
        for (int32_t i = 0; i < count; ++i)
        {
            const YColor& p = image->GetPixels()[i];
            const double h = hueOf(p);
            // Transparent and grey pixels carry no hue to compare, and in a dark pixel the
            // rounding of a channel by one step already turns the hue noticeably.
            if (p.alpha == 0 || h < 0 || std::max({p.red, p.green, p.blue}) < 60)
                continue;
            ++coloured;
            double d = std::fabs(h - want);
            // The shorter way round the circle counts: hues 254 and 0 are 2 apart, not 254. Band
            // 0, with hue 0, depends on this.
            d = std::min(d, 256.0 - d);
            // The bands' hues lie at least 31 apart, so a picture tinted for a neighbouring band
            // cannot pass within 4.
            EXPECT_LE(d, 4.0) << "pixel " << i;
        }
        // Without this a picture with no coloured pixels would pass the loop above unchecked.
        EXPECT_GT(coloured, 20);
    }
}

} // namespace
