/*
 * Builds tree nodes in code or from XML and hangs them under a tree control. Each node owns its
 * children and, if marked so, its payload, so deleting a root frees the whole hierarchy. Loading
 * reads the control's settings first, then fills a fresh root recursively, and finally runs the
 * layout and selects the marked node.
 */
#include "gui/lists/YTreeControl.h"

#include <memory>

#include "gui/lists/YListBoxSupport.h"

template class YTreeControlT<YTreeControlItem>;

// --- The node

YTreeControlItem::YTreeControlItem() : content(YListBoxSupport::MakeTextContent(YString()))
{
    // Left, centred vertically.
    content.MakePrivate().alignment = 1;
}

YTreeControlItem::~YTreeControlItem()
{
    SetOwnedPayload(nullptr);
    DeleteChildren();
}

void YTreeControlItem::DeleteChildren() noexcept
{
    children.DeleteAll();
}

YTreeControlItem* YTreeControlItem::AddChild(const YString& text)
{
    auto child = std::make_unique<YTreeControlItem>();
    child->content = YListBoxSupport::MakeTextContent(text);
    child->content.MakePrivate().alignment = 1;
    // The unique pointer frees the child if an earlier step throws; once linked, the child is
    // deleted through this node's list.
    YTreeNodeLinks::Append(*this, child.get());
    return child.release();
}

YTreeControlItem* YTreeControlItem::FindByTag(uint64_t tag)
{
    if (payload == tag)
        return this;
    for (YTreeControlItem* child : children)
    {
        if (YTreeControlItem* found = child->FindByTag(tag))
            return found;
    }
    return nullptr;
}

void YTreeControlItem::SetOwnedPayload(YObject* object)
{
    if (payloadKind == OwnedPayload && payload != 0)
        delete reinterpret_cast<YObject*>(payload);
    // Null resets the kind as well, so the destructor finds nothing left to delete.
    payloadKind = object != nullptr ? OwnedPayload : 0;
    payload = reinterpret_cast<uint64_t>(object);
}

YTreeControlItem* YTreeControlItem::LoadFromXml(YXMLItem& element)
{
    content.MakePrivate().LoadFromXml(element);
    // A missing attribute leaves the bit as the constructor set it; "0" clears it and any other
    // number sets it.
    const auto flag = [&](const YString& name, uint8_t bit)
    {
        if (element.HasAttribute(name))
        {
            const bool on =
                YStringConversion::StringToInteger(element.GetCachedAttribute(), 10) != 0;
            flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
        }
    };
    if (element.HasAttribute("check"))
    {
        const int64_t check = YStringConversion::StringToInteger(element.GetCachedAttribute(), 10);
        flags = static_cast<uint8_t>((flags & ~YTreeNodeFlags::CheckMask) |
                                     (check & YTreeNodeFlags::CheckMask));
    }
    flag("hascheckbox", YTreeNodeFlags::HasCheckBox);
    flag("enabled", YTreeNodeFlags::Enabled);
    flag("open", YTreeNodeFlags::Open);
    YTreeControlItem* selected =
        YStringConversion::StringToInteger(element.GetAttribute("selected", YString("0")), 10) != 0
            ? this
            : nullptr;
    YXMLItem::Iterator it;
    it.Begin(&element, "item");
    while (YXMLItem* entry = it.Next())
    {
        auto child = std::make_unique<YTreeControlItem>();
        // The child is linked before it reads its own sub-elements, so each level hangs under its
        // parent before the next is added.
        YTreeNodeLinks::Append(*this, child.get());
        YTreeControlItem* loaded = child.release()->LoadFromXml(*entry);
        if (loaded != nullptr)
            selected = loaded;
    }
    return selected;
}

// --- The tree

YTreeControl::YTreeControl(YControl* parent, const YString& name)
    : YTreeControlT<YTreeControlItem>(parent, name)
{
}

void YTreeControl::ResetRoot()
{
    SetRoot(new YTreeControlItem());
}

void YTreeControl::LoadFromXml(YXMLItem& element)
{
    YTreeControlT::LoadFromXml(element);
    ResetRoot();
    YTreeControlItem* selected = nullptr;
    {
        YTreeLocker lock(this, YERWLock::Write);
        // ResetRoot has just made this root, so the tree must be the one to delete it, whatever
        // the flag said before.
        SetFlag(OwnsRoot, true);
        YXMLItem* description = element.FindSubItem("item");
        if (description == nullptr)
            description = element.AddSubItem("item");
        selected = root->LoadFromXml(*description);
    }
    // The layout may make the first shown node current; the marked node then replaces it.
    Actualise();
    if (selected != nullptr)
        SetSelected(selected, false);
}
