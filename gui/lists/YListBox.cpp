/*
 * Fills a plain list from an XML element and manages the data an item may own. The items are
 * created after the base settings are read, so the selected index is applied a second time at the
 * end.
 */
#include "gui/lists/YListBox.h"

template class YListBoxT<YList<YListBoxItem, 2>>;

YListBoxItem::~YListBoxItem()
{
    // Passing null runs the same release path that replacing the data uses.
    SetOwnedData(nullptr);
}

void YListBoxItem::SetOwnedData(YObject* object)
{
    // Data in another mode is a plain value and must not be deleted.
    if (dataMode == OwnedData && data != 0)
        delete reinterpret_cast<YObject*>(data);
    dataMode = object != nullptr ? OwnedData : 0;
    data = reinterpret_cast<uint64_t>(object);
}

YListBox::YListBox(YControl* parent, const YString& name)
    : YListBoxT<YList<YListBoxItem, 2>>(parent, name)
{
}

void YListBox::LoadFromXml(YXMLItem& element)
{
    YListBoxT::LoadFromXml(element);
    {
        YTreeLocker lock(this, YERWLock::Write);
        CreateItemList();
        SetFlag(OwnsItems, true);
    }
    YXMLItem::Iterator it;
    it.Begin(&element, "item");
    while (YXMLItem* entry = it.Next())
    {
        auto item = std::make_unique<YListBoxItem>(
            YContent::FromText(entry->GetAttribute("text", YString()), YContentData::SingleLine));
        AddItem(item.get());
        item.release();
    }
    if (element.HasAttribute("selected"))
    {
        // The index is checked in 64 bits before it is narrowed, so a huge number cannot wrap
        // round to a valid item.
        const int64_t index = YStringConversion::StringToInteger(element.GetCachedAttribute(), 10);
        YTreeLocker lock(this, YERWLock::Write);
        if (index >= 0 && index < GetCount() && index != current)
            MoveCurrentQuietly(static_cast<int32_t>(index));
    }
}

YListBoxItem* YListBox::GetSelectedItem() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return IsValidIndex(current) ? GetItem(current) : nullptr;
}
