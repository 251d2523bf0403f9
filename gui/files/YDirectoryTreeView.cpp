/*
 * Reads folders from the disk only when their children are needed and drops them again on closing.
 * Listed is the gate: it loads a node's children once, and the walk, the name lookup and the
 * stored state go through it. Closing goes through SetExpanded here, which takes the tree's
 * pointers out of the subtree before the nodes go. Storing and restoring recurse through the
 * folders and match children by name, so a state survives a fresh listing.
 */
#include "gui/files/YDirectoryTreeView.h"

#include <algorithm>

#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/lists/YListBoxSupport.h"
#include "services/YXMLItem.h"

// Emits the members that the header's extern template declares. The specialisations below are left
// out of it because the header declares them first; a new one needs its declaration there too.
template class YTreeControlT<YDirectoryTreeDynamic>;

namespace YDirectoryTreeView
{
Node& Listed(Node& node) noexcept
{
    // The flag, not an empty child list, tells that the folder was read, so a folder without
    // entries is not read again at each call.
    if ((node.state & Node::ChildrenLoaded) == 0)
    {
        node.LoadChildren();
        node.state |= Node::ChildrenLoaded;
    }
    return node;
}

YContent NodeContent(const Node& node)
{
    YContent content = YListBoxSupport::MakeTextContent(node.name);
    YContentData& data = content.MakePrivate();
    data.alignment = 1; // left, centred
    if (node.kind == 0)
        data.SetStdIcon(YStdIconDirectory);
    if (node.fontName)
        data.font = YParseStdFont(*node.fontName);
    return content;
}

int32_t FindChildByName(Node& node, const YString& name)
{
    if (name.IsEmpty())
        return -1;
    const auto& children = Listed(node).children;
    // Two passes, so that with "Docs" and "docs" in this order a search for "docs" gives 1; a
    // single pass ignoring case would stop at 0.
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        if (children[i]->name == name)
            return i;
    }
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        if (YStringConversion::CompareNoCase(children[i]->name, 0, name, 0, YCompareWhole) == 0)
            return i;
    }
    return -1;
}

bool StoreNodeCheck(const Tree& tree, const Node& node, YXMLItem& item)
{
    // The item stays untouched on false, which lets StoreNodeState discard an entry that says
    // nothing.
    if (!tree.HasFlag(Tree::ItemChecks) || (node.itemFlags & YTreeNodeFlags::CheckMask) == 0)
        return false;
    item.SetAttribute("check", "1");
    return true;
}

void SetExpanded(Tree& tree, Node& node, bool open)
{
    // Walks node.children as they are, not through Listed, so closing a folder that was never read
    // does not read it.
    if (!open)
    {
        // Each child's release moves the tree's pointers to this node.
        for (Node* child : node.children)
            tree.ReleaseSubtree(child);
    }
    node.SetExpanded(open);
}
} // namespace YDirectoryTreeView

using YDirectoryTreeView::Listed;
using Tree = YDirectoryTreeView::Tree;
using Node = YDirectoryTreeView::Node;

template <> bool Tree::HasChildren(const Node& node) noexcept
{
    // The probe is cached in the node; answering it is not a change the caller sees.
    return !const_cast<Node&>(node).IsEmpty();
}

template <> Node* Tree::NextShown(Node* node) const noexcept
{
    // Only an open folder is listed on the way.
    if (Has(*node, YTreeNodeFlags::Open) || IsHiddenRoot(node))
    {
        // An open folder without entries falls through to the search for a sibling.
        const auto& children = Listed(*node).children;
        if (children.Count() > 0)
            return children[0];
    }
    // Climbs until a node has a next sibling: after the last child of A comes A's sibling B. It
    // stops at the root, and null ends the walk.
    for (Node* n = node; n != nullptr && n != root; n = n->parent)
    {
        if (n->next != nullptr)
            return n->next;
    }
    return nullptr;
}

template <> void Tree::ToggleOpen(Node* node)
{
    if (node == nullptr || !HasChildren(*node))
        return;
    {
        YTreeLocker lock(this, YERWLock::Write);
        if (!Has(*node, YTreeNodeFlags::Open))
        {
            node->SetExpanded(true);
            const auto& children = Listed(*node).children;
            // The layout must count the new children before the view moves.
            visibleRows = std::max(ClientHeight(), 0) / GetRowHeight();
            shownCount = UpdateScrollState();
            // The last child is brought into view first and the folder second, so when the
            // children do not all fit, the folder's own row wins.
            if (children.Count() > 0)
                EnsureVisible(children[children.Count() - 1]);
            EnsureVisible(node);
        }
        else
        {
            // Not the node's own SetExpanded: the selection or top item may lie inside the subtree
            // about to be deleted.
            YDirectoryTreeView::SetExpanded(*this, *node, false);
        }
        Actualise();
    }
    // Posted for opening and closing alike, after the lock's scope has ended.
    PostItem(OnItemOpen, node);
}

template <> void Tree::ClearNodeStates(Node* node)
{
    if (node == nullptr)
        return;
    YTreeLocker lock(this, YERWLock::Write);
    SetNodeFlag(*node, YTreeNodeFlags::CheckMask, false);
    YDirectoryTreeView::SetExpanded(*this, *node, false);
    // Closing deleted the old children with their checks and open states; this lists the folder
    // afresh while it stays closed.
    Listed(*node);
}

template <> bool Tree::StoreNodeState(Node* node, YXMLItem& item)
{
    bool written = YDirectoryTreeView::StoreNodeCheck(*this, *node, item);
    if (Has(*node, YTreeNodeFlags::Open))
    {
        item.SetAttribute("open", "1");
        written = true;
    }
    else if (!HasFlag(ItemChecks))
    {
        // Below a closed folder only checks are worth storing, so without item checks the walk
        // ends here.
        return written;
    }
    for (Node* child : Listed(*node).children)
    {
        // A child without a name could not be found again, since FindChildByName refuses the empty
        // name.
        if (child->name.IsEmpty())
            continue;
        // Added before it is known whether the child has anything to store, and deleted below if
        // not, so only branches with a state remain.
        YXMLItem* entry = item.AddSubItem("item");
        // A folder never listed has nothing below it worth reading the disk for.
        const bool childWritten = (child->state & Node::ChildrenLoaded) != 0
                                      ? StoreNodeState(child, *entry)
                                      : YDirectoryTreeView::StoreNodeCheck(*this, *child, *entry);
        if (childWritten)
        {
            entry->SetAttribute("id", child->name);
            written = true;
        }
        else
        {
            YXMLItem::DeleteItem(entry);
        }
    }
    return written;
}

template <> void Tree::RestoreNodeState(Node* node, YXMLItem& item)
{
    RestoreNodeCheck(*node, item);
    // Closing first, so that the children below come back freshly listed.
    YDirectoryTreeView::SetExpanded(*this, *node, ReadStateNumber(item, "open") != 0);
    YXMLItem::Iterator it;
    it.Begin(&item, "item");
    while (YXMLItem* entry = it.Next())
    {
        // An entry whose folder is gone from the disk is skipped together with everything below
        // it.
        if (Node* child = FindChildByText(*node, entry->GetAttribute("id", YString())))
            RestoreNodeState(child, *entry);
    }
}

template <> Node* Tree::FindChildByText(Node& node, const YString& text)
{
    // The lookup has listed the node, so the index is valid for node.children as it stands.
    const int32_t index = YDirectoryTreeView::FindChildByName(node, text);
    return index >= 0 ? node.children[index] : nullptr;
}
