#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <png.h>
#include <string>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "foundation/YException.h"
#include "gui/controls/YButton.h"
#include "gui/files/YDirectoryTreeControl.h"
#include "gui/images/YBitmap.h"
#include "gui/lists/YFileListBox.h"
#include "gui/menus/YMenu.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/YWinConstants.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"
#include "tests/gui/lists/ListTestSupport.h"
#include "tests/services/TestFolder.h"

namespace
{
using Tree = YDirectoryTreeControl;
using Node = YDirectoryTreeDynamic;

std::string NameOf(const Node* node)
{
    if (node == nullptr)
        return "-";
    return node->parent == nullptr ? "r" : Text(node->name);
}

// Every event of a tree, as "select", "check:<name>", "open:<name>", "scroll" and
// "change", in the order they ran.
class DirEvents : public YEventTarget
{
public:
    void Watch(Tree& tree)
    {
        tree.OnSelectionChange.AddHandler(this, &DirEvents::Select);
        tree.OnItemCheck.AddHandler(this, &DirEvents::Check);
        tree.OnItemOpen.AddHandler(this, &DirEvents::Open);
        tree.OnScroll.AddHandler(this, &DirEvents::Scroll);
        tree.onChange.AddHandler(this, &DirEvents::Change);
    }
    std::string Take()
    {
        std::string joined;
        for (const std::string& seen : m_seen)
            joined += (joined.empty() ? "" : " ") + seen;
        m_seen.clear();
        return joined;
    }
    void Select(const YOnNotifyParams&) { m_seen.push_back("select"); }
    void Scroll(const YOnNotifyParams&) { m_seen.push_back("scroll"); }
    void Change(const YOnNotifyParams&) { m_seen.push_back("change"); }
    void Check(const YOnItemParams<Node*>& p) { m_seen.push_back("check:" + NameOf(p.item)); }
    void Open(const YOnItemParams<Node*>& p) { m_seen.push_back("open:" + NameOf(p.item)); }

private:
    std::vector<std::string> m_seen;
};

YString Y(const char* text)
{
    return YFile::FromSystemPath(text);
}

std::string Dump(const YXMLItem& item)
{
    return DumpSettings(item);
}

// A small PNG of one colour.
void WritePNG(const std::string& path, int32_t side, YColor color)
{
    YBitmap bitmap;
    bitmap.Create(YSize{side, side});
    for (int32_t i = 0; i < side * side; ++i)
        bitmap.GetPixels()[i] = color;
    YStdFileStream stream(YFile::FromSystemPath(path.c_str()),
                          YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    bitmap.SavePNG(stream);
}

// The fixture folder:
//   .hidden/  a/ (b/ (deep/), c/)  d/ (empty)  e/ (f1.txt, f2.txt)  link -> a  über/
//   and a folder whose name is not UTF-8
// shown in a tree of 180 x 126 (six rows of 20 in its client area).
class DirectoryTreeTest : public ListTest
{
protected:
    DirectoryTreeTest()
    {
        for (const char* path : {".hidden", "a/b/deep", "a/c", "d", "e",
                                 "\xC3\xBC"
                                 "ber",
                                 "bad\xFF"})
            std::filesystem::create_directories(folder.Path(path));
        folder.Write("e/f1.txt", "1");
        folder.Write("e/f2.txt", "2");
        std::filesystem::create_directory_symlink(folder.Path("a"), folder.Path("link"));
    }
    ~DirectoryTreeTest() override { delete tree; }

    Tree& Make(bool files = false, bool icons = false, YSize size = YSize{180, 126},
               const YString* rootPath = nullptr)
    {
        delete tree;
        tree = new Tree(&window, "Folders", rootPath != nullptr ? *rootPath : folder.YPath(), files,
                        icons);
        dirEvents.Watch(*tree);
        Show(*tree, size);
        SettleAndDispatch();
        dirEvents.Take();
        return *tree;
    }
    // The names of the shown nodes, the root as "r".
    std::string Shown()
    {
        std::string joined;
        for (Node* n = tree->GetFirstVisibleItem(); n != nullptr; n = tree->GetNextVisibleItem(n))
            joined += (joined.empty() ? "" : " ") + NameOf(n);
        return joined;
    }
    // The node of a path below the root, without opening anything.
    Node* At(const std::string& path)
    {
        Node* n = tree->GetRoot();
        std::string rest = path;
        while (n != nullptr && !rest.empty())
        {
            const size_t slash = rest.find('/');
            const std::string part = rest.substr(0, slash);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
            Node* found = nullptr;
            for (Node* child : n->children)
                found = Text(child->name) == part ? child : found;
            n = found;
        }
        return n;
    }
    // How many strongly red pixels the shot of the window shows in the node's row.
    int32_t RedPixelsIn(const YBitmap& shown, Node* node)
    {
        const YPoint origin = tree->GetOrigin();
        const YRectangle r = tree->GetItemRect(node);
        int32_t red = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y)
        {
            for (int32_t x = r.left; x <= r.right; ++x)
            {
                const YColor c =
                    shown.GetPixels()[(origin.y + y) * shown.GetWidth() + origin.x + x];
                red += c.red > 180 && c.green < 80 && c.blue < 80 ? 1 : 0;
            }
        }
        return red;
    }
    YPoint RowPoint(Node* node, int32_t x)
    {
        const YRectangle r = tree->GetItemRect(node);
        return YPoint{x, (r.top + r.bottom) / 2};
    }
    // The x of a node's expander and check box in the tree.
    int32_t ExpanderX(Node* node)
    {
        return tree->GetClientRect().left + tree->leftMargin + node->depth * tree->indent + 4;
    }
    int32_t CheckX(Node* node) { return ExpanderX(node) + tree->indent; }
    std::string Events()
    {
        SettleAndDispatch();
        return dirEvents.Take();
    }

    TestFolder folder;
    Tree* tree = nullptr;
    DirEvents dirEvents;
};

TEST_F(DirectoryTreeTest, FoldersAreListedWhenNeededAndForgottenWhenClosed)
{
    const int64_t before = Node::listings;
    Tree& t = Make();
    // Hidden folders and links to folders are listed, a name that is not UTF-8 is not;
    // drawing the rows reads only the root.
    EXPECT_EQ(Shown(), "r .hidden a d e link \xC3\xBC"
                       "ber");
    EXPECT_EQ(Node::listings - before, 1);
    EXPECT_EQ(At("e")->children.Count(), 0);

    // An expander only where the disk has a sub-folder: "d" is empty, "e" holds files.
    for (const auto& [name, shown] : std::vector<std::pair<const char*, bool>>{
             {"a", true}, {"d", false}, {"e", false}, {"link", true}})
    {
        SCOPED_TRACE(name);
        Node* n = At(name);
        EXPECT_EQ(t.HitExpander(RowPoint(n, ExpanderX(n))) == n, shown);
    }

    Click(RowPoint(At("a"), ExpanderX(At("a"))));
    EXPECT_EQ(Events(), "open:a");
    EXPECT_EQ(Shown(), "r .hidden a b c d e link \xC3\xBC"
                       "ber");
    t.Invalidate();
    Settle();
    EXPECT_EQ(Node::listings - before, 2);

    // Closing frees the subtree; opening again reads the disk anew.
    std::filesystem::create_directory(folder.Path("a/new"));
    Click(RowPoint(At("a"), ExpanderX(At("a"))));
    EXPECT_EQ(At("a")->children.Count(), 0);
    EXPECT_EQ(At("a")->state & Node::ChildrenLoaded, 0);
    Key(ywin::VK_DOWN);
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RETURN);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a");
    EXPECT_EQ(Shown(), "r .hidden a b c new d e link \xC3\xBC"
                       "ber");
    EXPECT_EQ(Node::listings - before, 3);

