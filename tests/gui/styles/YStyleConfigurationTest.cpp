#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YException.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YColorControls.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YValueControls.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/files/YFileDialog.h"
#include "gui/styles/YStyleConfiguration.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/styles/YTexturedStyleConfiguration.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "presets/model/YPresetGUIHook.h"
#include "services/YModule.h"
#include "services/YResourceTable.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{
constexpr YColor Red = YColor::FromRGBA(255, 0, 0, 255);

std::string Hex(const YColor& colour)
{
    return Ascii(colour.ToText());
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

YControl* Named(YControl& parent, const char* name)
{
    for (YControl* child : parent.GetChildren())
    {
        if (Ascii(child->GetName()) == name)
            return child;
        if (YControl* found = Named(*child, name))
            return found;
    }
    return nullptr;
}

// The installed style whose saving writes part of the file and then fails, as a full disk
// would.
class FailingSaveStyle : public YTexturedStyle
{
public:
    void SaveBinary(YStream& stream) override
    {
        if (!failSave)
            return YTexturedStyle::SaveBinary(stream);
        stream.Write("partial", 7);
        throw YException(YString("Disk full"));
    }
    bool failSave = false;
};

// The errors the commands showed.
struct ShownErrors
{
    static inline std::vector<std::string> seen;
    static void Error(YControl*, const YString& message) { seen.push_back(Ascii(message)); }
};

class YStyleConfigurationTest : public DialogTest
{
protected:
    YStyleConfigurationTest()
        : styled(&textured, YSize{240, 160}, "Styled"), other(&unit, YSize{160, 100}, "Other")
    {
        env.Set("HOME", folder.Path("home").c_str());
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_HOME", nullptr);
        std::filesystem::create_directories(folder.Path("home"));
        EXPECT_TRUE(LoadInstalledStyle(textured));
        // Cancel loads the style file of the snapshot from here.
        textured.SetFolder(YString::FromAnsi(VELLUMBRA_STYLE_DIR));
        styledProbe = new ProbeControl(&styled, "probe", YPoint{10, 40}, YSize{20, 20});
        otherProbe = new ProbeControl(&other, "probe", YPoint{10, 10}, YSize{20, 20});
        styled.Open(YPoint{40, 40});
        other.Open(YPoint{600, 40});
        Run();
        ShownErrors::seen.clear();
        YFileCommandDialogs::Current().showError = &ShownErrors::Error;
    }
    ~YStyleConfigurationTest() override
    {
        YFileCommandDialogs::Reset();
        styled.SetStyle(&unit);
    }

    // Press and release at the control's middle without running the loop: for steps that
    // run inside a modal loop.
    void Press(YControl& control)
    {
        const YPoint at = ScreenCentre(control);
        backend->MouseMove(at);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        backend->Advance(1000);
    }
    YWindow* Foreground() { return system->GetForegroundControl(); }
    // Inside a file dialog's run: goes to the test folder, takes the name and presses OK.
    void ChooseInFileDialog(const std::string& name)
    {
        auto* dialog = dynamic_cast<YFileDialog*>(Foreground());
        ASSERT_NE(dialog, nullptr);
        dialogTitle = Ascii(dialog->GetCaption());
        dialogType = Ascii(dialog->GetFileTypeText(0));
        dialog->GoToPath(folder.YPath(), true);
        if (dialog->GetFileNameEdit() != nullptr)
            dialog->GetFileNameEdit()->SetText(YString::FromAnsi(name.c_str()));
        else
            dialog->SetFileName(YString::FromAnsi(name.c_str()), true);
        ClickOn(*dialog->GetOkButton(), false);
    }

    TestFolder folder;
    ScopedEnvironment env;
    FailingSaveStyle textured;
    LiveWindow styled;
    LiveWindow other;
    ProbeControl* styledProbe = nullptr;
    ProbeControl* otherProbe = nullptr;
    RecordingPresetGUI presetGui;
    std::string dialogTitle;
    std::string dialogType;
};

// The window is built in its order: four colour rows in two grid rows, the definition
// buttons, OK and Cancel, the preset bar asked for in its own caption with the arrows.
TEST_F(YStyleConfigurationTest, TheWindowHasItsControlsAndAsksForThePresetBarInItsCaption)
{
    YBaseStyleConfiguration window(&styled, &textured, false);
    EXPECT_EQ(presetGui.calls, std::vector<std::string>{"bar arrows"});
    ASSERT_EQ(presetGui.lastManager, &window.GetPresets());
    EXPECT_EQ(Ascii(presetGui.lastManager->name), "ybasestyleconfiguration");
    EXPECT_EQ(window.GetPresets().presetButton, &window) << "the bar went to the window";
    ASSERT_NE(presetGui.lastKind, nullptr);
    EXPECT_NE(presetGui.lastKind->makeRow, nullptr);
    EXPECT_EQ(Ascii(window.GetCaption()), "Style configuration");
    EXPECT_FALSE(window.IsChanged());

    window.ShowModeless(&styled);
    Run();
    YControl* rows[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const std::string name = "maincoloreditor" + std::to_string(i);
        rows[i] = Named(window, name.c_str());
        ASSERT_NE(rows[i], nullptr) << name;
        EXPECT_EQ(Ascii(rows[i]->GetCaption()), "Main color " + std::to_string(i));
        EXPECT_GE(rows[i]->GetCurrentSize().height, 32);
    }
    EXPECT_EQ(rows[0]->GetPositionInWindow().y, rows[1]->GetPositionInWindow().y);
    EXPECT_LT(rows[0]->GetPositionInWindow().x, rows[1]->GetPositionInWindow().x);
    EXPECT_GT(rows[2]->GetPositionInWindow().y, rows[0]->GetPositionInWindow().y);
    EXPECT_EQ(rows[2]->GetPositionInWindow().x, rows[0]->GetPositionInWindow().x);
    for (const char* name : {"loaddef", "savedef", "ok", "cancel"})
        EXPECT_NE(Named(window, name), nullptr) << name;
    window.RepaintNow();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shown);
    WriteArtefact(shown, "base-style-configuration.png");
    window.Close(1);
    Run();
}

