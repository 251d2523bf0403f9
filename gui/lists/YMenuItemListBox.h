#pragma once

#include "foundation/YList.h"
#include "gui/lists/YListBoxControlStateT.h"
#include "gui/lists/YListBoxItem.h"

// The traits of a list over menu entries: objects with a flags byte and a content
// of their own, deleted through their virtual destructor. They have no text the
// list reads, so no lookup by text finds them. The owner of the entry type gives
// YListItemTraits<Item> these traits.
template <class Item> struct YMenuItemListTraits : YListItemOwnFlags<Item>
{
    static YContent GetContent(const Item& item) { return item.GetContent(); }
    static YString GetText(const Item&) { return YString(); }
    static void Delete(Item* item) noexcept
    {
        if (item != nullptr)
            delete item;
    }
};

// Bits 0, 1 and 3 (check state and selection): what a restored state clears.
constexpr uint8_t YMenuItemRestoredBits = YListItemFlags::CheckMask | YListItemFlags::Selected;

// The list of menu entries: the state neither keeps the current entry nor the
// checks, and restoring clears both.
template <class Item>
using YMenuItemListBoxT = YListBoxControlStateT<YList<Item, 2>, YMenuItemRestoredBits>;