    // A folder removed after it was listed opens without children.
    std::filesystem::remove(folder.Path("a/c"));
    t.ToggleOpen(At("a/c"));
    EXPECT_EQ(At("a/c")->children.Count(), 0);
    Settle();
    EXPECT_EQ(Shown(), "r .hidden a b c new d e link \xC3\xBC"
                       "ber");

    // A link loop deepens only as far as it is opened.
    t.ToggleOpen(At("link"));
    t.ToggleOpen(At("link/b"));
    EXPECT_EQ(Text(t.GetItemPath(At("link/b/deep"))), folder.Path("link/b/deep"));
}

TEST_F(DirectoryTreeTest, TheFilesOptionListsFilesAfterTheFolders)
{
    std::filesystem::create_directory(folder.Path("e/sub"));
    Tree& t = Make(true);
    Node* e = At("e");
    EXPECT_EQ(t.HitExpander(RowPoint(e, ExpanderX(e))), e);
    t.ToggleOpen(e);
    EXPECT_EQ(Shown(), "r .hidden a d e sub f1.txt f2.txt link \xC3\xBC"
                       "ber");
    EXPECT_EQ(At("e/sub")->kind, 0);
    EXPECT_EQ(At("e/f1.txt")->kind, 1);
    EXPECT_EQ(t.HitExpander(RowPoint(At("e/f1.txt"), ExpanderX(At("e/f1.txt")))), nullptr);
    EXPECT_TRUE(At("e/f1.txt")->options & Node::FilesOption);
}