// OK without a change answers false; Cancel without one answers true, having loaded the
// snapshot again.
TEST_F(YStyleConfigurationTest, OkWithoutAChangeAnswersFalseAndCancelAlwaysTrue)
{
    for (const char* button : {"ok", "cancel"})
    {
        SCOPED_TRACE(button);
        Later(
            [&, button]
            {
                YControl* pressed = Named(*Foreground(), button);
                ASSERT_NE(pressed, nullptr);
                ClickOn(*pressed, false);
            });
        // The window returns at once; its answer comes once the user has ended it.
        std::optional<bool> changed;
        textured.YBaseStyle::ShowConfigurationDialog(&styled, [&](bool c) { changed = c; });
        EXPECT_FALSE(changed.has_value());
        Run();
        ASSERT_TRUE(changed.has_value());
        EXPECT_EQ(*changed, std::string(button) == "cancel");
    }
}

// A colour chosen with the mouse in the colour editor goes into the style's definition at
// once and every window of the style is painted again (none of another style); Cancel
// puts the colour back.
TEST_F(YStyleConfigurationTest, AChosenColourRecoloursTheStylesWindowsAndCancelRestoresIt)
{
    const YColor before = textured.GetMainColor(2);
    ASSERT_NE(Hex(before), Hex(Red));
    auto window = std::make_unique<YBaseStyleConfiguration>(&styled, &textured, false);
    auto* button = dynamic_cast<YColorSelectButton*>(Named(*window, "maincoloreditor2"));
    ASSERT_NE(button, nullptr);

    int32_t changes = 0;
    std::string definitionAfterChange;
    int32_t styledPaints = -1;
    int32_t otherPaints = -1;
    YColor swatch;
    struct Steps : YEventTarget
    {
        std::function<void()> clicked;
        std::function<void()> changed;
        void Click(const YOnClickParams&)
        {
            if (clicked)
                std::exchange(clicked, nullptr)();
        }
        void Change(const YOnNotifyParams&)
        {
            // A copy runs: the step may replace itself.
            const std::function<void()> now = changed;
            if (now)
                now();
        }
    } steps;
    button->onButtonClick.AddHandler(&steps, &Steps::Click);
    button->onChange.AddHandler(&steps, &Steps::Change);
    steps.clicked = [&]
    {
        // The colour editor's window: palette red, then OK.
        YWindow* editorWindow = Foreground();
        ASSERT_NE(editorWindow, window.get());
        auto* editor = dynamic_cast<YColorEditor*>(editorWindow->GetClientControl());
        ASSERT_NE(editor, nullptr);
        styledProbe->paints = 0;
        otherProbe->paints = 0;
        Press(*editor->GetChild(1));
        Press(*Named(*editorWindow, "buttonok"));
    };
    steps.changed = [&]
    {
        if (++changes < 2)
            return;
        // OK of the colour editor told its change: the style holds red now.
        definitionAfterChange =
            Ascii(textured.GetResources().GetAttribute("maincolor2", YString()));
        Settle();
        styledPaints = styledProbe->paints;
        otherPaints = otherProbe->paints;
        window->RepaintNow();
        YBitmap shown;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window.get())), shown);
        WriteArtefact(shown, "base-style-configuration-red.png");
        const YPoint at = button->GetPositionInWindow();
        const YSize size = button->GetCurrentSize();
        swatch =
            shown.GetPixels()[(at.y + size.height / 2) * shown.GetWidth() + at.x + size.width / 2];
        steps.changed = nullptr;
        Press(*Named(*window, "cancel"));
    };
    Later([&] { Press(*button); });
    window->ShowModal(&styled);
    Run();

    EXPECT_EQ(changes, 2);
    EXPECT_EQ(definitionAfterChange, Hex(Red));
    EXPECT_GT(styledPaints, 0) << "the window of the style was painted again";
    EXPECT_EQ(otherPaints, 0) << "a window of another style was left alone";
    EXPECT_EQ(Hex(swatch), Hex(Red)) << "the colour button shows the style's colour";
    EXPECT_TRUE(window->IsChanged());
    EXPECT_EQ(Hex(textured.GetMainColor(2)), Hex(before)) << "Cancel put it back";
    EXPECT_EQ(Ascii(textured.GetResources().GetAttribute("maincolor2", YString())), Hex(before));
}

