/*
 * Tests a file dialog from the outside: clicks and keys go to a shown dialog over a temporary
 * folder tree, and the checks read back its controls, its result and its state file. The fixture
 * holds one dialog at a time, and making the next deletes the last, so references into the old one
 * end there. Questions and messages go through replaceable hooks; a recorder takes their place and
 * answers from a queue that a test must fill before the click that raises the question. One test
 * puts the standard question back and clicks its real buttons through scheduled callbacks. Hooks,
 * recorder and environment are shared by the whole process, so the fixture sets them up and clears
 * them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/files/YFileDialog.h"
#include "gui/files/YFileSelector.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "gui/state/YControlState.h"
#include "gui/styles/YTexturedStyle.h"
#include "services/YFileFilter.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{
// The path conversion serves for captions, attribute names and typed text as well as for paths.
// Text() goes the other way when results are compared.
YString Y(const std::string& text)
{
    return YFile::FromSystemPath(text.c_str());
}

// File types of the description and the extensions, one type per entry.
struct Types
{
    Types(std::initializer_list<std::pair<const char*, std::vector<const char*>>> types)
    {
        for (const auto& [description, extensions] : types)
        {
            // The list takes pointers, so each type is made on its own on the heap and handed over
            // filled.
            auto* filter = new YFileFilter();
            filter->description = Y(description);
            // A type may have no extensions at all; the loop then adds nothing, and the filter
            // menu test relies on such a type listing all the files.
            for (const char* extension : extensions)
                filter->extensions.Add(Y(extension));
            list.Add(filter);
        }
    }
    YFileTypeList list;
};

// What the dialog showed ("info: ...", "error: ...", "question: ...") and the answers its
// questions get, in order (No when none is left).
struct Shown
{
    // Static because the hooks are plain function pointers and carry no object. The values
    // therefore outlive a test, which is why Install() empties both.
    static inline std::vector<std::string> seen;
    static inline std::deque<bool> answers;

    // Calls the continuation before it returns, so a test knows the outcome as soon as its click
    // has been worked off. With answers {true} the first question runs `yes`, and a second one in
    // the same test counts as No.
    static void Confirm(YControl*, const YString& question, std::function<void()> yes)
    {
        seen.push_back("question: " + Text(question));
        if (answers.empty())
            return;
        const bool answer = answers.front();
        // Taken off the queue before `yes` runs, so that a question raised from inside the
        // continuation would get the next answer and not this one again.
        answers.pop_front();
        if (answer)
            yes();
    }
    static void Error(YControl*, const YString& message)
    {
        seen.push_back("error: " + Text(message));
    }
    static void Message(YControl*, const YString& message)
    {
        seen.push_back("info: " + Text(message));
    }
    // Changes the shared hook object, so the replacement holds for all dialogs until
    // YFileCommandDialogs::Reset().
    static void Install()
    {
        seen.clear();
        answers.clear();
        YFileCommandDialogs& dialogs = YFileCommandDialogs::Current();
        dialogs.confirm = &Confirm;
        dialogs.showError = &Error;
        dialogs.showMessage = &Message;
    }
    // What was shown since the last call, joined by " | ".
    static std::string Take()
    {
        // An empty result means that nothing was shown. Two entries "a" and "b" give "a | b", so a
        // message too many fails an exact comparison just as a missing one does.
        std::string joined;
        for (const std::string& s : seen)
            joined += (joined.empty() ? "" : " | ") + s;
        // Emptied here so that the next call reports only what came after this one.
        seen.clear();
        return joined;
    }
};

// The state file read back.
std::unique_ptr<YXMLItem> LoadState(const std::string& path)
{
    // The read is checked with EXPECT because ASSERT can't be used in a function that returns a
    // value. After a failed read the tree is still returned, never null, and the caller's own
    // checks go on.
    auto tree = std::make_unique<YXMLItem>();
    YStdFileStream stream(Y(path), YStdFileStream::OpenRead);
    EXPECT_TRUE(tree->ReadFromStream(stream));
    return tree;
}

// Binary, so that the text can be changed and written back with its other bytes as they were. A
// file that can't be opened gives an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns the dialog under test and the folder, environment and style it works with. Tests reach the
// lists through List() and Tree(), which follow `dialog` and so need a Make() first.
class FileDialogTest : public DialogTest
{
protected:
    FileDialogTest()
    {
        // "e/dir.ypresets" is a folder with the extension of a preset: typing "dir" in save mode
        // leads to a name that exists but is no file.
        for (const char* path : {"e/dir.ypresets", "sub/deeper", "empty"})
            std::filesystem::create_directories(folder.Path(path));
        // Some extensions are in capitals to show that types match whatever the case, and "Low
        // cut.YEQB" has a blank in its name.
        for (const char* file :
             {"e/Live.ypresets", "e/Low cut.YEQB", "e/a.wav", "e/page.HTM", "e/notes.txt"})
            folder.Write(file, "x");
        // Set before the module instance is fetched, so that a data path taken from the variable
        // lies in the test's own folder and remembered states don't pass from one test to another.
        env.Set("XDG_DATA_HOME", folder.Path("data").c_str());
        YGetModuleInstance();
        Shown::Install();
    }
    ~FileDialogTest() override
    {
        // Comes first, while the style, the environment and the folder still exist; members are
        // destroyed only after this body. Deleting null is fine for tests that made no dialog or
        // deleted it themselves.
        delete dialog;
        YFileCommandDialogs::Reset();
        // Empty hooks undo what a test may have installed, so that dialogs of later tests don't
        // read or write state files.
        YControl::SetStateFileHooks(YControl::StateFileHooks{});
    }

    // A dialog over the fixture folder (or the root given), shown modeless so that the test
    // can click in it; a close leaves its result.
    YFileDialog& Make(bool save, const YFileTypeList* types, const char* name = "TestDialog",
                      const YString* root = nullptr, YStyle* shownStyle = nullptr)
    {
        // References from an earlier Make() are dead from here on. A test that needs something
        // from the old dialog, such as its state file path, has to fetch it before.
        delete dialog;
        dialog =
            new YFileDialog(Y(name), save, Y("Choose"), types,
                            root != nullptr ? *root : folder.YPath(), YFileSelector::StandardFlags);
        // Set before the dialog is shown, so that its first layout already uses the wanted style.
        dialog->SetStyle(shownStyle != nullptr ? shownStyle : &listStyle);
        // The lists took their row height from the style there was when they were made:
        // none here, where the window system has no default style.
        const int32_t rows = shownStyle != nullptr
                                 ? shownStyle->GetSize(YStyleSizeDefaultListBoxItemHeight)
                                 : ListStyle::RowHeight;
        // Only ever raised: a list that already has taller rows keeps them. Without a usable
        // height the row rectangles would give no point to click at.
        List().SetItemHeight(std::max(List().itemHeight, rows));
        Tree().SetItemHeight(std::max(Tree().itemHeight, rows));
        // A style of its own shows only without the owner, whose style it would take.
        dialog->ShowModeless(shownStyle != nullptr ? nullptr : &owner);
        Run();
        return *dialog;
    }
    // Both accessors look the control up anew on each call, so they answer for the dialog made
    // last, even where a test still holds a reference to an earlier one.
    YFileListBox& List() { return *dialog->GetSelector()->GetList(); }
    YDirectoryTreeControl& Tree() { return *dialog->GetSelector()->GetTree(); }
    // The rows of the list as they show.
    std::string Rows()
    {
        // Joins the displayed text, not the file name: a list with a single one-extension type
        // shows "Live" for Live.ypresets. Names may hold blanks themselves, so compare the whole
        // string and don't split it.
        std::string joined;
        for (const YFileListBoxItem* item : *List().GetItems())
            joined += (joined.empty() ? "" : " ") + Text(item->displayText);
        return joined;
    }
    void GoTo(const char* path)
    {
        dialog->GoToPath(Y(path), false);
        Run();
    }
    // A row of the list on the screen.
    YPoint RowOnScreen(int32_t index)
    {
        // Three offsets add up: the window on the screen, the list in the window and the row in
        // the list. With a window at y 100, a list at y 50 and a row from 20 to 40, the click
        // lands at y 180. Nothing scrolls here, so the row has to be in view.
        const YRectangle row = List().GetItemRect(index);
        const YPoint origin = List().GetOrigin();
        const YPoint window = dialog->GetPosition();
        return YPoint{window.x + origin.x + row.left + 20,
                      window.y + origin.y + (row.top + row.bottom) / 2};
    }
    void ClickRow(const char* file)
    {
        // Looked up by the full file name, even where the row shows it without its extension.
        const int32_t index = List().FindByName(Y(file));
        // A failed ASSERT leaves only this helper; the calling test goes on and its next checks
        // fail as well. The file name in the output tells which row was missing.
        ASSERT_GE(index, 0) << file;
        ClickAt(RowOnScreen(index));
    }
    void DoubleClickRow(const char* file)
    {
        const int32_t index = List().FindByName(Y(file));
        ASSERT_GE(index, 0) << file;
        // The first of the two clicks. The second press follows below without moving the pointer,
        // so it hits the same spot and can count as a double click.
        ClickAt(RowOnScreen(index));
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    // Clicks into the edit, selects all of it and types the text over it.
    void TypeInto(YEdit& edit, const std::string& text)
    {
        // The click gives the edit the focus, which the keys after it depend on. With all of it
        // selected, the first character typed replaces the old text.
        ClickOn(edit);
        backend->KeyDown(ywin::VK_CONTROL);
        backend->KeyDown('A');
        backend->KeyUp('A');
        backend->KeyUp(ywin::VK_CONTROL);
        Run();
        // No character would arrive to replace the selection, so the old text has to be deleted
        // explicitly.
        if (text.empty())
            Key(ywin::VK_DELETE);
        // One character is sent per byte, so the text has to be plain ASCII; a multi-byte
        // character would arrive in pieces.
        for (char c : text)
            backend->Char(static_cast<char16_t>(c));
        Run();
    }
    // "-" stands for no edit at all, as in open mode, and differs from the empty string of an edit
    // that is there but blank.
    std::string Edited(const YEdit* edit) { return edit != nullptr ? Text(edit->GetText()) : "-"; }
    bool IsShown() { return dialog->IsWindowShown(); }

    // Members go in reverse order, so the environment is put back before the folder its variables
    // point into is removed.
    TestFolder folder;
    ScopedEnvironment env;
    ListStyle listStyle;
    // Owned here through a plain pointer: Make() and the destructor delete it. A test that deletes
    // the dialog itself must set this to null, or it would be deleted twice.
    YFileDialog* dialog = nullptr;
};

// Goes through both modes with the same single type, since they differ in the file name edit, the
// number of rows and the control that gets the focus.
TEST_F(FileDialogTest, BuiltInSaveAndOpenModeWithItsRowsAtTheBottomInOrder)
{
    Types presets({{"Preset directories", {"ypresets"}}});
    for (bool save : {true, false})
    {
        SCOPED_TRACE(save ? "save" : "open");
        YFileDialog& d = Make(save, &presets.list);
        // A third of the headless work area, 1920 x 1040.
        EXPECT_EQ(d.GetSize().width, 640);
        // The height a third too unless the rows need more.
        EXPECT_EQ(d.GetSize().height, std::max(346, d.GetStoredMinimalSize().height));
        // Tests the one bit alone; the other caption buttons may be there or not.
        EXPECT_EQ(d.GetCaptionButtonFlags() & 8u, 0u) << "no help button";
        EXPECT_EQ(d.GetFileNameEdit() != nullptr, save);
        EXPECT_EQ(Tree().minVisibleRows, 16);
        EXPECT_EQ(List().minVisibleRows, 16);
        // One type: the button cannot be pressed but names the type.
        ASSERT_NE(d.GetFilterButton(), nullptr);
        EXPECT_FALSE(d.GetFilterButton()->IsEnabled());
        EXPECT_EQ(Text(d.GetFilterButton()->GetContent().GetText()),
                  "Preset directories (ypresets)");
        EXPECT_EQ(d.GetOkButton()->IsDefault(), true);
        // The modal value is what the dialog would end with; Cancel gives 2, while the tests that
        // press OK read 1.
        EXPECT_EQ(d.GetCancelButton()->GetModalValue(), 2);

        // From the bottom up: OK and Cancel, the custom row, the filter, the file name; all
        // below the selector.
        const auto top = [](YControl* c) { return c->GetPositionInWindow().y; };
        const auto bottom = [](YControl* c)
        { return c->GetPositionInWindow().y + c->GetCurrentSize().height; };
        // Listed from the lowest row to the highest, so that each entry must start at or below the
        // end of the one after it. The name edit joins only in save mode, because open mode has
        // none and returns null.
        std::vector<YControl*> rows = {d.GetOkButton(), d.GetCustomContainer(),
                                       d.GetFilterButton()};
        if (save)
            rows.push_back(d.GetFileNameEdit());
        rows.push_back(d.GetSelector());
        // Compares neighbours: five rows in save mode make four pairs, four rows in open mode make
        // three. Rows may touch but not overlap.
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            EXPECT_GE(top(rows[i]), bottom(rows[i + 1]))
                << Text(rows[i]->GetName()) << " under " << Text(rows[i + 1]->GetName());
        EXPECT_EQ(top(d.GetCancelButton()), top(d.GetOkButton()));
        EXPECT_LE(bottom(d.GetOkButton()), d.GetSize().height);
        EXPECT_LT(bottom(d.GetPathEdit()), top(d.GetSelector()));
        // Typing goes to the name in save mode, to the list in open mode.
        EXPECT_EQ(d.GetFocusedControl(),
                  save ? static_cast<YControl*>(d.GetFileNameEdit()) : &List());
    }
    // Without types: no button, every file listed.
    YFileDialog& plain = Make(false, nullptr);
    // Null types and a single type differ: the first gives no button, the second a button that is
    // disabled.
    EXPECT_EQ(plain.GetFilterButton(), nullptr);
    GoTo("e");
    // The order ignores case, since "Live" stands after "a.wav", and the subfolder dir.ypresets
    // isn't among the rows.
    EXPECT_EQ(Rows(), "a.wav Live.ypresets Low cut.YEQB notes.txt page.HTM");
}

// Each case opens a new dialog, brings it to a state, presses OK and checks four things together:
// what was shown, whether it closed, the result and the path.
TEST_F(FileDialogTest, OkClosesOnlyForAFileAndAsksBeforeReplacingOne)
{
    Types presets({{"Preset directories", {"ypresets"}}});
    const YString computer;
    const std::string e = folder.Path("e");
    // `shown` is compared in all cases, where empty means that no message may appear; `chosen` is
    // compared only where the dialog closes. "Live" becomes e/Live.ypresets, which exists and
    // raises the question, "New" becomes e/New.ypresets and closes at once, and "dir" meets the
    // folder dir.ypresets and gets the message.
    const struct
    {
        const char* what;
        bool save;
        const char* folder; // null: the computer
        const char* typed;  // save mode: the name; open mode: the file made current
        std::vector<bool> answers;
        std::string shown;
        bool closes;
        std::string chosen;
    } cases[] = {
        {"a new name", true, "e", "New", {}, "", true, e + "/New.ypresets"},
        {"an existing file, No",
         true,
         "e",
         "Live",
         {false},
         "question: Are you sure you want to rewrite file \"" + e + "/Live.ypresets\"?",
         false,
         ""},
        {"an existing file, Yes",
         true,
         "e",
         "Live",
         {true},
         "question: Are you sure you want to rewrite file \"" + e + "/Live.ypresets\"?",
         true,
         e + "/Live.ypresets"},
        {"a folder", true, "e", "dir", {}, "info: You have to select a file.", false, ""},
        {"no name", true, "e", "", {}, "info: You have to select a file.", false, ""},
        {"a name at the computer",
         true,
         nullptr,
         "Live",
         {},
         "info: You have to select a file.",
         false,
         ""},
        {"open, nothing current",
         false,
         "empty",
         "",
         {},
         "info: You have to select a file.",
         false,
         ""},
        {"open, a file", false, "e", "Live.ypresets", {}, "", true, e + "/Live.ypresets"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YFileDialog& d =
            Make(c.save, &presets.list, "TestDialog", c.folder == nullptr ? &computer : nullptr);
        // With the computer as the root there is no move, so the name is typed with no folder
        // chosen.
        if (c.folder != nullptr)
            GoTo(c.folder);
        if (c.save)
            TypeInto(*d.GetFileNameEdit(), c.typed);
        else if (*c.typed != 0)
            ClickRow(c.typed);
        // Drops whatever opening and moving may have shown, so that the check below sees only what
        // OK caused.
        Shown::Take();
        // Replaces the whole queue, so an answer left from an earlier case can't reach this one.
        Shown::answers.assign(c.answers.begin(), c.answers.end());
        ClickOn(*d.GetOkButton());
        EXPECT_EQ(Shown::Take(), c.shown);
        EXPECT_EQ(IsShown(), !c.closes);
        // 1 is the result of OK; a dialog that stays open still has 0.
        EXPECT_EQ(d.GetModalResult(), c.closes ? 1 : 0);
        if (c.closes)
        {
            EXPECT_EQ(Text(d.GetFilePath()), c.chosen);
        }
    }
}

// The double click has to take the same way as OK in save mode: question first, then close with
// result 1 and the full path.
TEST_F(FileDialogTest, ADoubleClickOnAFileTakesItAfterTheQuestion)
{
    Types presets({{"Preset directories", {"ypresets"}}});
    YFileDialog& d = Make(true, &presets.list);
    GoTo("e");
    // Queued before the click, because the question is answered while the double click is being
    // handled.
    Shown::answers = {true};
    DoubleClickRow("Live.ypresets");
    EXPECT_EQ(Shown::Take(), "question: Are you sure you want to rewrite file \"" +
                                 folder.Path("e/Live.ypresets") + "\"?");
    EXPECT_FALSE(IsShown());
    EXPECT_EQ(d.GetModalResult(), 1);
    EXPECT_EQ(Text(d.GetFilePath()), folder.Path("e/Live.ypresets"));
}

// Covers a root folder, where paths are relative to it, and then the computer, where only absolute
// ones count.
TEST_F(FileDialogTest, ThePathEditMovesToAccessibleFoldersOnly)
{
    YFileDialog& d = Make(false, nullptr);
    YEdit& path = *d.GetPathEdit();
    EXPECT_EQ(Edited(&path), "");
    // Relative to the root.
    TypeInto(path, "sub/deeper");
    Key(ywin::VK_RETURN);
    EXPECT_EQ(Shown::Take(), "");
    EXPECT_EQ(Text(d.GetDirectory()), "sub/deeper");
    EXPECT_EQ(Edited(&path), "sub/deeper");
    // A file without an extension looks like a folder by its name, so the refusal must come from
    // what is on the disk. It also adds "plain" to the rows checked at the end.
    folder.Write("e/plain", "x");
    for (const char* wrong : {"missing", "e/plain"})
    {
        SCOPED_TRACE(wrong);
        TypeInto(path, wrong);
        Key(ywin::VK_RETURN);
        EXPECT_EQ(Shown::Take(), "error: Sorry, this directory is not accessible.");
        // A refused path leaves the dialog in the folder it had before, here the one from the
        // first successful move.
        EXPECT_EQ(Text(d.GetDirectory()), "sub/deeper");
    }
    // A click on a folder in the tree shows it in the edit.
    Tree().SelectPath(Y("e"), true);
    Run();
    EXPECT_EQ(Edited(&path), "e");

    // At the computer an absolute path moves there; a relative one is refused even where
    // the working folder holds it.
    const YString computer;
    // Deletes the first dialog, so `d` and `path` must not be used below this line.
    YFileDialog& whole = Make(false, nullptr, "TestDialog", &computer);
    const std::filesystem::path working = std::filesystem::current_path();
    // Makes "e" a folder that a lookup relative to the process would find, so the refusal below
    // can't come from the folder merely being absent.
    std::filesystem::current_path(folder.Path(""));
    TypeInto(*whole.GetPathEdit(), "e");
    Key(ywin::VK_RETURN);
    // The working folder belongs to the whole process, so it is put back as soon as the key has
    // been handled, before the checks.
    std::filesystem::current_path(working);
    EXPECT_EQ(Shown::Take(), "error: Sorry, this directory is not accessible.");
    EXPECT_EQ(Text(whole.GetDirectory()), "");
    TypeInto(*whole.GetPathEdit(), folder.Path("e"));
    Key(ywin::VK_RETURN);
    EXPECT_EQ(Shown::Take(), "");
    EXPECT_EQ(Text(whole.GetDirectory()), folder.Path("e"));
    EXPECT_EQ(Edited(whole.GetPathEdit()), folder.Path("e"));
    EXPECT_EQ(Rows(), "a.wav Live.ypresets Low cut.YEQB notes.txt page.HTM plain");
}

// Picks types one after the other in the same dialog and checks the index, the rows and the button
// text after each pick.
TEST_F(FileDialogTest, TheFilterMenuChoosesTheTypeTheListShows)
{
    Types three({{"Preset directories", {"ypresets"}},
                 {"Audio files", {"flac", "mp3", "wav"}},
                 {"Everything", {}}});
    YFileDialog& d = Make(true, &three.list);
    GoTo("e");
    // The first type is current at the start. It has one extension, so Live.ypresets shows as
    // "Live".
    EXPECT_EQ(Rows(), "Live");
    ASSERT_TRUE(d.GetFilterButton()->IsEnabled());
    // Extensions are joined by semicolons in brackets after the description; a type without any
    // shows the description alone.
    EXPECT_EQ(Text(d.GetFileTypeText(1)), "Audio files (flac;mp3;wav)");
    EXPECT_EQ(Text(d.GetFileTypeText(2)), "Everything");
    // There is no menu until the button is first clicked.
    EXPECT_EQ(d.GetFilterMenu(), nullptr);
    // The order of the picks matters: the row of -1 closes the menu with Escape and expects the
    // type chosen by the pick before it.
    const struct
    {
        int32_t row; // -1: closed without a choice
        int32_t type;
        const char* rows;
    } picks[] = {
        {1, 1, "a.wav"},
        {-1, 1, "a.wav"},
        {2, 2, "a.wav Live.ypresets Low cut.YEQB notes.txt page.HTM"},
        {0, 0, "Live"},
    };
    for (const auto& p : picks)
    {
        SCOPED_TRACE(p.row);
        ClickOn(*d.GetFilterButton());
        YMenu* menu = d.GetFilterMenu();
        // Stops the test here, because the lines below go through the pointer and the items.
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItems()->Count(), 3);
        EXPECT_EQ(Text(menu->GetItem(1)->GetContent().GetText()), "Audio files (flac;mp3;wav)");
        if (p.row < 0)
            Key(ywin::VK_ESCAPE);
        else
        {
            // The menu has a window of its own, so the point is built from that window's position,
            // the menu's origin in it and the middle of the row.
            const YRectangle row = menu->GetItemRect(p.row);
            const YPoint origin = menu->GetOrigin();
            const YPoint window = menu->GetRoot()->GetPosition();
            ClickAt(YPoint{window.x + origin.x + (row.left + row.right) / 2,
                           window.y + origin.y + (row.top + row.bottom) / 2});
        }
        EXPECT_EQ(d.GetCurrentFileType(), p.type);
        EXPECT_EQ(Rows(), p.rows);
        // The button names the current type, also after Escape, when it must be unchanged.
        EXPECT_EQ(Text(d.GetFilterButton()->GetContent().GetText()),
                  Text(d.GetFileTypeText(p.type)));
    }
}

// The text in the edit and the resulting name are checked apart. Clicking "Low cut.YEQB" puts "Low
// cut" in the edit and gives the name "Low cut.yeqb", with the extension spelled as in the type.
TEST_F(FileDialogTest, PickedAndTypedNamesGetTheTypesOnlyExtensionOnce)
{
    Types bands({{"Equalizer band", {"yeqb"}}});
    Types audio({{"Audio files", {"flac", "mp3", "wav"}}});
    Types presets({{"Preset directories", {"ypresets"}}});
    Types pages({{"HTM files", {"htm"}}});
    // An extension is added only if the type has exactly one and the name doesn't end in it yet,
    // whatever its case: "Live" gets ".ypresets", "Live.YPRESETS" stays, and "take" stays because
    // three extensions leave no single one to add.
    const struct
    {
        const char* what;
        bool save;
        const YFileTypeList* types;
        const char* clicked; // a row of the list, or null
        const char* typed;   // typed after the click, or null
        const char* edit;    // "-" without an edit
        const char* name;
    } cases[] = {
        {"the one extension cut", true, &bands.list, "Low cut.YEQB", nullptr, "Low cut",
         "Low cut.yeqb"},
        {"several extensions", true, &audio.list, "a.wav", nullptr, "a.wav", "a.wav"},
        {"no types", true, nullptr, "a.wav", nullptr, "a.wav", "a.wav"},
        {"capitals", true, &pages.list, "page.HTM", nullptr, "page", "page.htm"},
        {"typed without", true, &presets.list, nullptr, "Live", "Live", "Live.ypresets"},
        {"typed with", true, &presets.list, nullptr, "Live.ypresets", "Live.ypresets",
         "Live.ypresets"},
        {"typed with, other case", true, &presets.list, nullptr, "Live.YPRESETS", "Live.YPRESETS",
         "Live.YPRESETS"},
        {"typed with several", true, &audio.list, nullptr, "take", "take", "take"},
        {"open mode", false, &presets.list, "Live.ypresets", nullptr, "-", "Live.ypresets"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        YFileDialog& d = Make(c.save, c.types);
        GoTo("e");
        if (c.clicked != nullptr)
            ClickRow(c.clicked);
        if (c.typed != nullptr)
            TypeInto(*d.GetFileNameEdit(), c.typed);
        EXPECT_EQ(Edited(d.GetFileNameEdit()), c.edit);
        EXPECT_EQ(Text(d.GetFileName()), c.name);
        // Only for names that came from a click in save mode: typing leaves no selection to check,
        // and open mode has no edit.
        if (c.clicked != nullptr && c.save && *c.edit != 0)
        {
            // All of it selected, so that typing replaces it.
            int32_t first = -1, last = -1;
            d.GetFileNameEdit()->GetSelection(first, last);
            EXPECT_EQ(first, 0);
            // Both ends are inclusive, so "Low cut" with its seven characters is selected from 0
            // to 6.
            EXPECT_EQ(last, d.GetFileNameEdit()->GetText().Length() - 1);
        }
    }
}

// The steps build on one another through a single state file, so their order can't be changed:
// store by OK, reopen, alter the file by hand, store with one type, and last remove the remembered
// folder.
TEST_F(FileDialogTest, TheStateOfTheLastOkComesBackUnderTheDialogsName)
{
    YInstallStateFiles();
    Types two({{"Preset directories", {"ypresets"}}, {"Audio files", {"flac", "mp3", "wav"}}});
    // Puts a switchable button into the custom row of the dialog that is current at the time of
    // the call, so it is called after each Make() that should have one.
    const auto custom = [this]
    {
        auto* check = new YButton(dialog->GetCustomContainer(), "remember",
                                  YContent::FromText(Y("Remember"), 24));
        check->SetOption(YButton::Switchable, true);
        return check;
    };
    {
        YFileDialog& d = Make(true, &two.list, "Remembered");
        YButton* check = custom();
        GoTo("e");
        ClickOn(*d.GetFilterButton());
        // Two Down presses end on the second entry, type 1, as the assertion below confirms before
        // anything is stored.
        Key(ywin::VK_DOWN);
        Key(ywin::VK_DOWN);
        Key(ywin::VK_RETURN);
        ASSERT_EQ(d.GetCurrentFileType(), 1);
        TypeInto(*d.GetFileNameEdit(), "Song");
        check->Click();
        Run();
        // The type now has three extensions, so the name stays "Song" without one. No such file
        // exists, so OK closes without a question.
        ClickOn(*d.GetOkButton());
        ASSERT_FALSE(IsShown());
    }
    // Read while the closed dialog still exists; the next Make() deletes it.
    const std::string file = Ascii(dialog->GetStateFilePath());
    {
        auto stored = LoadState(file);
        // The folder is stored relative to the dialog's root, as "e" and not as the full path.
        EXPECT_EQ(Text(stored->GetAttribute(Y("Path"), YString())), "e");
        EXPECT_EQ(Text(stored->GetAttribute(Y("FileName"), YString())), "Song");
        EXPECT_EQ(Text(stored->GetAttribute(Y("filterindex"), YString())), "1");
        EXPECT_NE(stored->FindSubItem(Y("Selector")), nullptr);
        EXPECT_NE(stored->FindSubItem(Y("Custom")), nullptr);
    }
    // Moved elsewhere and cancelled: the next one opens where the OK left it.
    for (bool cancel : {true, false})
    {
        // The cancelled pass has to come first: it moves to "sub", and the second pass, finding
        // "e" again, proves that Cancel stored nothing.
        SCOPED_TRACE(cancel ? "after cancel" : "again");
        YFileDialog& d = Make(true, &two.list, "Remembered");
        YButton* check = custom();
        (void)check;
        EXPECT_EQ(Text(d.GetDirectory()), "e");
        EXPECT_EQ(Edited(d.GetPathEdit()), "e");
        EXPECT_EQ(d.GetCurrentFileType(), 1);
        EXPECT_EQ(Edited(d.GetFileNameEdit()), "Song");
        if (cancel)
        {
            GoTo("sub");
            ClickOn(*d.GetCancelButton());
            EXPECT_FALSE(IsShown());
        }
    }

    // A remembered type the dialog no longer has keeps the first; with one type the index
    // is neither read nor written.
    Types one({{"Preset directories", {"ypresets"}}});
    {
        std::string text = ReadText(file);
        const size_t at = text.find("filterindex=\"1\"");
        ASSERT_NE(at, std::string::npos);
        // The searched text is 15 characters long, and so is its replacement; only the digit
        // changes, and the rest of the file stays as it was.
        text.replace(at, 15, "filterindex=\"7\"");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next dialog reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    YFileDialog& fewer = Make(true, &two.list, "Remembered");
    // With two types the valid indexes are 0 and 1, so 7 is dropped for the first type, while the
    // remembered folder is still used.
    EXPECT_EQ(fewer.GetCurrentFileType(), 0);
    EXPECT_EQ(Text(fewer.GetFilterButton()->GetContent().GetText()),
              "Preset directories (ypresets)");
    EXPECT_EQ(Text(fewer.GetDirectory()), "e");
    YFileDialog& single = Make(true, &one.list, "Remembered");
    // The remembered "Song" now meets a single one-extension type and becomes "Song.ypresets",
    // which is the name stored below.
    ClickOn(*single.GetOkButton());
    {
        auto stored = LoadState(file);
        EXPECT_FALSE(stored->HasAttribute(Y("filterindex")));
        EXPECT_EQ(Text(stored->GetAttribute(Y("FileName"), YString())), "Song.ypresets");
    }

    // A remembered folder that went shows the error and the dialog stays where it was.
    std::filesystem::rename(folder.Path("e"), folder.Path("gone"));
    // Drops earlier messages, because the expected error comes while the next Make() opens the
    // dialog.
    Shown::Take();
    YFileDialog& moved = Make(true, &one.list, "Remembered");
    EXPECT_EQ(Shown::Take(), "error: Sorry, this directory is not accessible.");
    // Empty means the root itself, where a dialog with no remembered folder also starts.
    EXPECT_EQ(Text(moved.GetDirectory()), "");
}

// Runs the request twice, cancelled and accepted, and checks the folder and caption it opens with
// as well as the path handed back.
TEST_F(FileDialogTest, TheDocumentationCommandAsksForAPageInTheDocumentsFolder)
{
    env.Set("HOME", folder.Path("home").c_str());
    // Cleared so that settings of the user running the tests can't point the documents folder away
    // from the HOME set above.
    env.Set("XDG_CONFIG_HOME", nullptr);
    std::filesystem::create_directories(folder.Path("home/Documents"));
    YInstallDialogHooks();
    // The window system's start installs the file dialog as the hidden command's asker.
    const YControl::DocumentationPathHook installed = YControl::SetDocumentationPathHook(nullptr);
    // The setter returns the hook that was in place, which is how the test reads it; passing null
    // also leaves none set.
    EXPECT_EQ(installed, &YFileDialog::AskDocumentationPath);

    std::string asked;
    for (bool ok : {false, true})
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Scheduled before the dialog is asked for, so that it acts on that dialog once it is in
        // the foreground. A failed ASSERT in it leaves only the callback, not the test.
        Later(
            [&, ok]
            {
                auto* shown = dynamic_cast<YFileDialog*>(system->GetForegroundControl());
                ASSERT_NE(shown, nullptr);
                asked = Text(shown->GetCaption()) + " in " + Text(shown->GetDirectory());
                TypeInto(*shown->GetFileNameEdit(), "manual");
                ClickOn(ok ? *shown->GetOkButton() : *shown->GetCancelButton(), false);
            });
        // Declared inside the loop, so that it is empty at the start of each pass and stays so
        // after Cancel.
        YString path;
        YFileDialog::AskDocumentationPath(&owner, [&](const YString& chosen) { path = chosen; });
        Run();
        EXPECT_EQ(asked, "Generate documentation in " + folder.Path("home/Documents"));
        // The typed "manual" comes back as "manual.htm", so this dialog also adds its type's
        // extension.
        EXPECT_EQ(Text(path), ok ? folder.Path("home/Documents/manual.htm") : "");
    }
}

// The real question over the file dialog, answered by a click on its button once it shows;
// the answers are taken in turn.
struct RealQuestion
{
    // The hook that Ask() takes the place of, kept so that the real question can still be opened.
    // All of it is static, since a plain function pointer has no object to reach.
    static inline void (*standard)(YControl*, const YString&, std::function<void()>) = nullptr;
    static inline std::deque<int32_t> answers;
    static inline std::vector<std::string> seen;
    static inline DialogTest* test = nullptr;
    static inline std::function<void()> answer;

    // Records the question and schedules the click before it opens the real box; the scheduled
    // answer waits by itself until the box is there. `yes` is passed on, so only the real button
    // decides whether it runs.
    static void Ask(YControl* owner, const YString& question, std::function<void()> yes)
    {
        seen.push_back("question: " + Text(question));
        test->Later(answer);
        standard(owner, question, std::move(yes));
    }
};

// A user saves onto a file that is there: types its name, presses Save and answers the real
// question No, which keeps the file and the dialog, then presses Save again and answers Yes,
// after which the caller writes the file.
TEST_F(FileDialogTest, SavingOntoAFileAsksAndOnlyYesLetsTheCallerRewriteIt)
{
    // Removes the recorder that the constructor installed; otherwise the hook saved below would be
    // the recorder and not the standard question.
    YFileCommandDialogs::Reset();
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // The owner passes its style on to the dialogs opened over it. It has to be set back before
    // `textured` goes out of scope.
    owner.SetStyle(&textured);
    folder.Write("e/Live.ypresets", "old");
    const std::string target = folder.Path("e/Live.ypresets");

    YBitmap question;
    RealQuestion::standard = YFileCommandDialogs::Current().confirm;
    // Taken in this order by the two questions: the first No keeps the file, the second Yes lets
    // it be rewritten.
    RealQuestion::answers = {YMessageDialogWindow::ResultNo, YMessageDialogWindow::ResultYes};
    RealQuestion::seen.clear();
    RealQuestion::test = this;
    YFileCommandDialogs::Current().confirm = &RealQuestion::Ask;
    std::vector<std::string>& seen = RealQuestion::seen;
    // Notes the file's content just before each press of Save, which shows later that the first
    // answer left it alone.
    std::function<void()> save = [&]
    {
        auto* files = dynamic_cast<YFileDialog*>(system->GetForegroundControl());
        ASSERT_NE(files, nullptr);
        seen.push_back("dialog, file " + folder.Read("e/Live.ypresets"));
        ClickOn(*files->GetOkButton(), false);
    };
    RealQuestion::answer = [&]
    {
        auto* box = dynamic_cast<YMessageDialogWindow*>(system->GetForegroundControl());
        // The box may not be in front or not laid out yet. The callback then schedules itself
        // again and uses up no answer.
        if (box == nullptr || !box->Flags().VisibleRectsValid())
        {
            Settle();
            Later(RealQuestion::answer);
            return;
        }
        ASSERT_FALSE(RealQuestion::answers.empty());
        const int32_t answer = RealQuestion::answers.front();
        RealQuestion::answers.pop_front();
        // The picture is taken on the first question only, after the box has been drawn and before
        // a button closes it.
        if (answer == YMessageDialogWindow::ResultNo)
        {
            box->UpdateDisplay();
            Settle();
            ShotOfForeground(question);
        }
        // Finds the button by its modal value, so neither its caption nor its place in the row
        // matters.
        for (int32_t i = 0; i < box->GetButtonCount(); ++i)
            if (box->GetButton(i)->GetModalValue() == answer)
                ClickOn(*box->GetButton(i), false);
        // After No the file dialog stays: the user presses Save again.
        if (answer == YMessageDialogWindow::ResultNo)
            new Herald(box, [&] { Later(save); });
    };
    Later(
        [&]
        {
            auto* files = dynamic_cast<YFileDialog*>(system->GetForegroundControl());
            ASSERT_NE(files, nullptr);
            TypeInto(*files->GetFileNameEdit(), "Live");
            save();
        });
    YString path;
    // The callback is the caller's part: it alone writes "new", so the content of the file shows
    // whether the dialog let the caller go on.
    YFileDialog::Ask(&owner, Y("OverwriteDialog"), true, Y("Save preset"), Y("Presets"),
                     Y("ypresets"), Y(folder.Path("e")),
                     [&](const YString& chosen)
                     {
                         path = chosen;
                         folder.Write("e/Live.ypresets", "new");
                     });
    // The call returned with the dialog open: nothing was chosen yet.
    EXPECT_TRUE(path.IsEmpty());
    // The typing, both questions and both answers happen in here.
    Run();
    owner.SetStyle(&unit);

    const std::string asked = "question: Are you sure you want to rewrite file \"" + target + "\"?";
    // Both entries for the dialog read "old": before the first question, and again after No. The
    // new content appears only after the second question.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"dialog, file old", asked, "dialog, file old", asked}));
    EXPECT_EQ(Text(path), target);
    EXPECT_EQ(folder.Read("e/Live.ypresets"), "new");
    // Stops here if no picture was taken, so that no empty image is written.
    ASSERT_GT(question.GetWidth(), 0);
    WriteArtefact(question, "file-dialog-rewrite-question.png");
}

// The dialog gets the textured style directly and is therefore shown without the owner.
TEST_F(FileDialogTest, TheTexturedSaveDialogShowsEveryPartWhole)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    Types presets({{"Preset directories", {"ypresets"}}});
    YFileDialog& d = Make(true, &presets.list, "TestDialog", nullptr, &textured);
    GoTo("e");
    // Fills the name edit, so that the picture and the measures show the dialog in use.
    ClickRow("Live.ypresets");
    d.UpdateDisplay();
    Run();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(system->GetWindowHandle(&d)), shown);
    WriteArtefact(shown, "file-dialog-save.png");
    // The picture covers the whole window, so its size can serve as the limit for the controls
    // below.
    EXPECT_EQ(shown.GetWidth(), d.GetSize().width);
    // Every control lies inside the window and none covers another of its row.
    const std::vector<YControl*> parts = {d.GetPathEdit(),     d.GetSelector(),
                                          d.GetFileNameEdit(), d.GetFilterButton(),
                                          d.GetOkButton(),     d.GetCancelButton()};
    for (YControl* part : parts)
    {
        SCOPED_TRACE(Text(part->GetName()));
        const YPoint at = part->GetPositionInWindow();
        const YSize size = part->GetCurrentSize();
        // More than 10 pixels each way rules out a control that was squeezed away by the layout
        // but still lies inside the window.
        EXPECT_GT(size.width, 10);
        EXPECT_GT(size.height, 10);
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x + size.width, shown.GetWidth());
        EXPECT_LE(at.y + size.height, shown.GetHeight());
    }
    // OK has to end at or before the left edge of Cancel; they share a row, so an overlap would
    // show only in this direction.
    EXPECT_LE(d.GetOkButton()->GetPositionInWindow().x + d.GetOkButton()->GetCurrentSize().width,
              d.GetCancelButton()->GetPositionInWindow().x);
    // `textured` is local and goes before the fixture's destructor runs, so the dialog using it is
    // deleted here. The null keeps the destructor from deleting it again.
    delete dialog;
    dialog = nullptr;
}

} // namespace