// Root reads every folder, so as root (as in CI) the tree is made in a child that runs as
// "nobody", the owner of the fixture folder then; the child reports what it saw through a pipe.
TEST_F(DirectoryTreeTest, PermissionlessFoldersListNothing)
{
    std::filesystem::permissions(folder.Path("a"), std::filesystem::perms::none);
    const auto look = [this]
    {
        Tree& t = Make();
        t.ToggleOpen(At("a"));
        t.ToggleOpen(At("link"));
        Settle();
        return Shown() + " | a: " + std::to_string(At("a")->children.Count()) +
               " link: " + std::to_string(At("link")->children.Count());
    };
    const std::string expected = "r .hidden a d e link \xC3\xBC"
                                 "ber | a: 0 link: 0";
    if (geteuid() != 0)
    {
        EXPECT_EQ(look(), expected);
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user without privileges to run as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    ASSERT_EQ(lchown(folder.Path().c_str(), uid, gid), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(channel[0]);
        alarm(60); // the child's own watchdog
        std::string seen = "(privileges not dropped)";
        if (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 &&
            access(folder.Path("a").c_str(), R_OK) != 0)
            seen = look();
        const bool written = write(channel[1], seen.data(), seen.size()) ==
                             static_cast<ssize_t>(seen.size());
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(seen, expected);
}

// Sequences of input and operations, each on a fresh tree, with what they post and
// leave behind.
struct InputCase
{
    const char* name;
    bool showRoot;
    bool checks;
    std::function<void(DirectoryTreeTest&, Tree&)> run;
    const char* events;
    const char* current;
    const char* shown;
    int32_t height = 126;
};

class DirectoryTreeInput : public DirectoryTreeTest
{
public:
    using DirectoryTreeTest::At;
    using DirectoryTreeTest::CheckX;
    using DirectoryTreeTest::Click;
    using DirectoryTreeTest::DoubleClick;
    using DirectoryTreeTest::ExpanderX;
    using DirectoryTreeTest::folder;
    using DirectoryTreeTest::Key;
    using DirectoryTreeTest::RowPoint;
    using DirectoryTreeTest::Wheel;
};

TEST_F(DirectoryTreeInput, SequencesPostTheirEventsAndKeepTheTreeSound)
{
    const std::vector<InputCase> cases{
        {"a check inside a closed and reopened folder is gone", true, true,
         [](DirectoryTreeTest&, Tree& t)
         {
             Node* a = t.GetRoot()->children[1];
             t.ToggleOpen(a);
             t.ToggleCheck(a->children[0]);
             t.ToggleOpen(a);
             t.ToggleOpen(a);
             EXPECT_EQ(a->children[0]->itemFlags & YTreeNodeFlags::CheckMask, 0);
         },
         // Closing drops the queued records that name nodes it deletes.
         "open:a open:a", "r",
         "r .hidden a b c d e link \xC3\xBC"
         "ber"},
        {"a double click on a check box leaves it as it was", true, true,
         [](DirectoryTreeTest& f, Tree&)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             g.DoubleClick(g.RowPoint(g.At("d"), g.CheckX(g.At("d"))));
             EXPECT_EQ(g.At("d")->itemFlags & YTreeNodeFlags::CheckMask, 0);
         },
         "check:d check:d", "r",
         "r .hidden a d e link \xC3\xBC"
         "ber"},
        {"a double click on a row selects and opens it", true, false,
         [](DirectoryTreeTest& f, Tree&)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             g.DoubleClick(g.RowPoint(g.At("a"), g.CheckX(g.At("a")) + 20));
         },
         "select open:a", "a",
         "r .hidden a b c d e link \xC3\xBC"
         "ber"},
        {"Page Down on the last node posts although nothing moves", true, false,
         [](DirectoryTreeTest& f, Tree&)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             g.Key(ywin::VK_END);
             g.Key(ywin::VK_NEXT);
         },
         "select scroll select",
         "\xC3\xBC"
         "ber",
         "r .hidden a d e link \xC3\xBC"
         "ber"},
        {"closing a folder holding the selection selects it without an event", true, false,
         [](DirectoryTreeTest& f, Tree& t)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             t.ToggleOpen(g.At("a"));
             t.ToggleOpen(g.At("a/b"));
             t.SetSelected(g.At("a/b/deep"), false);
             t.SetTopItem(g.At("a/b/deep"));
             t.ToggleOpen(g.At("a/b"));
             EXPECT_EQ(NameOf(t.topItem), "b");
             EXPECT_EQ(NameOf(t.GetCurrentItem()), "b");
             t.ToggleOpen(g.At("a"));
             // The closed node is the top row, moved up only to fill the last page.
             EXPECT_EQ(NameOf(t.topItem), ".hidden");
         },
         "scroll open:a", "a",
         "r .hidden a d e link \xC3\xBC"
         "ber"},
        {"the wheel without a scroll bar moves one node", true, false,
         [](DirectoryTreeTest& f, Tree& t)
         {
             t.scrollBar->SetVisible(false);
             static_cast<DirectoryTreeInput&>(f).Wheel(YPoint{40, 30}, -360);
         },
         "select", ".hidden",
         "r .hidden a d e link \xC3\xBC"
         "ber",
         200},
        {"the first child of a hidden root has nothing before it", false, false,
         [](DirectoryTreeTest& f, Tree& t)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             EXPECT_EQ(t.GetPreviousVisibleItem(g.At(".hidden")), nullptr);
             g.Key(ywin::VK_UP);
         },
         "", ".hidden",
         ".hidden a d e link \xC3\xBC"
         "ber"},
        {"Space on a row without check boxes opens it", true, false,
         [](DirectoryTreeTest& f, Tree& t)
         {
             auto& g = static_cast<DirectoryTreeInput&>(f);
             t.SetSelected(g.At("a"), false);
             g.Key(ywin::VK_SPACE);
         },
         "open:a", "a",
         "r .hidden a b c d e link \xC3\xBC"
         "ber"},
    };
    for (const InputCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree& t = Make(false, false, YSize{180, c.height});
        t.SetFlag(Tree::ShowRoot, c.showRoot);
        t.SetFlag(Tree::ItemChecks, c.checks);
        t.topItem = t.current = nullptr;
        t.Actualise();
        SettleAndDispatch();
        dirEvents.Take();
        c.run(*this, t);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(NameOf(t.GetCurrentItem()), c.current);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(DirectoryTreeTest, AHiddenEmptyRootShowsAndSelectsNothing)
{
    std::filesystem::create_directory(folder.Path("d/x"));
    const YString empty = folder.YPath("d/x");
    Tree& t = Make(false, false, YSize{180, 126}, &empty);
    t.SetFlag(Tree::ShowRoot, false);
    t.topItem = t.current = nullptr;
    t.Actualise();
    for (uint32_t key : {ywin::VK_NEXT, ywin::VK_PRIOR, ywin::VK_DOWN, ywin::VK_UP})
        Key(key);
    Wheel(YPoint{40, 30}, -120);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(t.GetCurrentItem(), nullptr);
    EXPECT_EQ(Shown(), "");
}

// Every operation that deletes nodes, with the current and the top item inside the
// folder that goes and a queued open event naming a node in it; the sanitizers see any
// freed node read by the paint or the handlers afterwards.
TEST_F(DirectoryTreeTest, DeletingNodesLeavesNoFreedNodeBehind)
{
    const std::vector<std::pair<const char*, std::function<void(Tree&)>>> operations{
        {"close", [this](Tree& t) { t.ToggleOpen(At("a")); }},
        {"restore",
         [](Tree& t)
         {
             YXMLItem state;
             t.RestoreState(state);
         }},
        {"clear", [](Tree& t) { t.ClearNodeStates(t.GetRoot()); }},
        {"new root", [this](Tree& t) { t.SetRootPath(folder.YPath("a"), false); }},
        {"remove", [this](Tree& t) { t.RemoveItem(At("a"), false); }},
    };
    for (const auto& [name, operation] : operations)
    {
        SCOPED_TRACE(name);
        Tree& t = Make(false, false, YSize{180, 66});
        t.ToggleOpen(At("a"));
        t.ToggleOpen(At("a/b"));
        t.SetSelected(At("a/b/deep"), false);
        t.SetTopItem(At("a/b/deep"));
        t.ToggleOpen(At("a/b/deep")); // empty: posts nothing
        t.ToggleCheck(At("a/b"));
        t.ToggleOpen(At("a/c"));
        operation(t);
        t.Invalidate();
        Settle();
        const std::string events = Events();
        EXPECT_EQ(events.find("a/"), std::string::npos) << events;
        EXPECT_NE(t.GetCurrentItem(), nullptr);
        EXPECT_GE(t.GetVisibleIndex(t.GetCurrentItem()), 0);
        EXPECT_GE(t.GetVisibleIndex(t.GetTopItem()), 0);
    }
}

TEST_F(DirectoryTreeTest, SelectPathWalksTheNamesItFinds)
{
    std::filesystem::create_directories(folder.Path("Docs/upper"));
    std::filesystem::create_directories(folder.Path("docs/lower"));
    struct Case
    {
        const char* path;
        const char* selected;
    };
    for (const Case& c : std::vector<Case>{{"a/zzz", "a"},
                                           {"", "r"},
                                           {"/a/b/", "a/b"},
                                           {"A/B/DEEP", "a/b/deep"},
                                           {"docs/lower", "docs/lower"},
                                           {"Docs/upper", "Docs/upper"},
                                           {"DOCS/upper", "Docs/upper"},
                                           {"zzz/a", "r"}})
    {
        SCOPED_TRACE(c.path);
        Tree& t = Make(false, false, YSize{180, 66});
        t.SelectPath(Y(c.path), true);
        const std::string events = Events();
        Node* n = t.GetCurrentItem();
        ASSERT_NE(n, nullptr);
        // The root was selected already.
        EXPECT_EQ(events.find("select") != std::string::npos, n->parent != nullptr) << events;
        EXPECT_EQ(n->parent == nullptr ? "r" : Text(n->GetNodePath()), c.selected);
        EXPECT_EQ(t.FindNode(Y(c.path)), n);
        // Without nearest only a whole path finds its node.
        Node* whole = t.FindNode(Y(c.path), false);
        EXPECT_TRUE(whole == n ||
                    (whole == nullptr && std::string(c.path).find("zzz") != std::string::npos));
        EXPECT_GE(t.GetRowIndex(n), 0);
        EXPECT_LT(t.GetRowIndex(n), t.visibleRows);
        for (Node* up = n->parent; up != nullptr; up = up->parent)
            EXPECT_TRUE(up->itemFlags & YTreeNodeFlags::Open);
        EXPECT_EQ(Text(t.GetCurrentPath()),
                  n->parent == nullptr ? folder.Path() : folder.Path(Text(n->GetNodePath())));
    }
}

// At the computer root a full path takes the root entry that begins it, the longest
// one first: the home folder before "/".
TEST_F(DirectoryTreeTest, AtTheComputerRootFullPathsStartAtTheirRootEntry)
{
    ScopedEnvironment env;
    env.Set("HOME", folder.Path("a"));
    const YString computer;
    Tree& t = Make(false, false, YSize{180, 126}, &computer);
    EXPECT_EQ(Text(t.GetRootPath()), "");
    t.SelectPath(folder.YPath("a/b/deep"), false);
    Node* n = t.GetCurrentItem();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->depth, 3);
    EXPECT_EQ(Text(n->parent->parent->name), folder.Path("a"));
    EXPECT_EQ(Text(t.GetCurrentPath()), folder.Path("a/b/deep"));
    t.SelectPath(Y("a/b"), false);
    EXPECT_EQ(t.GetCurrentItem(), t.GetRoot());
    EXPECT_EQ(Ascii(t.GetNodeContent(t.GetRoot()).GetText()), "Root");
    EXPECT_EQ(t.GetNodeContent(t.GetRoot())->font, 2);
}

