#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dsp/YPresetManagerT.h"
#include "dsp/YProcessRandomStates.h"
#include "dsp/generator/YSignalGenerator.h"
#include "foundation/YContent.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YEdit.h"
#include "gui/images/YBitmap.h"
#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "presets/YPresetGUI.h"
#include "presets/YPresetWindow.h"
#include "services/YXMLItem.h"
#include "tests/dsp/YRandomStatesScope.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/gui/menus/MenuTestSupport.h"
#include "tests/presets/PresetWindowTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{

// A kind whose rows show the preset's name; it notes the name of every preset it loads and
// stores presets without asking a name.
struct BarThing
{
    std::vector<std::string> loaded;
};

} // namespace

template <> struct YPresetTraits<BarThing>
{
    static bool Load(BarThing& thing, YXMLItem& settings, YObject*)
    {
        thing.loaded.push_back(Ascii(settings.GetAttribute("name", YString("?"))));
        return true;
    }
    static bool Store(BarThing&, YXMLItem& preset, int32_t, YObject*, bool)
    {
        preset.SetAttribute("value", "stored");
        return true;
    }
    static YObject* Sender(BarThing&, YPresetManagerBase&) { return nullptr; }
};

namespace
{

// Unpacked presets of those names (and the value "v" followed by the name), in a root of
// another name.
std::string Named(const std::vector<std::string>& names)
{
    std::string body;
    for (const std::string& name : names)
        body += "<preset name=\"" + name + "\" value=\"v" + name + "\"/>";
    return body;
}

// The text a menu row or caption content shows, "(empty)" for a content without text.
std::string TextOf(const YContent& content)
{
    const std::string text = Ascii(content.GetText());
    return text.empty() ? "(empty)" : text;
}

// A test editor window with a caption in the installed style, over which the bar is built;
// the preset GUI installed as the hook while the test runs; presets files in the test's own
// folder.
class PresetBarTest : public LiveTest
{
protected:
    PresetBarTest()
        : m_previous(YSetPresetGUIHook(&gui)),
          editor(&textured, YSize{520, 160}, "Editor", YCaptionTypeNormal)
    {
        UsePresetFilesOf(env, folder);
        styled = LoadInstalledStyle(textured);
        presets.name = YString("BarThing");
        presets.presetObject = &thing;
    }
    ~PresetBarTest() override
    {
        YSetPresetGUIHook(m_previous);
        YEdit::SetErrorHook(nullptr);
    }
    void SetUp() override { ASSERT_TRUE(styled) << "the installed style is not built"; }

    void WritePresets(const std::string& body)
    {
        folder.Write("data/Korvanta/BarThingpresets.xml", "<root>" + body + "</root>");
    }
    void Open()
    {
        editor.Open(YPoint{40, 40});
        Run();
    }
    void Run() { SettleAndDispatch(); }

    YCaptionButton* Caption(const char* name)
    {
        for (YCaptionButton* button : editor.GetCaptionButtons())
        {
            if (Ascii(button->name) == name)
                return button;
        }
        return nullptr;
    }
    std::string CaptionNames()
    {
        std::string names;
        for (YCaptionButton* button : editor.GetCaptionButtons())
            names += Ascii(button->name) +
                     ((button->flags & YCaptionButton::Separate) != 0 ? "|" : "") + " ";
        return names;
    }
    static YPoint Centre(YControl& control)
    {
        const YPoint window = control.GetRoot()->GetPosition();
        const YPoint at = control.GetPositionInWindow();
        const YSize size = control.GetCurrentSize();
        return YPoint{window.x + at.x + size.width / 2, window.y + at.y + size.height / 2};
    }
    void Click(YPoint screen, bool run = true)
    {
        backend->Advance(1000);
        backend->MouseMove(screen);
        backend->ButtonDown(ywin::Button::Left);
        backend->ButtonUp(ywin::Button::Left);
        if (run)
            Run();
    }
    // A click on the caption button as the caption shows it, with the keys held.
    void ClickCaption(const char* name, std::vector<uint32_t> keys = {})
    {
        YCaptionButton* button = Caption(name);
        ASSERT_NE(button, nullptr) << name;
        YButton* shown = textured.GetSpecialCaptionButton(button);
        ASSERT_NE(shown, nullptr) << name;
        ASSERT_TRUE(shown->IsVisible()) << name;
        for (uint32_t key : keys)
            backend->SetKeyState(key, true);
        Click(Centre(*shown));
        for (uint32_t key : keys)
            backend->SetKeyState(key, false);
    }

