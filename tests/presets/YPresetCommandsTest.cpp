#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/YContent.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/files/YFileDialog.h"
#include "gui/files/YFileSelector.h"
#include "gui/images/YBitmap.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YListBox.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "presets/YPresetDirectory.h"
#include "presets/YPresetNaming.h"
#include "presets/YPresetWindow.h"
#include "presets/model/YPresetManagerT.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/presets/PresetWindowTestSupport.h"
#include "tests/presets/model/YPresetTestSupport.h"
#include "tests/services/TestDocuments.h"
#include "tests/services/TestFolder.h"

namespace
{

// The folder names and preset names of a tree, as the folder tree and the list would show
// them.
std::string Outline(const YXMLItem& item)
{
    std::string text;
    for (const YXMLItem* sub : item.GetSubItems())
    {
        if (!text.empty())
            text += ",";
        if (YIsPresetFolder(*sub))
            text += "[" + Ascii(sub->GetAttribute("Name", YString())) + ":" + Outline(*sub) + "]";
        else
            text += Ascii(sub->GetAttribute("name", YString("?")));
    }
    return text;
}

class PresetCommands : public DialogTest
{
protected:
    PresetCommands() : presets("Sketch")
    {
        UsePresetFilesOf(env, folder);
        owner.Open();
        Run();
    }
    ~PresetCommands() override
    {
        if (window != nullptr && Alive())
            delete window;
        YEdit::SetErrorHook(nullptr);
        YPresetWindow::SetFileNameAsker(nullptr);
    }

    static constexpr const char* File = "data/Korvanta/Sketchpresets.xml";
    void Write(const std::string& content) { folder.Write(File, content); }
    std::string Read() const { return folder.Read(File); }
    std::unique_ptr<YXMLItem> Tree() const
    {
        auto tree = std::make_unique<YXMLItem>();
        ParseInto(*tree, Read());
        return tree;
    }

    YPresetWindow& Open()
    {
        window =
            new YPresetWindow(presets.manager, YPresetManagerT<Sketch>::KindFunctions(), &owner);
        token.emplace(window->GetLivenessToken());
        window->SetStyle(&listStyle);
        window->ShowModeless(&owner);
        window->Resize(520, 420);
        window->UpdateDisplay();
        Run();
        return *window;
    }
    // The window in the installed style, which measures the rows' text.
    YPresetWindow& OpenInstalledStyle()
    {
        EXPECT_TRUE(LoadInstalledStyle(textured));
        YPresetWindow& shown = Open();
        shown.SetStyle(&textured);
        shown.UpdateDisplay();
        Run();
        return shown;
    }
    void ChooseFolder(const char* name)
    {
        window->GetTree()->SetSelected(Folder(window->GetRootNode(), name), false);
        window->Actualise();
        Run();
    }
    void ChooseRow(int32_t row)
    {
        window->GetList()->SetCurrentIndex(row, false);
        Run();
    }

    // Clicks the button; the dialogs it opens are answered in turn by the calls given. A
    // dialog beyond them fails the test and is cancelled, instead of waiting for an answer
    // that never comes.
    void Press(YButton* button, std::vector<std::function<void()>> answers = {})
    {
        size_t next = 0;
        int32_t looks = 50;
        std::function<void()> user = [&]
        {
            YWindow* foreground = system->GetForegroundControl();
            const bool waiting = foreground != nullptr && foreground != window &&
                                 foreground != &owner && foreground->IsModalDialog() &&
                                 foreground->GetModalResult() == 0;
            if (!waiting)
            {
                if (next < answers.size() || --looks > 0)
                    Later(user);
                return;
            }
            if (next >= answers.size())
            {
                ADD_FAILURE() << "a dialog no answer was given for: "
                              << Ascii(foreground->GetName());
                foreground->Close(2);
                return;
            }
            answers[next++]();
            Settle();
            Later(user);
        };
        Later(user);
        ClickOn(*button, false);
        Run();
        EXPECT_EQ(next, answers.size());
    }
    // Answers the question box with Yes or No.
    std::function<void()> Answer(bool yes)
    {
        return [this, yes]
        {
            auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
            ASSERT_NE(box, nullptr);
            questions.push_back(Ascii(box->GetInfoStatic()->GetContent().GetText()));
            ClickOn(*box->GetButton(yes ? 0 : 1), false);
        };
    }
    // Types the text over what the text-entry dialog offered (null keeps that), then OK or
    // Cancel.
    std::function<void()> Enter(const char* typed, bool ok = true)
    {
        std::optional<std::u16string> units;
        if (typed != nullptr)
            units = std::u16string(typed, typed + std::strlen(typed));
        return Enter(units, ok);
    }
    // The same with text of any characters, typed unit by unit as the keyboard sends it.
    std::function<void()> Enter(std::optional<std::u16string> typed, bool ok = true)
    {
        return [this, typed, ok]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(system->GetForegroundControl());
            ASSERT_NE(dialog, nullptr);
            offered.push_back(Ascii(dialog->GetEditor()->GetText()));
            if (typed)
            {
                Key(ywin::VK_BACK, false);
                for (char16_t c : *typed)
                    backend->Char(c);
                Settle();
            }
            ClickOn(ok ? *dialog->GetOkButton() : *dialog->GetCancelButton(), false);
        };
    }
    // Shows failures in the real error box from now on, clicks the button, gives the answers
    // to the dialogs before the box, and answers the message the box showed; the box is left
    // as a picture of that name.
    std::string ErrorBoxOf(YButton& button, const char* picture,
                           std::vector<std::function<void()>> answers = {})
    {
        YEdit::SetErrorHook(
            [](YControl* over, const YString& text)
            { YMessageDialogWindow::ShowError(YContent::FromText(text, 24), over, YString()); });
        std::string message;
        answers.push_back(
            [&]
            {
                auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
                ASSERT_NE(box, nullptr);
                message = Ascii(box->GetInfoStatic()->GetContent().GetText());
                box->UpdateDisplay();
                box->RepaintNow();
                YBitmap shot;
                ShotOfForeground(shot);
                WriteArtefact(shot, picture);
                ClickOn(*box->GetButton(0), false);
            });
        Press(&button, answers);
        return message;
    }
    // A window of its own on the presets file as it is on disk, in the installed style over an
    // owner of that style (so that the tree measures its rows in it), with the folder chosen
    // from the root selected; left as a picture of that name.
    using FolderChoice = std::function<YPresetFolderNode*(YPresetFolderNode& root)>;
    void PictureInInstalledStyle(const char* picture, const FolderChoice& choose,
                                 YSize size = YSize{520, 360})
    {
        ASSERT_TRUE(LoadInstalledStyle(textured));
        LiveWindow styled(&textured, YSize{300, 200}, "Styled");
        styled.Open();
        Run();
        auto shown = std::make_unique<YPresetWindow>(
            presets.manager, YPresetManagerT<Sketch>::KindFunctions(), &styled);
        shown->SetStyle(&textured);
        shown->ShowModeless(&styled);
        shown->Resize(size.width, size.height);
        shown->GetTree()->SetSelected(choose(*shown->GetRootNode()), false);
        shown->Actualise();
        shown->UpdateDisplay();
        Run();
        YBitmap shot;
        ImageToBitmap(backend->Screenshot(system->GetWindowHandle(shown.get())), shot);
        WriteArtefact(shot, picture);
    }
    // Export and import ask no dialog here: they take the path.
    void UseFile(const std::string& path)
    {
        YPresetWindow::SetFileNameAsker(
            [path](YPresetWindow&, bool, std::function<void(const YString& path)> chosen)
            { chosen(YFile::FromSystemPath(path.c_str())); });
    }

    // The file dialog's steps, each one answer: the folder typed into the path edit with
    // Enter; a name typed, or a listed file clicked, then OK.
    // The file dialog in front, noted with its title and folder when asked to.
    YFileDialog* ShownFileDialog(bool note)
    {
        auto* dialog = dynamic_cast<YFileDialog*>(system->GetForegroundControl());
        if (dialog != nullptr && note)
            seenDialogs.push_back(Ascii(dialog->GetCaption()) + " in " +
                                  Ascii(dialog->GetDirectory()));
        return dialog;
    }
    void TypeOver(YEdit& edit, const std::string& text)
    {
        ClickOn(edit, false);
        Settle();
        backend->KeyDown(ywin::VK_CONTROL);
        backend->KeyDown('A');
        backend->KeyUp('A');
        backend->KeyUp(ywin::VK_CONTROL);
        for (char c : text)
            backend->Char(static_cast<char16_t>(c));
        Settle();
    }
    std::function<void()> GoTo(const std::string& path)
    {
        return [this, path]
        {
            YFileDialog* dialog = ShownFileDialog(true);
            ASSERT_NE(dialog, nullptr);
            TypeOver(*dialog->GetPathEdit(), path);
            Key(ywin::VK_RETURN, false);
        };
    }
    std::function<void()> SaveAs(const std::string& name)
    {
        return [this, name]
        {
            YFileDialog* dialog = ShownFileDialog(false);
            ASSERT_NE(dialog, nullptr);
            TypeOver(*dialog->GetFileNameEdit(), name);
            ClickOn(*dialog->GetOkButton(), false);
        };
    }
    std::function<void()> Pick(const std::string& file)
    {
        return [this, file]
        {
            YFileDialog* dialog = ShownFileDialog(true);
            ASSERT_NE(dialog, nullptr);
            YFileListBox& list = *dialog->GetSelector()->GetList();
            // Rows take their height from the style there was when the list was made: none
            // where the window system has no default style.
            list.SetItemHeight(20);
            Settle();
            const int32_t index = list.FindByName(YString::FromAnsi(file.c_str()));
            ASSERT_GE(index, 0) << file;
            const YRectangle row = list.GetItemRect(index);
            const YPoint origin = list.GetOrigin();
            const YPoint at = dialog->GetPosition();
            ClickAt(YPoint{at.x + origin.x + row.left + 20,
                           at.y + origin.y + (row.top + row.bottom) / 2},
                    false);
            Settle();
            ClickOn(*dialog->GetOkButton(), false);
        };
    }
    std::vector<std::string> seenDialogs;