// Presets hold the four colours as colour texts; a short text is opaque; a missing value
// keeps its colour. The icon shows four swatches of 24 x 24 at the style's scale.
TEST_F(YStyleConfigurationTest, PresetsCarryTheFourColoursAndTheirIconShowsThemInOrder)
{
    YBaseStyleConfiguration window(&styled, &textured, false);
    const YColor kept = textured.GetMainColor(3);
    YXMLItem preset("preset");
    preset.SetAttribute("value0", "11223344");
    preset.SetAttribute("value1", "00FF0080");
    preset.SetAttribute("value2", "00FF00");
    ASSERT_TRUE(window.GetPresets().LoadPreset(preset, &window));
    EXPECT_EQ(Hex(textured.GetMainColor(0)), "11223344");
    EXPECT_EQ(Hex(textured.GetMainColor(1)), Hex(YColor::FromRGBA(0, 255, 0, 128)));
    EXPECT_EQ(Hex(textured.GetMainColor(2)), Hex(YColor::FromRGBA(0, 255, 0, 255)));
    EXPECT_EQ(Hex(textured.GetMainColor(3)), Hex(kept));
    EXPECT_EQ(Ascii(textured.GetResources().GetAttribute("maincolor1", YString())), "00FF0080");
    EXPECT_TRUE(window.IsChanged());

    YXMLItem stored("preset");
    ASSERT_TRUE(window.StorePreset(stored));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Ascii(stored.GetAttribute(
                      YString::Concat(YString("value"), YString::FromInteger(i)), YString())),
                  Hex(textured.GetMainColor(i)));

    preset.RemoveAttribute("value0");
    YContent content;
    ASSERT_TRUE(presetGui.lastKind->makeRow(window.GetPresets(), preset, &content, &window));
    ASSERT_NE(content.Get(), nullptr);
    const auto* object = dynamic_cast<const YBitmapContentObject*>(content.Get()->object);
    ASSERT_NE(object, nullptr);
    const YBitmap* icon = &object->Bitmap();
    const int32_t w = textured.ScaleX(24);
    ASSERT_EQ(icon->GetWidth(), 4 * w);
    ASSERT_EQ(icon->GetHeight(), textured.ScaleY(24));
    const char* expected[4] = {"000000FF", "00FF0080", "00FF00FF", "000000FF"};
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t x : {i * w, i * w + w - 1})
            EXPECT_EQ(Hex(icon->GetPixels()[(icon->GetHeight() - 1) * icon->GetWidth() + x]),
                      expected[i])
                << "swatch " << i << " at " << x;
}