    // Next, Previous and Ctrl+Presets, clicked where no preset can be read: nothing is loaded,
    // the current index stays, no window opens and nothing is said.
    void ExpectTheBarChangesNothing()
    {
        const int32_t index = presets.currentPresetIndex;
        ClickCaption("presetnext");
        ClickCaption("presetprevious");
        ClickCaption("presetbutton", {ywin::VK_CONTROL});
        EXPECT_TRUE(thing.loaded.empty());
        EXPECT_EQ(presets.currentPresetIndex, index);
        EXPECT_EQ(presets.presetWindow, nullptr);
        EXPECT_TRUE(Errors().empty());
    }

    // The menu shown over the editor now; null for none.
    YMenu* OpenMenu()
    {
        for (YWindow* window : editor.GetOwnedWindows())
        {
            if (!window->IsWindowShown())
                continue;
            for (YControl* child : window->GetChildren())
            {
                if (auto* menu = dynamic_cast<YMenu*>(child))
                    return menu;
            }
        }
        return nullptr;
    }
    // Runs the gesture once the menu is shown (its modal run handles the posted calls).
    void WhenMenuOpens(std::function<void(YMenu&)> gesture, int32_t tries = 20)
    {
        Later(
            [this, gesture, tries]
            {
                if (YMenu* menu = OpenMenu())
                    gesture(*menu);
                else if (tries > 0)
                    WhenMenuOpens(gesture, tries - 1);
            });
    }
    // Chooses the menu's row by a click; a negative index dismisses the menu with Escape.
    void ChooseRow(int32_t index)
    {
        WhenMenuOpens(
            [this, index](YMenu& menu)
            {
                if (index >= 0)
                {
                    Click(MenuItemCentre(menu, index), false);
                    return;
                }
                backend->KeyDown(ywin::VK_ESCAPE);
                backend->KeyUp(ywin::VK_ESCAPE);
            });
    }

    YPresetWindow* Window() { return dynamic_cast<YPresetWindow*>(presets.presetWindow); }
    void Shot(YControl& window, YBitmap& shown)
    {
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(window.GetWindow())), shown);
    }

    TestFolder folder;
    ScopedEnvironment env;
    YPresetGUI gui;
    YPresetGUIHook* m_previous;
    YTexturedStyle textured;
    bool styled = false;
    LiveWindow editor;
    BarThing thing;
    // After the editor, so that it goes first: it deletes its preset window, which the editor
    // owns.
    YPresetManagerT<BarThing> presets;
};

