#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "gui/lists/YTreeNode.h"

class YXMLItem;

// The node of the generic tree: a shown content (its text is the node's text) and a
// payload of the owner's.
class YTreeControlItem
{
public:
    // The payload is an object the node owns and deletes with itself.
    static constexpr uint32_t OwnedPayload = 2;

    // Flags 0x34 and an empty one-line content, aligned left and centred vertically.
    YTreeControlItem();
    YTreeControlItem(const YTreeControlItem&) = delete;
    YTreeControlItem& operator=(const YTreeControlItem&) = delete;
    // Deletes an owned payload and every child.
    ~YTreeControlItem();

    YString GetText() const { return content.GetText(); }
    YContent GetContent() const { return content; }
    // Deletes the children alone; the list is left empty.
    void DeleteChildren() noexcept;
    // Appends a new child node showing the text.
    YTreeControlItem* AddChild(const YString& text);
    // The first node in pre-order, this one first, whose payload value is the tag.
    YTreeControlItem* FindByTag(uint64_t tag);
    // The node owns the object from then on (null drops what it owned).
    void SetOwnedPayload(YObject* object);

    // Fills the node from an element: its content description, "check", "hascheckbox",
    // "enabled", "open", then one new child per "item" sub-element. Answers the last
    // node of the subtree marked "selected" in document order, or null.
    YTreeControlItem* LoadFromXml(YXMLItem& element);

    YTreeControlItem* parent = nullptr;
    YTreeControlItem* next = nullptr;
    YTreeControlItem* previous = nullptr;
    uint32_t depth = 0;
    YList<YTreeControlItem, 2> children;
    uint8_t flags = YTreeNodeFlags::New;
    YContent content;
    uint32_t payloadKind = 0;
    uint64_t payload = 0;
};