    TestFolder folder;
    ScopedEnvironment env;
    ListStyle listStyle;
    YTexturedStyle textured; // loaded by the tests that need it
    RecordingPresetGUI gui;
    SketchPresets presets;
    YPresetWindow* window = nullptr;
    std::optional<YLivenessToken> token;
    bool Alive() const { return token && token->IsAlive(); }
    std::vector<std::string> questions;
    std::vector<std::string> offered;
};

const std::string Sample = PresetsDocument(
    "<preset name=\"A\" value=\"a\"/><Directory Name=\"Sub\"><preset name=\"B\" value=\"b\"/>"
    "<preset name=\"C\" value=\"c\"/><Directory Name=\"Deep\"><preset name=\"D\" "
    "value=\"d\"/></Directory></Directory><preset name=\"E\" value=\"e\"/>");

TEST_F(PresetCommands, LoadAppliesTheCurrentPresetAndTakesItsPlaceInTheWholeFile)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    presets.manager.currentPresetIndex = 7;
    {
        SCOPED_TRACE("no current row, and one past the rows");
        for (int32_t row : {-1, 3})
        {
            shown.GetList()->current = row;
            shown.OnLoad();
            Run();
        }
        EXPECT_TRUE(presets.sketch.loaded.empty());
        EXPECT_EQ(presets.manager.currentPresetIndex, 7);
    }
    {
        SCOPED_TRACE("a preset in a subfolder: its place in the file, not its row");
        ChooseFolder("Sub");
        ChooseRow(1);
        Press(shown.GetLoadButton());
        ASSERT_EQ(presets.sketch.loaded.size(), 1u);
        EXPECT_NE(presets.sketch.loaded[0].find("value=\"c\""), std::string::npos);
        // Top level first (A, E), then Sub's (B, C).
        EXPECT_EQ(presets.manager.currentPresetIndex, 3);
    }
    {
        SCOPED_TRACE("a kind that refuses the preset still makes it the current one");
        presets.sketch.accept = false;
        ChooseFolder("Deep");
        ChooseRow(0);
        Press(shown.GetLoadButton());
        EXPECT_EQ(presets.manager.currentPresetIndex, 4);
    }
    EXPECT_TRUE(Errors().empty());
}

// A double click on a row, and Enter on the current row, load that preset as Load does. The
// rows carry no check of their own: Enter loads, it ticks nothing.
TEST_F(PresetCommands, DoubleClickAndEnterOnARowLoadItsPreset)
{
    Write(Sample);
    // Rows a pointer can hit.
    YPresetWindow& shown = OpenInstalledStyle();
    ChooseFolder("Sub");
    YListBox& list = *shown.GetList();
    ASSERT_EQ(list.GetCount(), 2);
    const YRectangle row = list.GetItemRect(1);
    const YPoint window = shown.GetPosition();
    const YPoint inWindow = list.GetPositionInWindow();
    const YPoint at{window.x + inWindow.x + (row.left + row.right) / 2,
                    window.y + inWindow.y + (row.top + row.bottom) / 2};
    backend->Advance(1000);
    for (int click = 0; click < 2; ++click)
    {
        backend->MouseMove(at);
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->MouseMove(at);
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        backend->Advance(50);
    }
    Run();
    ASSERT_EQ(presets.sketch.loaded.size(), 1u);
    EXPECT_NE(presets.sketch.loaded[0].find("value=\"c\""), std::string::npos);
    EXPECT_EQ(presets.manager.currentPresetIndex, 3);
    EXPECT_TRUE(Alive() && shown.IsVisible());

    ChooseRow(0);
    list.SetFocus();
    Run();
    Key(ywin::VK_RETURN);
    ASSERT_EQ(presets.sketch.loaded.size(), 2u);
    EXPECT_NE(presets.sketch.loaded[1].find("value=\"b\""), std::string::npos);
    EXPECT_EQ(presets.manager.currentPresetIndex, 2);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetItem(i)->flags & YListItemFlags::CheckMask, 0) << i;
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PresetCommands, LoadOfAPresetThatDoesNotDecodeShowsTheErrorAndKeepsTheIndex)
{
    // Packed on opening, then spoilt in memory as a damaged file would be.
    Write(PresetsDocument("<preset name=\"A\" value=\"a\"/>"));
    YPresetWindow& shown = Open();
    YXMLItem* preset = shown.GetPresetTree().GetSubItem(0);
    ASSERT_TRUE(YIsCompressedPreset(*preset));
    preset->SetText(YString("ZZ01"));
    presets.manager.currentPresetIndex = 5;
    ChooseRow(0);
    Press(shown.GetLoadButton());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(presets.manager.currentPresetIndex, 5);
    EXPECT_TRUE(presets.sketch.loaded.empty());
}

TEST_F(PresetCommands, AddStoresANamedPresetLastInTheFolderAndClosesTheWindow)
{
    Write(Sample);
    {
        SCOPED_TRACE("cancelled name: nothing written, the window stays");
        YPresetWindow& shown = Open();
        const std::string before = Read();
        ChooseFolder("Sub");
        Press(shown.GetAddPresetButton());
        ASSERT_EQ(gui.asked.size(), 1u);
        // Two rows: "Preset 3" is offered.
        EXPECT_EQ(gui.asked[0], 2);
        EXPECT_EQ(Read(), before);
        EXPECT_TRUE(Alive() && shown.IsVisible());
        EXPECT_EQ(Rows(*shown.GetList()), "B|C");
        delete window;
        window = nullptr;
    }
    {
        SCOPED_TRACE("named");
        gui.names = {"New one"};
        presets.sketch.value = "n";
        YPresetWindow& shown = Open();
        ChooseFolder("Sub");
        Press(shown.GetAddPresetButton());
        const auto tree = Tree();
        EXPECT_EQ(Outline(*tree), "A,[Sub:B,C,[Deep:D],New one],E");
        YXMLItem* added = tree->GetSubItem(1)->GetSubItem(3);
        EXPECT_TRUE(YIsCompressedPreset(*added));
        YXMLItem content;
        YGetPresetContent(*added, content);
        EXPECT_EQ(Ascii(content.GetAttribute("value", YString())), "n");
        EXPECT_EQ(presets.manager.currentPresetIndex, 4);
        EXPECT_FALSE(Alive() && shown.IsVisible());
    }
}

TEST_F(PresetCommands, ReplaceKeepsTheNameTheExchangeIndexAndThePlace)
{
    Write(PresetsDocument("<preset name=\"A\" value=\"a\"/><preset name=\"B\" value=\"b\" "
                          "ExchangeIndex=\"12\"/><preset name=\"C\" value=\"c\"/>"));
    YPresetWindow& shown = Open();
    const std::string before = Read();
    presets.sketch.value = "new";
    ChooseRow(1);
    {
        SCOPED_TRACE("No changes nothing");
        Press(shown.GetReplaceButton(), {Answer(false)});
        EXPECT_EQ(Read(), before);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "Are you sure you want to replace selected preset?");
    }
    Press(shown.GetReplaceButton(), {Answer(true)});
    const auto tree = Tree();
    EXPECT_EQ(Outline(*tree), "A,B,C");
    YXMLItem content;
    YGetPresetContent(*tree->GetSubItem(1), content);
    EXPECT_EQ(Ascii(content.GetAttribute("value", YString())), "new");
    EXPECT_EQ(Ascii(content.GetAttribute("ExchangeIndex", YString())), "12");
    EXPECT_EQ(presets.manager.currentPresetIndex, 1);
    // Replacing asks no name.
    EXPECT_TRUE(gui.asked.empty());
}