// The bar's three forms: the buttons, in order after what the caption held, their contents,
// descriptions and group ends.
TEST_F(PresetBarTest, FormsAddTheirButtonsAfterTheRandomButton)
{
    const std::string presetsHelp =
        "<name>Presets button</name> displays a window where you can load and manage available "
        "presets. Hold <control>Ctrl</control> to load a random preset instead.";
    const struct
    {
        const char* name;
        bool random;
        bool withArrows;
        const char* buttons;
        // name: text, icon, description of each button in order
        std::vector<std::string> shows;
    } cases[] = {
        {"full after Random",
         true,
         true,
         "Random| presetbutton presetprevious presetnext| ",
         {"Random: Random -1 <name>Random button</name> generates random settings using "
          "existing presets.",
          "presetbutton: Presets 38 " + presetsHelp,
          "presetprevious: (empty) 0 <name><img icon=left> button</name> loads previous preset.",
          "presetnext: (empty) 1 <name><img icon=right> button</name> loads next preset."}},
        {"compact", false, false, "presetbutton| ", {"presetbutton: (empty) 38 " + presetsHelp}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.DeleteCaptionButtons();
        YObject* random = c.random ? presets.CreateRandomButton(&editor) : nullptr;
        if (c.random)
        {
            EXPECT_EQ(presets.presetButton, random) << "the Random button is in the slot";
        }
        YObject* bar = presets.CreatePresetBar(&editor, c.withArrows, false);
        EXPECT_EQ(CaptionNames(), c.buttons);
        EXPECT_EQ(bar, Caption("presetbutton"));
        EXPECT_EQ(presets.presetButton, bar) << "the bar's button replaces it there";
        std::vector<std::string> shows;
        for (YCaptionButton* button : editor.GetCaptionButtons())
        {
            const YContentData* data = button->content.Get();
            ASSERT_NE(data, nullptr);
            const int32_t icon =
                data->imageKind == YContentData::StdIconImage ? data->image.number : -1;
            shows.push_back(Ascii(button->name) + ": " + TextOf(button->content) + " " +
                            std::to_string(icon) + " " + Ascii(button->description));
            EXPECT_EQ(data->text.IsEmpty() ? 24 : data->textFlags, 24);
            if (data->text.IsEmpty())
            {
                EXPECT_EQ(data->imageFlags, 0) << "an icon alone";
            }
            EXPECT_FALSE(button->State());
            EXPECT_EQ(button->boundState, nullptr);
        }
        EXPECT_EQ(shows, c.shows);
    }
    // The previous bar's buttons went with the caption's: the slot names the live button.
    editor.DeleteCaptionButtons();
    EXPECT_EQ(presets.presetButton, nullptr);
}

// The bar as a person sees it: Random and the full bar in the editor's caption.
TEST_F(PresetBarTest, TheBarInTheCaptionForPeople)
{
    presets.CreateRandomButton(&editor);
    presets.CreatePresetBar(&editor, true, false);
    Open();
    editor.RepaintNow();
    Run();
    YBitmap shown;
    Shot(editor, shown);
    WriteArtefact(shown, "preset-bar.png");
    // The buttons stand left to right in the order added; text buttons are wider than icons.
    YButton* random = textured.GetSpecialCaptionButton(Caption("Random"));
    YButton* button = textured.GetSpecialCaptionButton(Caption("presetbutton"));
    YButton* previous = textured.GetSpecialCaptionButton(Caption("presetprevious"));
    YButton* next = textured.GetSpecialCaptionButton(Caption("presetnext"));
    ASSERT_TRUE(random != nullptr && button != nullptr && previous != nullptr && next != nullptr);
    EXPECT_LT(random->GetPositionInWindow().x, button->GetPositionInWindow().x);
    EXPECT_LT(button->GetPositionInWindow().x, previous->GetPositionInWindow().x);
    EXPECT_LT(previous->GetPositionInWindow().x, next->GetPositionInWindow().x);
    EXPECT_GT(button->GetCurrentSize().width, previous->GetCurrentSize().width + 20);
    // The gap beside Random's group end, none between the arrows.
    EXPECT_GE(button->GetPositionInWindow().x -
                  (random->GetPositionInWindow().x + random->GetCurrentSize().width),
              8);
    EXPECT_EQ(next->GetPositionInWindow().x,
              previous->GetPositionInWindow().x + previous->GetCurrentSize().width);
    EXPECT_EQ(Ascii(button->GetContent().GetText()), "Presets");
    EXPECT_EQ(Ascii(random->GetContent().GetText()), "Random");
}

// Previous and next step through the file's presets in preset order and wrap around; Ctrl
// makes no difference to them.
TEST_F(PresetBarTest, PreviousAndNextStepThroughThePresets)
{
    WritePresets(Named({"A", "B", "C"}));
    presets.CreatePresetBar(&editor, true, false);
    Open();
    ClickCaption("presetnext");
    ClickCaption("presetprevious", {ywin::VK_CONTROL});
    ClickCaption("presetprevious");
    ClickCaption("presetnext", {ywin::VK_CONTROL});
    EXPECT_EQ(thing.loaded, (std::vector<std::string>{"B", "A", "C", "A"}));
    EXPECT_EQ(presets.currentPresetIndex, 0);
    EXPECT_EQ(presets.presetWindow, nullptr) << "no window opens";
}

// A plain click opens a fresh preset window over the editor; the next one deletes it, open
// or closed; Ctrl with any other keys loads a random preset and opens nothing.
TEST_F(PresetBarTest, PresetsOpensAWindowOrWithCtrlLoadsARandomPreset)
{
    WritePresets(Named({"A", "B", "C"}));
    presets.CreatePresetBar(&editor, true, false);
    Open();
    ClickCaption("presetbutton");
    YPresetWindow* first = Window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowShown());
    EXPECT_EQ(first->GetOwner(), &editor);
    EXPECT_TRUE(thing.loaded.empty());
    const YLivenessToken firstAlive = first->GetLivenessToken();
    ClickCaption("presetbutton");
    EXPECT_FALSE(firstAlive.IsAlive()) << "the open window was deleted";
    ASSERT_NE(Window(), nullptr);
    const YLivenessToken secondAlive = Window()->GetLivenessToken();
    Window()->CloseWindow();
    Run();
    ClickCaption("presetbutton");
    EXPECT_FALSE(secondAlive.IsAlive()) << "the closed window was deleted";
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowShown());

    YRandomStatesScope scope(12345u, 1u);
    const std::vector<std::vector<uint32_t>> keys = {
        {ywin::VK_CONTROL}, {ywin::VK_CONTROL, ywin::VK_SHIFT}, {ywin::VK_CONTROL, ywin::VK_MENU}};
    uint32_t state = 12345u;
    std::vector<std::string> expected;
    YObject* window = presets.presetWindow;
    for (const auto& held : keys)
    {
        state = state * 214013u + 2531011u;
        expected.push_back(std::string(1, char('A' + (state >> 16) % 3)));
        ClickCaption("presetbutton", held);
        EXPECT_EQ(presets.presetWindow, window) << "no window opens";
    }
    EXPECT_EQ(thing.loaded, expected);
    EXPECT_EQ(presets.currentPresetIndex, expected.back()[0] - 'A');
    EXPECT_TRUE(Errors().empty());
}