// A definition saved through the dialog loads back to the same definition; a save that
// fails half-way keeps the old file byte for byte and says so; a file that is no style
// shows only the fixed message and changes nothing.
TEST_F(YStyleConfigurationTest, DefinitionsSaveAndLoadThroughTheFileDialogAndFailuresKeepFiles)
{
    YBaseStyleConfiguration window(&styled, &textured, false);
    window.ShowModeless(&styled);
    Run();
    const YString savedMain = textured.GetResources().GetAttribute("maincolor0", YString());

    Later([&] { ChooseInFileDialog("mine"); });
    window.SaveDefinitionFile(YOnClickParams{});
    Run();
    EXPECT_EQ(dialogTitle, "Save style definition");
    EXPECT_EQ(dialogType, "Style definition files (yrf)");
    const std::string path = folder.Path("mine.yrf");
    const std::string first = ReadBytes(path);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(ShownErrors::seen.empty());
    EXPECT_FALSE(window.IsChanged()) << "saving changes nothing";

    // Saving over it with a failure: the old bytes stay.
    textured.failSave = true;
    ShownErrors::seen.clear();
    Later([&] { ChooseInFileDialog("mine"); });
    YFileCommandDialogs::Current().confirm = [](YControl*, const YString&,
                                                std::function<void()> yes) { yes(); };
    window.SaveDefinitionFile(YOnClickParams{});
    Run();
    textured.failSave = false;
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_EQ(ShownErrors::seen, std::vector<std::string>{"Could not save the style definition."});
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_TRUE(entry.path().filename() == "mine.yrf" || entry.path().filename() == "home")
            << "left behind: " << entry.path();

    // Loading it back after a change of colour gives the saved definition.
    *textured.GetMainColorVariable(0) = Red;
    window.ApplyMainColors();
    Later([&] { ChooseInFileDialog("mine.yrf"); });
    window.LoadDefinitionFile(YOnClickParams{});
    Run();
    EXPECT_EQ(dialogTitle, "Load style definition");
    EXPECT_TRUE(ShownErrors::seen.size() == 1) << "no new message";
    EXPECT_EQ(Ascii(textured.GetResources().GetAttribute("maincolor0", YString())),
              Ascii(savedMain));
    EXPECT_EQ(Hex(textured.GetMainColor(0)), Ascii(savedMain));

    // A file that is no style resource file: only the fixed text, the style as it was.
    std::ofstream(folder.Path("broken.yrf"), std::ios::binary) << "not a style at all";
    ShownErrors::seen.clear();
    Later([&] { ChooseInFileDialog("broken.yrf"); });
    window.LoadDefinitionFile(YOnClickParams{});
    Run();
    EXPECT_EQ(ShownErrors::seen,
              std::vector<std::string>{"Error loading specified style definition."});
    EXPECT_EQ(Hex(textured.GetMainColor(0)), Ascii(savedMain));
    window.Close(1);
    Run();
}

