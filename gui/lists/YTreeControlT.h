/*
 * Keeps a linked node hierarchy in step with a scrolled view of it. OnEvent turns input into
 * selection, check, open or scroll calls, which change node flags, current or topItem and then
 * repaint rows or run Actualise. UpdateLayout recounts the shown nodes, fills spare rows and sets
 * the scroll bar; Paint walks on from the top item. The fields topIndex, usedRows and shownCount
 * hold the last count, so a change of open flags needs a new count before they are used.
 * StoreState and RestoreState carry checks, open states, selection and scroll position by node
 * text.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YScrollBar.h"
#include "gui/drawing/YDrawer.h"
#include "gui/help/YHelpTexts.h"
#include "gui/layouts/YLayoutSide.h"
#include "gui/lists/YListBoxSupport.h"
#include "gui/lists/YTreeNode.h"
#include "services/YXMLItem.h"

// A hierarchy of nodes shown as indented rows with connecting lines, expander
// boxes, optional check boxes and a vertical scroll bar at the right. What differs
// between node types lives in YTreeNodeTraits<Node>; every operation here serves
// them all.
//
// The shown nodes form one sequence in pre-order (the children of a node follow it
// while it is open); a hidden root is never shown, drawn or the top item. Indexes
// and rows count shown nodes. Every operation runs on the GUI thread under the
// window tree's lock; events are posted and run after the current input.
//
// Owners change the node lists directly and then repaint a row (InvalidateItem) or
// call Actualise. Before deleting a node they call ReleaseSubtree on it, which keeps
// the current and the top item on live nodes.
template <class Node> class YTreeControlT : public YControl
{
public:
    using Traits = YTreeNodeTraits<Node>;

    // The tree's flags.
    static constexpr uint8_t ItemChecks = 1;
    // When off, NextShown treats the root as open whatever its own flag says, so its children are
    // the topmost rows.
    static constexpr uint8_t ShowRoot = 2;
    // SetRoot and the destructor delete the root only with this flag; without it the nodes are
    // left to whoever made them.
    static constexpr uint8_t OwnsRoot = 4;

    YTreeControlT(YControl* parent, const YString& name);
    ~YTreeControlT() override;

    bool HasFlag(uint8_t flag) const noexcept { return (treeFlags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on) noexcept
    {
        treeFlags = static_cast<uint8_t>(on ? treeFlags | flag : treeFlags & ~flag);
    }

    // --- Root

    Node* GetRoot() const noexcept { return root; }
    // Installs a new root: the old one is deleted when the tree owns its root; with
    // a window the current and top item are reset and the tree is actualised.
    void SetRoot(Node* node);
    // Moves a current or top item inside the node's subtree to the node's parent
    // (none for the root or a hidden root's child) and drops queued check and open
    // events: call it before deleting the node or replacing its children.
    void ReleaseSubtree(Node* node);

    // --- Navigation (null when there is no such node)

    Node* GetFirstVisibleItem() const;
    Node* GetNextVisibleItem(Node* node) const;
    Node* GetPreviousVisibleItem(Node* node) const;
    Node* GetLastVisibleItem();
    Node* GetTopItem();
    Node* GetVisibleItem(int32_t index) const;
    // -1 when the node is not shown.
    int32_t GetVisibleIndex(Node* node) const;
    // The row counted from the top item over visible rows + 1 rows; -1 beyond.
    int32_t GetRowIndex(Node* node);
    Node* GetCurrentItem() const noexcept { return current; }

    // --- Geometry (control coordinates, inclusive rectangles)

    int32_t GetRowHeight() const;
    Node* GetItemAt(int32_t y);
    YRectangle GetCheckBoxRect(Node* node, int32_t rowOffset) const;
    // The row of a shown node in the view; empty when it is not in view.
    YRectangle GetItemRect(Node* node);
    Node* HitExpander(YPoint point);
    void InvalidateItem(Node* node);

    // --- View

    void SetTopItem(Node* node);
    void EnsureVisible(Node* node);
    void UpdateLayout();
    int32_t UpdateScrollState();
    bool FillView();
    void ScrollBarChanged(const YOnNotifyParams&);

    // --- Selection, checks and opening

    void SetSelected(Node* node, bool notify);
    void ToggleCheck(Node* node);
    void ToggleOpen(Node* node);
    // Opens or closes the node to the state; nothing when it already is so.
    void SetNodeOpen(Node* node, bool open);
    bool ClickExpander(YPoint point);
    void PageUp();
    void PageDown();

    // --- Saved state

    bool StorePath(Node* node, YXMLItem& parent, const YString& name);
    Node* FindItemByPath(YXMLItem& state, const YString& name);
    void ClearNodeStates(Node* node);

    // --- Control operations

    void LoadFromXml(YXMLItem& element) override;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override { return 3; }
    void UpdateVisibleRect() override;
    void Paint(YDrawer& drawer) override;
    void Actualise() override;
    void GetHelpInfo(YXMLItem& help) override;
    bool HasBuiltInHelp() override { return true; }
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    bool StoreState(YXMLItem& state) override;
    void RestoreState(YXMLItem& state) override;
    // Paint calls this with the clip rectangle already narrowed to the row. The row is inset by 2
    // pixels at the left and right; client is the whole area.
    virtual void DrawNode(YDrawer& drawer, const YRectangle& row, const YRectangle& client,
                          Node* node);
    // Answers whether the element received anything worth keeping. On false the walk over the
    // children deletes the child's entry with all that was put in it, so an override that writes
    // something must answer true.
    virtual bool StoreNodeState(Node* node, YXMLItem& item);
    // The root gets the state element itself, a descendant the entry its text matched.
    // ClearNodeStates has run before, so the flags start closed and unchecked.
    virtual void RestoreNodeState(Node* node, YXMLItem& item);
    // A new reference to what a row shows; a subclass may show some nodes otherwise.
    virtual YContent GetNodeContent(Node* node) { return Traits::GetContent(*node); }

    Node* root = nullptr;
    // Can be null after SetRoot, ReleaseSubtree or RestoreState; the next layout with a client
    // height then picks the first shown node.
    Node* current = nullptr;
    // The node drawn in the first row. Null means not chosen yet, and GetTopItem fills it in.
    Node* topItem = nullptr;
    // Whole rows that fit into the client height; a row cut off at the lower edge is not counted.
    int32_t visibleRows = 1;
    int32_t shownCount = 1;
    // Position of the top item among the shown nodes at the last count; also 0 when that count did
    // not meet it.
    int32_t topIndex = 0;
    // Rows from the top item down that hold a node, at most visibleRows. The difference is what
    // FillView tries to fill.
    int32_t usedRows = 0;
    YScrollBar* scrollBar = nullptr;
    int32_t showLines = 1;
    // Kept unscaled; GetRowHeight applies the style's scale at each call.
    int32_t itemHeight = 0;
    int32_t leftMargin = 2;
    // Distance between two columns. With a left margin of 2 and an indent of 14, column 1 starts
    // 16 pixels right of the client's left edge.
    int32_t indent = 14;
    // Distance from a column's left edge to its vertical line, which is also the centre of the
    // expander.
    int32_t lineOffset = 5;
    int32_t lineGap = 4;
    int32_t expanderSize = 9;
    int32_t checkBoxSize = 0;
    int32_t checkGap = 4;
    int32_t minVisibleRows = 2;
    uint8_t treeFlags = ShowRoot | OwnsRoot;

    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnSelectionChange;
    YEvent<YOnItemParams<Node*>, YHandlerNoAdditionals> OnItemCheck;
    YEvent<YOnItemParams<Node*>, YHandlerNoAdditionals> OnItemOpen;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> OnScroll;

protected:
    static bool Has(const Node& node, uint8_t flag) noexcept
    {
        return (Traits::GetFlags(node) & flag) != 0;
    }
    static void SetNodeFlag(Node& node, uint8_t flag, bool on) noexcept
    {
        const uint8_t now = Traits::GetFlags(node);
        Traits::SetFlags(node, static_cast<uint8_t>(on ? now | flag : now & ~flag));
    }
    static bool HasChildren(const Node& node) noexcept
    {
        return Traits::Children(node).Count() > 0;
    }
    bool IsHiddenRoot(const Node* node) const noexcept
    {
        return node != nullptr && node == root && !HasFlag(ShowRoot);
    }
    bool ShowsCheckBox(const Node& node) const noexcept
    {
        return HasFlag(ItemChecks) && Has(node, YTreeNodeFlags::HasCheckBox);
    }
    // Whether the node lies in the subtree of the ancestor (the ancestor included).
    static bool IsInSubtree(const Node* node, const Node* ancestor) noexcept;
    // The node's depth column: the root is column 1 when shown.
    int32_t Column(const Node& node) const noexcept;
    // The left edge of a column in control coordinates.
    int32_t ColumnX(int32_t column) const noexcept;
    int32_t ClientHeight() const noexcept
    {
        const YRectangle& client = GetClientRect();
        return client.bottom - client.top + 1;
    }
    // The node's last shown descendant (itself when closed or childless).
    static Node* LastShownIn(Node* node) noexcept;
    // The walks of the shown sequence, for callers that hold the lock.
    Node* FirstShown() const noexcept;
    Node* NextShown(Node* node) const noexcept;
    void Notify(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event);
    void PostItem(YEvent<YOnItemParams<Node*>, YHandlerNoAdditionals>& event, Node* node);
    // Records of queued check and open events name nodes that are about to go.
    void DropNodeEvents();
    void DeleteRootNow();
    YPoint LocalPoint(const YControlEvent& event) const;
    // The node whose check box is under the point, when it shows one.
    Node* HitCheckBox(YPoint point);
    int32_t HandlePress(const YControlEvent& event);
    int32_t HandleWheel(const YControlEvent& event);
    int32_t HandleKeyDown(const YControlEvent& event);
    void SelectAndShow(Node* node);
    // A number attribute of a stored node state, 0 when missing.
    static int64_t ReadStateNumber(YXMLItem& item, const YString& name);
    // The stored check state, with item checks.
    void RestoreNodeCheck(Node& node, YXMLItem& item);
    // The child a stored "id" names (the first equal ignoring case and accents); null
    // for an empty text or none.
    static Node* FindChildByText(Node& node, const YString& text);

    static int32_t Clamp32(int64_t value) noexcept { return YListBoxSupport::Clamp32(value); }

private:
    // UpdateScrollState did not meet the top item among the shown nodes.
    bool topNotMet = false;
    // The rows the last FillView moved the top item up by.
    int32_t filledRows = 0;
};

// --- Construction and root

template <class Node>
YTreeControlT<Node>::YTreeControlT(YControl* parent, const YString& name) : YControl(parent, name)
{
    YStyle* style = GetStyle();
    // Without a style both sizes start at 0. GetRowHeight still answers 1 then, so the layout can
    // divide by it.
    itemHeight = style != nullptr ? style->GetSize(YStyleSizeDefaultTreeItemHeight) : 0;
    checkBoxSize = style != nullptr ? style->GetSize(YStyleSizeTreeItemCheckBoxSize) : 0;
    SetControlType(YControlTypeTreeControl);
    Flags().SetShowPressed(false);
    scrollBar = YListBoxSupport::AddScrollBar(*this);
    scrollBar->onChange.AddHandler(this, &YTreeControlT::ScrollBarChanged);
    SetDefaultSizeFromStyle();
}

template <class Node> YTreeControlT<Node>::~YTreeControlT()
{
    // Needed for a root the tree does not own as well, because the queued records name this tree
    // as their sender.
    DropNodeEvents();
    if (HasFlag(OwnsRoot))
        DeleteRootNow();
    current = topItem = root = nullptr;
}

template <class Node> void YTreeControlT<Node>::DropNodeEvents()
{
    OnItemCheck.CancelPending();
    OnItemOpen.CancelPending();
}

template <class Node> void YTreeControlT<Node>::DeleteRootNow()
{
    Node* old = root;
    // The fields are cleared before the delete, so nothing that runs while the nodes are destroyed
    // can reach them through the tree.
    root = current = topItem = nullptr;
    if (old != nullptr)
    {
        DropNodeEvents();
        Traits::Delete(old);
    }
}

template <class Node> void YTreeControlT<Node>::SetRoot(Node* node)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // Setting the same root again must end here: the steps below would delete an owned root
        // and then store the pointer to it.
        if (node == root)
            return;
        // Whatever happens to the old root, no field may point into it.
        current = topItem = nullptr;
        DropNodeEvents();
        if (HasFlag(OwnsRoot))
            DeleteRootNow();
        root = node;
    }
    if (GetWindow() != nullptr)
    {
        Actualise();
        Invalidate();
    }
}

// Climbs from the node towards the root, so the cost is the node's depth, not the size of the
// subtree. A null node lies in no subtree, which lets callers pass current or topItem without a
// test.
template <class Node>
bool YTreeControlT<Node>::IsInSubtree(const Node* node, const Node* ancestor) noexcept
{
    for (; node != nullptr; node = Traits::Parent(*node))
    {
        if (node == ancestor)
            return true;
    }
    return false;
}

// Reads the parent links, so it must run while the node is still linked. It neither lays out nor
// repaints, and a current item that moves to the parent posts no selection event.
template <class Node> void YTreeControlT<Node>::ReleaseSubtree(Node* node)
{
    if (node == nullptr)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    Node* parent = Traits::Parent(*node);
    // A hidden root is never current or the top row: the next layout chooses.
    Node* refuge = IsHiddenRoot(parent) ? nullptr : parent;
    if (IsInSubtree(current, node))
        current = refuge;
    if (IsInSubtree(topItem, node))
        topItem = refuge;
    DropNodeEvents();
}

// --- Navigation

template <class Node> Node* YTreeControlT<Node>::FirstShown() const noexcept
{
    if (root == nullptr)
        return nullptr;
    if (HasFlag(ShowRoot))
        return root;
    const auto& children = Traits::Children(*root);
    return children.Count() > 0 ? children[0] : nullptr;
}

// An open node is followed by its first child, any other by the nearest next sibling of itself or
// of an ancestor. With A open over A1 and A2, and B after A, A1 leads to A2, and A2 climbs to A
// and leads to B. The climb stops at the root, so a last node gives null.
template <class Node> Node* YTreeControlT<Node>::NextShown(Node* node) const noexcept
{
    const auto& children = Traits::Children(*node);
    if (children.Count() > 0 && (Has(*node, YTreeNodeFlags::Open) || IsHiddenRoot(node)))
        return children[0];
    for (Node* n = node; n != nullptr && n != root; n = Traits::Parent(*n))
    {
        if (Node* next = Traits::Next(*n))
            return next;
    }
    return nullptr;
}

template <class Node> Node* YTreeControlT<Node>::GetFirstVisibleItem() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return FirstShown();
}

template <class Node> Node* YTreeControlT<Node>::GetNextVisibleItem(Node* node) const
{
    if (node == nullptr)
        return nullptr;
    YTreeLocker lock(this, YERWLock::Read);
    return NextShown(node);
}

// Goes down through last children while the nodes are open. With A open over A1 and a closed A2
// the answer for A is A2, the row directly above A's next sibling.
template <class Node> Node* YTreeControlT<Node>::LastShownIn(Node* node) noexcept
{
    while (Has(*node, YTreeNodeFlags::Open) && HasChildren(*node))
    {
        const auto& children = Traits::Children(*node);
        node = children[children.Count() - 1];
    }
    return node;
}

// The reverse step of NextShown. It also works from a node under a closed ancestor, climbing by
// siblings and parents until it reaches shown nodes; FillView relies on that.
template <class Node> Node* YTreeControlT<Node>::GetPreviousVisibleItem(Node* node) const
{
    if (node == nullptr || node == root)
        return nullptr;
    YTreeLocker lock(this, YERWLock::Read);
    if (Node* previous = Traits::Previous(*node))
        return LastShownIn(previous);
    Node* parent = Traits::Parent(*node);
    return IsHiddenRoot(parent) ? nullptr : parent;
}

// Starts at the top item, not at the first node, which saves the walk over the rows scrolled away
// above.
template <class Node> Node* YTreeControlT<Node>::GetLastVisibleItem()
{
    YTreeLocker lock(this, YERWLock::Read);
    Node* last = GetTopItem();
    for (Node* n = last; n != nullptr; n = NextShown(n))
        last = n;
    return last;
}

// Chooses the top item on demand and stores it, so the row functions work before the first layout.
// The answer is null only when there is no root or a hidden root has no children.
template <class Node> Node* YTreeControlT<Node>::GetTopItem()
{
    YTreeLocker lock(this, YERWLock::Read);
    // A root hidden after it became the top row is not shown.
    if (topItem == nullptr || IsHiddenRoot(topItem))
        topItem = GetFirstVisibleItem();
    return topItem;
}

// Walks from the first shown node, so the cost grows with the index. An index past the end runs
// out of nodes and gives null.
template <class Node> Node* YTreeControlT<Node>::GetVisibleItem(int32_t index) const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (index < 0)
        return nullptr;
    Node* n = FirstShown();
    for (int32_t i = 0; i < index && n != nullptr; ++i)
        n = NextShown(n);
    return n;
}

template <class Node> int32_t YTreeControlT<Node>::GetVisibleIndex(Node* node) const
{
    YTreeLocker lock(this, YERWLock::Read);
    if (node == nullptr)
        return -1;
    int32_t index = 0;
    for (Node* n = FirstShown(); n != nullptr; n = NextShown(n), ++index)
    {
        if (n == node)
            return index;
    }
    return -1;
}

template <class Node> int32_t YTreeControlT<Node>::GetRowIndex(Node* node)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (node == nullptr)
        return -1;
    Node* n = GetTopItem();
    // The extra row allowed by the comparison is the one cut off at the lower edge: with 105
    // pixels and rows of 20, visibleRows is 5 and row 5 still shows 5 pixels.
    for (int32_t row = 0; n != nullptr && row <= visibleRows; ++row, n = NextShown(n))
    {
        if (n == node)
            return row;
    }
    return -1;
}

// --- Geometry

template <class Node> int32_t YTreeControlT<Node>::GetRowHeight() const
{
    YStyle* style = GetStyle();
    const int32_t scaled = style != nullptr ? style->ScaleY(itemHeight) : itemHeight;
    // Every division by the row height needs at least one pixel.
    return std::max(scaled, 1);
}

// A shown root at depth 0 and a child of a hidden root at depth 1 both come out as column 1.
// Column 0 stays free for their line and expander.
template <class Node> int32_t YTreeControlT<Node>::Column(const Node& node) const noexcept
{
    return Clamp32(int64_t(Traits::Depth(node)) + (HasFlag(ShowRoot) ? 1 : 0));
}

template <class Node> int32_t YTreeControlT<Node>::ColumnX(int32_t column) const noexcept
{
    return Clamp32(int64_t(column) * indent + leftMargin + GetClientRect().left);
}

// With rows of 20 pixels, a point 45 pixels below the client's top is in row 2, two steps on from
// the top item. Only the upper edge is tested here; HandlePress checks the whole client rectangle
// before it asks.
template <class Node> Node* YTreeControlT<Node>::GetItemAt(int32_t y)
{
    YTreeLocker lock(this, YERWLock::Read);
    const int64_t dy = int64_t(y) - GetClientRect().top;
    if (dy < 0)
        return nullptr;
    const int64_t row = dy / GetRowHeight();
    Node* n = GetTopItem();
    for (int64_t i = 0; i < row && n != nullptr; ++i)
        n = NextShown(n);
    return n;
}

template <class Node>
YRectangle YTreeControlT<Node>::GetCheckBoxRect(Node* node, int32_t rowOffset) const
{
    const YRectangle& client = GetClientRect();
    const int32_t left = ColumnX(Column(*node));
    // The row offset counts from the client's top. With rows of 20 and a box of 13, 10 - 6 puts
    // the box 4 pixels below the row's top, and its last pixel line is at 16.
    const int32_t top =
        Clamp32(int64_t(client.top) + rowOffset + GetRowHeight() / 2 - checkBoxSize / 2);
    return YRectangle{left, top, Clamp32(int64_t(left) + checkBoxSize - 1),
                      Clamp32(int64_t(top) + checkBoxSize - 1)};
}

template <class Node> YRectangle YTreeControlT<Node>::GetItemRect(Node* node)
{
    YTreeLocker lock(this, YERWLock::Read);
    const int32_t row = GetRowIndex(node);
    // The right and bottom of -1 make the rectangle empty, which InvalidateItem tests before it
    // repaints.
    if (row < 0)
        return YRectangle{0, 0, -1, -1};
    const YRectangle& client = GetClientRect();
    const int32_t h = GetRowHeight();
    const int32_t top = Clamp32(int64_t(client.top) + int64_t(row) * h);
    return YRectangle{client.left, top, client.right, Clamp32(int64_t(top) + h - 1)};
}

template <class Node> Node* YTreeControlT<Node>::HitExpander(YPoint point)
{
    YTreeLocker lock(this, YERWLock::Read);
    Node* n = GetItemAt(point.y);
    if (n == nullptr || !HasChildren(*n))
        return nullptr;
    // The expander area is the column before the node's own. With the default sizes a node in
    // column 1 answers from 2 to 16 pixels right of the client's left edge. Pixel 16 also belongs
    // to its check box, which HandlePress tests first.
    const int64_t x0 = ColumnX(Column(*n) - 1);
    return point.x >= x0 && point.x <= x0 + indent ? n : nullptr;
}

template <class Node> Node* YTreeControlT<Node>::HitCheckBox(YPoint point)
{
    if (!HasFlag(ItemChecks))
        return nullptr;
    Node* n = GetItemAt(point.y);
    if (n == nullptr || !Has(*n, YTreeNodeFlags::HasCheckBox))
        return nullptr;
    // The hit area reaches one pixel beyond the drawn box.
    const int64_t x0 = ColumnX(Column(*n));
    return point.x >= x0 && point.x <= x0 + checkBoxSize ? n : nullptr;
}

// Null and nodes out of view have an empty rectangle and repaint nothing, so callers need no test
// of their own.
template <class Node> void YTreeControlT<Node>::InvalidateItem(Node* node)
{
    YTreeLocker lock(this, YERWLock::Read);
    const YRectangle r = GetItemRect(node);
    if (!r.IsEmpty())
        InvalidateRect(r);
}

// --- View

template <class Node> int32_t YTreeControlT<Node>::UpdateScrollState()
{
    // One walk over all shown nodes gives the count, topIndex and usedRows. With 12 shown nodes,
    // the top item at index 9 and 5 visible rows, topIndex is 9 and usedRows 3. A top item under a
    // closed ancestor is not met and leaves usedRows at 0.
    YTreeLocker lock(this, YERWLock::Write);
    if (root == nullptr)
        return 0;
    Node* top = GetTopItem();
    int32_t count = 0;
    int32_t used = 0;
    bool met = false;
    for (Node* n = FirstShown(); n != nullptr; n = NextShown(n), ++count)
    {
        if (n == top)
        {
            met = true;
            topIndex = count;
        }
        if (met && used < visibleRows)
            ++used;
    }
    topNotMet = !met;
    if (!met)
        topIndex = 0;
    usedRows = used;
    return count;
}

// Moves the top item up when rows at the bottom would stay empty. With 12 nodes, the top at index
// 9 and 5 visible rows, 3 are used and 2 are free, so the top goes to index 7.
template <class Node> bool YTreeControlT<Node>::FillView()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (ClientHeight() < 1 || root == nullptr || topItem == nullptr)
        return false;
    // A top item that was not met has no known position, so the walk back has no limit and ends at
    // the first shown node.
    int64_t free =
        topNotMet ? std::numeric_limits<int64_t>::max() : int64_t(visibleRows) - usedRows;
    filledRows = 0;
    for (; free > 0; --free)
    {
        Node* previous = GetPreviousVisibleItem(topItem);
        if (previous == nullptr)
            break;
        topItem = previous;
        ++filledRows;
    }
    return filledRows > 0;
}

// Picks a current item when there is none, settles the top item, and sets the scroll bar last
// because it needs the final counts. Without a client height nothing changes; a view lower than
// one row stops once visibleRows is 0.
template <class Node> void YTreeControlT<Node>::UpdateLayout()
{
    YTreeLocker lock(this, YERWLock::Write);
    const int32_t height = ClientHeight();
    if (height < 1)
        return;
    bool chosen = false;
    if (IsHiddenRoot(current))
        current = nullptr;
    if (current == nullptr)
    {
        current = GetFirstVisibleItem();
        chosen = current != nullptr;
    }
    const int32_t h = GetRowHeight();
    // A second round follows only a top item that was not met. FillView has then moved it to the
    // first shown node, so the new count meets it and finds nothing before it to move to.
    for (;;)
    {
        visibleRows = height / h;
        if (visibleRows == 0)
            return;
        shownCount = UpdateScrollState();
        const bool met = !topNotMet;
        if (!FillView())
            break;
        // Each step went to the shown node before: another count would find the same.
        if (met)
        {
            // Corrects the counts without another walk: a top index of 9 with 2 filled rows
            // becomes 7, and 3 used rows become 5.
            topIndex -= filledRows;
            usedRows = std::min(usedRows + filledRows, visibleRows);
            break;
        }
    }
    // Otherwise the scroll position is left alone, even with the current item out of view.
    // EnsureVisible may run this layout again through SetTopItem, so the scroll range is set after
    // it.
    if (chosen || !Flags().VisibleRectsValid())
        EnsureVisible(current);
    YListBoxSupport::SetScrollRange(*scrollBar, 0, shownCount - 1, topIndex, visibleRows);
}

// The layout run from here may move the top item up again to fill the view, so afterwards topItem
// need not be the given node.
template <class Node> void YTreeControlT<Node>::SetTopItem(Node* node)
{
    bool changed = false;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (ClientHeight() < 1 || node == nullptr || node == topItem || IsHiddenRoot(node))
            return;
        topItem = node;
        // A node under a closed ancestor has no row, so the whole chain up to the root is opened
        // before the layout counts.
        for (Node* n = Traits::Parent(*node); n != nullptr; n = Traits::Parent(*n))
            SetNodeFlag(*n, YTreeNodeFlags::Open, true);
        Invalidate();
        Actualise();
        changed = true;
    }
    if (changed)
        Notify(OnScroll);
}

// Scrolls no further than needed. With the top at index 0, 5 visible rows and the node at index 7,
// the top moves on by 7 + 1 - 5 = 3 nodes, which leaves the node in the last whole row.
template <class Node> void YTreeControlT<Node>::EnsureVisible(Node* node)
{
    if (node == nullptr)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    const int64_t rel = int64_t(GetVisibleIndex(node)) - topIndex;
    if (rel >= 0 && rel < visibleRows)
        return;
    // A node above the view becomes the top row. One under a closed ancestor has index -1 and
    // comes here too, and SetTopItem then opens its ancestors.
    if (rel < 0)
    {
        SetTopItem(node);
        return;
    }
    Node* n = GetTopItem();
    for (int64_t i = 0; i < rel + 1 - visibleRows; ++i)
    {
        Node* next = NextShown(n);
        if (next == nullptr)
            break;
        n = next;
    }
    SetTopItem(n);
}

// The bar's position is an index among the shown nodes, matching the range UpdateLayout gives it.
// A position without a node is ignored, and one already at the top ends in SetTopItem without an
// event.
template <class Node> void YTreeControlT<Node>::ScrollBarChanged(const YOnNotifyParams&)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (Node* n = GetVisibleItem(scrollBar->position))
        SetTopItem(n);
}

// --- Control operations

template <class Node> void YTreeControlT<Node>::Actualise()
{
    UpdateLayout();
    Invalidate();
}

template <class Node> void YTreeControlT<Node>::UpdateVisibleRect()
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::UpdateVisibleRect();
    UpdateLayout();
}

template <class Node> void YTreeControlT<Node>::Paint(YDrawer& drawer)
{
    YTreeLocker lock(this, YERWLock::Read);
    if (root == nullptr)
        return;
    const YRectangle saved = drawer.GetClipRectangle();
    const YRectangle& client = GetClientRect();
    const YRectangle clip = YListBoxSupport::Intersect(client, saved);
    if (clip.IsEmpty())
        return;
    const int32_t h = GetRowHeight();
    // Rows above the clip are walked but not drawn. With rows of 20 pixels and a clip from 45 to
    // 70 below the client's top, only rows 2 and 3 are drawn.
    const int64_t first = (int64_t(clip.top) - client.top) / h;
    const int64_t last = (int64_t(clip.bottom) - client.top) / h;
    int64_t row = 0;
    for (Node* n = GetTopItem(); n != nullptr && row <= last; n = NextShown(n), ++row)
    {
        if (row < first)
            continue;
        const int32_t top = Clamp32(int64_t(client.top) + row * h);
        const YRectangle band{client.left, top, client.right, Clamp32(int64_t(top) + h - 1)};
        const YRectangle rowClip = YListBoxSupport::Intersect(band, clip);
        if (rowClip.IsEmpty())
            continue;
        // Each row is clipped to its own band, so a content taller than the row cannot paint over
        // its neighbours. The saved rectangle returns after the loop.
        drawer.SetClipRectangle(rowClip);
        DrawNode(drawer, YRectangle{client.left + 2, band.top, client.right - 2, band.bottom},
                 client, n);
    }
    drawer.SetClipRectangle(saved);
}

template <class Node>
void YTreeControlT<Node>::DrawNode(YDrawer& drawer, const YRectangle& row, const YRectangle& client,
                                   Node* node)
{
    YStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const int32_t column = Column(*node);
    const bool enabled = Has(*node, YTreeNodeFlags::Enabled);
    YDrawState state = GetDrawState();
    // A disabled node is drawn as disabled even in an enabled tree; the drawer's former state is
    // put back at the end.
    if (!enabled)
        state = static_cast<YDrawState>(state & ~YDrawStateEnabled);
    const YDrawState savedState = drawer.GetState();
    drawer.SetState(state);

    const bool isCurrent = node == current;
    uint8_t flags = Traits::GetFlags(*node);
    // Only the local copy gets the bit, the node keeps its flags. A disabled current node is not
    // highlighted, but the style still learns that it is current.
    if (enabled && isCurrent)
        flags |= YTreeNodeFlags::Highlighted;
    style->DrawListItem(this, drawer, row, flags, isCurrent);

    YRectangle content{ColumnX(column), row.top, row.right, row.bottom};
    YRectangle box{0, 0, -1, -1};
    const bool withBox = ShowsCheckBox(*node);
    if (withBox)
    {
        box = GetCheckBoxRect(node, row.top - client.top);
        // The content gives way to the check box and starts checkGap pixels after the box's right
        // edge.
        content.left = Clamp32(int64_t(box.right) + checkGap);
    }

    if (showLines != 0)
    {
        int32_t x = Clamp32(int64_t(ColumnX(column - 1)) + lineOffset);
        const int32_t mid = Clamp32((int64_t(row.top) + row.bottom) / 2);
        // The vertical line crosses the whole row when a sibling follows and ends at the middle
        // for the last child, which forms the corner with the horizontal line.
        style->DrawTreeLine(this, drawer, x, row.top, x,
                            Traits::Next(*node) != nullptr ? row.bottom : mid);
        style->DrawTreeLine(this, drawer, x, mid, Clamp32(int64_t(ColumnX(column)) - lineGap), mid);
        if (HasChildren(*node))
        {
            // A size of 9 gives a half of 4, so the rectangle spans x - 4 to x + 5 around the
            // vertical line.
            const int32_t half = expanderSize / 2;
            const YRectangle expander{x - half, mid - half, x + expanderSize - half,
                                      mid + expanderSize - half};
            style->DrawTreeExpander(this, drawer, expander, x, mid,
                                    Has(*node, YTreeNodeFlags::Open));
        }
        // Each ancestor's own line lies one indent further left. It passes through this row only
        // when that ancestor has a later sibling to reach. A hidden root has no line and ends the
        // loop.
        for (Node* a = Traits::Parent(*node); a != nullptr && !IsHiddenRoot(a);
             a = Traits::Parent(*a))
        {
            x = Clamp32(int64_t(x) - indent);
            if (Traits::Next(*a) != nullptr)
                style->DrawTreeLine(this, drawer, x, row.top, x, row.bottom);
        }
    }

    YListBoxSupport::DrawContent(GetNodeContent(node), drawer, content);
    if (withBox)
    {
        // Check state 3 is drawn with the icon of state 1.
        const int32_t check = flags & YTreeNodeFlags::CheckMask;
        style->DrawCheckIcon(this, drawer, check == 3 ? 1 : check, box);
    }
    drawer.SetState(savedState);
}

// Two rows of 20 pixels, for instance, ask for a height of 40; no width is asked for.
template <class Node> void YTreeControlT<Node>::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = Clamp32(int64_t(minVisibleRows) * GetRowHeight());
}

template <class Node> void YTreeControlT<Node>::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    // Answers whether the attribute exists, so a missing one keeps the present setting. The cached
    // read belongs to the HasAttribute call just before it, and the two must stay together.
    const auto number = [&element](const YString& name, int32_t& value)
    {
        if (!element.HasAttribute(name))
            return false;
        value = Clamp32(YStringConversion::StringToInteger(element.GetCachedAttribute(), 10));
        return true;
    };
    int32_t value = 0;
    if (number("showroot", value))
        SetFlag(ShowRoot, value != 0);
    if (number("itemchecks", value))
        SetFlag(ItemChecks, value != 0);
    // Rows of no height would leave nothing to divide by: the tree keeps its own.
    if (number("itemheight", value) && value >= 1)
        itemHeight = value;
    if (number("minvisiblerows", value))
        minVisibleRows = value;
}

template <class Node> void YTreeControlT<Node>::GetHelpInfo(YXMLItem& help)
{
    YDescribeControl(*this, help, YHelpType::TreeControl);
}

// --- Selection, checks and opening

template <class Node>
void YTreeControlT<Node>::Notify(YEvent<YOnNotifyParams, YHandlerNoAdditionals>& event)
{
    YOnNotifyParams params;
    params.sender = this;
    event.Post(&YEventProcessor::GetGlobal(), params);
}

template <class Node>
void YTreeControlT<Node>::PostItem(YEvent<YOnItemParams<Node*>, YHandlerNoAdditionals>& event,
                                   Node* node)
{
    // The record holds the bare node pointer until it runs, which is why DropNodeEvents must come
    // before a node is deleted.
    YOnItemParams<Node*> params;
    params.sender = this;
    params.item = node;
    event.Post(&YEventProcessor::GetGlobal(), params);
}

// Neither scrolls nor opens anything; SelectAndShow adds the scrolling. Null is accepted and
// leaves no current item. Choosing the node that is already current posts nothing, even with
// notify.
template <class Node> void YTreeControlT<Node>::SetSelected(Node* node, bool notify)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (node == current)
            return;
        InvalidateItem(current);
        InvalidateItem(node);
        current = node;
    }
    if (notify)
        Notify(OnSelectionChange);
}

// Any check state but 0 goes to 0, and 0 goes to 1, so a node in state 2 needs two calls to reach
// 1. A disabled node keeps its state and posts no event. Whether a check box is shown is for the
// caller to test.
template <class Node> void YTreeControlT<Node>::ToggleCheck(Node* node)
{
    if (node == nullptr)
        return;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!Has(*node, YTreeNodeFlags::Enabled))
            return;
        const uint8_t flags = Traits::GetFlags(*node);
        const uint8_t check = (flags & YTreeNodeFlags::CheckMask) == 0 ? 1 : 0;
        Traits::SetFlags(*node, static_cast<uint8_t>((flags & ~YTreeNodeFlags::CheckMask) | check));
        InvalidateItem(node);
    }
    PostItem(OnItemCheck, node);
}

// Nodes without children are ignored and post no event, so Enter or a double click on a leaf has
// no effect here.
template <class Node> void YTreeControlT<Node>::ToggleOpen(Node* node)
{
    if (node == nullptr || !HasChildren(*node))
        return;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!Has(*node, YTreeNodeFlags::Open))
        {
            SetNodeFlag(*node, YTreeNodeFlags::Open, true);
            // The layout must count the new children before the view moves.
            visibleRows = std::max(ClientHeight(), 0) / GetRowHeight();
            shownCount = UpdateScrollState();
            const auto& children = Traits::Children(*node);
            // The node comes second so that it wins when its children do not fit. Take a node at
            // index 4 with 20 closed children and 10 rows from index 0: the last child, at 24,
            // moves the top to 15, then the node lies above the view and becomes the top row.
            EnsureVisible(children[children.Count() - 1]);
            EnsureVisible(node);
        }
        else
        {
            SetNodeFlag(*node, YTreeNodeFlags::Open, false);
            // A current item about to be hidden hands over to the closing node, without a
            // selection event.
            if (current != node && IsInSubtree(current, node))
                current = node;
        }
        Actualise();
    }
    PostItem(OnItemOpen, node);
}

// Goes through ToggleOpen, so the layout and the posted event are the same as for a click.
template <class Node> void YTreeControlT<Node>::SetNodeOpen(Node* node, bool open)
{
    if (node != nullptr && HasChildren(*node) && Has(*node, YTreeNodeFlags::Open) != open)
        ToggleOpen(node);
}

template <class Node> bool YTreeControlT<Node>::ClickExpander(YPoint point)
{
    Node* n = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Read);
        n = HitExpander(point);
    }
    if (n == nullptr)
        return false;
    // The read lock has ended with the block above, before ToggleOpen takes the write lock.
    ToggleOpen(n);
    return true;
}

// With 5 visible rows the current item goes from index 12 to 7, or to the first shown node when
// fewer are left. The selection event is posted even if the item could not move.
template <class Node> void YTreeControlT<Node>::PageUp()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (root == nullptr || current == nullptr)
            return;
        InvalidateItem(current);
        for (int32_t i = 0; i < visibleRows; ++i)
        {
            Node* previous = GetPreviousVisibleItem(current);
            if (previous == nullptr)
                break;
            current = previous;
        }
        InvalidateItem(current);
        EnsureVisible(current);
    }
    Notify(OnSelectionChange);
}

// The counterpart of PageUp: index 12 goes to 17 with 5 visible rows. If that lies below the view,
// EnsureVisible puts it in the last whole row.
template <class Node> void YTreeControlT<Node>::PageDown()
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (root == nullptr || current == nullptr)
            return;
        InvalidateItem(current);
        for (int32_t i = 0; i < visibleRows; ++i)
        {
            Node* next = GetNextVisibleItem(current);
            if (next == nullptr)
                break;
            current = next;
        }
        InvalidateItem(current);
        EnsureVisible(current);
    }
    Notify(OnSelectionChange);
}

// --- Input

template <class Node> YPoint YTreeControlT<Node>::LocalPoint(const YControlEvent& event) const
{
    // Events carry window coordinates, while the hit tests work in control coordinates.
    const YPoint origin = GetPositionInWindow();
    return YPoint{Clamp32(int64_t(event.x) - origin.x), Clamp32(int64_t(event.y) - origin.y)};
}

template <class Node> int32_t YTreeControlT<Node>::OnEvent(const YControlEvent& event)
{
    // Without a root the base class gets every event, so the press, wheel and key handlers can
    // count on a root.
    if (root == nullptr)
        return YControl::OnEvent(event);
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    case YControlEvent::LeftDoubleClick:
        return HandlePress(event);
    case YControlEvent::Wheel:
        return HandleWheel(event);
    case YControlEvent::KeyPress:
        return HandleKeyDown(event);
    case YControlEvent::KeyRelease:
        switch (event.key)
        {
        // The keys HandleKeyDown consumes; their release is consumed as well. A key added there
        // belongs in this list too.
        case 13:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 38:
        case 40:
            return 1;
        default:
            return YControl::OnEvent(event);
        }
    default:
        return YControl::OnEvent(event);
    }
}

// Tests the check box, then the expander, then the row. The first hit ends the press, so toggling
// a box does not select its node. A press below the last node is consumed as well and keeps the
// selection.
template <class Node> int32_t YTreeControlT<Node>::HandlePress(const YControlEvent& event)
{
    const YPoint point = LocalPoint(event);
    if (!GetClientRect().Contains(point.x, point.y))
        return YControl::OnEvent(event);
    Node* box = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Read);
        box = HitCheckBox(point);
    }
    if (box != nullptr)
    {
        // The box of a disabled node takes the press too, although ToggleCheck then changes
        // nothing.
        ToggleCheck(box);
        return 1;
    }
    if (ClickExpander(point))
        return 1;
    Node* n = GetItemAt(point.y);
    if (n != nullptr)
    {
        SetSelected(n, true);
        // Reached only for the rest of the row: a double click on a check box or an expander was
        // handled above as one more press.
        if (event.code == YControlEvent::LeftDoubleClick)
            ToggleOpen(n);
    }
    return 1;
}

// Null is what the walks answer at either end of the sequence; ignoring it keeps the current item
// there instead of clearing it.
template <class Node> void YTreeControlT<Node>::SelectAndShow(Node* node)
{
    if (node == nullptr)
        return;
    SetSelected(node, true);
    EnsureVisible(node);
}

template <class Node> int32_t YTreeControlT<Node>::HandleWheel(const YControlEvent& event)
{
    // A shown scroll bar is given the event and the current item stays. Only without one does the
    // wheel move the current item.
    if (scrollBar != nullptr && YListBoxSupport::IsShownNonEmpty(*scrollBar))
    {
        scrollBar->OnEvent(event);
        return 1;
    }
    const int32_t steps = YListBoxSupport::WheelSteps(event.extra);
    if (current == nullptr || steps == 0)
        return 1;
    // One node per event, whatever the number of notches.
    SelectAndShow(steps < 0 ? GetNextVisibleItem(current) : GetPreviousVisibleItem(current));
    return 1;
}

template <class Node> int32_t YTreeControlT<Node>::HandleKeyDown(const YControlEvent& event)
{
    switch (event.key)
    {
    case 13: // Enter
        ToggleOpen(current);
        return 1;
    case 32: // Space
        if (current == nullptr)
            return 1;
        // The check box comes first: Space on a disabled node with a box does nothing and does not
        // fall back to opening it.
        if (ShowsCheckBox(*current))
            ToggleCheck(current);
        else
            ToggleOpen(current);
        return 1;
    case 33: // Page Up
        PageUp();
        return 1;
    case 34: // Page Down
        PageDown();
        return 1;
    case 35: // End
    case 36: // Home
    {
        Node* n = event.key == 35 ? GetLastVisibleItem() : GetFirstVisibleItem();
        SetSelected(n, true);
        // End relies on FillView: with 12 shown nodes and 5 rows, the last node at index 11
        // becomes the top item, and the layout pulls the top back to 7, so the last node ends in
        // the last row.
        SetTopItem(n);
        return 1;
    }
    case 38: // Up
        if (current != nullptr)
            SelectAndShow(GetPreviousVisibleItem(current));
        return 1;
    case 40: // Down
        if (current != nullptr)
            SelectAndShow(GetNextVisibleItem(current));
        return 1;
    default:
        return YControl::OnEvent(event);
    }
}

template <class Node> int32_t YTreeControlT<Node>::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    {
        YTreeLocker lock(this, YERWLock::Read);
        if (root != nullptr &&
            (HitCheckBox(YPoint{x, y}) != nullptr || HitExpander(YPoint{x, y}) != nullptr))
            return YStdCursorLink;
    }
    return YControl::GetCursor(x, y, custom);
}

// --- Saved state

template <class Node>
bool YTreeControlT<Node>::StorePath(Node* node, YXMLItem& parent, const YString& name)
{
    if (node == nullptr)
        return false;
    // Collected from the node upwards and written in reverse, so the entries lead from below the
    // root down to the node. The root itself is not written: its path is an empty element, which
    // FindItemByPath turns back into the root.
    std::vector<YString> texts;
    for (Node* n = node; n != nullptr && n != root; n = Traits::Parent(*n))
    {
        YString text = Traits::GetText(*n);
        if (!text.IsEmpty())
            texts.push_back(text);
    }
    YXMLItem* path = parent.AddSubItem(name);
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        path->AddSubItem("item")->SetAttribute("id", *it);
    return !texts.empty();
}

template <class Node> bool YTreeControlT<Node>::StoreNodeState(Node* node, YXMLItem& item)
{
    bool written = false;
    if (HasFlag(ItemChecks) && (Traits::GetFlags(*node) & YTreeNodeFlags::CheckMask) != 0)
    {
        // Every check state but 0 is saved as 1, so a node saved in state 2 comes back in state 1.
        item.SetAttribute("check", "1");
        written = true;
    }
    if (Has(*node, YTreeNodeFlags::Open))
    {
        item.SetAttribute("open", "1");
        written = true;
    }
    else if (!HasFlag(ItemChecks))
    {
        // Without item checks nothing under a closed node is saved, not even its open states. With
        // them the walk goes on, because a node out of sight can still be checked.
        return written;
    }
    for (Node* child : Traits::Children(*node))
    {
        const YString text = Traits::GetText(*child);
        if (text.IsEmpty())
            continue;
        // The entry is made before it is known whether the child's subtree has anything to save,
        // and is removed again if not. Only entries that stay get an id.
        YXMLItem* entry = item.AddSubItem("item");
        if (StoreNodeState(child, *entry))
        {
            entry->SetAttribute("id", text);
            written = true;
        }
        else
        {
            YXMLItem::DeleteItem(entry);
        }
    }
    return written;
}

template <class Node> bool YTreeControlT<Node>::StoreState(YXMLItem& state)
{
    YTreeLocker lock(this, YERWLock::Read);
    // The names are copied first because removing an attribute changes the list being walked.
    std::vector<YString> names;
    for (const YAttribute* attribute : state.GetAttributes())
        names.push_back(attribute->name);
    for (const YString& name : names)
        state.RemoveAttribute(name);
    state.SetText(YString());
    // The element is emptied before the base class writes to it, so no entry of an earlier state
    // is left to be matched on restoring.
    state.DeleteSubItems();
    bool written = YControl::StoreState(state);
    written |= StorePath(current, state, "selected");
    written |= StorePath(GetTopItem(), state, "firstvisible");
    if (root != nullptr)
    {
        // Its children are always shown, so their states are always written.
        if (!HasFlag(ShowRoot))
            SetNodeFlag(*root, YTreeNodeFlags::Open, true);
        written |= StoreNodeState(root, state);
    }
    return written;
}

// Covers closed branches too. A saved state lists only nodes that were open or checked and the way
// to them, so the others must be reset here.
template <class Node> void YTreeControlT<Node>::ClearNodeStates(Node* node)
{
    if (node == nullptr)
        return;
    SetNodeFlag(*node, YTreeNodeFlags::CheckMask | YTreeNodeFlags::Open, false);
    for (Node* child : Traits::Children(*node))
        ClearNodeStates(child);
}

template <class Node>
int64_t YTreeControlT<Node>::ReadStateNumber(YXMLItem& item, const YString& name)
{
    return YStringConversion::StringToInteger(item.GetAttribute(name, "0"), 10);
}

// A missing attribute counts as 0 and clears the check bits, and the other flags stay. Without
// item checks the node is left untouched.
template <class Node> void YTreeControlT<Node>::RestoreNodeCheck(Node& node, YXMLItem& item)
{
    if (!HasFlag(ItemChecks))
        return;
    const uint8_t flags = Traits::GetFlags(node);
    Traits::SetFlags(
        node, static_cast<uint8_t>((flags & ~YTreeNodeFlags::CheckMask) |
                                   (ReadStateNumber(item, "check") & YTreeNodeFlags::CheckMask)));
}

template <class Node> void YTreeControlT<Node>::RestoreNodeState(Node* node, YXMLItem& item)
{
    RestoreNodeCheck(*node, item);
    SetNodeFlag(*node, YTreeNodeFlags::Open, ReadStateNumber(item, "open") != 0);
    YXMLItem::Iterator it;
    it.Begin(&item, "item");
    while (YXMLItem* entry = it.Next())
    {
        // An entry whose text matches no child is skipped with everything below it, so a state
        // saved from another set of nodes restores what still matches.
        if (Node* child = FindChildByText(*node, entry->GetAttribute("id", YString())))
            RestoreNodeState(child, *entry);
    }
}

template <class Node> Node* YTreeControlT<Node>::FindChildByText(Node& node, const YString& text)
{
    if (text.IsEmpty())
        return nullptr;
    for (Node* child : Traits::Children(node))
    {
        if (YStringConversion::CompareNoCase(Traits::GetText(*child), 0, text, 0, YCompareWhole) ==
            0)
            return child;
    }
    return nullptr;
}

template <class Node>
Node* YTreeControlT<Node>::FindItemByPath(YXMLItem& state, const YString& name)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (root == nullptr)
        return nullptr;
    // An absent path is added as an empty element, and the answer is then the root.
    YXMLItem* path = state.GetOrAddSubItem(name);
    Node* node = root;
    YXMLItem::Iterator it;
    it.Begin(path, "item");
    while (YXMLItem* entry = it.Next())
    {
        Node* match = FindChildByText(*node, entry->GetAttribute("id", YString()));
        // The deepest match counts: for a path A, B, C with B gone the answer is A.
        if (match == nullptr)
            break;
        node = match;
    }
    return node;
}

template <class Node> void YTreeControlT<Node>::RestoreState(YXMLItem& state)
{
    YControl::RestoreState(state);
    YTreeLocker lock(this, YERWLock::Write);
    if (root == nullptr)
        return;
    // Cleared first, so that SetSelected sees a change and posts its event even for the node that
    // was current before.
    current = topItem = nullptr;
    ClearNodeStates(root);
    RestoreNodeState(root, state);
    Node* selected = FindItemByPath(state, "selected");
    // A hidden root cannot be current; the field stays null and the next layout chooses.
    if (!IsHiddenRoot(selected))
        SetSelected(selected, true);
    Node* top = FindItemByPath(state, "firstvisible");
    // Set directly, because SetTopItem would open closed ancestors and post a scroll event. The
    // counts and the scroll bar follow with the next layout.
    if (!IsHiddenRoot(top))
        topItem = top;
}