// Without a presets file the arrows and Ctrl-Presets change nothing and show nothing.
TEST_F(PresetBarTest, AMissingFileChangesNothing)
{
    presets.CreatePresetBar(&editor, true, false);
    presets.currentPresetIndex = 2;
    Open();
    ExpectTheBarChangesNothing();
}

// Whatever stands at the presets file's place, the arrows and Ctrl+Presets load nothing, wait on
// nothing and say nothing; the menu form opens the window, which says what it could not read,
// and the thing stays where it was.
TEST_F(PresetBarTest, OddThingsAtTheFilesPlaceChangeNothing)
{
    namespace fs = std::filesystem;
    const std::string path = folder.Path("data/Korvanta/BarThingpresets.xml");
    std::string junk;
    for (int i = 0; i < 2048; ++i)
        junk += static_cast<char>((i * 131) & 0xFF);
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::function<bool()> stays;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(path); }, [&] { return fs::is_directory(path); }},
        {"a link to itself", [&] { fs::create_symlink(path, path); },
         [&] { return fs::read_symlink(path) == fs::path(path); }},
        {"a named pipe", [&] { mkfifo(path.c_str(), 0600); }, [&] { return fs::is_fifo(path); }},
        {"binary junk", [&] { folder.Write("data/Korvanta/BarThingpresets.xml", junk); },
         [&] { return folder.Read("data/Korvanta/BarThingpresets.xml") == junk; }},
        {"a file too large",
         [&]
         {
             fs::create_directories(fs::path(path).parent_path());
             std::ofstream(path) << "<root>" << Named({"A", "B"}) << std::string(size_t{17} << 20, ' ')
                                 << "</root>";
         },
         [&] { return fs::file_size(path) > (std::uintmax_t{17} << 20); }},
    };
    presets.CreatePresetBar(&editor, true, false);
    Open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path("data"));
        fs::create_directories(fs::path(path).parent_path());
        c.make();
        presets.currentPresetIndex = 1;
        Errors().clear();
        ExpectTheBarChangesNothing();
        EXPECT_EQ(presets.GetPresetCount(), 0);
        EXPECT_EQ(presets.GenerateRandomSettingsUsingPresets(), 0);
        EXPECT_TRUE(c.stays());
    }
}