TEST_F(PresetCommands, DeleteRemovesThePresetAndKeepsTheWindowAndTheIndex)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    presets.manager.currentPresetIndex = 2;
    ChooseFolder("Sub");
    ChooseRow(0);
    Press(shown.GetDeletePresetButton(), {Answer(false)});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:D]],E");
    Press(shown.GetDeletePresetButton(), {Answer(true)});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:C,[Deep:D]],E");
    EXPECT_EQ(Rows(*shown.GetList()), "C");
    EXPECT_EQ(presets.manager.currentPresetIndex, 2);
    EXPECT_TRUE(Alive() && shown.IsVisible());
    EXPECT_EQ(questions,
              std::vector<std::string>(2, "Are you sure you want to delete selected preset?"));
}

TEST_F(PresetCommands, FoldersAreAddedRenamedAndDeletedWithTheirContent)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    YPresetFolderTree& tree = *shown.GetTree();
    {
        SCOPED_TRACE("the top folder cannot be deleted: no question");
        Press(shown.GetDeleteFolderButton());
        EXPECT_TRUE(questions.empty());
    }
    Press(shown.GetAddFolderButton(), {Enter(nullptr)});
    Press(shown.GetAddFolderButton(), {Enter(nullptr)});
    EXPECT_EQ(offered, (std::vector<std::string>{"New folder ", "New folder "}));
    // The second went into the first, which the first command selected.
    EXPECT_EQ(Folders(*shown.GetRootNode()), "(Sub(Deep),New folder (New folder ))");
    ASSERT_NE(tree.GetCurrentItem(), nullptr);
    EXPECT_EQ(tree.GetCurrentItem()->parent->parent, shown.GetRootNode());
    Press(shown.GetAddFolderButton(), {Enter("Cancelled", false)});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:D]],E,[New folder :[New folder :]]");

    ChooseFolder("Sub");
    Press(shown.GetRenameFolderButton(), {Enter("Renamed")});
    EXPECT_EQ(offered.back(), "Sub");
    EXPECT_EQ(Outline(*Tree()), "A,[Renamed:B,C,[Deep:D]],E,[New folder :[New folder :]]");
    EXPECT_EQ(tree.GetCurrentItem(), Folder(shown.GetRootNode(), "Renamed"));

    ChooseFolder("Deep");
    Press(shown.GetDeleteFolderButton(), {Answer(true)});
    EXPECT_EQ(questions.back(), "Are you sure you want to delete selected folder including all "
                                "presets and subfolders?");
    EXPECT_EQ(Outline(*Tree()), "A,[Renamed:B,C],E,[New folder :[New folder :]]");
    EXPECT_EQ(tree.GetCurrentItem(), Folder(shown.GetRootNode(), "Renamed"));
    EXPECT_EQ(Rows(*shown.GetList()), "B|C");

    shown.UpdateDisplay();
    Run();
    YBitmap shot;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&shown)), shot);
    WriteArtefact(shot, "preset-window-commands.png");
}

// The folder that holds the current preset deleted, then every preset: stepping and random
// settings go on over what the file holds, and with nothing left they change nothing. The
// window opened again on an index beyond its presets selects none.
TEST_F(PresetCommands, DeletingTheCurrentPresetsFolderLeavesSteppingOnWhatIsLeft)
{
    const auto name = [this]
    { return presets.sketch.loaded.empty() ? std::string() : presets.sketch.loaded.back(); };
    Write(Sample);
    YPresetWindow& shown = Open();
    ChooseFolder("Deep");
    ChooseRow(0);
    Press(shown.GetLoadButton());
    EXPECT_EQ(presets.manager.currentPresetIndex, 4);
    ChooseFolder("Sub");
    Press(shown.GetDeleteFolderButton(), {Answer(true)});
    EXPECT_EQ(Outline(*Tree()), "A,E");
    EXPECT_EQ(Rows(*shown.GetList()), "A|E");
    delete window;
    window = nullptr;

    // Index 4 over two presets: on to (4 + 1) modulo 2, then back.
    ASSERT_TRUE(presets.manager.StepPreset(nullptr, 1));
    EXPECT_NE(name().find("name=\"E\""), std::string::npos) << name();
    ASSERT_TRUE(presets.manager.StepPreset(nullptr, -1));
    EXPECT_NE(name().find("name=\"A\""), std::string::npos) << name();
    EXPECT_GT(presets.manager.GenerateRandomSettingsUsingPresets(), 0);

    presets.manager.currentPresetIndex = 4;
    YPresetWindow& again = Open();
    EXPECT_EQ(again.GetPendingPreset(), nullptr);
    for (int32_t left = 2; left > 0; --left)
    {
        ChooseRow(0);
        Press(again.GetDeletePresetButton(), {Answer(true)});
    }
    EXPECT_EQ(Outline(*Tree()), "");
    EXPECT_EQ(again.GetList()->GetCount(), 0);
    EXPECT_FALSE(again.GetLoadButton()->IsEnabled());
    EXPECT_FALSE(again.GetDeletePresetButton()->IsEnabled());
    Press(again.GetLoadButton());
    Press(again.GetDeletePresetButton());
    // For a person: a window on the file with nothing left to load or delete.
    PictureInInstalledStyle("preset-window-every-preset-deleted.png",
                            [](YPresetFolderNode& root) { return &root; });

    const size_t loads = presets.sketch.loaded.size();
    EXPECT_FALSE(presets.manager.StepPreset(nullptr, 1));
    EXPECT_FALSE(presets.manager.StepPreset(nullptr, -1));
    EXPECT_FALSE(presets.manager.LoadRandomPreset(nullptr));
    EXPECT_EQ(presets.manager.GenerateRandomSettingsUsingPresets(), 0);
    EXPECT_EQ(presets.sketch.loaded.size(), loads);
    EXPECT_EQ(presets.manager.currentPresetIndex, 4);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(questions.size(), 3u);
}

// The preset GUI whose name step is the real text-entry dialog.
class DialogNamingGUI : public RecordingPresetGUI
{
public:
    void AskNewPresetNameLater(int32_t index, YObject* parent,
                               std::function<void(const YString& name)> named) override
    {
        YAskPresetNameInDialog(index, dynamic_cast<YControl*>(parent), std::move(named));
    }
};

// "Add" and "Add folder" return with their name dialog open and the file as it was; the name
// typed and confirmed afterwards stores the preset or the folder. A cancelled name stores
// nothing.
TEST_F(PresetCommands, AddingReturnsWithTheNameDialogOpenAndTheNameGivenLaterStores)
{
    DialogNamingGUI naming;
    Write(Sample);
    // The name dialog takes the window's installed style, for the picture.
    YPresetWindow& shown = OpenInstalledStyle();
    ChooseFolder("Sub");
    const std::string before = Read();
    const auto nameDialog = [&] { return dynamic_cast<YEditTextDialog*>(FindShownModal(&owner)); };

    for (const bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ASSERT_TRUE(ReturnsBeforeTheAnswer(owner, [&] { shown.OnNewPreset(); }));
        YEditTextDialog* dialog = nameDialog();
        ASSERT_NE(dialog, nullptr);
        // Two rows: "Preset 3" is offered.
        EXPECT_EQ(Ascii(dialog->GetEditor()->GetText()), "Preset 3");
        EXPECT_EQ(Read(), before);
        Key(ywin::VK_BACK);
        for (char c : std::string("Later"))
            backend->Char(static_cast<char16_t>(c));
        Run();
        if (ok)
        {
            YBitmap shot;
            ShotOfForeground(shot);
            WriteArtefact(shot, "preset-window-add-name-open-after-the-click.png");
        }
        ClickOn(ok ? *dialog->GetOkButton() : *dialog->GetCancelButton());
        Run();
        EXPECT_EQ(nameDialog(), nullptr);
    }
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:D],Later],E");

    // The stored preset closed the window: a new one adds the folder.
    if (Alive())
        delete window;
    window = nullptr;
    Open();
    ChooseFolder("Deep");
    ASSERT_TRUE(ReturnsBeforeTheAnswer(owner, [&] { window->OnNewFolder(); }));
    YEditTextDialog* dialog = nameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:D],Later],E");
    ClickOn(*dialog->GetOkButton());
    Run();
    EXPECT_EQ(Folders(*window->GetRootNode()), "(Sub(Deep(New folder )))");
    EXPECT_TRUE(Errors().empty());
}

