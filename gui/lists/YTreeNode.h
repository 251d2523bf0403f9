#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YString.h"

// The flags byte every tree node carries.
struct YTreeNodeFlags
{
    // Bits 0-1: 0 unchecked, 1 checked, 2 grayed; 3 is drawn as checked.
    static constexpr uint8_t CheckMask = 3;
    static constexpr uint8_t Enabled = 4;
    // Never stored in a node; the drawing hands it to the style for the current row.
    static constexpr uint8_t Highlighted = 8;
    static constexpr uint8_t Open = 16;
    static constexpr uint8_t HasCheckBox = 32;
    // Enabled, open, with an unchecked check box.
    static constexpr uint8_t New = Enabled | Open | HasCheckBox;
};

// What the tree control reads and writes of a node type. The default serves node
// types that keep their links in fields named parent, next, previous, depth,
// children and flags and give their text and content through GetText and
// GetContent; a node type with another shape gives its own specialisation.
template <class Node> struct YTreeNodeTraits
{
    static Node* Parent(const Node& node) noexcept { return node.parent; }
    static Node* Next(const Node& node) noexcept { return node.next; }
    static Node* Previous(const Node& node) noexcept { return node.previous; }
    static uint32_t Depth(const Node& node) noexcept { return node.depth; }
    static const YList<Node, 2>& Children(const Node& node) noexcept { return node.children; }
    static uint8_t GetFlags(const Node& node) noexcept { return node.flags; }
    static void SetFlags(Node& node, uint8_t flags) noexcept { node.flags = flags; }
    static YString GetText(const Node& node) { return node.GetText(); }
    // A new reference to what the node shows.
    static YContent GetContent(const Node& node) { return node.GetContent(); }
    // Deletes the node with its subtree.
    static void Delete(Node* node) noexcept { delete node; }
};

// The link operations every node type with the default fields shares.
namespace YTreeNodeLinks
{
// Appends the child after the node's last child: parent, depth and siblings set.
template <class Node> Node* Append(Node& parent, Node* child)
{
    child->parent = &parent;
    child->depth = parent.depth + 1;
    child->next = nullptr;
    child->previous =
        parent.children.Count() > 0 ? parent.children[parent.children.Count() - 1] : nullptr;
    if (child->previous != nullptr)
        child->previous->next = child;
    parent.children.Add(child);
    return child;
}

// Unlinks the child at the index from its siblings and from the list, without
// deleting it. Expects a valid index.
template <class Node> Node* Detach(Node& parent, int32_t index)
{
    Node* child = parent.children[index];
    if (child->previous != nullptr)
        child->previous->next = child->next;
    if (child->next != nullptr)
        child->next->previous = child->previous;
    child->parent = child->next = child->previous = nullptr;
    parent.children.RemoveAt(index, true);
    return child;
}
} // namespace YTreeNodeLinks