TEST_F(DirectoryTreeTest, ANewRootStartsFreshAndTellsTheOwnerWhenAsked)
{
    Tree& t = Make(true, false);
    t.ToggleOpen(At("a"));
    SettleAndDispatch();
    dirEvents.Take();
    t.SetRootPath(folder.YPath("a"), false);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Shown(), "r b c");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "r");
    EXPECT_TRUE(t.GetRoot()->options & Node::FilesOption);
    t.SetRootPath(folder.YPath("e"), true);
    EXPECT_EQ(Events(), "change select");
    EXPECT_EQ(Shown(), "r f1.txt f2.txt");

    // A removed root leaves its options to the next one.
    t.RemoveItem(t.GetRoot(), true);
    EXPECT_EQ(Events(), "select");
    EXPECT_EQ(t.GetRoot(), nullptr);
    EXPECT_EQ(Text(t.GetCurrentPath()), "");
    t.RemoveItem(t.GetRoot(), true);
    t.SetRootPath(folder.YPath("e"), false);
    EXPECT_EQ(Shown(), "r f1.txt f2.txt");
    t.DeleteItems();
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(t.GetCurrentItem(), nullptr);
    t.DeleteItems();
}

TEST_F(DirectoryTreeTest, RemovingANodeSelectsTheRowAboveIt)
{
    Tree& t = Make();
    t.ToggleOpen(At("a"));
    t.SetSelected(At("d"), true);
    t.RemoveItem(At("d"), true);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "c");
    // The removal drops the queued node events with the others.
    EXPECT_EQ(Events(), "select select");
    EXPECT_EQ(Shown(), "r .hidden a b c e link \xC3\xBC"
                       "ber");
    t.SetSelected(At("a/b"), false);
    t.RemoveItem(At("a/b"), false);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a");
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("a/b")));

    // A node that is not in the tree any more is refused and changes nothing.
    Node stray(folder.YPath("a"), false);
    Node* child = new Node(folder.YPath(), false, YString("x"), 0, false);
    child->parent = t.GetRoot();
    try
    {
        t.RemoveItem(child, true);
        ADD_FAILURE() << "no exception";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Index out of range.");
    }
    delete child;
    EXPECT_EQ(Shown(), "r .hidden a c e link \xC3\xBC"
                       "ber");
}