// Names are texts in the file, never paths: whatever the user types as a folder's or a
// preset's name comes back from the file as typed, beside the presets that were there.
TEST_F(PresetCommands, NamesOfAnyTextComeBackFromTheFileAsTyped)
{
    DialogNamingGUI naming;
    const std::u16string names[] = {
        u"a/b\\c:d",
        u"..",
        u"  spaces around  ",
        u"..dots..",
        std::u16string(300, u'x'),
        u"\u00dcn\u00efc\u00f8d\u00e9 \u2713 \U0001F39B \u043a\u043b\u044e\u0447 \u97f3",
        u"Case",
        u"case",
    };
    const auto find = [](YPresetFolderNode* node, const YString& name)
    {
        for (YPresetFolderNode* child : node->children)
        {
            if (child->name == name)
                return child;
        }
        return static_cast<YPresetFolderNode*>(nullptr);
    };
    Write(Sample);
    for (const std::u16string& typed : names)
    {
        const YString name = YString::FromWide(typed.data(), static_cast<int32_t>(typed.size()));
        SCOPED_TRACE(Ascii(name));
        YPresetWindow& shown = Open();
        ChooseFolder("Sub");
        // The new folder, made inside Sub, is the selected one; the preset goes there.
        Press(shown.GetAddFolderButton(), {Enter(typed)});
        Press(shown.GetAddPresetButton(), {Enter(typed)});
        if (Alive())
            delete window;
        window = nullptr;

        YPresetWindow& again = Open();
        YPresetFolderNode* sub = Folder(again.GetRootNode(), "Sub");
        ASSERT_NE(sub, nullptr);
        YPresetFolderNode* made = find(sub, name);
        ASSERT_NE(made, nullptr) << Folders(*again.GetRootNode());
        again.GetTree()->SetSelected(made, false);
        again.Actualise();
        Run();
        ASSERT_EQ(again.GetList()->GetCount(), 1);
        EXPECT_TRUE(again.GetList()->GetItem(0)->GetText() == name);
        delete window;
        window = nullptr;
    }
    const auto tree = Tree();
    EXPECT_EQ(Outline(*tree).substr(0, 18), "A,[Sub:B,C,[Deep:D");
    EXPECT_EQ(tree->GetSubItem(1)->GetSubItemCount(), 3 + static_cast<int32_t>(std::size(names)));

    // For a person: the folders, the one of many scripts chosen.
    const std::u16string& scripts = names[5];
    PictureInInstalledStyle(
        "preset-window-odd-names.png",
        [&](YPresetFolderNode& root)
        {
            return find(Folder(&root, "Sub"),
                        YString::FromWide(scripts.data(), static_cast<int32_t>(scripts.size())));
        },
        YSize{760, 560});
}

// Names at the ends of what can be typed, for a folder and a preset in it: an empty name,
// units that are no characters or that XML cannot hold, and a name a folder beside it already
// has. Every one is written so that the file reads back whole and the preset still loads; the
// folder renamed onto its neighbour's name stays the one selected, so that the next command
// acts on it and not on the neighbour.
TEST_F(PresetCommands, NamesAtTheEndsOfWhatCanBeTypedKeepTheFileReadable)
{
    DialogNamingGUI naming;
    const struct
    {
        const char* what;
        std::u16string typed;
    } cases[] = {
        {"empty", u""},
        {"blanks only", u"   "},
        {"control characters", u"a\x01b\x1b\x7f"},
        {"a lone high surrogate", u"x\xd83c"},
        {"a lone low surrogate", u"\xdf9by"},
        {"the last characters of the planes", u"\ufffe\uffff\U0010FFFF"},
        {"a very long name", std::u16string(20000, u'\u00e9')},
    };
    Write(Sample);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Errors().clear();
        YPresetWindow& shown = Open();
        ChooseFolder("Sub");
        Press(shown.GetAddFolderButton(), {Enter(std::optional<std::u16string>(c.typed))});
        // The same text as the name of a preset in the new folder; an empty one is asked
        // again.
        std::vector<std::function<void()>> answers = {
            Enter(std::optional<std::u16string>(c.typed))};
        if (c.typed.empty())
            answers.push_back(Enter("Named"));
        Press(shown.GetAddPresetButton(), answers);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        if (Alive())
            delete window;
        window = nullptr;

        YPresetWindow& again = Open();
        EXPECT_FALSE(again.IsFileDamaged()) << (Errors().empty() ? "" : Errors().back());
        EXPECT_EQ(Outline(again.GetPresetTree()).substr(0, 18), "A,[Sub:B,C,[Deep:D");
        YPresetFolderNode* sub = Folder(again.GetRootNode(), "Sub");
        ASSERT_NE(sub, nullptr);
        again.GetTree()->SetSelected(sub->children[sub->children.Count() - 1], false);
        again.Actualise();
        Run();
        ASSERT_EQ(again.GetList()->GetCount(), 1);
        presets.sketch.loaded.clear();
        ChooseRow(0);
        Press(again.GetLoadButton());
        EXPECT_EQ(presets.sketch.loaded.size(), 1u);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        delete window;
        window = nullptr;
    }

    SCOPED_TRACE("renamed onto the neighbour's name");
    const std::string before = Outline(*Tree());
    YPresetWindow& shown = Open();
    shown.GetTree()->SetSelected(shown.GetRootNode(), false);
    shown.Actualise();
    Run();
    Press(shown.GetAddFolderButton(), {Enter("Other")});
    ChooseFolder("Other");
    Press(shown.GetAddFolderButton(), {Enter("Inside")});
    ChooseFolder("Other");
    Press(shown.GetRenameFolderButton(), {Enter("Sub")});
    YPresetFolderNode* selected = shown.GetTree()->GetCurrentItem();
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->children.Count(), 1);
    EXPECT_EQ(Ascii(selected->children[0]->name), "Inside");
    // For a person: the file as saved, both folders named Sub, the renamed one selected.
    PictureInInstalledStyle("preset-folder-renamed-onto-neighbour.png",
                            [](YPresetFolderNode& root)
                            {
                                EXPECT_EQ(root.children.Count(), 2);
                                return root.children[root.children.Count() - 1];
                            });
    Press(shown.GetDeleteFolderButton(), {Answer(true)});
    EXPECT_EQ(Outline(*Tree()), before);
    EXPECT_EQ(Rows(*shown.GetList()), "A|E");
}