// The textured window lists the folder's style files in name order ignoring case, without
// folders, other types or names that are no plain file names, with the loaded style chosen;
// the trackers set the factors on their grid within 80 % to 200 % at once; Cancel loads the
// style file and factors of the start again.
TEST_F(YStyleConfigurationTest, TheTexturedWindowListsStylesAppliesFactorsAndCancelRestores)
{
    const std::string installed = std::string(VELLUMBRA_STYLE_DIR) + "/Default.yrf";
    for (const char* name : {"Default.yrf", "dark.yrf", "Blue.yrf", "bad\\name.yrf"})
        std::filesystem::copy_file(installed, folder.Path(name));
    std::filesystem::create_directories(folder.Path("Folder.yrf"));
    std::ofstream(folder.Path("notes.txt")) << "not a style";
    textured.SetFolder(folder.YPath());
    YXMLItem start;
    textured.StoreSettings(start);
    start.SetAttribute("Style", "Default");
    start.SetAttribute("ResizeX", "1");
    start.SetAttribute("ResizeY", "1.2");
    textured.LoadSettings(start);
    textured.LoadDefinition(nullptr);

    YTexturedStyleConfiguration window(&styled, &textured);
    std::string listed;
    for (int32_t i = 0; i < window.GetStyleList()->GetCount(); ++i)
        listed += (i > 0 ? " " : "") + Ascii(window.GetStyleList()->GetItem(i)->text);
    EXPECT_EQ(listed, "Blue dark Default");
    EXPECT_EQ(window.GetChosenStyle(), 2);
    EXPECT_FALSE(window.IsChanged()) << "choosing the loaded style applies nothing";
    EXPECT_EQ(window.GetResizeY().GetValue(), 1.2);
    EXPECT_EQ(Ascii(presetGui.lastManager->name), "ybasestyleconfiguration");
    auto* colours = Named(window, "colors");
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(presetGui.lastManager, &window.GetPresets());
    EXPECT_EQ(window.GetPresets().presetButton, colours) << "the bar is in the colour panel";
    EXPECT_EQ(Named(*colours, "maincoloreditor3") != nullptr, true);
    window.ShowModeless(&styled);
    Run();
    window.RepaintNow();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&window)), shown);
    WriteArtefact(shown, "textured-style-configuration.png");

    auto* tracker = dynamic_cast<YTracker*>(Named(window, "resizex"));
    ASSERT_NE(tracker, nullptr);
    const struct
    {
        double set;
        double factor;
    } cases[] = {{1.5, 1.5}, {1.43, 1.4}, {0.5, 0.8}, {3.0, 2.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        window.GetResizeX().Set01((c.set - 0.8) / 1.2);
        tracker->PostChange();
        Run();
        EXPECT_NEAR(textured.GetResizeX(), c.factor, 1e-9);
        YXMLItem stored;
        textured.StoreSettings(stored);
        EXPECT_NEAR(std::stod(Ascii(stored.GetAttribute("ResizeX", YString()))), c.factor, 1e-9);
        EXPECT_EQ(Ascii(stored.GetAttribute("Style", YString())), "Default");
    }
    EXPECT_TRUE(window.IsChanged());

    window.GetStyleList()->SetCurrentIndex(1, true);
    Run();
    EXPECT_EQ(Ascii(textured.GetCurrentStyleName()), "dark");
    window.OnCancel(YOnClickParams{});
    Run();
    EXPECT_EQ(Ascii(textured.GetCurrentStyleName()), "Default");
    EXPECT_NEAR(textured.GetResizeX(), 1.0, 1e-9);
    EXPECT_NEAR(textured.GetResizeY(), 1.2, 1e-9);
}
// Without a style file the built-in style is listed as "Default" and chosen as a file's would
// be; Cancel, Escape and the window's close request put back what was there when the window
// opened (without a throw, the window closed), and what OK keeps comes back in a style made
// afresh from the stored settings, as at the next start.
TEST_F(YStyleConfigurationTest, WithoutAStyleFileTheBuiltInStyleIsListedAndEachWayOutKeepsOrRestores)
{
    YGetModuleInstance();
    textured.SetModule(YModuleInstance.load());
    std::filesystem::create_directories(folder.Path("no styles"));
    textured.SetFolder(folder.YPath("no styles"));
    YXMLItem start;
    textured.StoreSettings(start);
    start.SetAttribute("Style", "Default");
    start.SetAttribute("ResizeX", "1");
    start.SetAttribute("ResizeY", "1.2");
    ASSERT_NO_THROW(textured.LoadSettings(start));
    textured.LoadDefinition(nullptr);
    enum class Way
    {
        Cancel,
        Escape,
        CloseRequest,
        Ok,
    };
    const struct
    {
        const char* name;
        Way way;
    } ways[] = {{"Cancel", Way::Cancel},
                {"Escape", Way::Escape},
                {"close request", Way::CloseRequest},
                {"OK", Way::Ok}};
    for (const auto& w : ways)
    {
        SCOPED_TRACE(w.name);
        auto window = std::make_unique<YTexturedStyleConfiguration>(&styled, &textured);
        ASSERT_EQ(window->GetStyleList()->GetCount(), 1);
        EXPECT_EQ(Ascii(window->GetStyleList()->GetItem(0)->text), "Default");
        EXPECT_EQ(window->GetChosenStyle(), 0) << "the style in use is chosen";
        window->ShowModeless(&styled);
        Run();
        if (w.way == Way::Cancel)
        {
            window->RepaintNow();
            YBitmap shown;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window.get())), shown);
            WriteArtefact(shown, "textured-style-configuration-built-in.png");
        }
        auto* tracker = dynamic_cast<YTracker*>(Named(*window, "resizex"));
        ASSERT_NE(tracker, nullptr);
        window->GetResizeX().Set01((1.5 - 0.8) / 1.2);
        tracker->PostChange();
        Run();
        EXPECT_NEAR(textured.GetResizeX(), 1.5, 1e-9);
        // Chosen again from the list, the built-in style loads as a file would.
        window->GetStyleList()->SetCurrentIndex(0, true);
        Run();
        EXPECT_EQ(Ascii(textured.GetCurrentStyleName()), "Default");
        EXPECT_NEAR(textured.GetResizeX(), 1.5, 1e-9);

        window->ActivateWindow();
        Run();
        switch (w.way)
        {
        case Way::Cancel:
            ClickOn(*Named(*window, "cancel"));
            break;
        case Way::Escape:
            Key(ywin::VK_ESCAPE);
            break;
        case Way::CloseRequest:
            backend->RequestClose(system->GetWindowHandle(window.get()));
            Run();
            break;
        case Way::Ok:
            ClickOn(*Named(*window, "ok"));
            break;
        }
        const bool ok = w.way == Way::Ok;
        EXPECT_FALSE(window->IsVisible()) << "the window closed";
        EXPECT_EQ(window->GetModalResult(), ok ? 1 : 2);
        EXPECT_EQ(Ascii(textured.GetCurrentStyleName()), "Default");
        EXPECT_NEAR(textured.GetResizeX(), ok ? 1.5 : 1.0, 1e-9);
        EXPECT_NEAR(textured.GetResizeY(), 1.2, 1e-9);
    }

    YXMLItem stored;
    textured.StoreSettings(stored);
    YTexturedStyle next;
    next.SetModule(YModuleInstance.load());
    next.SetFolder(folder.YPath("no styles"));
    ASSERT_NO_THROW(next.LoadSettings(stored));
    next.LoadDefinition(nullptr);
    EXPECT_EQ(Ascii(next.GetCurrentStyleName()), "Default");
    EXPECT_NEAR(next.GetResizeX(), 1.5, 1e-9);
    EXPECT_NEAR(next.GetResizeY(), 1.2, 1e-9);
}
} // namespace
