// The shell's editor frame as the host adapters open it: the caption, its buttons and the
// control bar, and what the bar's controls do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/layouts/YLayout.h"
#include "tests/shell/ShellEditorTestSupport.h"

namespace
{

// Names come in the order the control holds its buttons, so comparing the result checks the order
// as well as the set.
std::vector<std::string> CaptionNames(const YControl* control)
{
    std::vector<std::string> names;
    for (const YCaptionButton* button : control->GetCaptionButtons())
        names.push_back(Ascii(button->name));
    return names;
}

class ShellEditorFrameTest : public ShellEditorTest
{
protected:
    // Walks the bar layout by layout. A static has its shown text listed with "label " before it,
    // any other control its name, so the upsampling label and its switcher give "label Upsampling"
    // and "upsampling".
    std::vector<std::string> BarNames() const
    {
        std::vector<std::string> names;
        for (YLayout* layout : Frame()->GetBar()->GetLayouts())
        {
            for (YControl* control : layout->GetControls())
                names.push_back(dynamic_cast<YStatic*>(control) != nullptr
                                    ? "label " +
                                          ShownOf(static_cast<YStatic*>(control)->GetContent())
                                    : Ascii(control->GetName()));
        }
        return names;
    }
    // ASSERT_NE needs a function returning void, so EXPECT_NE reports a wrong name here. Pass only
    // the name of a control that is a YButton, since the result is dereferenced.
    YButton& BarButton(const char* name)
    {
        auto* button = dynamic_cast<YButton*>(Bar(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
};

TEST_F(ShellEditorFrameTest, TheFrameHasTheCaptionItsButtonsAndTheBarInOrder)
{
    // Help files are written only for these four names. The settings button and AGC get none, and
    // their help is expected to be empty below.
    WriteDocumentation("Vellumbra", "The product's help.");
    WriteDocumentation("FChannelMode", "Channel mode help.");
    WriteDocumentation("FUpsampling", "Upsampling help.");
    WriteDocumentation("FAHPresets", "Slots help.");
    struct Case
    {
        const char* name;
        YPluginInterfaceFunction effect;
        bool withSet;
    };
    HalvingEffect::withGain = false;
    const Case cases[] = {{"equalizer", &YEqualizerAudioEffectPluginInterface, true},
                          {"no output gain", &AdapterTestEffectInterface, false}};
    for (const Case& c : cases)
    {
        Make(c.effect);
        // Set before Open, so the mode button has to show a mode that the shell already had when
        // the editor was built.
        shell->requestedChannelMode = YAudioPlugin::LeftRight + 1;
        Open();
        YAudioPlugin::YEditor* editor = Editor();
        ASSERT_NE(Frame(), nullptr) << c.name;
        EXPECT_EQ(ShownOf(editor->GetCachedCaptionContent()), "Vellumbra (7.10)") << c.name;
        EXPECT_EQ(Ascii(editor->GetCaption()), "Vellumbra (7.10)")
            << "for a style without styled captions";
        EXPECT_EQ(Ascii(editor->GetHelp()), "The product's help.") << c.name;

        std::vector<std::string> captions = CaptionNames(editor);
        // Stops the test before end() - 2 below could point in front of the first name.
        ASSERT_GE(captions.size(), 2u);
        // Only the last two names are compared, because the adapter may put buttons of its own
        // before them.
        EXPECT_EQ(std::vector<std::string>(captions.end() - 2, captions.end()),
                  (std::vector<std::string>{"ChannelMode", "settings"}))
            << c.name << ": after the adapter's own";
        YCaptionButton* mode = Frame()->GetChannelModeButton();
        EXPECT_EQ(
            Ascii(mode->content->text),
            Ascii(YKorvantaAudioEffectPlugin::GetChannelModeShortName(YAudioPlugin::LeftRight + 1)))
            << c.name;
        EXPECT_EQ(mode->minimalWidth, 36);
        EXPECT_EQ(Ascii(mode->description), "Channel mode help.");
        YCaptionButton* settings =
            editor->GetCaptionButtons()[editor->GetCaptionButtons().Count() - 1];
        EXPECT_NE(settings->flags & YCaptionButton::Separate, 0u);
        EXPECT_EQ(Ascii(settings->description), "") << "a missing file gives no help";

        std::vector<std::string> bar{"label Upsampling",
                                     "upsampling",
                                     "AGC",
                                     "SetAGC",
                                     "presets",
                                     "AH",
                                     "Morph",
                                     "copy",
                                     "paste"};
        // Index 3 is "SetAGC": the label is 0, the switcher 1 and "AGC" 2. An effect without
        // output gain has every other control in the same order.
        if (!c.withSet)
            bar.erase(bar.begin() + 3);
        EXPECT_EQ(BarNames(), bar) << c.name;
        EXPECT_EQ(Frame()->GetBar()->GetPlacingLayout(), editor->GetLayouts()[0])
            << "the bar claims the bottom edge first";
        // Both sides are truth values, so this asks two things at once: "presets" has a horizontal
        // ratio, and no other control in the bar has one.
        for (YLayout* layout : Frame()->GetBar()->GetLayouts())
            for (YControl* control : layout->GetControls())
                EXPECT_EQ(control->GetLayoutRatio().x != 0, control == Bar("presets"))
                    << Ascii(control->GetName());
        EXPECT_EQ(Ascii(Bar("upsampling")->GetHelp()), "Upsampling help.");
        EXPECT_EQ(Ascii(Bar("presets")->GetHelp()), "Slots help.");
        EXPECT_EQ(Ascii(Bar("AGC")->GetHelp()), "");
        // Looks for one fragment only, so the rest of this help text can be reworded without
        // touching the test.
        EXPECT_NE(Ascii(Bar("AH")->GetHelp()).find("<name>A/B button</name>"), std::string::npos);
        EXPECT_EQ(ShownOf(BarButton("AH").GetContent()), "A/B");
        EXPECT_EQ(BarButton("Morph").GetIcon(), YStdIconArrow);
        EXPECT_EQ(BarButton("copy").GetIcon(), YStdIconClipboardCopy);
        EXPECT_EQ(BarButton("paste").GetIcon(), YStdIconClipboardPaste);
        EXPECT_EQ(Frame()->GetSlotSelector()->GetItemCount(), 8);
        EXPECT_EQ(Frame()->GetSlotSelector()->GetFontNumber(), 1);
        EXPECT_TRUE(shell->slotSelectorShown.load());
    }
    // The loop ends on the effect without "SetAGC", so the picture needs a new shell with the
    // equalizer to show the full bar.
    if (styled)
    {
        Make(&YEqualizerAudioEffectPluginInterface);
        Open();
        WriteArtefactOf(*Editor(), "shell-editor.png");
    }
}

// Opens the editor twice, as the exchange setting is taken up on opening. The first time nothing
// is stored: "0" is written and the address stays empty. The second time the setting is "1" and
// the address is built from the stored server and a fixed page name.
TEST_F(ShellEditorFrameTest, OpeningSetsTheExchangeSettingUp)
{
    Open();
    EXPECT_EQ(PluginConfigurationValue("OnlinePresetExchange"), "0") << "written when missing";
    EXPECT_EQ(Ascii(shell->presetManager.exchangeAddress), "");
    SetPluginConfigurationValue("PresetExchangeServer", "127.0.0.1:8124");
    SetPluginConfigurationValue("OnlinePresetExchange", "1");
    Open();
    EXPECT_EQ(Ascii(shell->presetManager.exchangeAddress),
              "http://127.0.0.1:8124/yonlinepresetexchange.php");
}

// Takes YMakeShellStyle through two folders, first one without any style file, then one whose only
// file is not a style. Both times it must return a style and not throw.
TEST_F(ShellEditorFrameTest, AStyleFolderWithoutStylesKeepsTheInstalledStyle)
{
    const std::string styles =
        Ascii(YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), "YTexturedStyles"));
    std::filesystem::create_directories(styles);
    YXMLItem settings("StyleConfiguration");
    YKorvantaAudioEffectPlugin::ReadStyleSettings(
        YKorvantaAudioEffectPlugin::GetStyleSettingsPath(), settings);
    std::unique_ptr<YTexturedStyle> style;
    ASSERT_NO_THROW(style = YMakeShellStyle(settings));
    ASSERT_NE(style, nullptr);
    // The editor opens in it: here the built style file stands for the library's own.
    if (styled && LoadInstalledStyle(*style))
    {
        Open();
        // Pixels are read only after the refresh, the update and a run of the loop, so that
        // painting still pending gets into the picture.
        auto shot = [&]
        {
            Editor()->RefreshWindow();
            Editor()->UpdateDisplay();
            Run();
            return EditorPixels();
        };
        // Taken before SetStyle, while the editor is still in the fixture's style. This is the
        // picture the second one is held against.
        const std::vector<uint32_t> installed = shot();
        Editor()->SetStyle(style.get());
        const std::vector<uint32_t> kept = shot();
        // Two empty pictures would also be equal, so the size is checked before the comparison
        // means anything.
        EXPECT_GT(installed.size(), 10000u);
        EXPECT_TRUE(installed == kept) << "the editor looks as in the installed style";
        // The editor was given a bare pointer to the object in "style", and the assignment further
        // down destroys that object. The fixture's style must be back in place by then.
        Editor()->SetStyle(&textured);
        Run();
    }
    // A style file that cannot be read is passed over like a missing one.
    std::ofstream(styles + "/Broken.yrf") << "not a style";
    // The temporary stream closed at the end of its statement, so the file is complete here. The
    // attribute names the style without the .yrf extension.
    settings.SetAttribute("Style", "Broken");
    ASSERT_NO_THROW(style = YMakeShellStyle(settings));
    EXPECT_EQ(Ascii(style->GetCurrentStyleName()), "Default") << "the built-in style";
}

// The style the library brings and the installed Default.yrf are one style: without Style.cfg
// the editor looks the same whichever of the two it is drawn in, in the colours the style was
// made with (the fixture's style is the built file read without settings).
TEST_F(ShellEditorFrameTest, WithoutStyleCfgTheInstalledFileAndTheBuiltInStyleLookTheSame)
{
    if (!styled)
        GTEST_SKIP() << "the installed style was not built";
    // Points the search for shared data at the test's own folder, so that a style installed on the
    // machine cannot take part. The path below lies inside that folder.
    env.Set("XDG_DATA_DIRS", folder.Path("shared"));
    const std::string shared = folder.Path("shared/Korvanta/YTexturedStyles");
    YXMLItem settings("StyleConfiguration");
    YKorvantaAudioEffectPlugin::ReadStyleSettings(
        YKorvantaAudioEffectPlugin::GetStyleSettingsPath(), settings);
    Open();
    std::vector<std::vector<uint32_t>> shots;
    // The order fixes the indexes used at the end: shots[0] is the built-in style, shots[1] the
    // installed file.
    for (const bool installed : {false, true})
    {
        SCOPED_TRACE(installed ? "Default.yrf installed" : "the built-in style");
        // Does nothing when the folder is missing, so the first round starts without an installed
        // style whatever was there before.
        std::filesystem::remove_all(shared);
        if (installed)
        {
            std::filesystem::create_directories(shared);
            std::filesystem::copy_file(std::string(VELLUMBRA_STYLE_DIR) + "/Default.yrf",
                                       shared + "/Default.yrf");
        }
        std::unique_ptr<YTexturedStyle> style = YMakeShellStyle(settings);
        ASSERT_NO_THROW(style->LoadDefinition(nullptr));
        EXPECT_EQ(Ascii(style->GetCurrentStyleName()), "Default");
        // The style's own main colours, as its definition gives them, with none painted over.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Ascii(style->GetMainColor(i).ToText()), Ascii(textured.GetMainColor(i).ToText()))
                << "main colour " << i;
        Editor()->SetStyle(style.get());
        Editor()->RefreshWindow();
        Editor()->UpdateDisplay();
        Run();
        shots.push_back(EditorPixels());
        if (installed)
            WriteArtefactOf(*Editor(), "shell-editor-default-style.png");
        // "style" is destroyed at the end of each round, so the editor goes back to the fixture's
        // style before that.
        Editor()->SetStyle(&textured);
        Run();
    }
    EXPECT_GT(shots[0].size(), 10000u);
    EXPECT_TRUE(shots[0] == shots[1]) << "the two styles draw the editor differently";
}

TEST_F(ShellEditorFrameTest, ReopeningShowsTheCurrentSlotAndAClosedEditorIsNotTouched)
{
    Open();
    ClickSlot(2);
    EXPECT_EQ(shell->currentSlot, 2);
    // Closing must clear the shell's pointers to the frame, the hooks and the morph dialog. The
    // calls that follow rely on that to leave deleted controls alone.
    shell->DestroyEditor();
    EXPECT_EQ(shell->editorFrame, nullptr);
    EXPECT_EQ(shell->editorHooks, nullptr);
    EXPECT_EQ(shell->morphDialog, nullptr);
    EXPECT_FALSE(shell->slotSelectorShown.load());
    // Neither reaches a control that went with the editor.
    shell->ProcessProgramChange(0, 0.0, 0, 5);
    // Program 5 was asked for while no selector existed. It must neither switch the slot now nor
    // come up later: after reopening, slot 2 is still the selected one.
    shell->OnAutomationUpdatePeriod();
    shell->OnPresetMorph();
    Run();
    EXPECT_EQ(shell->currentSlot, 2) << "no selector, no switch";
    Open();
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 2);
    // With the editor open a program change reaches the selector.
    shell->ProcessProgramChange(0, 0.0, 0, 12);
    shell->OnAutomationUpdatePeriod();
    Run();
    // Program 12 ends on slot 4, which fits counting round the eight slots: 12 - 8 = 4.
    EXPECT_EQ(shell->currentSlot, 4);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 4);
}