// A maker's folder that cannot hold the presets file: the window opens empty at once, a
// command's save tells the user, and what stands at the folder's name is left as it is.
TEST_F(PresetCommands, AFolderThatCannotHoldTheFileIsReportedAndLeftAlone)
{
    namespace fs = std::filesystem;
    const std::string maker = folder.Path("data/Korvanta");
    fs::create_directories(folder.Path("data"));
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
    } cases[] = {
        {"a link to itself", [&] { fs::create_symlink(maker, maker); },
         [&] { EXPECT_EQ(fs::read_symlink(maker), fs::path(maker)); }},
        {"a link to nowhere", [&] { fs::create_symlink(folder.Path("gone"), maker); },
         [&] { EXPECT_FALSE(fs::exists(folder.Path("gone"))); }},
        {"a file", [&] { folder.Write("data/Korvanta", "mine"); },
         [&] { EXPECT_EQ(folder.Read("data/Korvanta"), "mine"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(maker);
        c.make();
        Errors().clear();
        YPresetWindow& shown = Open();
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(Outline(shown.GetPresetTree()), "");
        Press(shown.GetAddFolderButton(), {Enter("New")});
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Outline(shown.GetPresetTree()), "[New:]") << "the change stays in memory";
        c.check();
        delete window;
        window = nullptr;
    }
}

// Whatever stands at the presets file's place, the window opens, says what it could not read,
// and the user's first change is written without losing what was there: a thing that is no
// presets file is kept beside it under the damaged name, a file that reads keeps every item.
TEST_F(PresetCommands, OddThingsAtTheFilesPlaceAreKeptAndTheFirstChangeIsSaved)
{
    namespace fs = std::filesystem;
    const std::string path = folder.Path(File);
    const std::string kept = path + ".damaged";
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919) & 0xFF);
    // Larger than the reader takes, though it would parse.
    const std::string large = PresetsDocument(std::string(size_t{17} << 20, ' '));
    const std::string newer =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><presets Version=\"9\" Layout=\"grid\">"
        "<Favourites><Entry Ref=\"A\"/></Favourites><preset name=\"A\" value=\"a\" Colour=\"red\">"
        "<Tags><Tag>warm</Tag></Tags></preset><Directory Name=\"Sub\" Icon=\"star\"><preset "
        "name=\"B\" value=\"b\"/></Directory></presets>";
    const struct
    {
        const char* what;
        std::function<void()> make;
        bool damaged;
        std::function<void()> check; // after the first save
    } cases[] = {
        {"a folder", [&] { folder.Write(std::string(File) + "/mine.txt", "kept"); }, true,
         [&] { EXPECT_EQ(folder.Read(std::string(File) + ".damaged/mine.txt"), "kept"); }},
        {"a link to itself", [&] { fs::create_symlink(path, path); }, true,
         [&] { EXPECT_EQ(fs::read_symlink(kept), fs::path(path)); }},
        {"a link to nowhere", [&] { fs::create_symlink(folder.Path("gone"), path); }, true,
         [&] { EXPECT_EQ(fs::read_symlink(kept), fs::path(folder.Path("gone"))); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, true,
         [&] { EXPECT_TRUE(fs::is_fifo(kept)); }},
        {"binary junk", [&] { Write(junk); }, true,
         [&] { EXPECT_EQ(folder.Read(std::string(File) + ".damaged"), junk); }},
        {"a file cut short", [&] { Write(Sample.substr(0, Sample.size() / 2)); }, true,
         [&]
         {
             EXPECT_EQ(folder.Read(std::string(File) + ".damaged"),
                       Sample.substr(0, Sample.size() / 2));
         }},
        {"a file too large", [&] { Write(large); }, true,
         [&] { EXPECT_EQ(fs::file_size(kept), large.size()); }},
        {"an empty file", [&] { Write(""); }, false, [&] { EXPECT_FALSE(fs::exists(kept)); }},
        {"a file of a newer version", [&] { Write(newer); }, false,
         [&]
         {
             EXPECT_FALSE(fs::exists(kept));
             const auto tree = Tree();
             EXPECT_EQ(Ascii(tree->GetAttribute("Version", YString())), "9");
             EXPECT_EQ(Ascii(tree->GetAttribute("Layout", YString())), "grid");
             ASSERT_NE(tree->FindSubItem("Favourites"), nullptr);
             EXPECT_EQ(tree->FindSubItem("Favourites")->GetSubItemCount(), 1);
             EXPECT_EQ(Ascii(tree->GetSubItem(2)->GetAttribute("Icon", YString())), "star");
             // The preset, packed when the window opened, keeps what it held.
             YXMLItem content;
             YGetPresetContent(*tree->GetSubItem(1), content);
             EXPECT_EQ(Ascii(content.GetAttribute("Colour", YString())), "red");
             ASSERT_NE(content.FindSubItem("Tags"), nullptr);
             EXPECT_EQ(Ascii(content.FindSubItem("Tags")->GetSubItem(0)->GetText()), "warm");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path("data"));
        fs::create_directories(fs::path(path).parent_path());
        c.make();
        Errors().clear();
        YPresetWindow& shown = Open();
        EXPECT_EQ(shown.IsFileDamaged(), c.damaged);
        EXPECT_EQ(Errors().size(), c.damaged ? 1u : 0u);
        if (c.damaged)
        {
            EXPECT_EQ(Folders(*shown.GetRootNode()), "");
        }
        Press(shown.GetAddFolderButton(), {Enter("New")});
        EXPECT_EQ(Errors().size(), c.damaged ? 1u : 0u);
        EXPECT_FALSE(shown.IsFileDamaged());
        const auto tree = Tree();
        ASSERT_GT(tree->GetSubItemCount(), 0);
        const YXMLItem& last = *tree->GetSubItem(tree->GetSubItemCount() - 1);
        EXPECT_EQ(Ascii(last.GetAttribute("Name", YString())), "New");
        c.check();
        delete window;
        window = nullptr;
    }
}

// The window's state file, kept between sessions, may be stale, of another version or
// damaged: the window still opens on the screen, on a folder that is there, and the user picks
// folders and rows with the mouse as ever.
TEST_F(PresetCommands, AStaleOrForeignStateFileLeavesTheWindowUsable)
{
    Write(Sample);
    ASSERT_TRUE(LoadInstalledStyle(textured));
    YGetModuleInstance();
    YInstallStateFiles();
    struct NoStateFilesAfter
    {
        ~NoStateFilesAfter() { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }
    } after;
    const std::string stateFile =
        Ascii(YModuleInstance.load()->GetOwnDataPath()) + "/Sketchpresets.winstate";
    LiveWindow styled(&textured, YSize{300, 200}, "Styled");
    styled.Open();
    Run();
    std::string manyIds;
    for (int i = 0; i < 5000; ++i)
        manyIds += "<item id=\"Sub\"><item id=\"Deep\"/></item>";
    const struct
    {
        const char* what;
        std::string state;
        const char* opensOn; // the folder selected when the window opens; "" the top one
    } cases[] = {
        {"a state that reads",
         "<state><splitter columns0=\"90\" columns1=\"400\" row0=\"374\"><tree open=\"1\">"
         "<selected><item id=\"Sub\"/><item id=\"Deep\"/></selected></tree></splitter>"
         "</state>",
         "Deep"},
        {"folders and rows that are gone",
         "<state><splitter columns0=\"90\" columns1=\"400\" row0=\"374\"><tree open=\"1\">"
         "<selected><item id=\"Gone\"/><item id=\"Deeper\"/></selected><firstvisible><item "
         "id=\"Gone\"/></firstvisible><item id=\"Gone\" open=\"1\"/></tree><listbox "
         "selected=\"nothing like it\"/></splitter></state>",
         ""},
        {"numbers out of every range",
         "<state windowposx=\"-2147483648\" windowposy=\"99999999999\" windowsizex=\"0\" "
         "windowsizey=\"-5\"><splitter columns0=\"nan\" columns1=\"-1e308\" row0=\"1e300\">"
         "<tree open=\"-7\"/><listbox selected=\"\"/></splitter></state>",
         ""},
        {"no numbers at all",
         "<state windowposx=\"left\" windowposy=\"\" windowsizex=\"wide\" windowsizey=\"0x10\">"
         "<splitter columns0=\"inf\" columns1=\"-inf\" row0=\"\"/></state>",
         ""},
        {"a path repeated thousands of times",
         "<state><splitter><tree><selected>" + manyIds + "</selected><firstvisible>" + manyIds +
             "</firstvisible>" + manyIds + "</tree></splitter></state>",
         "Sub"},
        {"another window's state", "<ControlState><edit text=\"x\"/><list current=\"99\"/>"
                                   "</ControlState>",
         ""},
        {"no XML", "<<<\x01\xff", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(std::filesystem::path(stateFile).parent_path());
        std::ofstream(stateFile, std::ios::binary) << c.state;
        // No last loaded preset, which would choose the folder in place of the state.
        presets.manager.currentPresetIndex = -1;
        // Over an owner of the installed style, so that the tree measures its rows in it, and
        // at the size the state gives.
        window = new YPresetWindow(presets.manager, YPresetManagerT<Sketch>::KindFunctions(),
                                   &styled);
        token.emplace(window->GetLivenessToken());
        YPresetWindow& now = *window;
        now.SetStyle(&textured);
        now.ShowModeless(&styled);
        now.UpdateDisplay();
        Run();
        const YPoint at = now.GetPosition();
        const YSize size = now.GetSize();
        EXPECT_LT(std::abs(int64_t{at.x}), 100000);
        EXPECT_LT(std::abs(int64_t{at.y}), 100000);
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        EXPECT_LT(size.width, 100000);
        EXPECT_LT(size.height, 100000);
        YPresetFolderNode* current = now.GetTree()->GetCurrentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(now.GetRootNode()->FindByTag(current->settings), current);
        EXPECT_EQ(Ascii(current->name), c.opensOn);
        EXPECT_GE(now.GetList()->current, -1);
        EXPECT_LT(now.GetList()->current, now.GetList()->GetCount());

        // The user clicks the folder "Sub" in the tree, then its second row, and loads it.
        YPresetFolderNode* sub = Folder(now.GetRootNode(), "Sub");
        ASSERT_NE(sub, nullptr);
        now.GetTree()->EnsureVisible(sub);
        Run();
        const YRectangle node = now.GetTree()->GetItemRect(sub);
        const YPoint tree = now.GetTree()->GetPositionInWindow();
        ClickAt(YPoint{at.x + tree.x + node.left + 10, at.y + tree.y + (node.top + node.bottom) / 2});
        Run();
        EXPECT_EQ(now.GetTree()->GetCurrentItem(), sub);
        EXPECT_EQ(Rows(*now.GetList()), "B|C");
        if (now.GetList()->GetCount() == 2)
        {
            const YRectangle row = now.GetList()->GetItemRect(1);
            const YPoint list = now.GetList()->GetPositionInWindow();
            ClickAt(YPoint{at.x + list.x + (row.left + row.right) / 2,
                           at.y + list.y + (row.top + row.bottom) / 2});
            Run();
            EXPECT_EQ(now.GetList()->current, 1);
        }
        presets.sketch.loaded.clear();
        Press(now.GetLoadButton());
        ASSERT_EQ(presets.sketch.loaded.size(), 1u);
        EXPECT_NE(presets.sketch.loaded[0].find("value=\"c\""), std::string::npos);
        EXPECT_TRUE(Errors().empty());
        if (&c == &cases[2])
        {
            YBitmap shot;
            ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&now)), shot);
            WriteArtefact(shot, "preset-window-foreign-state.png");
        }
        delete window;
        window = nullptr;
    }
}