TEST_F(DirectoryTreeTest, PlaceButtonsAndTheDrivesMenuChooseTheRoot)
{
    ScopedEnvironment env;
    env.Set("HOME", folder.Path("a"));
    Tree& t = Make();
    YButton button(&window, "Home", YContent());
    button.SetProperty(0, YFile::User);
    YOnClickParams click;
    click.sender = &button;
    t.OnPlaceButton(click);
    EXPECT_EQ(Text(t.GetRootPath()), folder.Path("a"));
    EXPECT_EQ(Events(), "change select");
    button.SetProperty(0, -1);
    t.OnPlaceButton(click);
    EXPECT_EQ(Text(t.GetRootPath()), "");

    t.drivePaths.Add(folder.YPath("d"));
    t.drivePaths.Add(folder.YPath("e"));
    t.drivesMenu = new YMenu(&window, "Drives");
    t.drivesMenu->chosenTag = 1;
    YOnNotifyParams closed;
    closed.sender = t.drivesMenu;
    t.OnDrivesMenu(closed);
    EXPECT_EQ(Text(t.GetRootPath()), folder.Path("e"));
    t.drivesMenu->chosenTag = -1;
    t.OnDrivesMenu(closed);
    t.drivesMenu->chosenTag = 7;
    t.OnDrivesMenu(closed);
    EXPECT_EQ(Text(t.GetRootPath()), folder.Path("e"));
    EXPECT_EQ(Events(), "change select change select");
}

