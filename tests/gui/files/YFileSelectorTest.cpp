/*
 * Drives a live file selector, a folder tree beside a file list, with real files and simulated
 * mouse and keys. The fixture builds a small folder tree on disk, and Make puts a new selector
 * into its window and attaches a recorder of the selector's events. Folder and file commands are
 * clicked through their buttons; a script handed to Script answers their dialogs, and the tests
 * then compare the disk, the tree, the list and what the dialogs said. One test uses the real
 * dialogs instead. Input and events are queued, so results are read after Drain or Run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatic.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/files/YFileCommandDialogs.h"
#include "gui/files/YFileSelector.h"
#include "gui/images/YBitmap.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "gui/xml/YXmlLoader.h"
#include "services/YFileFilter.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/controls/LiveWindowSupport.h"
#include "tests/gui/dialogs/DialogTestSupport.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{
using Node = YDirectoryTreeDynamic;

YString Y(const std::string& text)
{
    // The text goes through the file system's own conversion, so bytes that are no UTF-8 can be
    // passed in as a name too. Plain ASCII such as control names and typed answers takes the same
    // way.
    return YFile::FromSystemPath(text.c_str());
}

// Looks at direct children only and returns the first match, or null. The tests use the null as a
// result of its own: it proves that a row of buttons was not built.
YControl* Child(YControl& parent, const char* name)
{
    for (YControl* child : parent.GetChildren())
    {
        if (Text(child->GetName()) == name)
            return child;
    }
    return nullptr;
}

// File types of one description each.
struct Types
{
    // Each inner list becomes one filter, so {{"txt", "wav"}, {"ypresets"}} makes two filters with
    // three extensions between them. The list icons and the shown names depend on the number of
    // extensions.
    explicit Types(std::initializer_list<std::vector<const char*>> lists)
    {
        for (const auto& extensions : lists)
        {
            auto* filter = new YFileFilter();
            filter->description = Y("type");
            for (const char* extension : extensions)
                filter->extensions.Add(Y(extension));
            list.Add(filter);
        }
    }
    YFileTypeList list;
};

// What a modal dialog showed and how the user answered it.
struct Answer
{
    enum Kind
    {
        Text,     // the text entry: type the text, then Ok (or Cancel)
        Question, // Yes or No
        Error,    // the error box: Close
    };
    // The defaults keep the scripts short: {Answer::Error} is an error box that is expected,
    // {Answer::Question} says Yes, and {Answer::Question, "", false} says No.
    Answer(Kind kind, std::string typed = {}, bool accept = true)
        : kind(kind), typed(std::move(typed)), accept(accept)
    {
    }
    Kind kind;
    std::string typed;
    // False means that the command's callback is not called, which is how Cancel and No look to
    // it. An Error answer does not use it.
    bool accept = true;
    // Filled in when the dialog came: its message, and the entry's start text.
    std::string message;
    std::string start;
    // Set by Take. The tests check it after a command, so a scripted dialog that never came is
    // noticed.
    bool seen = false;
};

// The selector's events as "dir:<files listed then>", "click" and "double".
class Heard : public YEventTarget
{
public:
    // Keeps the selector as well as its events, because Directory has to look into the list at the
    // moment the event arrives.
    void Watch(YFileSelector& watched)
    {
        selector = &watched;
        watched.DirectoryChanged.AddHandler(this, &Heard::Directory);
        watched.FileClicked.AddHandler(this, &Heard::Click);
        watched.FileDoubleClicked.AddHandler(this, &Heard::Double);
    }
    void Directory(const YOnNotifyParams&)
    {
        // The count is taken inside the handler on purpose. "dir:3" therefore shows that the list
        // had been refilled with three files before the event was sent; a count taken afterwards
        // could not tell.
        seen.push_back("dir:" + std::to_string(selector->GetList()->GetItems()->Count()));
    }
    void Click(const YOnNotifyParams&) { seen.push_back("click"); }
    void Double(const YOnNotifyParams&) { seen.push_back("double"); }

    YFileSelector* selector = nullptr;
    std::vector<std::string> seen;
};

// The answers the commands' dialogs get, in order; what each dialog showed is filled in.
struct ScriptedDialogs
{
    // The dialog hooks are static functions without an object, so the running script is kept in
    // static members. The vector belongs to the test and must live as long as commands may ask.
    static inline std::vector<Answer>* answers = nullptr;
    static inline size_t next = 0;
    static inline int32_t unexpected = 0;

    // Hands out the next answer if its kind fits the dialog that came. Otherwise it counts the
    // dialog and returns null without moving on: with {Text, Error} scripted and a question
    // arriving first, unexpected becomes 1, next stays 0, and the command is treated as if the
    // user had cancelled.
    static Answer* Take(Answer::Kind kind, const YString& message)
    {
        if (answers == nullptr || next >= answers->size() || (*answers)[next].kind != kind)
        {
            ++unexpected;
            return nullptr;
        }
        // next moves on before the caller runs the command's callback, so an error box shown from
        // within that callback finds the answer after this one.
        Answer& answer = (*answers)[next++];
        answer.seen = true;
        answer.message = Text(message);
        return &answer;
    }
    // Answers at once, inside the call, where a real dialog would answer later. The start text is
    // recorded even when the answer is Cancel.
    static void EnterText(YControl*, const YString& message, const YString& text,
                          std::function<void(const YString& entered)> entered)
    {
        Answer* answer = Take(Answer::Text, message);
        if (answer == nullptr)
            return;
        answer->start = Text(text);
        if (answer->accept)
            entered(Y(answer->typed));
    }
    static void Confirm(YControl*, const YString& question, std::function<void()> yes)
    {
        Answer* answer = Take(Answer::Question, question);
        if (answer != nullptr && answer->accept)
            yes();
    }
    static void ShowError(YControl*, const YString& message) { Take(Answer::Error, message); }
};

// Members are destroyed in reverse order, so the style outlives the window that points to it. The
// selector is a plain pointer that the fixture owns; the destructor's body deletes it while
// window, folder and recorder still exist.
class FileSelectorTest : public DialogTest
{
protected:
    FileSelectorTest() : window(&listStyle, YSize{560, 330})
    {
        // The root holds folders and no files, e holds three files of different extensions, a
        // holds one file beside two subfolders, and empty holds nothing. The expected lists and
        // event counts below rest on this layout.
        for (const char* path : {"a/b", "a/c", "e", "empty"})
            std::filesystem::create_directories(folder.Path(path));
        folder.Write("e/f1.txt", "1");
        folder.Write("e/f2.wav", "2");
        folder.Write("e/Live.ypresets", "3");
        folder.Write("a/x.txt", "4");
    }
    ~FileSelectorTest() override
    {
        // The hooks and the answers pointer outlast a single test, while the vector they lead to
        // was a local of the test that has just ended. Both are let go here before the next test
        // starts.
        YFileCommandDialogs::Reset();
        ScriptedDialogs::answers = nullptr;
        delete selector;
    }

    // Replaces the selector, so a reference from an earlier call is dead afterwards. A null root
    // means the test folder, whereas a pointer to a default-constructed YString asks for the
    // computer root.
    YFileSelector& Make(uint16_t flags = YFileSelector::StandardFlags,
                        const YFileTypeList* types = nullptr, const YString* root = nullptr)
    {
        delete selector;
        selector = new YFileSelector(&window, Y("Selector"),
                                     root != nullptr ? *root : folder.YPath(), types, flags);
        heard.Watch(*selector);
        window.SetClientControl(selector);
        // The window is opened once and then kept; later calls only change its client control and
        // lay it out again.
        if (!opened)
        {
            window.Open(YPoint{100, 100});
            opened = true;
        }
        window.UpdateMinimalSizes();
        window.UpdateDisplay();
        // Events queued while the selector was built must arrive before the record is cleared, or
        // they would turn up in the test's first Seen.
        Drain();
        heard.seen.clear();
        return *selector;
    }
    YDirectoryTreeControl& Tree() { return *selector->GetTree(); }
    YFileListBox& List() { return *selector->GetList(); }

    // Delivers what is still queued, joins the events with spaces and empties the record, so each
    // call reports just what happened since the one before. An empty result means that nothing was
    // heard.
    std::string Seen()
    {
        Drain();
        std::string joined;
        for (const std::string& s : heard.seen)
            joined += (joined.empty() ? "" : " ") + s;
        heard.seen.clear();
        return joined;
    }

    void Drain() { Run(); }
    // Two clicks close enough in time to make a double click.
    void DoubleClickAt(YPoint screen)
    {
        ClickAt(screen);
        // The pointer is still where ClickAt left it, so the second press lands on the same row.
        // In the record the press gives "double" between the two clicks.
        backend->ButtonDown(ywin::Button::Left);
        Run();
        backend->ButtonUp(ywin::Button::Left);
        Run();
    }
    // A row of a list or tree, on the screen.
    YPoint RowOnScreen(YControl& control, const YRectangle& row)
    {
        // Three offsets add up: the window on the screen, the control in the window, the row in
        // the control. With the window at 100,100, the control at 10,20 and a row from 0,18 down
        // to 36, the click goes to x = 100 + 10 + 0 + 20 = 130 and y = 100 + 20 + 27 = 147.
        const YPoint origin = control.GetOrigin();
        const YPoint window = control.GetRoot()->GetPosition();
        return YPoint{window.x + origin.x + row.left + 20,
                      window.y + origin.y + (row.top + row.bottom) / 2};
    }
    YPoint ListRow(int32_t index) { return RowOnScreen(List(), List().GetItemRect(index)); }
    YPoint TreeRow(Node* node) { return RowOnScreen(Tree(), Tree().GetItemRect(node)); }
    // A click on the named button, with the scripted answers given to the dialogs it opens.
    void ClickButton(YControl& owner, const char* name)
    {
        YControl* button = Child(owner, name);
        // A failed ASSERT leaves just this helper, not the test that called it; the test goes on
        // without the click.
        ASSERT_NE(button, nullptr) << name;
        ClickOn(*button);
        // The counter is reset by Script, so together with the tests' check of seen this pins the
        // dialogs exactly: none missing and none too many.
        EXPECT_EQ(ScriptedDialogs::unexpected, 0) << "a dialog came that was not expected";
    }

    // The answers are given in order to the commands' dialogs.
    void Script(std::vector<Answer>& answers)
    {
        // Only the address is kept, and the dialogs write what they showed back into the same
        // vector. It must not be destroyed or resized while a command can still ask.
        ScriptedDialogs::answers = &answers;
        ScriptedDialogs::next = 0;
        ScriptedDialogs::unexpected = 0;
        YFileCommandDialogs& dialogs = YFileCommandDialogs::Current();
        dialogs.enterText = &ScriptedDialogs::EnterText;
        dialogs.confirm = &ScriptedDialogs::Confirm;
        dialogs.showError = &ScriptedDialogs::ShowError;
    }

    ListStyle listStyle;
    LiveWindow window;
    bool opened = false;
    TestFolder folder;
    YFileSelector* selector = nullptr;
    Heard heard;
};

std::string Names(const YFileListBox& list)
{
    std::string joined;
    for (const YFileListBoxItem* item : *list.GetItems())
        joined += (joined.empty() ? "" : " ") + Text(item->displayText);
    return joined;
}

TEST_F(FileSelectorTest, TheFlagsChooseCaptionsRowsIconsAndTheTree)
{
    Types one({{"txt"}});
    Types three({{"txt", "wav"}, {"ypresets"}}); // sorted, as filters are kept
    // The raw numbers pin the flag bits. 0x20 turns the list icons on, and 0x40 takes them away
    // again when a single extension is accepted. 0x80 drops the visible tree; 0x86 is that bit
    // plus 0x06, which brings both rows of buttons.
    const struct
    {
        const char* name;
        uint16_t flags;
        const YFileTypeList* types;
        bool splitter, captions, folderRow, fileRow, treeIcons, listIcons;
    } cases[] = {
        {"nothing", 0, nullptr, true, false, false, false, false, false},
        {"the dialog's", YFileSelector::StandardFlags, nullptr, true, false, true, true, true,
         true},
        {"captions", 0x01, nullptr, true, true, false, false, false, false},
        {"one extension, no list icons", 0x60, &one.list, true, false, false, false, false, false},
        {"three extensions keep them", 0x60, &three.list, true, false, false, false, false, true},
        {"one extension without 0x40", 0x20, &one.list, true, false, false, false, false, true},
        {"no tree", 0x86, nullptr, false, false, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YFileSelector& s = Make(c.flags, c.types);
        EXPECT_EQ(s.GetSplitter() != nullptr, c.splitter);
        // Without a splitter the tree still exists but is hidden, and the list itself fills the
        // selector. Code that uses GetTree therefore works in both layouts.
        EXPECT_EQ(Tree().Flags().Visible(), c.splitter);
        EXPECT_EQ(s.GetClientControl() == &List(), !c.splitter);
        EXPECT_EQ(Text(Tree().GetCaption()), c.captions ? "Directory tree" : "");
        EXPECT_EQ(Text(List().GetCaption()), c.captions ? "Available files" : "");
        EXPECT_EQ(Child(Tree(), "create") != nullptr, c.folderRow);
        EXPECT_EQ(Child(Tree(), "delete") != nullptr, c.folderRow);
        // A tree with a root folder has no place row.
        EXPECT_EQ(Child(Tree(), "Drives"), nullptr);
        EXPECT_EQ(Child(List(), "rename") != nullptr, c.fileRow);
        EXPECT_EQ(Tree().GetRootContent().GetText().IsEmpty(), false);
        EXPECT_EQ(List().systemIcons, c.listIcons);
        EXPECT_EQ(Tree().minVisibleRows, 4);
        EXPECT_EQ(List().minVisibleRows, 4);
    }
    // The hidden tree still leads.
    YFileSelector& hidden = Make(0x80);
    // The path is given relative to the root, and GetDirectory returns it in the same form; the
    // root stays where it was.
    hidden.SetPath(Y("a/b"), YString());
    EXPECT_EQ(Text(hidden.GetDirectory()), "a/b");
    EXPECT_EQ(Text(hidden.GetRootPath()), folder.Path(""));

    // At the computer root the place row follows the first one.
    const YString computer;
    Make(YFileSelector::StandardFlags, nullptr, &computer);
    for (const char* name : {"0", "1", "2", "3", "Drives"})
        EXPECT_NE(Child(Tree(), name), nullptr) << name;
    // Property 0 of a place button carries the YFile constant of its folder. The first button has
    // -1, which is none of the three constants compared below.
    EXPECT_EQ(Child(Tree(), "0")->GetProperty(0), -1);
    EXPECT_EQ(Child(Tree(), "1")->GetProperty(0), YFile::UserDocuments);
    EXPECT_EQ(Child(Tree(), "2")->GetProperty(0), YFile::User);
    EXPECT_EQ(Child(Tree(), "3")->GetProperty(0), YFile::UserDesktop);
}

TEST_F(FileSelectorTest, TheListFollowsTheTreeAndIsEmptyAndDisabledWhereNothingCanBeListed)
{
    YFileSelector& s = Make();
    EXPECT_EQ(Names(List()), "") << "the root holds only folders";
    EXPECT_TRUE(List().Flags().Enabled());

    // A click on a row of the tree refills the list before anyone hears of the change.
    Tree().SelectPath(Y("e"), false);
    Drain();
    Tree().SetSelected(Tree().GetRoot(), false);
    Drain();
    Node* e = Tree().FindNode(Y("e"), false);
    ASSERT_NE(e, nullptr);
    ClickAt(TreeRow(e));
    EXPECT_EQ(Seen(), "dir:3");
    EXPECT_EQ(Names(List()), "f1.txt f2.wav Live.ypresets");
    EXPECT_EQ(Text(s.GetDirectory()), "e");

    // Clicks in the list: a click, and a double click on a file.
    ClickAt(ListRow(1));
    EXPECT_EQ(Seen(), "click");
    EXPECT_EQ(Text(s.GetSelectedFile()), folder.Path("e/f2.wav"));
    DoubleClickAt(ListRow(0));
    EXPECT_EQ(Seen(), "click double click") << "the second press is the double click";

    // SetPath and new types refill without DirectoryChanged; the selected file stays.
    s.SetPath(Y("e"), Y("live.YPRESETS"));
    EXPECT_EQ(Text(s.GetSelectedFile()), folder.Path("e/Live.ypresets"));
    // Two extensions are accepted, so f1.txt drops out and the names keep their endings. The
    // selected file passes the new filter and stays selected.
    Types presets({{"wav", "ypresets"}});
    s.SetFileTypes(&presets.list);
    EXPECT_EQ(Names(List()), "f2.wav Live.ypresets");
    EXPECT_EQ(Text(s.GetSelectedFile()), folder.Path("e/Live.ypresets"));
    // Selecting a name that is not listed leaves the selection as it was instead of clearing it.
    s.SelectFile(Y("missing"));
    EXPECT_EQ(Text(s.GetSelectedFile()), folder.Path("e/Live.ypresets"));
    // Covers every call since the double click: SetPath, SetFileTypes and SelectFile are the
    // program's own doing and must not be reported as a user's change.
    EXPECT_EQ(Seen(), "");
    s.SetFileTypes(nullptr);

    // A folder that vanished: disabled and empty, and nothing escapes.
    std::filesystem::remove_all(folder.Path("e"));
    s.Refresh(YString());
    EXPECT_FALSE(List().Flags().Enabled());
    EXPECT_EQ(List().GetItems()->Count(), 0);

    // A folder without read permission, where the permission counts.
    std::filesystem::create_directories(folder.Path("closed"));
    folder.Write("closed/in.txt", "5");
    std::filesystem::permissions(folder.Path("closed"), std::filesystem::perms::none);
    // The superuser may read a folder whatever its permission bits say, so the check would fail
    // for that user and is left out.
    if (geteuid() != 0)
    {
        Tree().SetRootPath(folder.YPath(""), false);
        s.SetPath(Y("closed"), YString());
        EXPECT_EQ(Text(Tree().GetCurrentRelativePath()), "closed");
        EXPECT_FALSE(List().Flags().Enabled());
        EXPECT_EQ(List().GetItems()->Count(), 0);
    }
    // Stands outside the condition so that the folder is readable again in either case; its owner
    // could not empty it without these rights.
    std::filesystem::permissions(folder.Path("closed"), std::filesystem::perms::owner_all);
    // Moving to a readable folder must enable the list again; being disabled belongs to the
    // folder, not to the selector.
    s.SetPath(Y("a"), YString());
    EXPECT_TRUE(List().Flags().Enabled());
    EXPECT_EQ(Names(List()), "x.txt");

    // A root that is a file: nothing to list.
    const YString file = folder.YPath("a/x.txt");
    Make(YFileSelector::StandardFlags, nullptr, &file);
    EXPECT_FALSE(List().Flags().Enabled()) << Text(Tree().GetCurrentPath());
    EXPECT_EQ(List().GetItems()->Count(), 0);
}

// Covers two things: a root that does not exist is created with its missing parents, here both new
// and root, and a stored state brings back folder and file in a new selector.
TEST_F(FileSelectorTest, AMissingRootIsCreatedAndTheStateSelectsTheFileAfterTheRefill)
{
    const YString fresh = folder.YPath("new/root");
    Make(YFileSelector::StandardFlags, nullptr, &fresh);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("new/root")));

    YFileSelector& s = Make();
    s.SetPath(Y("e"), Y("f2.wav"));
    YXMLItem state(Y("state"));
    s.StoreState(state);
    // Make has deleted the first selector by now, so the state item is all that connects the two.
    // The new one starts at its root, which shows that e really comes from the state.
    YFileSelector& restored = Make();
    EXPECT_EQ(Text(restored.GetDirectory()), "");
    restored.RestoreState(state);
    EXPECT_EQ(Text(restored.GetDirectory()), "e");
    // A file can be selected only once the list shows its folder, so restoring has to change the
    // folder and refill the list first.
    EXPECT_EQ(Text(restored.GetSelectedFile()), folder.Path("e/f2.wav"));
}

TEST_F(FileSelectorTest, TheFolderCommandsAskFirstAndKeepToTheFolder)
{
    std::filesystem::create_directories(folder.Path("outside/keep"));
    folder.Write("outside/keep/data.txt", "precious");
    const YString root = folder.YPath("work");
    std::filesystem::create_directories(folder.Path("work/old/inner"));
    folder.Write("work/old/inner/f.txt", "x");
    // The link sits inside the folder that is deleted later and points out of the root. Deleting
    // has to remove the link itself; following it would destroy outside/keep/data.txt.
    std::filesystem::create_directory_symlink(folder.Path("outside"), folder.Path("work/old/link"));
    YFileSelector& s = Make(YFileSelector::StandardFlags, nullptr, &root);
    const auto select = [&](const char* path)
    {
        s.SetPath(Y(path), YString());
        Drain();
    };
    // Looks at the entry itself and does not follow a link, so a link counts as present even when
    // its target is gone. Paths here start at the test folder, while those for select start at
    // work.
    const auto exists = [&](const char* path)
    { return std::filesystem::exists(std::filesystem::symlink_status(folder.Path(path))); };

    // The cases share one disk and build on each other, so their order matters: the first creates
    // new, the third new/x/y, the rename turns x into renamed, and deleting old then lands on
    // new/renamed/y. From work/new, "../../escape" would end beside work, outside the root; the
    // case checks there and inside work.
    const struct
    {
        const char* name;
        const char* current; // below the root
        const char* button;
        // An empty script means that the command must not open a dialog, as with deleting or
        // renaming the root.
        std::vector<Answer> answers;
        const char* selected; // afterwards, below the root
        std::vector<const char*> present, absent;
    } cases[] = {
        {"create a plain name", "", "create", {{Answer::Text, "  new\t"}}, "new", {"work/new"}, {}},
        {"an empty name reloads the folder", "", "create", {{Answer::Text, "   "}}, "", {}, {}},
        {"a name with levels",
         "new",
         "create",
         {{Answer::Text, "x/y"}},
         "new/x/y",
         {"work/new/x/y"},
         {}},
        {"a name that leads upward",
         "new",
         "create",
         {{Answer::Text, "../../escape"}, {Answer::Error}},
         "new",
         {},
         {"escape", "work/escape"}},
        {"cancelled", "", "create", {{Answer::Text, "nope", false}}, "", {}, {"work/nope"}},
        {"rename",
         "new/x",
         "rename",
         {{Answer::Text, "renamed"}},
         "new/renamed",
         {"work/new/renamed/y"},
         {"work/new/x"}},
        {"rename onto an existing name",
         "new/renamed",
         "rename",
         {{Answer::Text, "../old"}, {Answer::Error}},
         "new/renamed",
         {"work/new/renamed"},
         {}},
        {"rename onto a sibling",
         "new",
         "rename",
         {{Answer::Text, "old"}, {Answer::Error}},
         "new",
         {"work/new", "work/old"},
         {}},
        {"rename to nothing", "new", "rename", {{Answer::Text, " "}}, "new", {"work/new"}, {}},
        {"delete refused",
         "old",
         "delete",
         {{Answer::Question, "", false}},
         "old",
         {"work/old/inner/f.txt"},
         {}},
        {"delete with a link outside",
         "old",
         "delete",
         {{Answer::Question}},
         "new/renamed/y",
         {"outside/keep/data.txt"},
         {"work/old"}},
        {"the root is never deleted", "", "delete", {}, "", {"work/new"}, {}},
        {"nor renamed", "", "rename", {}, "", {"work"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        select(c.current);
        // Stops here if an earlier case did not leave the folder this one starts from, because its
        // other checks would then say nothing.
        ASSERT_EQ(Text(Tree().GetCurrentRelativePath()), c.current);
        // The table is constant, and the dialogs write into their answers, so the script runs on a
        // copy.
        std::vector<Answer> answers = c.answers;
        Script(answers);
        ClickButton(Tree(), c.button);
        Drain();
        for (const Answer& answer : answers)
            EXPECT_TRUE(answer.seen) << answer.typed;
        EXPECT_EQ(Text(Tree().GetCurrentRelativePath()), c.selected);
        for (const char* path : c.present)
            EXPECT_TRUE(exists(path)) << path;
        for (const char* path : c.absent)
            EXPECT_FALSE(exists(path)) << path;
        if (!answers.empty() && answers[0].kind == Answer::Text &&
            std::string(c.button) == "create")
        {
            EXPECT_EQ(answers[0].message, "Enter new directory name");
        }
        if (std::string(c.name) == "a name that leads upward")
        {
            EXPECT_EQ(answers[1].message, "Could not create path \"../../escape\".");
        }
        if (std::string(c.name) == "rename")
        {
            EXPECT_EQ(answers[0].message, "Rename directory \"x\" to");
            EXPECT_EQ(answers[0].start, "x");
        }
        if (std::string(c.name) == "rename onto an existing name")
        {
            // Asking for the position 0 makes this a test of how the message begins; what follows
            // the prefix is left open.
            EXPECT_EQ(answers[1].message.rfind("Could not rename file", 0), 0u)
                << answers[1].message;
        }
        if (std::string(c.name) == "delete refused")
        {
            EXPECT_EQ(answers[0].message,
                      "Are you sure you want to delete directory \"old\" and all subdirectories?");
        }
    }
    // The list followed the last deletion.
    EXPECT_EQ(Names(List()), "");
}

// A name whose bytes are no UTF-8 ("a\xFF") reads as the valid name beside it ("a" and
// U+FFFD): the folder commands must still reach each file by its own bytes.
TEST_F(FileSelectorTest, NamesThatAreNoUTF8AreMovedAndDeletedAsThemselves)
{
    // The byte FF cannot occur in UTF-8, and EF BF BD is the encoding of U+FFFD. Both names thus
    // read as the same text although they are two different files on disk.
    const std::string invalid = "a\xFF";
    const std::string replaced = "a\xEF\xBF\xBD";
    for (const char* folderName : {"work/names", "work/single"})
    {
        folder.Write(std::string(folderName) + "/" + invalid, "bytes");
        folder.Write(std::string(folderName) + "/" + replaced, "text");
    }
    // No command is ever pointed at this folder. Its two files are read at the end to show that
    // nothing reached beyond the folder in use.
    folder.Write("work/other/" + invalid, "keep");
    folder.Write("work/other/" + replaced, "keep too");
    const YString root = folder.YPath("work");
    YFileSelector& s = Make(YFileSelector::StandardFlags, nullptr, &root);
    // The owner decides what the command acts on: the tree's buttons take the folder, the list's
    // buttons the file. The answers come by value so that the dialogs have a vector to fill in.
    const auto run = [&](const char* current, const std::string& file, YControl& owner,
                         const char* button, std::vector<Answer> answers)
    {
        s.SetPath(Y(current), Y(file));
        Drain();
        Script(answers);
        ClickButton(owner, button);
        Drain();
        for (const Answer& answer : answers)
            EXPECT_TRUE(answer.seen);
    };
    s.SetPath(Y("names"), YString());
    Drain();
    EXPECT_EQ(Names(List()), replaced) << "only the name that opens its file again is listed";

    // Renaming the folder moves both files with it.
    run("names", "", Tree(), "rename", {{Answer::Text, "moved"}});
    // The contents tell the two files apart, so this also notices if one had been moved over the
    // other.
    EXPECT_EQ(folder.Read("work/moved/" + invalid), "bytes");
    EXPECT_EQ(folder.Read("work/moved/" + replaced), "text");

    // Deleting the folder deletes both, each once, and asks nothing more.
    run("moved", "", Tree(), "delete", {{Answer::Question}});
    EXPECT_FALSE(folder.Has("work/moved"));

    // Deleting the listed file leaves the other name alone.
    run("single", replaced, List(), "delete", {{Answer::Question}});
    EXPECT_FALSE(folder.Has("work/single/" + replaced));
    // Going through the readable text alone could have hit either file; the one deleted must be
    // the one that was listed.
    EXPECT_EQ(folder.Read("work/single/" + invalid), "bytes");

    EXPECT_EQ(folder.Read("work/other/" + invalid), "keep");
    EXPECT_EQ(folder.Read("work/other/" + replaced), "keep too");
}

// The entries below the computer root and the root's own row are not folders to be created,
// renamed or deleted here. The script is empty, so a dialog of any kind would count as unexpected.
TEST_F(FileSelectorTest, AtTheComputerRootItsEntriesAndItsOwnRowAreLeftAlone)
{
    const YString computer;
    Make(YFileSelector::StandardFlags, nullptr, &computer);
    Tree().SetSelected(Tree().GetRoot(), false);
    Drain();
    std::vector<Answer> none;
    for (const char* button : {"create", "rename", "delete"})
    {
        Script(none);
        ClickButton(Tree(), button);
    }
    Node* entry = Tree().GetRoot()->children.Count() > 0 ? Tree().GetRoot()->children[0] : nullptr;
    ASSERT_NE(entry, nullptr);
    Tree().SetSelected(entry, false);
    Drain();
    // The empty script from the loop above is still in force, with its counter at 0.
    for (const char* button : {"rename", "delete"})
        ClickButton(Tree(), button);
    EXPECT_EQ(Tree().GetCurrentItem(), entry);
    EXPECT_EQ(system->GetForegroundControl(), &window) << "no question was asked";
}

TEST_F(FileSelectorTest, TheDrivesMenuShowsEachPathLiterallyAndAPickBecomesTheRoot)
{
    // The lister below captures nothing, so the paths it reads must have static storage. They are
    // assigned on a separate line so that a repeated run gets its own folder's paths.
    static std::vector<std::string> drives;
    // The second path looks like the start of markup. It must come through unchanged, both as the
    // stored path and as the root after the pick.
    drives = {folder.Path("a"), folder.Path("<b>bold")};
    std::filesystem::create_directories(folder.Path("<b>bold"));
    const YString computer;
    Make(YFileSelector::StandardFlags, nullptr, &computer);
    Tree().driveLister = [](YStringList& list)
    {
        for (const std::string& d : drives)
            list.Add(Y(d));
    };
    // First the second entry is chosen, then the menu is left with Escape.
    for (int pick : {1, -1})
    {
        SCOPED_TRACE(pick);
        // The first round leaves a drive as the root, so both rounds start again from the computer
        // root, where the Drives button is.
        Tree().SetRootPath(YString(), false);
        Drain();
        ClickButton(Tree(), "Drives");
        YMenu* menu = Tree().drivesMenu;
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItems()->Count(), 2);
        EXPECT_EQ(Text(Tree().drivePaths[1]), drives[1]);
        if (pick >= 0)
        {
            // The first Down moves onto entry 0, so entry 1 takes two: the loop runs for i = 0 and
            // i = 1.
            for (int i = 0; i <= pick; ++i)
            {
                backend->KeyDown(ywin::VK_DOWN);
                backend->KeyUp(ywin::VK_DOWN);
            }
            backend->KeyDown(ywin::VK_RETURN);
            backend->KeyUp(ywin::VK_RETURN);
        }
        else
        {
            backend->KeyDown(ywin::VK_ESCAPE);
            backend->KeyUp(ywin::VK_ESCAPE);
        }
        Drain();
        // Escape must leave the computer root in place, which is the empty path.
        EXPECT_EQ(Text(Tree().GetRootPath()), pick >= 0 ? drives[pick] : "");
    }
}

TEST_F(FileSelectorTest, TheFileCommandsKeepTheExtensionTheOrderAndTheFilesOnFailure)
{
    Types presets({{"ypresets"}});
    folder.Write("e/Alpha.ypresets", "a");
    folder.Write("e/Zulu.ypresets", "z");
    // With one accepted extension the list hides it, so a rename is offered and typed without it
    // and the command has to add it again. The two other files in e are not listed.
    YFileSelector& s = Make(YFileSelector::StandardFlags, &presets.list);
    const auto pick = [&](const char* name)
    {
        s.SetPath(Y("e"), Y(name));
        Drain();
    };
    const auto exists = [&](const char* path)
    { return std::filesystem::exists(folder.Path(path)); };
    // These cases also run on one disk, in order: Alpha becomes Omega, Omega becomes
    // Beta.YPRESETS, and Zulu is deleted last. The typed ending in capitals counts as the
    // extension and is kept as typed, not doubled.
    const struct
    {
        const char* name;
        const char* file; // current before, null for none
        const char* button;
        std::vector<Answer> answers;
        const char* listed;
        const char* current; // the file afterwards
        std::vector<const char*> present, absent;
    } cases[] = {
        {"the extension comes back",
         "Alpha.ypresets",
         "rename",
         {{Answer::Text, "Omega"}},
         "Live Omega Zulu",
         "e/Omega.ypresets",
         {"e/Omega.ypresets"},
         {"e/Alpha.ypresets"}},
        {"and is not doubled",
         "Omega.ypresets",
         "rename",
         {{Answer::Text, "Beta.YPRESETS"}},
         "Beta Live Zulu",
         "e/Beta.YPRESETS",
         {"e/Beta.YPRESETS"},
         {"e/Beta.YPRESETS.ypresets"}},
        {"onto another file",
         "Beta.YPRESETS",
         "rename",
         {{Answer::Text, "Zulu"}, {Answer::Error}},
         "Beta Live Zulu",
         "e/Beta.YPRESETS",
         {"e/Beta.YPRESETS", "e/Zulu.ypresets"},
         {}},
        {"out of the folder",
         "Zulu.ypresets",
         "rename",
         {{Answer::Text, "../Zulu"}, {Answer::Error}},
         "Beta Live Zulu",
         "e/Zulu.ypresets",
         {"e/Zulu.ypresets"},
         {"Zulu.ypresets"}},
        {"delete refused",
         "Zulu.ypresets",
         "delete",
         {{Answer::Question, "", false}},
         "Beta Live Zulu",
         "e/Zulu.ypresets",
         {"e/Zulu.ypresets"},
         {}},
        {"delete",
         "Zulu.ypresets",
         "delete",
         {{Answer::Question}},
         "Beta Live",
         "",
         {},
         {"e/Zulu.ypresets"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        pick(c.file);
        std::vector<Answer> answers = c.answers;
        Script(answers);
        ClickButton(List(), c.button);
        Drain();
        for (const Answer& answer : answers)
            EXPECT_TRUE(answer.seen);
        EXPECT_EQ(Names(List()), c.listed);
        // An empty entry in the table makes no statement about the selection; after the deletion
        // just the list and the disk are compared.
        if (*c.current != 0)
        {
            EXPECT_EQ(Text(s.GetSelectedFile()), folder.Path(c.current));
        }
        for (const char* path : c.present)
            EXPECT_TRUE(exists(path)) << path;
        for (const char* path : c.absent)
            EXPECT_FALSE(exists(path)) << path;
        if (std::string(c.name) == "the extension comes back")
        {
            EXPECT_EQ(answers[0].message, "Rename file \"Alpha\" to");
            EXPECT_EQ(answers[0].start, "Alpha");
        }
        if (std::string(c.name) == "delete refused")
        {
            EXPECT_EQ(answers[0].message, "Are you sure you want to delete file \"Zulu\"?");
        }
    }

    // A delete that fails keeps the item.
    folder.Write("e/Kept.ypresets", "k");
    pick("Kept.ypresets");
    // Removing a file needs write permission on its folder, not on the file. Read and search
    // rights remain, so the list can still be filled while the delete fails.
    std::filesystem::permissions(folder.Path("e"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
    if (geteuid() != 0)
    {
        // The user agrees first and is told of the failure afterwards, so two dialogs are
        // expected.
        std::vector<Answer> answers = {{Answer::Question}, {Answer::Error}};
        Script(answers);
        ClickButton(List(), "delete");
        Drain();
        EXPECT_TRUE(answers[1].seen);
        EXPECT_TRUE(exists("e/Kept.ypresets"));
        EXPECT_EQ(Names(List()), "Beta Kept Live");
    }
    std::filesystem::permissions(folder.Path("e"), std::filesystem::perms::owner_all);

    // Without a current file nothing is asked.
    s.SetPath(Y("empty"), YString());
    std::vector<Answer> none;
    for (const char* button : {"rename", "delete"})
    {
        Script(none);
        ClickButton(List(), button);
    }
    EXPECT_EQ(system->GetForegroundControl(), &window);
}

// The commands in the real dialogs, as a user meets them: the command returns with its dialog
// open and the disk as it was; the user's answer, typed and clicked afterwards, then acts. A
// command that waited for the answer instead is found by the watchdog, which cancels it.
TEST_F(FileSelectorTest, TheFileCommandsReturnWithTheirDialogOpenAndTheAnswerActsAfterwards)
{
    // No script is installed in this test; the commands open their real dialogs over the window.
    YFileCommandDialogs::Reset();
    YFileSelector& s = Make();
    const auto exists = [&](const char* path)
    { return std::filesystem::exists(folder.Path(path)); };
    const auto returnsAtOnce = [&](const std::function<void()>& command)
    { return ReturnsBeforeTheAnswer(window, command); };

    // Rename: the text entry offers the name; the file keeps it until OK. The dialog shows in
    // the installed style, for the picture.
    s.SetPath(Y("e"), Y("f1.txt"));
    Drain();
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // An optional lets the style be given back in the middle of the test. As it is declared after
    // the style, it is also destroyed first when an ASSERT ends the test early.
    std::optional<LentStyle> lent(std::in_place, window, textured);
    ASSERT_TRUE(returnsAtOnce([&] { List().OnRenameFile(YOnClickParams{}); }));
    auto* entry = dynamic_cast<YEditTextDialog*>(FindShownModal(&window));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Text(entry->GetEditor()->GetText()), "f1.txt");
    EXPECT_TRUE(exists("e/f1.txt"));
    // One Backspace is enough only because the offered name is selected when the dialog opens.
    // With the caret merely at its end, the result would be "f1.txrenamed.txt".
    Key(ywin::VK_BACK);
    for (char c : std::string("renamed.txt"))
        backend->Char(static_cast<char16_t>(c));
    Run();
    YBitmap shot;
    ShotOfForeground(shot);
    WriteArtefact(shot, "file-command-rename-open-after-the-click.png");
    ClickOn(*entry->GetOkButton());
    Run();
    lent.reset();
    EXPECT_FALSE(exists("e/f1.txt"));
    EXPECT_TRUE(exists("e/renamed.txt"));
    EXPECT_EQ(Text(List().GetSelectedName()), "renamed.txt");

    // Delete a folder: the question's No keeps it, and only Yes deletes it.
    for (const int32_t answer : {YMessageDialogWindow::ResultNo, YMessageDialogWindow::ResultYes})
    {
        SCOPED_TRACE(answer == YMessageDialogWindow::ResultYes ? "Yes" : "No");
        s.SetPath(Y("a/b"), YString());
        Drain();
        ASSERT_TRUE(returnsAtOnce([&] { Tree().OnDeleteDirectory(YOnClickParams{}); }));
        auto* box = dynamic_cast<YMessageDialogWindow*>(FindShownModal(&window));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(exists("a/b"));
        YControl* button = nullptr;
        // The button is found by the result it stands for, so the test does not depend on the
        // order or the captions of the buttons.
        for (int32_t i = 0; i < box->GetButtonCount(); ++i)
            if (box->GetButton(i)->GetModalValue() == answer)
                button = box->GetButton(i);
        ASSERT_NE(button, nullptr);
        // The box goes with its end.
        ClickOn(*button);
        Run();
        EXPECT_EQ(FindShownModal(&window), nullptr);
        EXPECT_EQ(exists("a/b"), answer != YMessageDialogWindow::ResultYes);
        // The neighbouring folder must survive both answers.
        EXPECT_TRUE(exists("a/c"));
    }
}

TEST_F(FileSelectorTest, TheLoaderBuildsSelectorsAndTheTexturedSelectorIsDrawn)
{
    auto item = ParseMarkup("<control><fileselector id='picked'/></control>");
    {
        YControl holder(nullptr, YString::FromLiteral("holder"));
        holder.LoadFromXml(*item);
        ASSERT_EQ(holder.GetChildCount(), 1);
        auto* built = dynamic_cast<YFileSelector*>(holder.GetChild(0));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(Ascii(built->GetName()), "picked");
        // The markup names no root, so the selector starts at the computer root and therefore has
        // the Drives button as well.
        EXPECT_EQ(Text(built->GetRootPath()), "");
        EXPECT_NE(Child(*built->GetTree(), "Drives"), nullptr);
        EXPECT_NE(Child(*built->GetList(), "delete"), nullptr);
    }

    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // Set before Make, so that the new selector is built and measured in this style.
    window.SetStyle(&textured);
    YFileSelector& s = Make(YFileSelector::StandardFlags | YFileSelector::Captions);
    s.SetPath(Y("e"), Y("f2.wav"));
    window.UpdateMinimalSizes();
    window.UpdateDisplay();
    Drain();
    YBitmap shown;
    ImageToBitmap(backend->Screenshot(window.Handle()), shown);
    WriteArtefact(shown, "file-selector.png");
    // The width is the one the fixture gave the window, so the picture is neither scaled nor cut.
    EXPECT_EQ(shown.GetWidth(), 560);
    // The buttons sit inside the window, under the tree and the list.
    for (YControl* button : {Child(Tree(), "create"), Child(List(), "delete")})
    {
        ASSERT_NE(button, nullptr);
        const YPoint at = button->GetPositionInWindow();
        EXPECT_GT(at.y, Tree().GetPositionInWindow().y);
        // The window is 330 high, so a button whose lower edge lies at 330 still passes and one at
        // 331 does not.
        EXPECT_LT(at.y + button->GetCurrentSize().height, 331);
        EXPECT_GT(button->GetCurrentSize().width, 10);
    }
    // The selector goes before the style it was built with.
    delete selector;
    // The style is a local and goes before the fixture's destructor runs, which is too late to
    // delete the selector. Null keeps that destructor from deleting it a second time, and the
    // window, which also lives longer, gets its first style back.
    selector = nullptr;
    window.SetStyle(&listStyle);
}
} // namespace