// The maker's folder removed or renamed while the window is open: the command's save is
// refused with the reason, the window shows what is there now, with no row left on a preset
// that went, and the repeated command writes a new file; a renamed folder keeps its presets.
TEST_F(PresetCommands, AFolderRemovedOrRenamedWhileTheWindowIsOpen)
{
    namespace fs = std::filesystem;
    const std::string maker = folder.Path("data/Korvanta");
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<void(const std::string& opened)> check;
    } cases[] = {
        {"removed", [&] { fs::remove_all(maker); }, [](const std::string&) {}},
        {"renamed", [&] { fs::rename(maker, maker + " old"); },
         [&](const std::string& opened)
         {
             EXPECT_EQ(folder.Read("data/Korvanta old/Sketchpresets.xml"), opened);
             fs::remove_all(maker + " old");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(maker);
        Write(Sample);
        Errors().clear();
        YPresetWindow& shown = Open();
        const std::string opened = Read();
        ChooseFolder("Sub");
        ChooseRow(0);
        c.change();
        Press(shown.GetDeletePresetButton(), {Answer(true)});
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0], "The presets file was changed elsewhere. The window shows it "
                               "again; please repeat the command.");
        EXPECT_EQ(Outline(shown.GetPresetTree()), "");
        EXPECT_EQ(Folders(*shown.GetRootNode()), "");
        EXPECT_EQ(shown.GetList()->GetCount(), 0);
        EXPECT_FALSE(shown.GetLoadButton()->IsEnabled());
        EXPECT_FALSE(fs::exists(folder.Path(File)));
        Press(shown.GetAddFolderButton(), {Enter("Again")});
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Outline(*Tree()), "[Again:]");
        c.check(opened);
        delete window;
        window = nullptr;
    }
}

// The presets file taken away or spoilt while the window is open: the preset the user picks
// still loads from what the window shows, the next change is refused with a message that says
// why, and what stands at the file's place is kept when the user's following change is saved.
TEST_F(PresetCommands, AFileGoneOrSpoiltBehindTheWindowLosesNothingThatIsThere)
{
    namespace fs = std::filesystem;
    const std::string path = folder.Path(File);
    const std::string kept = path + ".damaged";
    const struct
    {
        const char* what;
        std::function<void()> spoil;
        const char* shownAfter;      // the tree the window shows once it read the file again
        std::function<void()> check; // after the following change was saved
    } cases[] = {
        {"deleted", [&] { fs::remove(path); }, "", [&] { EXPECT_FALSE(fs::exists(kept)); }},
        {"written over with junk", [&] { Write(std::string(3000, '\x9c')); }, "",
         [&]
         { EXPECT_EQ(folder.Read(std::string(File) + ".damaged"), std::string(3000, '\x9c')); }},
        {"cut short", [&] { Write(Sample.substr(0, 60)); }, "",
         [&] { EXPECT_EQ(folder.Read(std::string(File) + ".damaged"), Sample.substr(0, 60)); }},
        {"made a folder",
         [&]
         {
             fs::remove(path);
             folder.Write(std::string(File) + "/mine.txt", "kept");
         },
         "", [&] { EXPECT_EQ(folder.Read(std::string(File) + ".damaged/mine.txt"), "kept"); }},
        {"replaced by another file of presets",
         [&] { Write(PresetsDocument("<preset name=\"Theirs\" value=\"t\"/>")); }, "Theirs", [] {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path("data"));
        Write(Sample);
        Errors().clear();
        presets.sketch.loaded.clear();
        YPresetWindow& shown = Open();
        ChooseFolder("Sub");
        ChooseRow(1);
        c.spoil();
        Press(shown.GetLoadButton());
        ASSERT_EQ(presets.sketch.loaded.size(), 1u);
        EXPECT_NE(presets.sketch.loaded[0].find("value=\"c\""), std::string::npos);
        EXPECT_EQ(presets.manager.currentPresetIndex, 3);

        const char* const changed = "The presets file was changed elsewhere. The window shows "
                                    "it again; please repeat the command.";
        if (&c == &cases[std::size(cases) - 1])
        {
            // The box itself, as the user reads it, in the installed style.
            ASSERT_TRUE(LoadInstalledStyle(textured));
            shown.SetStyle(&textured);
            EXPECT_EQ(ErrorBoxOf(*shown.GetDeletePresetButton(),
                                 "preset-file-changed-behind-the-window.png", {Answer(true)}),
                      changed);
        }
        else
        {
            Press(shown.GetDeletePresetButton(), {Answer(true)});
            ASSERT_FALSE(Errors().empty());
            EXPECT_EQ(Errors().back(), changed);
        }
        EXPECT_EQ(Outline(shown.GetPresetTree()), c.shownAfter);
        EXPECT_EQ(Rows(*shown.GetList()), c.shownAfter);

        Press(shown.GetAddFolderButton(), {Enter("Again")});
        const std::string expected = std::string(c.shownAfter) + (*c.shownAfter ? "," : "");
        EXPECT_EQ(Outline(*Tree()), expected + "[Again:]");
        c.check();
        delete window;
        window = nullptr;
    }
}

// After a failed write every command leaves nodes and rows on the tree in memory, which the
// next save writes.
TEST_F(PresetCommands, AFailedWriteLeavesTheWindowOnTheChangedTree)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string before = Read();
    const std::string imported = folder.Path("in.ypresets");
    folder.Write("in.ypresets", PresetsDocument("<preset name=\"I\"/>"));
    UseFile(imported);
    auto limit = std::make_unique<ScopedTinyFileLimit>();
    ASSERT_TRUE(limit->IsSet());
    ChooseFolder("Sub");
    ChooseRow(0);
    Press(shown.GetDeletePresetButton(), {Answer(true)});
    ChooseFolder("Deep");
    Press(shown.GetDeleteFolderButton(), {Answer(true)});
    ChooseFolder("Sub");
    Press(shown.GetImportButton(), {Answer(true)});
    limit.reset();
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(Outline(shown.GetPresetTree()), "A,[Sub:I],E");
    EXPECT_EQ(Folders(*shown.GetRootNode()), "(Sub)");
    for (int32_t row = 0; row < shown.GetList()->GetCount(); ++row)
    {
        ChooseRow(row);
        Press(shown.GetLoadButton());
    }
    shown.UpdateDisplay();
    Run();
    ChooseFolder("Sub");
    Press(shown.GetAddFolderButton(), {Enter("Later")});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:I,[Later:]],E");
}

TEST_F(PresetCommands, ExportWritesTheFolderAndImportReplacesAFoldersContent)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string path = folder.Path("out.ypresets");
    UseFile(path);
    Press(shown.GetExportButton());
    {
        YXMLItem whole;
        ParseInto(whole, folder.Read("out.ypresets"));
        EXPECT_EQ(Ascii(whole.GetName()), "presets");
        EXPECT_EQ(Outline(whole), "A,[Sub:B,C,[Deep:D]],E");
    }
    ChooseFolder("Deep");
    Press(shown.GetExportButton());
    {
        YXMLItem deep;
        ParseInto(deep, folder.Read("out.ypresets"));
        EXPECT_EQ(Ascii(deep.GetName()), "Directory");
        EXPECT_EQ(Ascii(deep.GetAttribute("Name", YString())), "Deep");
        EXPECT_EQ(Outline(deep), "D");
    }
    // The exported folder into another: that one keeps its name; No after reading changes
    // nothing.
    ChooseFolder("Sub");
    const std::string before = Read();
    Press(shown.GetImportButton(), {Answer(false)});
    EXPECT_EQ(Read(), before);
    Press(shown.GetImportButton(), {Answer(true)});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:D],E");
    EXPECT_EQ(shown.GetTree()->GetCurrentItem(), shown.GetRootNode());
    EXPECT_TRUE(YIsCompressedPreset(*Tree()->GetSubItem(1)->GetSubItem(0)));

    folder.Write("out.ypresets", PresetsDocument(""));
    ChooseFolder("Sub");
    Press(shown.GetImportButton(), {Answer(true)});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:],E");
    EXPECT_TRUE(Errors().empty());
}

