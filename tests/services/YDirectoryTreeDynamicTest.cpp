/*
 * Builds real folders on disk through TestFolder, points tree nodes at them and checks what
 * loading leaves in those nodes. A node is made from a path and option flags. LoadChildren then
 * fills its children list, and IsEmpty, GetPath, GetNodePath and SetExpanded are checked against
 * that list and the node's state bits. Further tests cover the font and icon that a folder's own
 * dot files give to its node, and the ownership of payloads. The two-argument constructor takes
 * the icons option, while the three-argument one takes the files option first and the icons option
 * second.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "services/YDirectoryTreeDynamic.h"
#include "tests/services/TestFolder.h"
#include "tests/services/TrackedObject.h"

namespace
{
using Node = YDirectoryTreeDynamic;

// The eight signature bytes that open a PNG file. An icon file holding just these is accepted
// below, while one holding plain text is not, so recognition goes by content and not by the file's
// name.
const std::string s_png("\x89PNG\r\n\x1A\n", 8);

// Keeps the order of the children list, so comparing the result checks the sorting as well as the
// names.
std::vector<std::string> ChildNames(const Node& node)
{
    std::vector<std::string> names;
    for (const Node* child : node.children)
        names.push_back(Text(child->name));
    return names;
}

// Missing parents are made too, so "Alpha/inner" gives both folders, and a path that already
// exists is no error. Tests can therefore call this again on the same TestFolder.
void MakeFolders(const TestFolder& folder, std::initializer_list<const char*> paths)
{
    for (const char* path : paths)
        std::filesystem::create_directories(folder.Path(path));
}
} // namespace

TEST(YDirectoryTreeDynamic, ChildrenAreSortedLinkedAndKnowTheirPaths)
{
    TestFolder folder;
    MakeFolders(folder, {"beta", "Alpha/inner", "gamma"});
    // This file must not show up among the children, because the node below is made without the
    // files option.
    folder.Write("file.txt", "x");
    Node root(folder.YPath(), false);
    root.LoadChildren();
    // An assertion that stops the test, since the lines below index three children and would run
    // past the end of a shorter list.
    ASSERT_EQ(ChildNames(root), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    const auto& c = root.children;
    EXPECT_EQ(c[0]->previous, nullptr);
    EXPECT_EQ(c[0]->next, c[1]);
    EXPECT_EQ(c[1]->previous, c[0]);
    EXPECT_EQ(c[2]->next, nullptr);
    for (const Node* child : c)
    {
        EXPECT_EQ(child->parent, &root);
        EXPECT_EQ(child->depth, 1);
        EXPECT_EQ(child->itemFlags, Node::InitialItemFlags);
        // The stored path is blank on a loaded child, yet GetPath further down gives the complete
        // one. Code that needs a child's path has to ask GetPath and not read this field.
        EXPECT_EQ(Text(child->fullPath), "");
    }
    // The second level is loaded by its own call on the child. Depth grows by one per level: 1 for
    // "Alpha", 2 for "inner".
    c[0]->LoadChildren();
    ASSERT_EQ(ChildNames(*c[0]), std::vector<std::string>{"inner"});
    EXPECT_EQ(c[0]->children[0]->depth, 2);
    EXPECT_EQ(Text(YDirectoryTreeItem::GetPath(*c[0]->children[0])), folder.Path("Alpha/inner"));
    EXPECT_EQ(Text(YDirectoryTreeItem::GetPath(root)), folder.Path());
}

// Node paths leave out the root's folder; deleting the children takes what they own.
TEST(YDirectoryTreeDynamic, NodePathsAndDeletedChildren)
{
    TestFolder folder;
    MakeFolders(folder, {"Alpha/inner/deep", "beta"});
    Node root(folder.YPath(), false);
    root.LoadChildren();
    ASSERT_EQ(ChildNames(root), (std::vector<std::string>{"Alpha", "beta"}));
    // This reference and the one to inner point into the tree and dangle once DeleteChildren has
    // run, so they are not used after that call.
    Node& alpha = *root.children[0];
    alpha.LoadChildren();
    Node& inner = *alpha.children[0];
    inner.LoadChildren();
    ASSERT_EQ(ChildNames(inner), std::vector<std::string>{"deep"});
    const struct
    {
        const Node* node;
        const char* path;
    } cases[] = {
        {&root, ""},
        {&alpha, "Alpha"},
        {&inner, "Alpha/inner"},
        {inner.children[0], "Alpha/inner/deep"},
    };
    // The path is relative to the root and joined with "/": three levels down it reads
    // "Alpha/inner/deep", without the name of the temporary folder.
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.node->GetNodePath()), c.path);

    int deaths = 0;
    // The payload hangs on the deepest node, three levels below the root. The single death counted
    // later shows that deleting the root's children reaches all the way down and frees an owned
    // payload exactly once.
    inner.children[0]->payloadKind = Node::OwnedPayload;
    inner.children[0]->payload = new TrackedObject(&deaths);
    root.DeleteChildren();
    EXPECT_TRUE(root.children.IsEmpty());
    EXPECT_EQ(deaths, 1);
    // Deleting the children leaves the root usable: a second load reads the same folders again.
    root.LoadChildren();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST(YDirectoryTreeDynamic, EmptinessIsProbedOnceAndRemembered)
{
    TestFolder folder;
    // The two folders cover both answers: one holds just a file, the other just a folder whose
    // name starts with a dot. The dot folder counts as an entry.
    MakeFolders(folder, {"onlyfiles", "hidden/.sub"});
    folder.Write("onlyfiles/a.txt", "x");
    Node filesOnly(folder.YPath("onlyfiles"), false);
    EXPECT_TRUE(filesOnly.IsEmpty());
    // Compared as a whole and not by mask, so no other state bit may be set by asking. Both bits
    // together mean "asked, and nothing there".
    EXPECT_EQ(filesOnly.state, Node::EmptinessKnown | Node::Empty);
    // Folders made after the answer are not seen.
    MakeFolders(folder, {"onlyfiles/later"});
    // Still true although a subfolder exists by now, because the remembered answer is used and the
    // disk is not read again.
    EXPECT_TRUE(filesOnly.IsEmpty());

    Node hidden(folder.YPath("hidden"), false);
    EXPECT_FALSE(hidden.IsEmpty());
    // EmptinessKnown without Empty means that the folder was asked about and has entries.
    EXPECT_EQ(hidden.state, Node::EmptinessKnown);
}

TEST(YDirectoryTreeDynamic, UnreadableFolderKeepsItsExpanderAndLoadsNothing)
{
    TestFolder folder;
    Node missing(folder.YPath("missing"), false);
    // A folder that cannot be read is reported as not empty, and that answer is remembered like
    // any other.
    EXPECT_FALSE(missing.IsEmpty());
    EXPECT_EQ(missing.state, Node::EmptinessKnown);
    missing.LoadChildren();
    EXPECT_TRUE(missing.children.IsEmpty());
    // The test sets this bit itself, as the code that opens a node would. From then on the
    // children list decides, so the earlier "not empty" gives way to the truth that nothing was
    // loaded.
    missing.state |= Node::ChildrenLoaded;
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(YDirectoryTreeDynamic, ComputerRootListsTheSystemRoots)
{
    Node computer("", false);
    EXPECT_FALSE(computer.IsEmpty());
    computer.LoadChildren();
    std::vector<std::string> names = ChildNames(computer);
    ASSERT_FALSE(names.empty());
    // Searched for and not compared by position, since the other roots depend on the machine the
    // test runs on.
    EXPECT_NE(std::find(names.begin(), names.end(), "/"), names.end());
    // The name of a system root is already its whole path, so GetPath must put nothing in front of
    // it.
    for (const Node* child : computer.children)
        EXPECT_EQ(YDirectoryTreeItem::GetPath(*child), child->name);
}

TEST(YDirectoryTreeDynamic, FolderSettingsGiveTheFont)
{
    // Each row pairs the text of a settings file with the font expected from it. The attribute's
    // name matches in either case, its value is kept as written ("Bold", "huge"), and the font of
    // a nested element is passed over. Text that is not well-formed XML, such as an element left
    // open, gives no font at all.
    struct Case
    {
        const char* settings; // null: no file
        bool icons;
        const char* font; // null: none
    } cases[] = {
        {"<folder font=\"bold\"/>", true, "bold"},
        {"<?xml version=\"1.0\"?>\n<x FONT=\"Bold\" other=\"1\"><y font=\"small\"/></x>", true,
         "Bold"},
        {"<folder font=\"huge\"/>", true, "huge"},
        {"<folder font=\"\"/>", true, ""},
        {"<folder/>", true, nullptr},
        {"this is not XML <", true, nullptr},
        {"<folder font=\"bold\">", true, nullptr},
        {nullptr, true, nullptr},
        {"<folder font=\"bold\"/>", false, nullptr},
    };
    for (const Case& c : cases)
    {
        // A new folder for each row, so the settings file of one row cannot be found by the next,
        // above all by the row that expects no file.
        TestFolder folder;
        MakeFolders(folder, {"Music"});
        if (c.settings != nullptr)
            folder.Write("Music/.dirsettings", c.settings);
        Node root(folder.YPath(), c.icons);
        root.LoadChildren();
        ASSERT_EQ(root.children.Count(), 1);
        const std::optional<YString>& font = root.children[0]->fontName;
        EXPECT_EQ(font.has_value(), c.font != nullptr) << (c.settings ? c.settings : "(none)");
        // The check above does not stop the test when it fails, so both sides are tested again
        // before either is dereferenced.
        if (font && c.font != nullptr)
        {
            EXPECT_EQ(*font, YString::FromAnsi(c.font)) << c.settings;
        }
        // The child takes the icons option over from its root. With it off, the font stays unset
        // even though the file is there.
        EXPECT_EQ(root.children[0]->options, c.icons ? Node::IconsOption : 0);
    }
}

TEST(YDirectoryTreeDynamic, OversizedFolderSettingsAreIgnored)
{
    TestFolder folder;
    MakeFolders(folder, {"Big"});
    // The XML is well formed and the font comes first. The padding alone is as long as the limit,
    // so the whole file exceeds it and is ignored entirely, not read up to the limit.
    folder.Write("Big/.dirsettings", "<folder font=\"bold\" pad=\"" +
                                         std::string(Node::MaxSettingsFileSize, 'x') + "\"/>");
    Node root(folder.YPath(), true);
    root.LoadChildren();
    EXPECT_FALSE(root.children[0]->fontName.has_value());
}

TEST(YDirectoryTreeDynamic, FolderIconComesFromTheNearestAncestor)
{
    TestFolder folder;
    MakeFolders(folder, {"Music/Live/Old", "Music/Broken", "Other"});
    folder.Write("Music/.directoryicon", s_png + "rest");
    // A file with the right name but no image content. Broken must pass it over and go on to the
    // icon of the folder above.
    folder.Write("Music/Broken/.directoryicon", "not an image");
    Node root(folder.YPath(), true);
    root.LoadChildren();
    ASSERT_EQ(ChildNames(root), (std::vector<std::string>{"Music", "Other"}));
    Node& music = *root.children[0];
    music.LoadChildren();
    std::string icon = folder.Path("Music/.directoryicon");
    EXPECT_EQ(Text(music.iconPath), icon);
    EXPECT_EQ(Text(music.children[0]->iconPath), icon); // Broken falls back
    EXPECT_EQ(Text(music.children[1]->iconPath), icon); // Live
    // Other has no icon of its own and neither does the folder above it, and the icon of its
    // sibling Music must not leak over.
    EXPECT_EQ(Text(root.children[1]->iconPath), "");

    // The same folders without the icons option: Music's icon file exists but is not reported.
    Node plain(folder.YPath(), false);
    plain.LoadChildren();
    EXPECT_EQ(Text(plain.children[0]->iconPath), "");
}

// A root made from its path alone still passes an icon above it down to its children.
TEST(YDirectoryTreeDynamic, AnIconAboveTheRootReachesItsChildren)
{
    TestFolder folder;
    MakeFolders(folder, {"top/inner"});
    // Written to the folder that holds "top", so it lies one level above the root made below.
    folder.Write(".directoryicon", s_png);
    Node root(folder.YPath("top"), false, true);
    // The root holds no icon path when loading starts, so the child's icon has to come from a
    // search that goes on above the root.
    EXPECT_EQ(Text(root.iconPath), "");
    root.LoadChildren();
    ASSERT_EQ(ChildNames(root), std::vector<std::string>{"inner"});
    EXPECT_EQ(Text(root.children[0]->iconPath), folder.Path(".directoryicon"));
}

// Files after the folders with the files option, names that are not UTF-8 never, and a
// close that forgets the listing.
TEST(YDirectoryTreeDynamic, FilesFollowFoldersAndUnreadableNamesAreLeftOut)
{
    TestFolder folder;
    // The bytes FF here and FE in the file name further down occur nowhere in valid UTF-8. Both
    // entries must be missing from the listing with and without the files option.
    MakeFolders(folder, {"b", "A", "bad\xFF"});
    folder.Write("z.txt", "1");
    folder.Write("c.txt", "2");
    folder.Write("bad\xFE.txt", "3");
    for (const bool files : {false, true})
    {
        SCOPED_TRACE(files);
        Node root(folder.YPath(), files, false);
        EXPECT_FALSE(root.IsEmpty());
        root.LoadChildren();
        // Set by hand, as after a real opening, so that the last check of the loop can show that
        // closing clears it.
        root.state |= Node::ChildrenLoaded;
        EXPECT_EQ(ChildNames(root), files ? (std::vector<std::string>{"A", "b", "c.txt", "z.txt"})
                                          : (std::vector<std::string>{"A", "b"}));
        if (files)
        {
            // Kind 1 marks a file. Its index 2 is the first place after the two folders.
            EXPECT_EQ(root.children[2]->kind, 1);
            EXPECT_TRUE(root.children[2]->IsEmpty());
        }
        root.SetExpanded(true);
        EXPECT_EQ(root.itemFlags & Node::OpenFlag, Node::OpenFlag);
        // Closing drops the children and clears ChildrenLoaded together. If the bit stayed set
        // with an empty list, the node would pass for a folder with nothing in it.
        root.SetExpanded(false);
        EXPECT_EQ(root.itemFlags & Node::OpenFlag, 0);
        EXPECT_EQ(root.children.Count(), 0);
        EXPECT_EQ(root.state & Node::ChildrenLoaded, 0);
    }
    // A folder of files alone has entries only with the files option.
    MakeFolders(folder, {"e"});
    folder.Write("e/f.txt", "1");
    Node folders(folder.YPath("e"), false, false);
    EXPECT_TRUE(folders.IsEmpty());
    Node withFiles(folder.YPath("e"), true, false);
    EXPECT_FALSE(withFiles.IsEmpty());
}

TEST(YDirectoryTreeDynamic, OwnedPayloadDiesWithTheNode)
{
    // Declared outside the inner block because the tracked objects write to it from their
    // destructors.
    int deaths = 0;
    {
        Node owner("", false);
        owner.payloadKind = Node::OwnedPayload;
        owner.payload = new TrackedObject(&deaths);
        Node borrower("", false);
        // Locals are destroyed in reverse order, so this object dies before the borrower that
        // points to it. Destroying the borrower must therefore leave its payload untouched, which
        // holds because it is not marked OwnedPayload.
        TrackedObject kept(&deaths);
        borrower.payload = &kept;
    }
    EXPECT_EQ(deaths, 2); // the owned one and, at the end of its scope, the kept one
}
