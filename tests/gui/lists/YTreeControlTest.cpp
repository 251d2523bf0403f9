/*
 * Drives a tree control through its own calls, the mouse, the wheel and the keys, and compares the
 * shown nodes, the view, the posted events and the drawn pixels with expected values. The sample
 * tree is r over a, b and c, with a1 and a2 under a, a2x under a2, and b1 under b. Many tests are
 * tables whose rows carry a function that acts on the tree and the results expected afterwards.
 * Geometry and input are tested after a relayout, and earlier events are taken first where a test
 * judges just the later ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/styles/YTexturedStyle.h"
#include "platform/YWinConstants.h"
#include "tests/gui/lists/TreeTestSupport.h"

namespace
{

using Tree = YTreeControl;

// The name of a table case, for the test's name.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Five rows of 20 pixels fit into the default tree; two into this one.
constexpr YSize TwoRows{150, 46};

// --- The shown sequence and the view

struct ViewCase
{
    const char* name;
    YSize size;
    bool showRoot;
    // May be null, in which case the tree is judged as it was built.
    std::function<void(TreeTest&, Tree&)> act;
    const char* shown;
    // The name \"-\" stands for no node, here and in current.
    const char* top;
    const char* current;
    int32_t visibleRows;
    // The scroll bar's maximum: shown count - 1.
    int32_t maximum;
};

class TreeView : public TreeTest, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(TreeView, SequenceViewAndBarFollowTheNodes)
{
    const ViewCase& c = GetParam();
    Tree& t = MakeTree(c.size, c.showRoot);
    if (c.act)
        c.act(*this, t);
    // The act changes nodes and flags directly, so the layout has to run before rows, top item and
    // scroll bar can be compared.
    Relayout();
    EXPECT_EQ(Shown(t), c.shown);
    EXPECT_EQ(NameOf(t.GetTopItem()), c.top);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), c.current);
    EXPECT_EQ(t.visibleRows, c.visibleRows);
    // With no whole row in the client the bar is left out of the comparison, so the maximum given
    // in such a case has no effect.
    if (c.visibleRows > 0)
    {
        EXPECT_EQ(t.scrollBar->minimum, 0);
        EXPECT_EQ(t.scrollBar->maximum, c.maximum);
        // A maximum of -1 means that no node is shown. There is then no top item whose index the
        // bar could match.
        if (c.maximum >= 0)
        {
            EXPECT_EQ(t.scrollBar->position, t.GetVisibleIndex(t.GetTopItem()));
        }
    }
}

// With the root shown the open tree has 8 rows, r to c with indexes 0 to 7, so the maximum is 7.
// Hiding the root takes one away and gives 6. Closing a hides a1, a2 and a2x, which leaves r a b
// b1 c and a maximum of 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeView,
    ::testing::Values(
        ViewCase{"RootShown", {150, 106}, true, nullptr, "r a a1 a2 a2x b b1 c", "r", "r", 5, 7},
        ViewCase{"RootHidden", {150, 106}, false, nullptr, "a a1 a2 a2x b b1 c", "a", "a", 5, 6},
        ViewCase{"ClosedNode",
                 {150, 106},
                 true,
                 [](TreeTest& f, Tree& t) { t.SetNodeOpen(f.Node("a"), false); },
                 "r a b b1 c",
                 "r",
                 "r",
                 5,
                 4},
        ViewCase{"EmptyTree",
                 {150, 106},
                 true,
                 [](TreeTest&, Tree& t) { t.SetRoot(nullptr); },
                 "",
                 "-",
                 "-",
                 5,
                 -1},
        ViewCase{"HiddenRootWithoutChildren",
                 {150, 106},
                 false,
                 [](TreeTest&, Tree& t) { t.SetRoot(new YTreeControlItem()); },
                 "",
                 "-",
                 "-",
                 5,
                 -1},
        // Nothing is counted or scrolled while not one row fits.
        ViewCase{"ClientLowerThanOneRow",
                 {150, 106},
                 true,
                 [](TreeTest& f, Tree& t)
                 {
                     // The minimum is lifted before the tree is shown at a height of 20, which
                     // leaves less than one 20-pixel row once the border is taken off.
                     t.minVisibleRows = 0;
                     f.Show(t, YSize{150, 20});
                 },
                 "r a a1 a2 a2x b b1 c",
                 "r",
                 "r",
                 0,
                 0},
        // The view at the end; closing b leaves an empty row that the layout fills.
        ViewCase{"CollapseBelowTheTopPullsTheViewBack",
                 {150, 106},
                 true,
                 [](TreeTest& f, Tree& t)
                 {
                     // Eight nodes in five rows allow a last top index of 3, which is a2. Closing
                     // b leaves seven nodes, so the last top index without an empty row becomes 7
                     // - 5 = 2, which is a1.
                     t.SetTopItem(f.Node("c"));
                     t.SetNodeOpen(f.Node("b"), false);
                 },
                 "r a a1 a2 a2x b c",
                 "a1",
                 "r",
                 5,
                 6},
        ViewCase{"ClosingTheTopsAncestorReturnsToTheFirstNode",
                 {150, 46},
                 true,
                 [](TreeTest& f, Tree& t)
                 {
                     // The top node a2x disappears when a closes. The view then starts again at r
                     // and not at a, the closed ancestor, although two rows could not show all
                     // five nodes anyway.
                     t.SetTopItem(f.Node("a2x"));
                     t.SetNodeOpen(f.Node("a"), false);
                 },
                 "r a b b1 c",
                 "r",
                 "r",
                 2,
                 4},
        ViewCase{"ClosingTheTopsAncestorReturnsToTheFirstNodeWhenAllFit",
                 {150, 106},
                 true,
                 [](TreeTest& f, Tree& t)
                 {
                     // Five nodes are left for five rows, so r is the one top item that leaves no
                     // row empty.
                     t.SetTopItem(f.Node("c"));
                     t.SetNodeOpen(f.Node("a"), false);
                 },
                 "r a b b1 c",
                 "r",
                 "r",
                 5,
                 4},
        ViewCase{"EnsureVisibleInsideAClosedSubtreeOpensAndTopsIt",
                 {150, 46},
                 true,
                 [](TreeTest& f, Tree& t)
                 {
                     // Both ancestors of a2x are closed, so bringing it into view has to open a2
                     // and a. The expected sequence is the full one again.
                     t.SetNodeOpen(f.Node("a2"), false);
                     t.SetNodeOpen(f.Node("a"), false);
                     t.EnsureVisible(f.Node("a2x"));
                 },
                 "r a a1 a2 a2x b b1 c",
                 "a2x",
                 "r",
                 2,
                 7},
        ViewCase{"EnsureVisibleBelowPutsTheNodeInTheBottomRow",
                 {150, 46},
                 true,
                 [](TreeTest& f, Tree& t) { t.EnsureVisible(f.Node("b")); },
                 "r a a1 a2 a2x b b1 c",
                 "a2x",
                 "r",
                 2,
                 7}),
    CaseName<ViewCase>);

// --- Rows on the screen

class TreeGeometry : public TreeTest
{
protected:
    // What the model puts at a client pixel: the rows from the top item, each a band of
    // the row height clipped to the client, its background (inset by 2 on both sides),
    // then its lines and expander, then its check box. Null for no row.
    bool Expected(int32_t x, int32_t y, YColor& colour)
    {
        Tree& t = *tree;
        const YRectangle client = t.GetClientRect();
        const int32_t h = t.GetRowHeight();
        // Integer division turns the pixel into a row number: with rows of 20, pixels 0 to 19
        // below the client top give row 0, and 109 gives row 5.
        const int32_t row = (y - client.top) / h;
        YTreeControlItem* n = t.GetTopItem();
        for (int32_t i = 0; i < row && n != nullptr; ++i)
            n = t.GetNextVisibleItem(n);
        // Returning false leaves colour as the caller set it. WrongPixels relies on this and
        // passes in the colour of the empty area.
        if (n == nullptr || x < client.left + 2 || x > client.right - 2)
            return false;
        const int32_t top = client.top + row * h;
        const int32_t bottom = top + h - 1;
        const int32_t mid = (top + bottom) / 2;
        // The root has depth 0 and takes a column of its own when shown, which moves the rest one
        // column right. Node a, at depth 1, is in column 2 under a shown root and in column 1
        // under a hidden one.
        const int32_t column = int32_t(n->depth) + (t.HasFlag(Tree::ShowRoot) ? 1 : 0);
        const auto columnX = [&](int32_t c) { return c * 14 + 2 + client.left; };
        const bool current = n == t.GetCurrentItem();
        const bool enabled = (n->flags & YTreeNodeFlags::Enabled) != 0;
        // From here on a later test overrides an earlier one, in the order in which the parts
        // cover each other. A disabled node keeps the disabled background even when it is current,
        // but it still gets the frame.
        colour = !enabled  ? ListStyle::DisabledRow()
                 : current ? ListStyle::Highlight()
                           : ListStyle::Row();
        if (current && (x == client.left + 2 || x == client.right - 2 || y == top || y == bottom))
            colour = ListStyle::Frame();
        // The node's own lines meet in the column before its content, 5 pixels in. For a under a
        // shown root this is 14 + 2 + 5 = 21 pixels from the client's left edge.
        int32_t cx = columnX(column - 1) + 5;
        // The vertical line runs through the whole row when a sibling follows, and otherwise ends
        // at the middle, where it meets the horizontal line.
        if (x == cx && y <= (n->next != nullptr ? bottom : mid))
            colour = ListStyle::Line();
        if (y == mid && x >= cx && x <= columnX(column) - 4)
            colour = ListStyle::Line();
        // The expander is 10 by 10 pixels, from 4 before the crossing to 5 after it. It is tested
        // after the lines because it covers them, and a node without children has none.
        if (n->children.Count() > 0 && x >= cx - 4 && x <= cx + 5 && y >= mid - 4 && y <= mid + 5)
            colour = ListStyle::Expander((n->flags & YTreeNodeFlags::Open) != 0);
        // Draws the lines of the ancestors that have a sibling further down. For a2x under a shown
        // root the node's own line is at 49. Going 14 left each time, a2 at 35 has no next sibling
        // and gets no line, a at 21 has b after it and gets one, and r at 7 has none.
        for (YTreeControlItem* a = n->parent; a != nullptr; a = a->parent)
        {
            // A hidden root has no column, so the walk must stop before it steps left once more.
            if (a == t.GetRoot() && !t.HasFlag(Tree::ShowRoot))
                break;
            cx -= 14;
            if (a->next != nullptr && x == cx)
                colour = ListStyle::Line();
        }
        // The box begins where the node's column begins and is centred on the row's height. The
        // low two bits of the flags pick its colour, and a node without the check box flag gets
        // none even while the tree shows checks.
        const int32_t boxLeft = columnX(column);
        const int32_t boxTop = top + h / 2 - ListStyle::BoxSize / 2;
        if (t.HasFlag(Tree::ItemChecks) && (n->flags & YTreeNodeFlags::HasCheckBox) != 0 &&
            x >= boxLeft && x < boxLeft + ListStyle::BoxSize && y >= boxTop &&
            y < boxTop + ListStyle::BoxSize)
            colour = ListStyle::Box(n->flags & 3);
        return true;
    }

    // The pixels of the client area that differ from the model.
    int32_t WrongPixels(YBitmap& shown)
    {
        Shot(shown);
        const YRectangle client = tree->GetClientRect();
        const YPoint origin = tree->GetOrigin();
        const int32_t stride = shown.GetWidth();
        const YColor* pixels = shown.GetPixels();
        // This pixel lies left of client.left + 2, where row backgrounds begin, so it gives the
        // colour that shows wherever no row is drawn.
        const YColor outside = pixels[(origin.y + 1) * stride + origin.x + 1];
        int32_t wrong = 0;
        for (int32_t y = client.top; y <= client.bottom; ++y)
        {
            for (int32_t x = client.left; x <= client.right; ++x)
            {
                YColor expected = outside;
                // The result may be ignored: for a pixel outside the rows, expected still holds
                // the outside colour.
                Expected(x, y, expected);
                wrong += pixels[(origin.y + y) * stride + origin.x + x] == expected ? 0 : 1;
            }
        }
        return wrong;
    }
};

// A client of 5.5 rows: the sixth row is drawn cut by the bottom edge but not counted.
TEST_F(TreeGeometry, LinesExpandersAndBoxesLieWhereTheFormulasPutThem)
{
    for (const bool showRoot : {true, false})
    {
        SCOPED_TRACE(showRoot ? "root shown" : "root hidden");
        Tree& t = MakeTree(YSize{150, 116}, showRoot);
        t.SetFlag(Tree::ItemChecks, true);
        // These changes put different boxes into one picture: a1 gets state 1, b1 gets state 2 and
        // is disabled, and a2x has no box at all.
        Node("a1")->flags |= 1;
        Node("b1")->flags =
            static_cast<uint8_t>((Node("b1")->flags | 2) & ~YTreeNodeFlags::Enabled);
        Node("a2x")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::HasCheckBox);
        t.SetNodeOpen(Node("b"), true);
        t.SetSelected(Node("a2"), false);
        Relayout();
        EXPECT_EQ(t.visibleRows, 5);
        // From the first node on, the sixth row is b when the root is shown and b1 when it is
        // hidden, so the disabled b1 comes into the picture in the second pass, as the cut row.
        YTreeControlItem* sixth = t.GetVisibleItem(t.topIndex + 5);
        ASSERT_NE(sixth, nullptr);
        EXPECT_EQ(t.GetRowIndex(sixth), 5);
        // The seventh row lies wholly below the client, so it has no row index, unlike the sixth,
        // which is partly shown.
        EXPECT_EQ(t.GetRowIndex(t.GetNextVisibleItem(sixth)), -1);
        YBitmap shown;
        EXPECT_EQ(WrongPixels(shown), 0);
        WriteArtefact(shown, showRoot ? "tree-rows-root-shown.png" : "tree-rows-root-hidden.png");

        // The sixth row shows under the cut.
        const YRectangle client = t.GetClientRect();
        const YPoint origin = t.GetOrigin();
        YColor cut;
        // The last client line is 109 pixels below the client top, in a row that spans 100 to 119.
        // The point near the right edge is clear of lines, expander and box, so it must have the
        // row's background.
        ASSERT_TRUE(Expected(client.right - 4, client.bottom, cut));
        EXPECT_EQ(shown.GetPixels()[(origin.y + client.bottom) * shown.GetWidth() + origin.x +
                                    client.right - 4],
                  cut);
    }
}

// The same rows in the installed textured style, for a person to look at: its lines and
// expander boxes stand out from the row where the formulas put them.
TEST_F(TreeGeometry, TheTexturedStyleDrawsLinesAndExpandersInPlace)
{
    YTexturedStyle textured;
    ASSERT_TRUE(LoadInstalledStyle(textured));
    // The style is set after the loading has been asserted, so a failed load ends the test with
    // the window's style unchanged.
    window.SetStyle(&textured);
    Tree& t = MakeTree(YSize{180, 200});
    t.SetFlag(Tree::ItemChecks, true);
    Node("a1")->flags |= 1;
    // With b closed and a open, the picture shows both forms of the expander.
    t.SetNodeOpen(Node("b"), false);
    Relayout();
    YBitmap shown;
    Shot(shown);
    WriteArtefact(shown, "tree-textured.png");
    const YPoint origin = t.GetOrigin();
    const auto at = [&](int32_t x, int32_t y)
    { return shown.GetPixels()[(origin.y + y) * shown.GetWidth() + origin.x + x]; };
    const YRectangle client = t.GetClientRect();
    const auto columnX = [&](int32_t c) { return c * 14 + 2 + client.left; };
    // a1 and a2 (depth 2, column 3): a row's far end is plain background; the leaf's
    // horizontal line and the node's expander box stand out from it.
    const auto middle = [&](const char* text)
    {
        const YRectangle row = t.GetItemRect(Node(text));
        return (row.top + row.bottom) / 2;
    };
    // One background sample serves both rows, since neither a1 nor a2 is the current node and so
    // neither is highlighted.
    const YColor plain = at(client.right - 6, middle("a1"));
    const int32_t cx = columnX(2) + 5;
    int32_t line = 0;
    for (int32_t x = cx; x <= columnX(3) - 4; ++x)
        line += at(x, middle("a1")) != plain ? 1 : 0;
    EXPECT_GT(line, 0);
    int32_t expander = 0;
    for (int32_t y = middle("a2") - 4; y <= middle("a2") + 5; ++y)
    {
        for (int32_t x = cx - 4; x <= cx + 5; ++x)
            expander += at(x, y) != plain ? 1 : 0;
    }
    // The area holds 100 pixels. Lines one pixel wide would cover just 10 of them, 5 down to the
    // middle and 6 across with one shared, so more than 20 needs the box itself.
    EXPECT_GT(expander, 20);
    // The style is a local object, so the tree that was drawn with it goes first and the window
    // gets the list style back before the test returns. The null pointer keeps the fixture from
    // using the deleted tree.
    delete tree;
    tree = nullptr;
    window.SetStyle(&listStyle);
}

// The hit areas: the expander from x0 to x0 + indent, the check box one pixel beyond the
// drawn box.
TEST_F(TreeGeometry, HitAreasReachOnePixelBeyondTheDrawnParts)
{
    Tree& t = MakeTree();
    t.SetFlag(Tree::ItemChecks, true);
    Relayout();
    YTreeControlItem* a = Node("a");
    const YRectangle row = t.GetItemRect(a);
    const int32_t mid = (row.top + row.bottom) / 2;
    // Node a is in column 2, so its expander area begins at column 1, at 14 + 2 = 16 pixels from
    // the client's left edge. Both ends belong to the area, which makes it 15 pixels wide.
    const int32_t x0 = 1 * 14 + 2 + t.GetClientRect().left;
    EXPECT_EQ(t.HitExpander(YPoint{x0 - 1, mid}), nullptr);
    EXPECT_EQ(t.HitExpander(YPoint{x0, mid}), a);
    EXPECT_EQ(t.HitExpander(YPoint{x0 + 14, mid}), a);
    EXPECT_EQ(t.HitExpander(YPoint{x0 + 15, mid}), nullptr);
    EXPECT_EQ(t.HitExpander(RowPoint(Node("a1"), x0 + 20)), nullptr); // a leaf

    // The second argument is the row's top counted from the client's top, so the client's offset
    // has to be taken off the item rectangle.
    const YRectangle box = t.GetCheckBoxRect(a, row.top - t.GetClientRect().top);
    EXPECT_EQ(box.left, x0 + 14);
    EXPECT_EQ(box.right - box.left + 1, ListStyle::BoxSize);
    // One pixel past the box still checks the node and does not select it. The next pixel already
    // belongs to the content and selects.
    Click(YPoint{box.right + 1, mid});
    EXPECT_EQ(treeEvents.Take(), "check:a");
    Click(YPoint{box.right + 2, mid});
    EXPECT_EQ(treeEvents.Take(), "select");
}

// --- Input

struct InputCase
{
    const char* name;
    bool itemChecks;
    bool showRoot;
    // The function gets the fixture as its base class, so it casts to TreeInput to reach the point
    // helpers. The cast holds because the test passes itself.
    std::function<void(TreeTest&, Tree&)> act;
    // The names of the posted events in their order. An open event is posted for closing a node as
    // well as for opening it.
    const char* events;
    const char* current;
    // May be null when the events and the current node say enough.
    std::function<void(TreeTest&, Tree&)> check;
};

class TreeInputTest : public TreeTest
{
public:
    // Points of a node's row: its check box, its expander and its content.
    YPoint BoxOf(const char* text)
    {
        YTreeControlItem* n = Node(text);
        const YRectangle row = tree->GetItemRect(n);
        const YRectangle box = tree->GetCheckBoxRect(n, row.top - tree->GetClientRect().top);
        // Two pixels into the box puts the point past the expander's hit area, whose last column
        // is the one where the box begins.
        return YPoint{box.left + 2, (row.top + row.bottom) / 2};
    }
    YPoint ExpanderOf(const char* text)
    {
        YTreeControlItem* n = Node(text);
        const int32_t column = int32_t(n->depth) + (tree->HasFlag(Tree::ShowRoot) ? 1 : 0);
        // Aims at the crossing of the node's lines, which is inside the expander box. The node
        // should have children, since a leaf has no expander to hit.
        return RowPoint(n, (column - 1) * 14 + 2 + tree->GetClientRect().left + 5);
    }
    YPoint TextOf(const char* text)
    {
        YTreeControlItem* n = Node(text);
        const int32_t column = int32_t(n->depth) + (tree->HasFlag(Tree::ShowRoot) ? 1 : 0);
        // Twenty pixels past the start of the column gets beyond the check box, so that the click
        // reaches the content.
        return RowPoint(n, column * 14 + 2 + tree->GetClientRect().left + 20);
    }
    bool IsOpen(const char* text) { return (Node(text)->flags & YTreeNodeFlags::Open) != 0; }
    int32_t CheckOf(const char* text) { return Node(text)->flags & 3; }
    void Select(const char* text)
    {
        Click(TextOf(text));
        // Drops the events of the preparing click, so that a case lists just what follows it.
        treeEvents.Take();
    }
};

class TreeInput : public TreeInputTest, public ::testing::WithParamInterface<InputCase>
{
};

TEST_P(TreeInput, SequencesPostTheirEvents)
{
    const InputCase& c = GetParam();
    Tree& t = MakeTree(YSize{150, 106}, c.showRoot);
    t.SetFlag(Tree::ItemChecks, c.itemChecks);
    // The check boxes change the hit areas, so the layout must follow the flag before an act
    // computes its points.
    Relayout();
    c.act(*this, t);
    EXPECT_EQ(treeEvents.Take(), c.events);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), c.current);
    if (c.check)
        c.check(*this, t);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeInput,
    ::testing::Values(
        InputCase{"CheckBoxClickChecksWithoutSelecting", true, true,
                  [](TreeTest& f, Tree&) { f.Click(static_cast<TreeInput&>(f).BoxOf("a1")); },
                  "check:a1", "r",
                  [](TreeTest& f, Tree&)
                  { EXPECT_EQ(static_cast<TreeInput&>(f).CheckOf("a1"), 1); }},
        InputCase{
            "CheckBoxDoubleClickTogglesTwice", true, true,
            [](TreeTest& f, Tree&)
            { static_cast<TreeTest&>(f).DoubleClick(static_cast<TreeInput&>(f).BoxOf("a1")); },
            "check:a1 check:a1", "r",
            [](TreeTest& f, Tree&) { EXPECT_EQ(static_cast<TreeInput&>(f).CheckOf("a1"), 0); }},
        InputCase{"ExpanderClickTogglesWithoutSelecting", true, true,
                  [](TreeTest& f, Tree&) { f.Click(static_cast<TreeInput&>(f).ExpanderOf("a")); },
                  "open:a", "r",
                  [](TreeTest& f, Tree& t)
                  {
                      EXPECT_FALSE(static_cast<TreeInput&>(f).IsOpen("a"));
                      EXPECT_EQ(Shown(t), "r a b b1 c");
                  }},
        InputCase{"ExpanderDoubleClickTogglesTwice", false, true,
                  [](TreeTest& f, Tree&)
                  { f.DoubleClick(static_cast<TreeInput&>(f).ExpanderOf("a")); },
                  "open:a open:a", "r",
                  [](TreeTest& f, Tree&) { EXPECT_TRUE(static_cast<TreeInput&>(f).IsOpen("a")); }},
        InputCase{"DoubleClickOnALeafOnlySelects", false, true,
                  [](TreeTest& f, Tree&)
                  { f.DoubleClick(static_cast<TreeInput&>(f).TextOf("a1")); },
                  "select", "a1", nullptr},
        InputCase{
            "DoubleClickOnANodeSelectsAndCloses", false, true,
            [](TreeTest& f, Tree&) { f.DoubleClick(static_cast<TreeInput&>(f).TextOf("a2")); },
            "select open:a2", "a2",
            [](TreeTest& f, Tree&) { EXPECT_FALSE(static_cast<TreeInput&>(f).IsOpen("a2")); }},
        InputCase{"SpaceWithoutCheckBoxesActsAsEnter", false, true,
                  [](TreeTest& f, Tree&)
                  {
                      // The node a starts open and each of the three keys toggles it: closed,
                      // open, closed. That gives three open events and a closed node at the end.
                      static_cast<TreeInput&>(f).Select("a");
                      f.Key(ywin::VK_SPACE);
                      f.Key(ywin::VK_RETURN);
                      f.Key(ywin::VK_SPACE);
                  },
                  "open:a open:a open:a", "a",
                  [](TreeTest& f, Tree&) { EXPECT_FALSE(static_cast<TreeInput&>(f).IsOpen("a")); }},
        InputCase{"SpaceChecksTheCurrentNode", true, true,
                  [](TreeTest& f, Tree&)
                  {
                      static_cast<TreeInput&>(f).Select("a");
                      f.Key(ywin::VK_SPACE);
                  },
                  "check:a", "a",
                  [](TreeTest& f, Tree&)
                  {
                      // With check boxes Space changes the check and leaves the node open, so it
                      // does not also act as Enter.
                      EXPECT_EQ(static_cast<TreeInput&>(f).CheckOf("a"), 1);
                      EXPECT_TRUE(static_cast<TreeInput&>(f).IsOpen("a"));
                  }},
        InputCase{"ADisabledNodeOpensAndSelectsButNeverChecks", true, true,
                  [](TreeTest& f, Tree&)
                  {
                      // Neither the click on the box nor Space posts a check event for the
                      // disabled node. It can still be made current and closed by Enter, and its
                      // check bits stay 0.
                      auto& in = static_cast<TreeInput&>(f);
                      f.Node("a")->flags &= static_cast<uint8_t>(~YTreeNodeFlags::Enabled);
                      f.Click(in.BoxOf("a"));
                      f.Click(in.TextOf("a"));
                      f.Key(ywin::VK_SPACE);
                      f.Key(ywin::VK_RETURN);
                  },
                  "select open:a", "a",
                  [](TreeTest& f, Tree&)
                  {
                      EXPECT_EQ(static_cast<TreeInput&>(f).CheckOf("a"), 0);
                      EXPECT_FALSE(static_cast<TreeInput&>(f).IsOpen("a"));
                  }},
        InputCase{"ClosingAnAncestorMakesItCurrentQuietly", false, true,
                  [](TreeTest& f, Tree&)
                  {
                      auto& in = static_cast<TreeInput&>(f);
                      // Closing a hides the current node a2x, so the selection moves up to a. No
                      // select event tells of it, just the open event.
                      in.Select("a2x");
                      f.Click(in.ExpanderOf("a"));
                  },
                  "open:a", "a", nullptr},
        InputCase{"UpAndPageUpStopAtTheFirstTopLevelNode", false, false,
                  [](TreeTest& f, Tree&)
                  {
                      // Up goes from a1 to a, the second Up has nowhere to go under the hidden
                      // root, Down returns to a1 and Page Up goes to a again. Three moves make
                      // three select events.
                      static_cast<TreeInput&>(f).Select("a1");
                      f.Key(ywin::VK_UP);
                      f.Key(ywin::VK_UP);
                      f.Key(ywin::VK_DOWN);
                      f.Key(ywin::VK_PRIOR);
                  },
                  "select select select", "a", nullptr},
        InputCase{"WheelOverAShownBarScrollsTheView", false, true,
                  [](TreeTest& f, Tree&) {
                      // While the bar is shown the wheel moves the view and not the selection: the
                      // current node stays r although r leaves the top row.
                      f.Wheel(YPoint{40, 30}, -120);
                  },
                  "scroll", "r", [](TreeTest&, Tree& t) { EXPECT_NE(t.topItem, t.GetRoot()); }},
        InputCase{"WheelWithoutTheBarMovesOneNode", false, true,
                  [](TreeTest& f, Tree& t)
                  {
                      t.scrollBar->SetVisible(false);
                      // One wheel message moves one node whatever its size: -360 goes from r to a,
                      // -120 on to a1, and 120 back to a. If -360 counted as three steps, the walk
                      // would end at a2.
                      f.Wheel(YPoint{40, 30}, -360);
                      f.Wheel(YPoint{40, 30}, -120);
                      f.Wheel(YPoint{40, 30}, 120);
                  },
                  "select select select", "a",
                  [](TreeTest&, Tree& t) { EXPECT_EQ(t.topItem, t.GetRoot()); }},
        InputCase{"EndThenPageDownPostsAndStays", false, true,
                  [](TreeTest& f, Tree&)
                  {
                      // End selects c and scrolls so that the top index is 8 - 5 = 3, which is a2.
                      // Page Down has no further node, yet it posts another select and leaves the
                      // view alone.
                      f.Key(ywin::VK_END);
                      f.Key(ywin::VK_NEXT);
                  },
                  "select scroll select", "c",
                  [](TreeTest&, Tree& t) { EXPECT_EQ(NameOf(t.topItem), "a2"); }},
        InputCase{"HomeAndPageDownMoveByAPage", false, true,
                  [](TreeTest& f, Tree&)
                  {
                      // The order of the events depends on the key: Page Down posts scroll before
                      // select, while Home posts select before scroll.
                      f.Key(ywin::VK_NEXT);
                      f.Key(ywin::VK_NEXT);
                      f.Key(ywin::VK_HOME);
                  },
                  "scroll select scroll select select scroll", "r", nullptr}),
    CaseName<InputCase>);

TEST_F(TreeInputTest, CursorShowsTheLinkOverBoxesAndExpanders)
{
    Tree& t = MakeTree();
    t.SetFlag(Tree::ItemChecks, true);
    Relayout();
    YCursor* custom = nullptr;
    const YPoint box = BoxOf("a1");
    // The expander point is taken from a because a1 is a leaf and has no expander.
    const YPoint expander = ExpanderOf("a");
    const YPoint text = TextOf("a1");
    EXPECT_EQ(t.GetCursor(box.x, box.y, custom), YStdCursorLink);
    EXPECT_EQ(t.GetCursor(expander.x, expander.y, custom), YStdCursorLink);
    EXPECT_NE(t.GetCursor(text.x, text.y, custom), YStdCursorLink);
}

// --- Deleting nodes under the tree

// The current and the top item inside a folder the owner deletes, with an open event
// queued for a node inside it: after ReleaseSubtree no freed node is read by the layout,
// the paint or the event's handler.
TEST_F(TreeTest, ReleasedSubtreeLeavesNoFreedNodeBehind)
{
    Tree& t = MakeTree(TwoRows);
    YTreeControlItem* a = Node("a");
    t.SetTopItem(Node("a2x"));
    t.SetSelected(Node("a2"), false);
    // Runs whatever is still queued, so that the toggle below is the one event waiting when the
    // subtree is released.
    Settle();
    treeEvents.Take();
    t.ToggleOpen(Node("a2")); // queued, not yet run
    t.SetSelected(Node("a1"), false);
    // Must come before the delete: it moves the current and the top item out of the subtree and
    // drops the queued event for a2 while the nodes still exist.
    t.ReleaseSubtree(a);
    EXPECT_EQ(t.GetCurrentItem(), t.GetRoot());
    EXPECT_EQ(t.topItem, t.GetRoot());
    // Detaching hands the node to the caller, who deletes it. Index 0 is a, the first child of the
    // root.
    delete YTreeNodeLinks::Detach(*t.GetRoot(), 0);
    t.Actualise();
    Settle();
    EXPECT_EQ(treeEvents.Take(), "");
    EXPECT_EQ(Shown(t), "r b b1 c");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "r");

    // Under a hidden root the layout chooses the first shown node.
    t.SetFlag(Tree::ShowRoot, false);
    t.SetSelected(Node("b1"), false);
    t.ReleaseSubtree(Node("b"));
    // With a gone, b has become child 0, and after this c is the last child left.
    delete YTreeNodeLinks::Detach(*t.GetRoot(), 0);
    Relayout();
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "c");
    EXPECT_EQ(NameOf(t.topItem), "c");
}

// A new root drops the queued events that name nodes of the old one.
TEST_F(TreeTest, ReplacedRootDropsQueuedNodeEvents)
{
    Tree& t = MakeTree();
    t.ToggleCheck(Node("a"));
    t.ToggleOpen(Node("b"));
    // Both events are still queued at this point. Their nodes belong to the old root, so settling
    // afterwards must deliver neither.
    t.ResetRoot();
    Settle();
    EXPECT_EQ(treeEvents.Take(), "");
    EXPECT_EQ(Shown(t), "");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "");
}

// --- Trees at their ends

// Every key, a click, a double click and the wheel on trees with nothing to show: no
// event, no current node, and the tree draws its empty client area.
struct EmptyCase
{
    const char* name;
    // Null: no root at all; else a root without children.
    bool hasRoot;
    bool showRoot;
};

class EmptyTree : public TreeInputTest, public ::testing::WithParamInterface<EmptyCase>
{
};

TEST_P(EmptyTree, TakesEveryInputWithoutAnEvent)
{
    const EmptyCase& c = GetParam();
    Tree& t = MakeTree(YSize{150, 106}, c.showRoot);
    YTreeControlItem* root = nullptr;
    if (c.hasRoot)
    {
        root = new YTreeControlItem();
        root->content = YListBoxSupport::MakeTextContent(YString("r"));
    }
    // Replaces the sample tree, with a null pointer in the case that has no root.
    t.SetRoot(root);
    t.SetFlag(Tree::ItemChecks, true);
    Relayout();
    // Drops the events of the setup, so that the later check sees those of the input alone.
    treeEvents.Take();
    const std::string shown = c.hasRoot && c.showRoot ? "r" : "";
    EXPECT_EQ(Shown(t), shown);
    // With rows of 20 pixels this point is in the first row and the next one, at 50, is in the
    // third, where even the lone root has no row.
    Click(YPoint{40, 10});
    DoubleClick(YPoint{40, 50});
    Wheel(YPoint{40, 30}, -120);
    for (const uint32_t key : {ywin::VK_HOME, ywin::VK_END, ywin::VK_UP, ywin::VK_DOWN,
                               ywin::VK_PRIOR, ywin::VK_NEXT, ywin::VK_RETURN, ywin::VK_SPACE})
        Key(key);
    Relayout();
    if (shown.empty())
    {
        EXPECT_EQ(treeEvents.Take(), "");
        EXPECT_EQ(NameOf(t.GetCurrentItem()), "-");
    }
    else
    {
        // The lone root is current from the start; Space checks it, nothing opens.
        EXPECT_EQ(NameOf(t.GetCurrentItem()), "r");
        const std::string events = treeEvents.Take();
        // The lone root may post select, check or scroll events here, so the test rules out just
        // the opening of a node without children.
        EXPECT_EQ(events.find("open"), std::string::npos) << events;
    }
    EXPECT_EQ(Shown(t), shown);
    YBitmap picture;
    Shot(picture);
    WriteArtefact(picture, std::string("tree_empty_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyTree,
                         ::testing::Values(EmptyCase{"NoRoot", false, true},
                                           EmptyCase{"HiddenChildlessRoot", true, false},
                                           EmptyCase{"ShownChildlessRoot", true, true}),
                         CaseName<EmptyCase>);

// A chain 40 nodes deep, wider than the tree: End reaches the deepest node and scrolls
// it in, Down past it stays; closing the chain's top by its expander while the deepest
// node is current moves the selection up to it, and Home and Up stop at the top.
TEST_F(TreeInputTest, ADeepChainWalksToItsEndsAndClosesFromTheTop)
{
    constexpr int32_t depth = 40;
    Tree& t = MakeTree();
    auto* root = new YTreeControlItem();
    root->content = YListBoxSupport::MakeTextContent(YString("r"));
    YTreeControlItem* n = root;
    // Each node becomes the only child of the one before, with its number as its text, so the
    // chain under r runs from 0 to 39.
    for (int32_t i = 0; i < depth; ++i)
        n = n->AddChild(YString::FromInteger(i));
    t.SetRoot(root);
    Relayout();
    treeEvents.Take();

    Key(ywin::VK_END);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), std::to_string(depth - 1));
    Key(ywin::VK_DOWN);
    Key(ywin::VK_DOWN);
    Relayout();
    EXPECT_EQ(NameOf(t.GetCurrentItem()), std::to_string(depth - 1));
    const YRectangle row = t.GetItemRect(t.GetCurrentItem());
    const YRectangle client = t.GetClientRect();
    // The height alone is tested, since the deepest row is wider than the tree and cannot fit
    // across it.
    EXPECT_GE(row.top, client.top);
    EXPECT_LE(row.bottom, client.bottom);
    YBitmap picture;
    Shot(picture);
    WriteArtefact(picture, "tree_deep_chain_at_its_end.png");

    // The wheel scrolls the view back to the top, the deepest node staying current;
    // then the chain's top node "0" is closed by its expander.
    for (int32_t i = 0; i < 2 * depth && NameOf(t.topItem) != "r"; ++i)
        Wheel(YPoint{40, 30}, 120);
    // The loop gives up after 80 wheel steps, so a view that does not move fails here instead of
    // running on without end.
    ASSERT_EQ(NameOf(t.topItem), "r");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), std::to_string(depth - 1));
    // Takes the scroll events of the wheel, which would otherwise stand before the open event.
    treeEvents.Take();
    Click(ExpanderOf("0"));
    EXPECT_EQ(treeEvents.Take(), "open:0");
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "0");
    EXPECT_EQ(Shown(t), "r 0");
    Key(ywin::VK_END);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "0");
    // The first Up goes from 0 to r, and the second must stay there.
    Key(ywin::VK_UP);
    Key(ywin::VK_UP);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "r");
    // Opening it again by Enter on "0" shows the whole chain once more.
    Key(ywin::VK_DOWN);
    Key(ywin::VK_RETURN);
    Relayout();
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "0");
    // Enter on 0 opens that node alone, and the nodes below kept their open state, so all 40 and r
    // are shown: 41.
    int32_t count = 0;
    for (YTreeControlItem* s = t.GetFirstVisibleItem(); s != nullptr; s = t.GetNextVisibleItem(s))
        ++count;
    EXPECT_EQ(count, depth + 1);
}

// In a two-row view a closed node on the bottom row opened by its expander scrolls (one
// scroll event) its child into view below it, itself staying shown; closing it again on
// the top row leaves the next node below it.
TEST_F(TreeInputTest, OpeningANodeOnTheBottomRowBringsItsChildIntoView)
{
    Tree& t = MakeTree(TwoRows);
    // Gives the row of a node counted from the client's top, or -1 unless the whole row lies
    // inside the client.
    const auto rowOf = [&](const char* text)
    {
        const YRectangle r = t.GetItemRect(Node(text));
        const YRectangle c = t.GetClientRect();
        return r.top >= c.top && r.bottom <= c.bottom ? (r.top - c.top) / 20 : -1;
    };
    // End goes to c, and the two Ups go to b1 and then to b, which scrolls into row 0.
    Key(ywin::VK_END);
    Key(ywin::VK_UP);
    Key(ywin::VK_UP);
    ASSERT_EQ(NameOf(t.GetCurrentItem()), "b");
    ASSERT_EQ(rowOf("b"), 0);
    // Closing b hides b1. Up then selects a2x and scrolls it into row 0, which pushes b down to
    // the bottom row, the position this test needs.
    Click(ExpanderOf("b"));
    Key(ywin::VK_UP);
    Relayout();
    ASSERT_EQ(NameOf(t.GetCurrentItem()), "a2x");
    ASSERT_EQ(rowOf("b"), 1);
    treeEvents.Take();

    Click(ExpanderOf("b"));
    Relayout();
    // The scroll comes before the open event. The view moves down by one row, so a2x stays current
    // although it is no longer shown.
    EXPECT_EQ(treeEvents.Take(), "scroll open:b");
    EXPECT_EQ(rowOf("b"), 0);
    EXPECT_EQ(rowOf("b1"), 1);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a2x");
    YBitmap picture;
    Shot(picture);
    WriteArtefact(picture, "tree_opened_on_the_bottom_row.png");

    Click(ExpanderOf("b"));
    Relayout();
    // Closing b leaves seven nodes, and b at index 5 is then the last top item that fills both
    // rows. The view can stay, so no scroll event is posted.
    EXPECT_EQ(treeEvents.Take(), "open:b");
    EXPECT_EQ(rowOf("b"), 0);
    EXPECT_EQ(rowOf("c"), 1);
    EXPECT_EQ(rowOf("b1"), -1);
}

// The owner deletes the folder holding the current node while the view is scrolled to
// the end: the view fills up again from the end with no empty row, the selection goes to
// the folder's parent (the first shown node under a hidden root), and the keys walk the
// nodes that are left.
struct RemovedCase
{
    const char* name;
    bool showRoot;
    const char* current;
    const char* top;
    // The node one Down away from the selection that the removal leaves behind.
    const char* afterDown;
};

class RemovedWhileSelected : public TreeInputTest, public ::testing::WithParamInterface<RemovedCase>
{
};

TEST_P(RemovedWhileSelected, TheViewRefillsAndTheKeysWalkWhatIsLeft)
{
    const RemovedCase& c = GetParam();
    Tree& t = MakeTree(YSize{150, 106}, c.showRoot);
    Relayout();
    Key(ywin::VK_END);
    Key(ywin::VK_UP);
    ASSERT_EQ(NameOf(t.GetCurrentItem()), "b1");
    treeEvents.Take();

    YTreeControlItem* b = Node("b");
    // The current node b1 is inside b, so the tree has to let go of the subtree before b, child 1
    // of the root, is detached and deleted.
    t.ReleaseSubtree(b);
    delete YTreeNodeLinks::Detach(*t.GetRoot(), 1);
    t.Actualise();
    Relayout();
    EXPECT_EQ(NameOf(t.GetCurrentItem()), c.current);
    EXPECT_EQ(NameOf(t.topItem), c.top);
    const YRectangle last = t.GetItemRect(Node("c"));
    // The last node must end exactly at the bottom of the fifth row, 100 pixels below the client's
    // top, which shows that no row is left empty.
    EXPECT_EQ(last.bottom + 1 - t.GetClientRect().top, 5 * 20);
    YBitmap picture;
    Shot(picture);
    WriteArtefact(picture, std::string("tree_folder_removed_") + c.name + ".png");

    Key(ywin::VK_DOWN);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), c.afterDown);
    Key(ywin::VK_END);
    Key(ywin::VK_DOWN);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "c");
    // With b and b1 gone, the node shown before c is a2x.
    Key(ywin::VK_UP);
    EXPECT_EQ(NameOf(t.GetCurrentItem()), "a2x");
    EXPECT_EQ(treeEvents.Take().find("open"), std::string::npos);
}

// With the root shown, r a a1 a2 a2x c are left, and 6 nodes in 5 rows put index 1, a, on top.
// With it hidden there are 5 nodes, which all fit, so a is on top at index 0.
INSTANTIATE_TEST_SUITE_P(Cases, RemovedWhileSelected,
                         ::testing::Values(RemovedCase{"ShownRoot", true, "r", "a", "a"},
                                           RemovedCase{"HiddenRoot", false, "a", "a", "a1"}),
                         CaseName<RemovedCase>);

} // namespace