// Without an asker of their own the commands ask in the file dialog, which remembers the
// folder of the last OK for both.
TEST_F(PresetCommands, ExportAndImportTakeTheirFileFromTheFileDialog)
{
    // The state files as the product keeps them.
    struct StateFiles
    {
        StateFiles()
        {
            YControl::SetStateFileHooks(
                YControl::StateFileHooks{[](YControl* window) { window->LoadStateFile(); },
                                         [](YControl* window) { window->SaveStateFile(); }});
        }
        ~StateFiles() { YControl::SetStateFileHooks(YControl::StateFileHooks{}); }
    } stateFiles;
    Write(Sample);
    std::filesystem::create_directories(folder.Path("exports"));
    YPresetWindow& shown = Open();
    ChooseFolder("Sub");
    Press(shown.GetExportButton(), {GoTo(folder.Path("exports")), SaveAs("Sub folder")});
    {
        YXMLItem sub;
        ParseInto(sub, folder.Read("exports/Sub folder.ypresets"));
        EXPECT_EQ(Ascii(sub.GetName()), "Directory");
        EXPECT_EQ(Ascii(sub.GetAttribute("Name", YString())), "Sub");
        EXPECT_EQ(Outline(sub), "B,C,[Deep:D]");
    }
    folder.Write("exports/other.ypresets", PresetsDocument("<preset name=\"O\"/>"));
    ChooseFolder("Deep");
    // The question comes once the file dialog has ended.
    Press(shown.GetImportButton(), {Pick("Sub folder.ypresets"), Answer(true)});
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:B,C,[Deep:D]]],E");
    EXPECT_EQ(Folders(*shown.GetRootNode()), "(Sub(Deep(Deep)))");
    EXPECT_EQ(shown.GetTree()->GetCurrentItem(), shown.GetRootNode());
    EXPECT_EQ(seenDialogs,
              (std::vector<std::string>{"Export preset directory in ",
                                        "Import preset directory in " + folder.Path("exports")}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PresetCommands, ImportRefusesFilesLaterReadersWouldRefuse)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string before = Read();
    const std::string path = folder.Path("in.ypresets");
    UseFile(path);
    const auto sparse = [&]
    {
        folder.Write("in.ypresets", "");
        std::filesystem::resize_file(path, (std::uintmax_t{65} << 20));
    };
    const auto fifo = [&] { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); };
    std::string bomb;
    {
        // A packed preset that inflates beyond what any preset may hold.
        const std::string plain = "<preset v=\"" + std::string(std::size_t{65} << 20, ' ') + "\"/>";
        std::vector<unsigned char> packed(compressBound(plain.size()));
        uLongf size = packed.size();
        ASSERT_EQ(compress2(packed.data(), &size,
                            reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), 1),
                  Z_OK);
        std::string hex;
        for (uLongf i = 0; i < size; ++i)
        {
            static const char digits[] = "0123456789ABCDEF";
            hex += digits[packed[i] >> 4];
            hex += digits[packed[i] & 15];
        }
        bomb = PresetsDocument("<preset name=\"x\" compressed=\"1\">" + hex + "</preset>");
    }
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::string message; // empty: any
    } cases[] = {
        {"a sparse file over the limit", sparse, "The file is too large for a preset directory."},
        {"a named pipe", fifo, ""},
        {"not XML", [&] { folder.Write("in.ypresets", "just text <"); }, ""},
        {"no elements", [&] { folder.Write("in.ypresets", "<?xml version=\"1.0\"?>"); },
         "The XML does not contain any elements."},
        {"a deep folder without name",
         [&]
         {
             folder.Write("in.ypresets", PresetsDocument("<Directory Name=\"a\"><Directory>"
                                                         "</Directory></Directory>"));
         },
         ""},
        {"bad hex",
         [&]
         {
             folder.Write("in.ypresets",
                          PresetsDocument("<preset name=\"x\" compressed=\"1\">XYZ</preset>"));
         },
         ""},
        {"a zlib bomb", [&] { folder.Write("in.ypresets", bomb); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        c.make();
        Errors().clear();
        ChooseFolder("Sub");
        Press(shown.GetImportButton());
        ASSERT_EQ(Errors().size(), 1u);
        if (!c.message.empty())
        {
            EXPECT_EQ(Errors()[0], c.message);
        }
        EXPECT_EQ(Read(), before);
        EXPECT_EQ(Outline(shown.GetPresetTree()), "A,[Sub:B,C,[Deep:D]],E");
    }
    EXPECT_TRUE(questions.empty());
}

// Files the user may pick by mistake, or that came damaged: each ends in one error box before
// any question, with the window and the presets file as they were.
TEST_F(PresetCommands, ImportOfADamagedOrForeignFileLosesNoPreset)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string before = Read();
    const std::string path = folder.Path("in.ypresets");
    UseFile(path);
    const std::string whole = PresetsDocument(
        "<preset name=\"X\" value=\"x\"/><Directory Name=\"F\"><preset name=\"Y\"/></Directory>");
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20) + std::string(200, '\x7f');
    const struct
    {
        const char* what;
        std::function<void()> make;
        std::string message; // empty: any
    } cases[] = {
        {"cut half way", [&] { folder.Write("in.ypresets", whole.substr(0, whole.size() / 2)); },
         ""},
        {"empty", [&] { folder.Write("in.ypresets", ""); },
         "The XML does not contain any elements."},
        {"a picture", [&] { folder.Write("in.ypresets", png); }, ""},
        {"a text", [&] { folder.Write("in.ypresets", "Presets for the evening show.\n"); }, ""},
        {"a folder", [&] { std::filesystem::create_directories(path); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        c.make();
        Errors().clear();
        ChooseFolder("Sub");
        Press(shown.GetImportButton());
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_FALSE(Errors()[0].empty());
        if (!c.message.empty())
        {
            EXPECT_EQ(Errors()[0], c.message);
        }
        EXPECT_EQ(Read(), before);
        EXPECT_EQ(Outline(shown.GetPresetTree()), "A,[Sub:B,C,[Deep:D]],E");
        EXPECT_EQ(Rows(*shown.GetList()), "B|C");
    }
    EXPECT_TRUE(questions.empty());

    // The error box itself, over the window, as the user reads it.
    std::filesystem::remove_all(path);
    folder.Write("in.ypresets", "");
    EXPECT_EQ(ErrorBoxOf(*shown.GetImportButton(), "preset-import-error.png"),
              "The XML does not contain any elements.");
    EXPECT_EQ(Read(), before);
}

// Imported names are kept as they are, also where they repeat names already there or hold
// characters a path would treat apart; the presets file written reads back the same.
TEST_F(PresetCommands, ImportedNamesStayAsTheyAreAndTheFileReadsBack)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string path = folder.Path("in.ypresets");
    UseFile(path);
    folder.Write("in.ypresets",
                 PresetsDocument("<preset name=\"A\" value=\"1\"/><preset name=\"A\" value=\"2\"/>"
                                 "<Directory Name=\"Sub\"><preset name=\"B\"/></Directory>"
                                 "<preset name=\"a/b\"/><Directory Name=\"..\"><preset "
                                 "name=\"../x\"/></Directory><preset name=\"t&#9;a&#10;b\"/>"));
    Press(shown.GetImportButton(), {Answer(true)});
    EXPECT_TRUE(Errors().empty());
    const std::string expected = "A,A,[Sub:B],a/b,[..:../x],t\ta\nb";
    EXPECT_EQ(Outline(shown.GetPresetTree()), expected);
    EXPECT_EQ(Outline(*Tree()), expected);
    EXPECT_EQ(Folders(*shown.GetRootNode()), "(Sub,..)");
    delete window;
    window = nullptr;
    YPresetWindow& again = Open();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Outline(again.GetPresetTree()), expected);
    EXPECT_EQ(Rows(*again.GetList()), "A|A|a/b|t\ta\nb");
    again.UpdateDisplay();
    Run();
    YBitmap shot;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&again)), shot);
    WriteArtefact(shot, "preset-window-after-import.png");
}

// A file the import takes but that would make the presets file larger than its reader takes:
// saving it would hide every preset of the kind the next time the file is read.
TEST_F(PresetCommands, AnImportTooLargeForThePresetsFileIsRefused)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string before = Read();
    const std::string path = folder.Path("huge.ypresets");
    UseFile(path);
    {
        // Names are not packed; pseudo-random ones of 2000 characters, 50 MB in all.
        std::string content;
        uint32_t state = 12345;
        const int count = 26500;
        content.reserve(size_t{51} << 20);
        for (int i = 0; i < count; ++i)
        {
            content += "<preset name=\"";
            for (int k = 0; k < 2000; ++k)
            {
                state = state * 1664525u + 1013904223u;
                content += static_cast<char>('a' + (state >> 27));
            }
            content += "\"/>";
        }
        folder.Write("huge.ypresets", PresetsDocument(content));
        ASSERT_GT(std::filesystem::file_size(path), std::uintmax_t{50} << 20);
    }
    ChooseFolder("Sub");
    Press(shown.GetImportButton());
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "The presets imported would make the presets file too large.");
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(Outline(shown.GetPresetTree()), "A,[Sub:B,C,[Deep:D]],E");
    EXPECT_EQ(Folders(*shown.GetRootNode()), "(Sub(Deep))");
    EXPECT_EQ(Rows(*shown.GetList()), "B|C");
    // The window goes on working on the same tree.
    Press(shown.GetAddFolderButton(), {Enter("After")});
    EXPECT_EQ(Outline(*Tree()), "A,[Sub:B,C,[Deep:D],[After:]],E");
}