TEST_F(PresetBarTest, TheMenuFormOverAnOddFileOpensTheWindowThatSaysWhy)
{
    namespace fs = std::filesystem;
    const std::string path = folder.Path("data/Korvanta/BarThingpresets.xml");
    fs::create_directories(path);
    presets.CreatePresetBar(&editor, false, true);
    Open();
    ClickCaption("presetbutton");
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowShown());
    EXPECT_TRUE(Window()->IsFileDamaged());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(fs::is_directory(path));
    // For a person: the window over a folder opens empty, the commands that need a chosen
    // folder or preset off.
    Window()->Resize(520, 300);
    Window()->UpdateDisplay();
    Run();
    YBitmap shown;
    Shot(*Window(), shown);
    WriteArtefact(shown, "preset-window-over-a-folder.png");
}

// The menu form: every click shows the menu, Ctrl too; what the chosen row does.
TEST_F(PresetBarTest, TheMenuFormActsOnTheChosenRow)
{
    // Rows: A, B (C lies in a folder), then Add, Edit, Close.
    WritePresets(Named({"A"}) + "<Directory Name=\"F\">" + Named({"C"}) + "</Directory>" +
                 Named({"B"}));
    presets.CreatePresetBar(&editor, true, true);
    presets.currentPresetIndex = 2;
    Open();

    // The second preset row, with Ctrl held: applied, the index unchanged, no window.
    ChooseRow(1);
    ClickCaption("presetbutton", {ywin::VK_CONTROL});
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(thing.loaded, (std::vector<std::string>{"B"}));
    EXPECT_EQ(presets.currentPresetIndex, 2);
    EXPECT_EQ(presets.presetWindow, nullptr);

    // Close, and a dismissed menu: nothing.
    ChooseRow(4);
    ClickCaption("presetbutton");
    ChooseRow(-1);
    ClickCaption("presetbutton");
    EXPECT_EQ(thing.loaded.size(), 1u);
    EXPECT_EQ(presets.presetWindow, nullptr);
    EXPECT_EQ(OpenMenu(), nullptr);

    // Edit opens the window; Edit again replaces the open window by a new one.
    ChooseRow(3);
    ClickCaption("presetbutton");
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowShown());
    const YLivenessToken first = Window()->GetLivenessToken();
    ChooseRow(3);
    ClickCaption("presetbutton");
    EXPECT_FALSE(first.IsAlive());
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowShown());
    EXPECT_EQ(thing.loaded.size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

// Without a file the menu form shows no menu and opens the window at once.
TEST_F(PresetBarTest, TheMenuFormWithoutAFileOpensTheWindow)
{
    presets.CreatePresetBar(&editor, false, true);
    Open();
    ClickCaption("presetbutton");
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsWindowShown());
}

