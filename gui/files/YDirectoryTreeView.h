#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "gui/lists/YTreeControlT.h"
#include "services/YDirectoryTreeDynamic.h"

class YXMLItem;

// The tree control over folder nodes. A folder's children are read from the disk the
// first time anything asks for them (a walk through an open node, a state, a lookup by
// name) and deleted when the folder is closed, so that opening it again reads the disk
// anew. Whether a closed folder shows an expander costs one probe for a first entry.
// Listing never throws: a folder that cannot be read lists no children.
namespace YDirectoryTreeView
{
using Node = YDirectoryTreeDynamic;
using Tree = YTreeControlT<YDirectoryTreeDynamic>;

// The node with its children listed.
Node& Listed(Node& node) noexcept;
// The node's name on one line, left and centred; a folder shows the standard
// "directory" icon, a file none; the node's own font when it has one.
YContent NodeContent(const Node& node);
// The index of the child with the name: an exact match first, else the first child
// whose name equals it ignoring case and accents (Linux names differ by case alone);
// -1 for an empty name or none. Lists the node.
int32_t FindChildByName(Node& node, const YString& name);
// Writes "check" when the tree has item checks and the node is checked.
bool StoreNodeCheck(const Tree& tree, const Node& node, YXMLItem& item);
// Opens the node, or closes it: what the tree points at inside the subtree moves to
// the node (queued node events are dropped), then the subtree is deleted.
void SetExpanded(Tree& tree, Node& node, bool open);
} // namespace YDirectoryTreeView

template <> struct YTreeNodeTraits<YDirectoryTreeDynamic>
{
    using Node = YDirectoryTreeDynamic;

    static Node* Parent(const Node& node) noexcept { return node.parent; }
    static Node* Next(const Node& node) noexcept { return node.next; }
    static Node* Previous(const Node& node) noexcept { return node.previous; }
    static uint32_t Depth(const Node& node) noexcept { return static_cast<uint32_t>(node.depth); }
    // The cached listing is part of the node's value: asking for the children of a
    // node that has none listed yet reads its folder.
    static const YList<Node, 2>& Children(const Node& node) noexcept
    {
        return YDirectoryTreeView::Listed(const_cast<Node&>(node)).children;
    }
    static uint8_t GetFlags(const Node& node) noexcept
    {
        return static_cast<uint8_t>(node.itemFlags & 0xFF);
    }
    static void SetFlags(Node& node, uint8_t flags) noexcept
    {
        node.itemFlags = (node.itemFlags & ~0xFF) | flags;
    }
    static YString GetText(const Node& node) { return node.name; }
    static YContent GetContent(const Node& node) { return YDirectoryTreeView::NodeContent(node); }
    static void Delete(Node* node) noexcept { delete node; }
};

// What differs from the other trees: a folder has children when the disk says so, the
// walk lists only open folders, and closing, resetting and restoring delete subtrees.
template <>
bool YTreeControlT<YDirectoryTreeDynamic>::HasChildren(const YDirectoryTreeDynamic& node) noexcept;
template <>
YDirectoryTreeDynamic*
YTreeControlT<YDirectoryTreeDynamic>::NextShown(YDirectoryTreeDynamic* node) const noexcept;
template <> void YTreeControlT<YDirectoryTreeDynamic>::ToggleOpen(YDirectoryTreeDynamic* node);
template <> void YTreeControlT<YDirectoryTreeDynamic>::ClearNodeStates(YDirectoryTreeDynamic* node);
template <>
bool YTreeControlT<YDirectoryTreeDynamic>::StoreNodeState(YDirectoryTreeDynamic* node,
                                                          YXMLItem& item);
template <>
void YTreeControlT<YDirectoryTreeDynamic>::RestoreNodeState(YDirectoryTreeDynamic* node,
                                                            YXMLItem& item);
template <>
YDirectoryTreeDynamic*
YTreeControlT<YDirectoryTreeDynamic>::FindChildByText(YDirectoryTreeDynamic& node,
                                                      const YString& text);

extern template class YTreeControlT<YDirectoryTreeDynamic>;