// Folders made or imported in the window stay within the nesting the presets file's reader
// takes: a folder too deep to hold a readable preset would, once a preset went into it, hide
// every preset of the kind the next time the file is read.
TEST_F(PresetCommands, FoldersNestOnlyAsDeepAsTheFileReadsBack)
{
    DialogNamingGUI naming;
    // 253 nested folders below the root: one more can still hold a preset.
    constexpr int Levels = 253;
    std::string chain;
    for (int level = 1; level <= Levels; ++level)
        chain += "<Directory Name=\"L" + std::to_string(level) + "\">";
    chain += "<preset name=\"bottom\"/>";
    for (int level = 1; level <= Levels; ++level)
        chain += "</Directory>";
    Write(PresetsDocument("<preset name=\"top\"/>" + chain));
    const std::string deepest = "L" + std::to_string(Levels);
    const std::string path = folder.Path("in.ypresets");
    UseFile(path);
    {
        YPresetWindow& shown = Open();
        ASSERT_FALSE(shown.IsFileDamaged());
        ChooseFolder(deepest.c_str());
        Press(shown.GetAddFolderButton(), {Enter("Last")});
        EXPECT_TRUE(Errors().empty());
        // Inside the last folder that can hold presets no further folder is made, and an
        // import that brings folders is refused; one of presets only is taken.
        const std::string written = Read();
        Press(shown.GetAddFolderButton());
        folder.Write("in.ypresets", PresetsDocument("<Directory Name=\"Sub\"><preset "
                                                    "name=\"in sub\"/></Directory>"));
        Press(shown.GetImportButton());
        ASSERT_EQ(Errors().size(), 2u);
        for (const std::string& error : Errors())
            EXPECT_EQ(error, "The folders are nested too deeply for the presets file.");
        EXPECT_EQ(Read(), written);
        ASSERT_NE(Folder(shown.GetRootNode(), "Last"), nullptr);
        EXPECT_EQ(Folder(shown.GetRootNode(), "Below"), nullptr);
        EXPECT_EQ(Folder(shown.GetRootNode(), "Sub"), nullptr);
        ChooseFolder("Last");
        folder.Write("in.ypresets", PresetsDocument("<preset name=\"imported\"/>"));
        Press(shown.GetImportButton(), {Answer(true)});
        EXPECT_EQ(Errors().size(), 2u);
        ChooseFolder("Last");
        Press(shown.GetAddPresetButton(), {Enter("saved")});
    }
    delete window;
    window = nullptr;
    Errors().clear();
    YPresetWindow& again = Open();
    EXPECT_TRUE(Errors().empty());
    ASSERT_FALSE(again.IsFileDamaged());
    YList<YXMLItem*> all;
    YCollectPresetItems(again.GetPresetTree(), all);
    std::string names;
    for (YXMLItem* preset : all)
        names += Ascii(preset->GetAttribute("name", YString())) + ",";
    EXPECT_EQ(names, "top,bottom,imported,saved,");
    delete window;
    window = nullptr;

    // A file made elsewhere may hold a folder one level deeper still, with no preset in it:
    // it reads, but no preset can go there, neither added nor imported.
    std::string deeper;
    for (int level = 1; level <= Levels + 1; ++level)
        deeper += "<Directory Name=\"L" + std::to_string(level) + "\">";
    deeper += "<Directory Name=\"Full\"/>";
    for (int level = 1; level <= Levels + 1; ++level)
        deeper += "</Directory>";
    Write(PresetsDocument(deeper));
    Errors().clear();
    YPresetWindow& full = Open();
    ASSERT_FALSE(full.IsFileDamaged());
    const std::string before = Read();
    ChooseFolder("Full");
    Press(full.GetAddPresetButton());
    Press(full.GetImportButton());
    ASSERT_EQ(Errors().size(), 2u);
    for (const std::string& error : Errors())
        EXPECT_EQ(error, "The folders are nested too deeply for the presets file.");
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(full.GetList()->GetCount(), 0);

    // The error box over the window in the installed style, as the user reads it.
    ASSERT_TRUE(LoadInstalledStyle(textured));
    full.SetStyle(&textured);
    EXPECT_EQ(ErrorBoxOf(*full.GetAddFolderButton(), "preset-folders-too-deep.png"),
              "The folders are nested too deeply for the presets file.");
    EXPECT_EQ(Read(), before);
}

// A change in the window that would make the presets file larger than its reader takes is not
// written; it stays in the window, and once the user makes room the next save writes it.
TEST_F(PresetCommands, AChangeTooLargeForTheFileStaysInTheWindowUntilThereIsRoom)
{
    const std::string full = PresetsDocumentOfSize(
        YPresetFileMaxSize - 16, "<preset name=\"A\" compressed=\"1\">00</preset>");
    ASSERT_EQ(static_cast<int64_t>(full.size()), YPresetFileMaxSize - 16);
    Write(full);
    YPresetWindow& shown = Open();
    ASSERT_FALSE(shown.IsFileDamaged());
    Press(shown.GetAddFolderButton(), {Enter("New")});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "The change would make the presets file too large.");
    EXPECT_TRUE(Read() == full);
    ASSERT_NE(Folder(shown.GetRootNode(), "New"), nullptr);
    // The long preset deleted, both changes are written together.
    ChooseFolder("");
    ChooseRow(1);
    Press(shown.GetDeletePresetButton(), {Answer(true)});
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Outline(*Tree()), "A,[New:]");
}

// Export where the file cannot be made ends in the error box and leaves nothing behind; a
// name of odd characters is written as typed. Importing what was exported gives back the
// presets file as it was.
TEST_F(PresetCommands, ExportWritesWhereItCanAndItsFileImportsBackExactly)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    const std::string before = Read();
    std::filesystem::create_directories(folder.Path("locked"));
    std::filesystem::permissions(folder.Path("locked"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    const bool lockedHolds = access(folder.Path("locked").c_str(), W_OK) != 0;
    const struct
    {
        const char* what;
        std::string path;
    } failing[] = {
        {"a read-only folder", folder.Path("locked/out.ypresets")},
        {"a folder that is not there", folder.Path("missing/out.ypresets")},
        {"an existing folder", folder.Path("locked")},
    };
    for (const auto& c : failing)
    {
        SCOPED_TRACE(c.what);
        if (&c == &failing[0] && !lockedHolds)
            continue; // the user may write anywhere
        Errors().clear();
        UseFile(c.path);
        Press(shown.GetExportButton());
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(c.path) && std::filesystem::is_regular_file(c.path));
        EXPECT_EQ(Read(), before);
    }
    std::filesystem::permissions(folder.Path("locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("locked")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));

    Errors().clear();
    const std::string odd = folder.Path("ä b;'$&*? \t[x].ypresets");
    UseFile(odd);
    Press(shown.GetExportButton());
    EXPECT_TRUE(Errors().empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(odd));
    // Into a folder first, so that the round trip has something to put back.
    ChooseFolder("Deep");
    Press(shown.GetImportButton(), {Answer(true)});
    EXPECT_NE(Read(), before);
    Press(shown.GetImportButton(), {Answer(true)});
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(Outline(shown.GetPresetTree()), "A,[Sub:B,C,[Deep:D]],E");
}

// Over a symbolic link the exported file is written where the link leads, and the link stays
// (the file dialog asks before any name that is there is written over).
TEST_F(PresetCommands, ExportOverALinkWritesWhereItLeadsAndKeepsTheLink)
{
    Write(Sample);
    folder.Write("elsewhere.ypresets", "theirs");
    std::filesystem::create_symlink(folder.Path("elsewhere.ypresets"),
                                    folder.Path("link.ypresets"));
    YPresetWindow& shown = Open();
    UseFile(folder.Path("link.ypresets"));
    Press(shown.GetExportButton());
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.ypresets")));
    YXMLItem written;
    ParseInto(written, folder.Read("elsewhere.ypresets"));
    EXPECT_EQ(Outline(written), "A,[Sub:B,C,[Deep:D]],E");
}

// A write that fails part way (the file may grow no further, as on a full disk) keeps the
// file that was there, and says so.
TEST_F(PresetCommands, AnExportThatFailsWritingKeepsTheOldFile)
{
    Write(Sample);
    YPresetWindow& shown = Open();
    folder.Write("out.ypresets", "the export of yesterday");
    UseFile(folder.Path("out.ypresets"));
    {
        ScopedTinyFileLimit limit;
        ASSERT_TRUE(limit.IsSet());
        Press(shown.GetExportButton());
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(Errors()[0].empty());
    EXPECT_EQ(folder.Read("out.ypresets"), "the export of yesterday");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data", "home", "out.ypresets"}));
}
} // namespace

namespace
{

// The window may go while one of a command's dialogs runs (its owner closed it): the command
// then stops and touches neither the window nor the file.
TEST_F(PresetCommands, ACommandWhoseWindowWentDuringADialogStops)
{
    const struct
    {
        const char* what;
        YButton* (YPresetWindow::*button)() const;
        const char* folder;
    } cases[] = {
        {"new folder", &YPresetWindow::GetAddFolderButton, nullptr},
        {"rename folder", &YPresetWindow::GetRenameFolderButton, "Sub"},
        {"delete folder", &YPresetWindow::GetDeleteFolderButton, "Sub"},
        {"delete preset", &YPresetWindow::GetDeletePresetButton, nullptr},
        {"replace preset", &YPresetWindow::GetReplaceButton, nullptr},
        {"import", &YPresetWindow::GetImportButton, "Sub"},
    };
    Write(Sample);
    folder.Write("in.ypresets", PresetsDocument("<preset name=\"I\"/>"));
    UseFile(folder.Path("in.ypresets"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YPresetWindow& shown = Open();
        const std::string before = Read();
        if (c.folder != nullptr)
            ChooseFolder(c.folder);
        ChooseRow(0);
        Press((shown.*c.button)(), {[this]
                                    {
                                        delete window;
                                        window = nullptr;
                                    }});
        EXPECT_FALSE(Alive());
        EXPECT_EQ(Read(), before);
        EXPECT_TRUE(Errors().empty());
    }
}

} // namespace