// The signal generator's opener: a fresh window over the owner each time, the one before
// deleted; the parameter panel's entries build the generator's Random button and bar.
TEST_F(PresetBarTest, TheSignalGeneratorOpensFreshWindowsAndBuildsItsBar)
{
    Open();
    YSignalGenerator generator;
    ASSERT_TRUE(generator.Presets.ShowPresetWindow(&editor));
    auto* first = dynamic_cast<YPresetWindow*>(generator.Presets.presetWindow);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowShown());
    EXPECT_EQ(first->GetOwner(), &editor);
    const YLivenessToken alive = first->GetLivenessToken();
    ASSERT_TRUE(generator.Presets.ShowPresetWindow(&editor));
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_NE(generator.Presets.presetWindow, nullptr);

    YPluginPresetManager& group = generator.Presets;
    EXPECT_NE(group.CreateRandomButton(&editor), nullptr);
    YObject* bar = group.CreatePresetBar(&editor, false, false);
    EXPECT_EQ(CaptionNames(), "Random| presetbutton| ");
    EXPECT_EQ(generator.Presets.presetButton, bar);
    editor.DeleteCaptionButtons();
    EXPECT_EQ(generator.Presets.presetButton, nullptr);
}

// Add through the manager's menu: the kind's settings become the root's last preset, which
// the next menu lists last.
TEST_F(PresetBarTest, AddAppendsAPresetThatTheNextMenuListsLast)
{
    WritePresets(Named({"A"}) + "<Directory Name=\"F\"/>" + Named({"B"}));
    Open();
    WhenMenuOpens(
        [this](YMenu& menu)
        {
            EXPECT_EQ(menu.GetCount(), 5);
            Click(MenuItemCentre(menu, 2), false);
        });
    bool opened = false;
    presets.ShowPresetMenu(&editor, YString("first"), YString("second"), [&] { opened = true; });
    Run();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(thing.loaded.empty());
    YPresetMenu built;
    ASSERT_TRUE(YBuildPresetMenu(presets, YPresetManagerT<BarThing>::KindFunctions(), &editor,
                                 YString(), YString(), built));
    ASSERT_EQ(built.presets.Count(), 3);
    EXPECT_EQ(Ascii(built.presets[2]->GetName()), "preset");
    const auto& items = built.tree.GetSubItems();
    EXPECT_EQ(items[items.Count() - 1], built.presets[2]);
    // Stored without a name: its row stays empty and can still be chosen.
    EXPECT_FALSE(built.presets[2]->HasAttribute("name"));
    EXPECT_EQ(TextOf(built.menu->GetItem(2)->GetContent()), "(empty)");
    EXPECT_EQ(built.menu->GetItem(2)->tag, 2);
    YXMLItem settings;
    YGetPresetContent(*built.presets[2], settings);
    EXPECT_EQ(Ascii(settings.GetAttribute("value", YString())), "stored");
}