TEST_F(DirectoryTreeTest, SystemIconsMakeRowsAtLeastEighteenHigh)
{
    listStyle.rowHeight = 12;
    EXPECT_EQ(Make(false, true).itemHeight, 18);
    EXPECT_EQ(Make(false, false).itemHeight, 12);
    listStyle.rowHeight = 24;
    EXPECT_EQ(Make(false, true).itemHeight, 24);
}

// Stored states read back into fresh trees.
TEST_F(DirectoryTreeTest, TheStateKeepsOpenFoldersChecksAndThePathsByName)
{
    Tree& t = Make();
    t.ToggleOpen(At("a"));
    t.SetSelected(At("a/c"), false);
    YXMLItem state("tree");
    EXPECT_TRUE(t.StoreState(state));
    EXPECT_EQ(Dump(state), "tree{open=1}(selected(item{id=a} item{id=c}) firstvisible "
                           "item{id=a open=1})");

    // A folder opened by its flag alone, as the top row opens its ancestors, is stored
    // open without items; the folders below it were never listed.
    Tree& v = Make(false, false, YSize{180, 66});
    v.FindNode(Y("a/b"));
    v.SetTopItem(At("a/b"));
    EXPECT_EQ(At("a/b")->state & Node::ChildrenLoaded, 0);
    YXMLItem flagOnly("tree");
    v.StoreState(flagOnly);
    EXPECT_EQ(Dump(flagOnly), "tree{open=1}(selected firstvisible(item{id=a} item{id=b}) "
                              "item{id=a open=1})");
    EXPECT_EQ(At("a/b")->state & Node::ChildrenLoaded, 0);

    // Restored: the open folder comes back freshly listed, the selection with one event.
    std::filesystem::create_directory(folder.Path("a/new"));
    Tree& u = Make();
    u.ToggleOpen(At("e"));
    SettleAndDispatch();
    dirEvents.Take();
    u.RestoreState(state);
    EXPECT_EQ(Events(), "select");
    EXPECT_EQ(Shown(), "r .hidden a b c new d e link \xC3\xBC"
                       "ber");
    EXPECT_EQ(NameOf(u.GetCurrentItem()), "c");

    // A deleted last folder selects its parent.
    std::filesystem::remove(folder.Path("a/c"));
    u.RestoreState(state);
    EXPECT_EQ(Text(u.GetCurrentItem()->name), "a");

    // No selection stored: the root, one event, and the empty paths added.
    YXMLItem bare("tree");
    u.RestoreState(bare);
    EXPECT_EQ(Events(), "select select");
    EXPECT_EQ(NameOf(u.GetCurrentItem()), "r");
    EXPECT_EQ(Dump(bare), "tree(selected firstvisible)");
    EXPECT_EQ(Shown(), "r");
}

TEST_F(DirectoryTreeTest, ChecksAreStoredWhereTheFoldersWereListed)
{
    std::filesystem::create_directories(folder.Path("Docs"));
    std::filesystem::create_directories(folder.Path("docs"));
    Tree& t = Make();
    t.SetFlag(Tree::ItemChecks, true);
    t.ToggleOpen(At("a"));
    t.ToggleCheck(At("a/b"));
    t.ToggleOpen(At("a"));
    t.ToggleCheck(At("d"));
    t.ToggleCheck(At("docs"));
    YXMLItem state("tree");
    t.StoreState(state);
    // "a" was listed, its children not: only their checks could count, and there are
    // none left after the close.
    EXPECT_EQ(Dump(state), "tree{open=1}(selected firstvisible item{check=1 id=d} "
                           "item{check=1 id=docs})");

    // Items without "open": the folder stays closed, its children listed and checked;
    // the exact name wins over another letter case.
    auto* item = state.AddSubItem("item");
    item->SetAttribute("id", "A");
    auto* inner = item->AddSubItem("item");
    inner->SetAttribute("id", "c");
    inner->SetAttribute("check", "1");
    Tree& u = Make();
    u.SetFlag(Tree::ItemChecks, true);
    u.RestoreState(state);
    EXPECT_EQ(At("a")->itemFlags & YTreeNodeFlags::Open, 0);
    ASSERT_NE(At("a/c"), nullptr);
    EXPECT_EQ(At("a/c")->itemFlags & YTreeNodeFlags::CheckMask, 1);
    EXPECT_EQ(At("docs")->itemFlags & YTreeNodeFlags::CheckMask, 1);
    EXPECT_EQ(At("Docs")->itemFlags & YTreeNodeFlags::CheckMask, 0);
    EXPECT_EQ(At("d")->itemFlags & YTreeNodeFlags::CheckMask, 1);
    EXPECT_EQ(Shown(), "r .hidden a d Docs docs e link \xC3\xBC"
                       "ber");
}

