/*
 * Exercises the tree control's XML side: open nodes, checks, current item and top row stored and
 * restored, options and items read from a definition, and the help it writes about itself. The two
 * larger tests run tables of cases, each on a tree of its own, and compare one-line texts: States
 * flattens the nodes and their flags, Dump the XML. Expected strings are therefore exact, so an
 * extra attribute, node or flag fails a case as surely as a missing one. Changes to a tree are
 * followed by Relayout or Settle before rows or posted events are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "services/YMLParser.h"
#include "services/YXMLItem.h"
#include "services/YXMLParser.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/lists/TreeTestSupport.h"

namespace
{

using Tree = YTreeControl;

std::unique_ptr<YXMLItem> Parse(const std::string& markup)
{
    return ParseMarkup(markup);
}

std::string Dump(const YXMLItem& item)
{
    return DumpSettings(item);
}

// Each node in pre-order as text, "+" when open, and its check state when not 0.
std::string States(const YTreeControlItem* node)
{
    // A node without text still yields its "+", which is why a lone empty root reads as "+" in the
    // definition cases. Nesting leaves no mark in the result: "a a1" looks the same for a child
    // and for a sibling.
    std::string text = NameOf(node) + ((node->flags & YTreeNodeFlags::Open) != 0 ? "+" : "");
    // The two low flag bits hold the check state, so a printed digit is 1, 2 or 3.
    if ((node->flags & 3) != 0)
        text += std::to_string(node->flags & 3);
    for (const YTreeControlItem* child : node->children)
        text += " " + States(child);
    return text;
}

using TreeSettings = TreeTest;

// A state stored from one tree and restored into a fresh one of the same texts, all of
// whose nodes start closed and checked.
TEST_F(TreeSettings, TheStateRoundTripsByNodeText)
{
    // One row of the table: setUp alters the first tree, stored is the exact dump of what it
    // writes, and the last three fields describe the second tree after reading that dump's source.
    struct Case
    {
        const char* name;
        bool itemChecks;
        bool showRoot;
        std::function<void(TreeTest&, Tree&)> setUp;
        bool written;
        const char* stored;
        // The fresh tree after the restore, and its current and top item.
        const char* restored;
        const char* current;
        const char* top;
    };
    // Goes through the tree's own call for nodes with children. Childless nodes such as c carry an
    // Open bit too, which the cases clear directly in flags when it must not appear in the stored
    // text.
    const auto close = [](TreeTest& f, Tree& t, std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            t.SetNodeOpen(f.Node(text), false);
    };
    const Case cases[] = {
        {"the root current at the top writes no path but its open nodes", false, true,
         [&](TreeTest& f, Tree& t) {
             // The nodes a1, a2 and b1 keep their Open bits, but they lie under closed nodes and
             // are not written, so they come back closed. Only c is left to store. The empty
             // "selected" and "firstvisible" stand for the root.
             close(f, t, {"a", "b"});
         },
         true, "state{open=1}(selected firstvisible item{id=c open=1})", "r+ a a1 a2 a2x b b1 c+",
         "r", "r"},
        {"a node without text is left out with its subtree and from paths", false, true,
         [&](TreeTest& f, Tree& t)
         {
             close(f, t, {"a"});
             // With its text gone, b drops out of the path to b1, leaving "b1" alone. Restoring
             // looks for that directly under the root, finds no such child and stays at the root.
             f.Node("b")->content = YListBoxSupport::MakeTextContent(YString());
             t.SetSelected(f.Node("b1"), false);
         },
         true, "state{open=1}(selected(item{id=b1}) firstvisible item{id=c open=1})",
         "r+ a a1 a2 a2x b b1 c+", "r", "r"},
        {"checks are neither written nor read without item checks", false, true,
         [&](TreeTest& f, Tree& t)
         {
             close(f, t, {"a", "b"});
             // The expected dump has no "check" although a1 is checked here.
             f.Node("a1")->flags |= 1;
             f.Node("c")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             t.SetSelected(f.Node("c"), false);
         },
         true, "state{open=1}(selected(item{id=c}) firstvisible)", "r+ a a1 a2 a2x b b1 c", "c",
         "r"},
        {"with item checks every node is visited and the third state reads as checked", true, true,
         [&](TreeTest& f, Tree& t)
         {
             // Closed nodes are still searched for checks: a and a2 are written only as the way to
             // a2x and carry no "open", while a1, b, b1 and c have nothing to store and are left
             // out. State 2 on a2x is already written as check=1, hence "a2x1" afterwards.
             close(f, t, {"a", "a2", "b"});
             f.Node("c")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             f.Node("a2x")->flags |= 2;
             f.Node("a2x")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             f.Node("a1")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             f.Node("b1")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             t.SetSelected(f.Node("a"), false);
         },
         true,
         "state{open=1}(selected(item{id=a}) firstvisible item{id=a}(item{id=a2}(item{check=1 "
         "id=a2x})))",
         "r+ a a1 a2 a2x1 b b1 c", "a", "r"},
        {"the top row is stored as a path", false, true,
         [&](TreeTest&, Tree& t) { t.SetTopItem(t.GetVisibleItem(3)); }, true,
         "state{open=1}(selected firstvisible(item{id=a} item{id=a2}) item{id=a open=1}(item{id=a1 "
         "open=1} item{id=a2 open=1}(item{id=a2x open=1})) item{id=b open=1}(item{id=b1 open=1}) "
         "item{id=c open=1})",
         "r+ a+ a1+ a2+ a2x+ b+ b1+ c+", "r", "a2"},
        {"a hidden root is written open and is never restored as current", false, false,
         [&](TreeTest& f, Tree& t)
         {
             // No current item means no "selected" element at all, unlike the empty one that names
             // the root. After the restore the first shown row, a, is current. The root's cleared
             // Open bit is written as open=1 all the same.
             close(f, t, {"a", "b"});
             f.Node("r")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             f.Node("c")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Open);
             t.SetSelected(nullptr, false);
         },
         true, "state{open=1}(firstvisible(item{id=a}))", "r+ a a1 a2 a2x b b1 c", "a", "a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree& t = MakeTree(YSize{150, 106}, c.showRoot);
        t.SetFlag(Tree::ItemChecks, c.itemChecks);
        Relayout();
        c.setUp(*this, t);
        YXMLItem state("state");
        // Leftovers from an earlier use of the item: the exact dump below shows that storing
        // replaces the old attributes and sub-items and does not add to them.
        state.SetAttribute("stale", "1");
        state.AddSubItem("stale");
        EXPECT_EQ(t.StoreState(state), c.written);
        EXPECT_EQ(Dump(state), c.stored);

        Tree& fresh = MakeTree(YSize{150, 106}, c.showRoot);
        fresh.SetFlag(Tree::ItemChecks, c.itemChecks);
        for (YTreeControlItem* n = fresh.GetRoot(); n != nullptr;)
        {
            // Gives nodes a check that the stored state does not mention. The expected texts show
            // no digit for them, so restoring resets checks even when item checks are off.
            n->flags |= 1;
            n = n->children.Count() > 0 ? n->children[0] : n->next;
        }
        // Nodes are open in a tree straight from MakeTree, as the dump of the top row case shows.
        // Each name without "+" in the expected text was thus closed by the restore.
        fresh.RestoreState(state);
        Relayout();
        EXPECT_EQ(States(fresh.GetRoot()), c.restored);
        EXPECT_EQ(NameOf(fresh.GetCurrentItem()), c.current);
        EXPECT_EQ(NameOf(fresh.GetTopItem()), c.top);
    }
}

// Texts that differ only in case, and paths that stop matching.
TEST_F(TreeSettings, RestoringMatchesTextsWithoutCaseAndStopsAtTheDeepestMatch)
{
    Tree& t = MakeTree();
    Node("c")->content = YListBoxSupport::MakeTextContent(YString("A"));
    // The selected path is a flat list, one item per level below the root. "a" and "A2" match,
    // "zz" has no counterpart under a2, and the search ends there: "a2x" is not tried although a2
    // has such a child.
    auto state = Parse("<state open='1'><selected><item id='a'/><item id='A2'/><item id='zz'/>"
                       "<item id='a2x'/></selected><item id='A' open='1'><item id='a2' "
                       "open='1'/></item></state>");
    t.RestoreState(*state);
    // The first of the two nodes named alike takes the state; the other stays closed.
    EXPECT_EQ(States(t.GetRoot()), "r+ a+ a1 a2+ a2x b b1 A");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a2");
    // "firstvisible" was missing: it is added empty and the top is the root.
    EXPECT_EQ(Dump(*state->FindSubItem("firstvisible")), "firstvisible");
    EXPECT_EQ(NameOf(t.GetTopItem()), "r");
    // The new selection is announced by a posted event, so nothing is heard until Settle has
    // delivered it.
    EXPECT_EQ(treeEvents.Take(), "");
    Settle();
    EXPECT_EQ(treeEvents.Take(), "select");
}

TEST_F(TreeSettings, TheHelpDescribesTheMouseAndTheKeys)
{
    const char* const sentences[] = {
        "<control>Left mouse button</control> selects an item. If you click on a check-box, the "
        "item will be checked/unchecked.",
        "<control>Mouse-wheel</control>, <control>up</control> and <control>down</control> arrow "
        "keys, <control>page-up</control> and <control>page-down</control> move the selection.",
        "<control>Enter</control> opens/closes selected item.",
        "<control>Space</control> checks or unchecks selected item.",
        "<control>Home</control> key selects the topmost item, <control>End</control> selects the "
        "last one.",
    };
    Tree& t = MakeTree();
    YXMLItem help("help");
    help.SetAttribute("info", "kept");
    help.AddSubItem("first");
    t.GetHelpInfo(help);
    // The second call appends the five sentences again, giving 1 + 2 * 5 = 11 sub-items with
    // "first" still in front, but sets the same attribute again, so there are two attributes and
    // not three.
    t.GetHelpInfo(help);
    EXPECT_TRUE(t.HasBuiltInHelp());
    EXPECT_EQ(Ascii(help.GetAttribute("info", YString())), "kept");
    EXPECT_EQ(Ascii(help.GetAttribute("controlname", YString())), "Tree-control");
    EXPECT_EQ(help.GetAttributes().Count(), 2);
    ASSERT_EQ(help.GetSubItemCount(), 11);
    EXPECT_EQ(Ascii(help.GetSubItem(0)->GetName()), "first");
    for (int32_t i = 1; i < 11; ++i)
    {
        EXPECT_EQ(Ascii(help.GetSubItem(i)->GetName()), "controlitem");
        // The modulo maps both runs onto the one table: items 1 and 6 are each compared with
        // sentence 0.
        EXPECT_EQ(Ascii(help.GetSubItem(i)->GetText()), sentences[(i - 1) % 5]);
    }

    // Without a help text of its own no "info" appears; with one it replaces the old.
    YXMLItem bare("help");
    t.GetHelpInfo(bare);
    EXPECT_FALSE(bare.HasAttribute("info"));
    auto element = Parse("<treecontrol help='Folders of the presets'/>");
    // The qualified call runs only the base class's loading, which takes the help text and leaves
    // the tree's items alone.
    t.YControl::LoadFromXml(*element);
    ASSERT_FALSE(t.GetHelp().IsEmpty());
    t.GetHelpInfo(help);
    EXPECT_EQ(help.GetAttribute("info", YString()), t.GetHelp());
}

// What a definition leaves in a tree: the four options and the items, one description
// per case.
TEST_F(TreeSettings, DefinitionsSetOptionsAndItems)
{
    struct Case
    {
        const char* name;
        const char* markup;
        const char* states;
        const char* shown;
        const char* current;
        // Gets the element as well as the tree, because loading may change the definition it
        // reads.
        std::function<void(Tree&, YXMLItem&)> check;
    };
    const Case cases[] = {
        {"check 2 and 7, hascheckbox 0, a closed node",
         "<treecontrol itemchecks='1'><item "
         "text='r'><item text='x' check='2'/><item text='y' check='7' hascheckbox='0'/><item "
         "text='z' open='0' enabled='0'><item text='z1'/></item></item></treecontrol>",
         "r+ x+2 y+3 z z1+", "r x y z", "r",
         [](Tree& t, YXMLItem&)
         {
             // The value 7 ends as 3, the most two bits can hold, and y keeps that state even
             // without a check-box. z1 is open by default but not shown, since its parent is
             // closed.
             EXPECT_TRUE(t.HasFlag(Tree::ItemChecks));
             EXPECT_EQ(Find(t.GetRoot(), "y")->flags & YTreeNodeFlags::HasCheckBox, 0);
             EXPECT_EQ(Find(t.GetRoot(), "z")->flags & YTreeNodeFlags::Enabled, 0);
         }},
        {"a tree without items gains an empty one", "<treecontrol/>", "+", "", "",
         [](Tree& t, YXMLItem& element)
         {
             // The missing item is added to the definition itself, not just to the tree.
             EXPECT_EQ(Dump(element), "treecontrol(item)");
             EXPECT_EQ(t.GetRoot()->children.Count(), 0);
         }},
        {"of two selected items the later wins",
         "<treecontrol showroot='0'><item><item "
         "text='x' selected='1'><item text='x1' selected='1'/></item><item text='y' "
         "selected='1'/></item></treecontrol>",
         "+ x+ x1+ y+", "x x1 y", "y",
         [](Tree& t, YXMLItem&) { EXPECT_FALSE(t.HasFlag(Tree::ShowRoot)); }},
        {"itemheight with letters after it", "<treecontrol itemheight='18px' minvisiblerows='4'/>",
         "+", "", "",
         [](Tree& t, YXMLItem&)
         {
             // The minimal height is 4 rows of 18 pixels, 72, although the tree has a single row:
             // minvisiblerows counts, not the number of items.
             EXPECT_EQ(t.itemHeight, 18);
             int32_t width = -1;
             int32_t height = -1;
             t.GetMinimalSize(width, height);
             EXPECT_EQ(width, 0);
             EXPECT_EQ(height, 72);
         }},
        // No row of no height: the tree keeps the style's.
        {"itemheight 0 is ignored", "<treecontrol itemheight='0'/>", "+", "", "",
         [](Tree& t, YXMLItem&) { EXPECT_EQ(t.itemHeight, ListStyle::RowHeight); }},
        {"a number beyond 32 bits saturates", "<treecontrol minvisiblerows='99999999999'/>", "+",
         "", "", [](Tree& t, YXMLItem&) { EXPECT_EQ(t.minVisibleRows, 2147483647); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree& t = MakeTree();
        auto element = Parse(c.markup);
        t.LoadFromXml(*element);
        Relayout();
        EXPECT_EQ(States(t.GetRoot()), c.states);
        EXPECT_EQ(Shown(t), c.shown);
        EXPECT_EQ(NameOf(t.GetCurrentItem()), c.current);
        c.check(t, *element);
        EXPECT_EQ(treeEvents.Take(), "");
    }
}

// A row height of 0 from the style or the owner divides nothing by 0: layout, paint and
// hit tests run on rows of one pixel.
TEST_F(TreeSettings, AZeroRowHeightLaysOutPaintsAndHitsRowsOfOnePixel)
{
    Tree& t = MakeTree();
    // Set in the field because a definition cannot bring it about: the loader ignores an
    // itemheight of 0.
    t.itemHeight = 0;
    Relayout();
    EXPECT_EQ(t.GetRowHeight(), 1);
    // The tree has eight nodes, so more than eight visible rows means that all of them fit.
    EXPECT_GT(t.visibleRows, 8);
    // At one pixel a row the offset is the row index: 0 is r, 1 is a, 2 is a1 and 3, clicked
    // below, is a2.
    EXPECT_EQ(t.GetItemAt(t.GetClientRect().top + 2), Node("a1"));
    Click(YPoint{60, t.GetClientRect().top + 3});
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a2");
}

// The window definition builds trees through the loader.
TEST_F(TreeSettings, TheLoaderBuildsTreeControls)
{
    auto item = Parse("<control><treecontrol id='folders' showroot='0'><item text='r'><item "
                      "text='x'/></item></treecontrol></control>");
    YControl root(nullptr, YString::FromLiteral("root"));
    root.LoadFromXml(*item);
    // Must hold before the child is fetched and cast; the cast then tells a tree control from a
    // plain control.
    ASSERT_EQ(root.GetChildCount(), 1);
    auto* built = dynamic_cast<Tree*>(root.GetChild(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Ascii(built->GetName()), "folders");
    EXPECT_EQ(Shown(*built), "x");
}

// The list half of the definitions, on the plain list.
TEST_F(TreeSettings, ListDefinitionsSelectWithoutEventAndMeasureRowsOfHeightZero)
{
    YListBox& l = MakeList(0);
    auto element = Parse("<listbox selected='2' itemheight='0'><item text='a'/><item text='b'/>"
                         "<item text='c'/></listbox>");
    l.LoadFromXml(*element);
    // Delivers posted events first, so the empty event list below means that none was sent and not
    // that one is still waiting.
    Settle();
    EXPECT_EQ(l.current, 2);
    // The list keeps a height of 0 from its definition, where the tree would keep the style's
    // height.
    EXPECT_EQ(l.itemHeight, 0);
    EXPECT_EQ(events.Take(), "");
}

} // namespace