// One editor serves all the steps, so each starts from the state the step before left. Moving a
// step changes the numbers the later ones expect.
TEST_F(ShellEditorFrameTest, TheBarsControlsReachThePlugin)
{
    Open();
    // Upsampling one step up.
    auto* upsampling = static_cast<YSwitcher*>(Bar("upsampling"));
    ClickOn(*upsampling->GetUpButton());
    EXPECT_EQ(shell->upsamplingSetting, 2);
    EXPECT_EQ(shell->GetUpsamplingFactor(), 2);

    // AGC on and off, processing set up each time.
    const int32_t inits = shell->initCount;
    ClickOn(BarButton("AGC"));
    EXPECT_TRUE(shell->automaticGain);
    EXPECT_TRUE(BarButton("AGC").IsSwitched());
    EXPECT_EQ(shell->initCount, inits + 1);
    ClickOn(BarButton("AGC"));
    EXPECT_FALSE(shell->automaticGain);
    EXPECT_EQ(shell->initCount, inits + 2);

    // A/B from the start goes to B, then back to A; the selector follows.
    ClickOn(BarButton("AH"));
    EXPECT_EQ(shell->currentSlot, 1);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 1);
    ClickOn(BarButton("AH"));
    EXPECT_EQ(shell->currentSlot, 0);
    EXPECT_EQ(Frame()->GetSlotSelector()->GetSelected(), 0);
    // Slot 0 was current before this click, so 0 becomes the previous slot while 2 becomes the
    // current one.
    ClickSlot(2);
    EXPECT_EQ(shell->currentSlot, 2);
    EXPECT_EQ(shell->previousSlot, 0);

    // Copy, change, paste: the copied value is back.
    shell->SetParameter(0, 0.25, false);
    // The value is read back instead of assuming 0.25, so the test holds even if the parameter
    // rounds what it is given.
    const double copied = shell->GetParameter(0);
    ClickOn(BarButton("copy"));
    shell->SetParameter(0, 0.75, false);
    // If the second value had not taken effect, the paste check below would pass without any
    // paste.
    ASSERT_NE(shell->GetParameter(0), copied);
    ClickOn(BarButton("paste"));
    EXPECT_NEAR(shell->GetParameter(0), copied, 1e-9);

    // Morph opens the ABCD window; its Cancel closes it.
    bool opened = false;
    // Registered before the click, so that the step is waiting when the window appears. It returns
    // false, and is tried again, until the window is shown; after closing it, true ends the watch.
    WatchUntil(
        [&]
        {
            YWindow* window = Frame()->GetMorphWindow();
            if (window == nullptr || !window->IsWindowShown())
                return false;
            opened = true;
            EXPECT_EQ(Ascii(window->GetCaption()), "ABCD morphing");
            window->Close(2);
            return true;
        });
    ClickOn(BarButton("Morph"));
    RunUntilWatched();
    EXPECT_TRUE(opened);
    // The frame must drop its pointer once the window has closed, not just hide the window.
    EXPECT_EQ(Frame()->GetMorphWindow(), nullptr);
}

} // namespace