TEST_F(DirectoryTreeTest, AHiddenRootIsStoredOpenAndATopInsideAClosedFolderIsLeft)
{
    Tree& t = Make(false, false, YSize{180, 66});
    t.SetFlag(Tree::ShowRoot, false);
    t.GetRoot()->itemFlags &= ~YTreeNodeFlags::Open;
    YXMLItem state("tree");
    t.StoreState(state);
    EXPECT_EQ(Ascii(state.GetAttribute("open", "")), "1");

    // The stored top row lies inside a folder the state leaves closed: the next layout
    // returns the view to a shown node.
    auto* top = state.AddSubItem("firstvisible");
    top->AddSubItem("item")->SetAttribute("id", "a");
    top->AddSubItem("item")->SetAttribute("id", "b");
    YXMLItem::DeleteItem(state.GetSubItems()[1]);
    t.RestoreState(state);
    t.Actualise();
    Settle();
    EXPECT_GE(t.GetVisibleIndex(t.GetTopItem()), 0);
    EXPECT_EQ(t.GetRowIndex(t.GetCurrentItem()), 0);
}

TEST_F(DirectoryTreeTest, FolderIconsComeFromTheFolderAndOversizedOnesAreRefused)
{
    WritePNG(folder.Path("a/.directoryicon"), 12, YColor::FromRGBA(255, 0, 0, 255));
    // A header that promises a huge image, for a file of a few bytes.
    std::string huge("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\0\0\0\x01\0\0\x08\x06\0\0\0", 29);
    folder.Write("e/.directoryicon", huge);
    Tree& t = Make(false, true);
    t.ToggleOpen(At("a"));
    const auto image = [&](const char* path)
    {
        YContent content = t.GetNodeContent(At(path));
        return content->imageKind == YContentData::KeptBitmap && content->image.bitmap != nullptr;
    };
    EXPECT_TRUE(image("a"));
    EXPECT_TRUE(image("a/b")); // inherited from its parent
    EXPECT_FALSE(image("e"));
    EXPECT_FALSE(image("d"));
    EXPECT_EQ(t.GetNodeContent(At("d"))->imageKind, YContentData::StdIconImage);
    // One bitmap for every node that shows the file.
    EXPECT_EQ(t.GetNodeContent(At("a"))->image.bitmap, t.GetNodeContent(At("a/b"))->image.bitmap);
}