// The rows of a menu, from the file: which elements are listed, their tags and contents.
TEST_F(PresetBarTest, TheMenuListsTheRootsPresetsWithTheKindsRows)
{
    YPresetManagerT<PictureThing> pictures;
    PictureThing picture;
    pictures.name = YString("Picture");
    pictures.presetObject = &picture;
    const struct
    {
        const char* name;
        bool pictureKind;
        const char* file;
        const char* rows;
    } cases[] = {
        {"presets only in folders", false, "<Directory Name=\"F\"><preset name=\"A\"/></Directory>",
         "Add:100001 Edit:100000 Close:-1 "},
        {"case and other elements between", false,
         "<Preset name=\"A\"/><Directory Name=\"F\"/><other name=\"X\"/><PRESET name=\"B\"/>",
         "A:0 B:1 Add:100001 Edit:100000 Close:-1 "},
        {"no name, an empty name, mark-up in a name", false,
         "<preset/><preset name=\"\"/><preset name=\"&lt;b&gt;x&lt;/b&gt; &amp; &lt;p&gt;\"/>",
         "(empty):0 Unnamed preset:1 <b>x</b> & <p>:2 Add:100001 Edit:100000 Close:-1 "},
        {"the kind's own row maker", true,
         "<preset name=\"A\" value=\"pic 1\"/><preset value=\"hidden\"/>",
         "pic 1:0 (empty):1 Add:100001 Edit:100000 Close:-1 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YPresetManagerBase& manager =
            c.pictureKind ? static_cast<YPresetManagerBase&>(pictures) : presets;
        const YPresetKindFunctions& kind = c.pictureKind
                                               ? YPresetManagerT<PictureThing>::KindFunctions()
                                               : YPresetManagerT<BarThing>::KindFunctions();
        folder.Write(std::string("data/Korvanta/") + Ascii(manager.name) + "presets.xml",
                     std::string("<root>") + c.file + "</root>");
        YPresetMenu built;
        ASSERT_TRUE(YBuildPresetMenu(
            manager, kind, &editor, YString("Shows a preset editor providing additional features."),
            YString("Closes this menu."), built));
        std::string rows;
        for (int32_t i = 0; i < built.menu->GetCount(); ++i)
        {
            const YMenuItem& item = *built.menu->GetItem(i);
            const bool fixed = i >= built.presets.Count();
            rows += (fixed ? std::string(i == built.menu->GetCount() - 3   ? "Add"
                                         : i == built.menu->GetCount() - 2 ? "Edit"
                                                                           : "Close")
                           : TextOf(item.GetContent())) +
                    ":" + std::to_string(item.tag) + " ";
            if (!fixed)
            {
                EXPECT_EQ(item.GetContent()->document, nullptr) << "no mark-up: shown as it is";
            }
        }
        EXPECT_EQ(rows, c.rows);
        // The fixed rows: titles untranslated, Add and Edit with the first text.
        const int32_t n = built.menu->GetCount();
        EXPECT_EQ(ShownText(*built.menu->GetItem(n - 3)),
                  "[img]AddShows a preset editor providing additional features.");
        EXPECT_EQ(ShownText(*built.menu->GetItem(n - 2)),
                  "[img]EditShows a preset editor providing additional features.");
        EXPECT_EQ(ShownText(*built.menu->GetItem(n - 1)), "[img]CloseCloses this menu.");
    }
    // An unreadable file builds no menu, and the manager's menu answers true.
    folder.Write("data/Korvanta/BarThingpresets.xml", "<root><preset");
    YPresetMenu broken;
    EXPECT_FALSE(YBuildPresetMenu(presets, YPresetManagerT<BarThing>::KindFunctions(), &editor,
                                  YString(), YString(), broken));
    EXPECT_EQ(broken.menu, nullptr);
    bool opened = false;
    presets.ShowPresetMenu(&editor, YString(), YString(), [&] { opened = true; });
    EXPECT_TRUE(opened) << "at once";
}

// Tags from 100000 on are the fixed rows': only the first 100000 presets are listed.
TEST_F(PresetBarTest, AHugeFileListsOnlyTheFirst100000Presets)
{
    std::string body;
    body.reserve(100001 * 24);
    for (int32_t i = 0; i < 100001; ++i)
        body += "<preset name=\"p\"/>";
    WritePresets(body);
    YPresetMenu built;
    ASSERT_TRUE(YBuildPresetMenu(presets, YPresetManagerT<BarThing>::KindFunctions(), &editor,
                                 YString(), YString(), built));
    ASSERT_EQ(built.menu->GetCount(), 100003);
    EXPECT_EQ(built.presets.Count(), 100000);
    EXPECT_EQ(built.menu->GetItem(99999)->tag, 99999);
    EXPECT_EQ(built.menu->GetItem(100000)->tag, YPresetMenuAddTag);
    EXPECT_EQ(built.menu->GetItem(100001)->tag, YPresetMenuEditTag);
    EXPECT_EQ(built.menu->GetItem(100002)->tag, -1);
}

// A damaged packed preset chosen in the menu: one error box over the editor, nothing applied.
TEST_F(PresetBarTest, ADamagedPresetChosenInTheMenuShowsTheError)
{
    WritePresets("<preset name=\"bad\" compressed=\"1\">00zz</preset>" + Named({"A"}));
    presets.CreatePresetBar(&editor, true, true);
    Open();
    std::vector<YControl*> over;
    YEdit::SetErrorHook(
        [](YControl* control, const YString& message)
        {
            Errors().push_back(Ascii(message));
            Errors().push_back(control != nullptr ? Ascii(control->GetName()) : "(none)");
        });
    ChooseRow(0);
    ClickCaption("presetbutton");
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_FALSE(Errors()[0].empty());
    EXPECT_EQ(Errors()[1], "Editor");
    EXPECT_TRUE(thing.loaded.empty());
    EXPECT_EQ(presets.presetWindow, nullptr);
}

// Random mixes the file's presets once per click; with one preset it does nothing.
TEST_F(PresetBarTest, RandomMixesThePresetsOncePerClick)
{
    presets.CreateRandomButton(&editor);
    presets.CreatePresetBar(&editor, true, false);
    Open();
    WritePresets(Named({"A", "B"}));
    const uint32_t seed = 777u;
    YRandomStatesScope scope(seed, 1u);
    // Two candidates, no "Randomizer" folder: the first preset, the one mixed in, then the
    // mixing's draws for the text and the two attributes.
    uint32_t state = seed;
    auto draw = [&state]
    {
        state = state * 214013u + 2531011u;
        return state >> 16;
    };
    const uint32_t first = draw() % 2;
    draw();
    draw();
    const bool otherName = (draw() & 1) != 0;
    draw();
    ClickCaption("Random");
    EXPECT_EQ(YProcessRandomStates::State(), state);
    const char names[] = {'A', 'B'};
    EXPECT_EQ(thing.loaded,
              (std::vector<std::string>{std::string(1, names[otherName ? 1 - first : first])}));

    WritePresets(Named({"A"}));
    ClickCaption("Random");
    EXPECT_EQ(YProcessRandomStates::State(), state) << "nothing drawn";
    EXPECT_EQ(thing.loaded.size(), 1u);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(presets.presetWindow, nullptr);
}

// A menu of five presets as a person sees it.
TEST_F(PresetBarTest, AMenuOfFivePresetsForPeople)
{
    WritePresets(Named({"Warm", "Bright", "Dark", "Wide", "Narrow"}));
    Open();
    YPresetMenu built;
    ASSERT_TRUE(YBuildPresetMenu(presets, YPresetManagerT<BarThing>::KindFunctions(), &editor,
                                 YString("Shows a preset editor providing additional features."),
                                 YString("Closes this menu."), built));
    backend->MouseMove(Centre(editor));
    YBitmap shown;
    Later(
        [&]
        {
            built.menu->RepaintNow();
            Settle();
            Shot(*built.menu, shown);
            backend->KeyDown(ywin::VK_ESCAPE);
            backend->KeyUp(ywin::VK_ESCAPE);
        });
    built.menu->ShowModal(&editor);
    WriteArtefact(shown, "preset-menu.png");
    ASSERT_GT(shown.GetHeight(), 0);
    // Eight rows stand one below the other.
    ASSERT_EQ(built.menu->GetCount(), 8);
    for (int32_t i = 1; i < 8; ++i)
        EXPECT_GT(built.menu->GetItemRect(i).top, built.menu->GetItemRect(i - 1).top);
    // The rows are drawn: the picture is not one colour.
    const YColor corner = shown.GetColor(0, 0);
    bool varied = false;
    for (int32_t y = 0; y < shown.GetHeight() && !varied; ++y)
        for (int32_t x = 0; x < shown.GetWidth() && !varied; ++x)
            varied = !(shown.GetColor(x, y) == corner);
    EXPECT_TRUE(varied);
}

} // namespace