// Icon files of a few bytes that are damaged or claim more than they hold: each folder
// keeps the standard icon, and a red icon after a large text chunk still shows, in the
// textured style for a person to look at.
TEST_F(DirectoryTreeTest, DamagedFolderIconsLeaveTheStandardIcon)
{
    const Bytes header = PNGHeaderData(12, 12, 8, PNG_COLOR_TYPE_RGB_ALPHA);
    Bytes redRows;
    for (int32_t y = 0; y < 12; ++y)
    {
        redRows.push_back(0);
        for (int32_t x = 0; x < 12; ++x)
            redRows.insert(redRows.end(), {220, 30, 30, 255});
    }
    const Bytes rows = Deflated(redRows);
    const Bytes good = PNGFromChunks({{"IHDR", header}, {"IDAT", rows}, {"IEND", {}}});
    Bytes hugeText = PNGFromChunks({{"IHDR", header}});
    hugeText.insert(hugeText.end(), {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'});
    Bytes text = {'n', 'o', 't', 'e', 0};
    text.resize(size_t(1) << 20, 'y');
    const struct
    {
        const char* name;
        Bytes file;
        bool shown;
    } cases[] = {
        {"a text chunk claiming 2 GB", hugeText, false},
        {"cut in the image data", Bytes(good.begin(), good.end() - 20), false},
        {"a wrong header CRC",
         PNGFromChunks({{"IHDR", header, true}, {"IDAT", rows}, {"IEND", {}}}), false},
        {"colour type 5", PNGFromChunks({{"IHDR", PNGHeaderData(12, 12, 8, 5)}, {"IDAT", rows}}),
         false},
        {"an empty image data chunk",
         PNGFromChunks({{"IHDR", header}, {"IDAT", Deflated({})}, {"IEND", {}}}), false},
        {"1 MB of text before the image",
         PNGFromChunks({{"IHDR", header}, {"tEXt", text}, {"IDAT", rows}, {"IEND", {}}}), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string name = "icon" + std::to_string(i);
        std::filesystem::create_directories(folder.Path(name));
        folder.Write(name + "/.directoryicon",
                     std::string(cases[i].file.begin(), cases[i].file.end()));
    }
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window.SetStyle(&textured);
    Tree& t = Make(false, true, YSize{200, 300});
    t.SetTopItem(t.GetRoot());
    Settle();
    YBitmap shown;
    Shot(shown);
    WriteArtefact(shown, "directory-tree-damaged-icons.png");
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        Node* node = At("icon" + std::to_string(i));
        if (node == nullptr)
        {
            ADD_FAILURE() << "no folder";
            continue;
        }
        YContent content = t.GetNodeContent(node);
        const bool kept =
            content->imageKind == YContentData::KeptBitmap && content->image.bitmap != nullptr;
        EXPECT_EQ(kept, cases[i].shown);
        if (cases[i].shown)
        {
            EXPECT_GT(RedPixelsIn(shown, node), 100);
        }
        else
        {
            EXPECT_EQ(content->imageKind, YContentData::StdIconImage);
            EXPECT_EQ(RedPixelsIn(shown, node), 0);
        }
    }
    // The tree goes before the style it was built with.
    delete tree;
    tree = nullptr;
    window.SetStyle(&listStyle);
}

// A three-level tree with folder icons in the textured style, for a person to look at:
// "a" and what lies below it show their own red icon, the others the standard folder,
// the disabled selected "d" is dimmed without the highlight.
TEST_F(DirectoryTreeTest, TheOpenTreeDrawsFolderIconsInTheTexturedStyle)
{
    WritePNG(folder.Path("a/.directoryicon"), 14, YColor::FromRGBA(220, 30, 30, 255));
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    window.SetStyle(&textured);
    Tree& t = Make(false, true, YSize{200, 240});
    t.SelectPath(Y("a/b/deep"), false);
    At("d")->itemFlags &= ~YTreeNodeFlags::Enabled;
    t.SetSelected(At("d"), false);
    t.SetTopItem(t.GetRoot());
    Settle();
    YBitmap shown;
    Shot(shown);
    WriteArtefact(shown, "directory-tree-icons.png");

    EXPECT_GT(RedPixelsIn(shown, At("a")), 100);
    EXPECT_GT(RedPixelsIn(shown, At("a/b/deep")), 100);
    EXPECT_EQ(RedPixelsIn(shown, At("e")), 0);
    // The tree goes before the style it was built with.
    delete tree;
    tree = nullptr;
    window.SetStyle(&listStyle);
}

// The file list's state beside the tree's: without checks and multi-select only the
// current name; a name that matches nothing keeps the current item, every flag cleared.
TEST_F(DirectoryTreeTest, AFileListStoresItsCurrentNameAndClearsItsFlagsOnRestore)
{
    YFileListBox files(&window, "Files", false, false);
    files.Fill(folder.YPath("e"), nullptr);
    Show(files);
    files.SetCurrentIndex(1, false);
    YXMLItem state("files");
    files.StoreState(state);
    EXPECT_EQ(Dump(state), "files{selected=f2.txt}");
    files.SetCurrentIndex(0, false);
    files.RestoreState(state);
    EXPECT_EQ(files.current, 1);

    files.GetItem(0)->flags |= 1 | YListItemFlags::Selected;
    state.SetAttribute("selected", "gone.txt");
    files.RestoreState(state);
    EXPECT_EQ(files.current, 1);
    EXPECT_EQ(files.GetItem(0)->flags & (YListItemFlags::CheckMask | YListItemFlags::Selected), 0);
}

TEST_F(DirectoryTreeTest, TheLoaderBuildsDirectoryTrees)
{
    auto item = ParseMarkup("<control><directorytree id='folders' showroot='0'/></control>");
    YControl holder(nullptr, YString::FromLiteral("holder"));
    holder.LoadFromXml(*item);
    ASSERT_EQ(holder.GetChildCount(), 1);
    auto* built = dynamic_cast<Tree*>(holder.GetChild(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Ascii(built->GetName()), "folders");
    EXPECT_FALSE(built->HasFlag(Tree::ShowRoot));
    EXPECT_EQ(Text(built->GetRootPath()), "");
    EXPECT_TRUE(built->GetRoot()->options & Node::IconsOption);
    EXPECT_FALSE(built->GetRoot()->options & Node::FilesOption);
}

} // namespace

TEST(YDirectoryTreeView, AFoldersFontNameGivesItsStandardFont)
{
    // The folder's settings hand over the name as written; the row shows the standard font
    // it names, the normal one for a name that is no font, the control's own without one.
    TestFolder folder;
    YDirectoryTreeDynamic node(folder.YPath(), true);
    const int32_t own = YDirectoryTreeView::NodeContent(node)->font;
    const struct
    {
        const char* name;
        int32_t font;
    } cases[] = {{"bold", 1}, {"Bold", 1}, {"LARGE4", 7}, {"huge", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        node.fontName = YString::FromAnsi(c.name);
        EXPECT_EQ(YDirectoryTreeView::NodeContent(node)->font, c.font) << c.name;
    }
    node.fontName.reset();
    EXPECT_EQ(YDirectoryTreeView::NodeContent(node)->font, own);
}
