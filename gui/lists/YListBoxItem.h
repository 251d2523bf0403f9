#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

// The flags byte every list item carries, as the list reads and writes it.
struct YListItemFlags
{
    // Bits 0-1: 0 unchecked, 1 checked, 2 grayed; 3 is drawn as checked.
    static constexpr uint8_t CheckMask = 3;
    static constexpr uint8_t Enabled = 4;
    static constexpr uint8_t Selected = 8;
    static constexpr uint8_t HasCheckBox = 32;
};

// The plain list item: a flags byte, a shared content and data of the caller's.
class YListBoxItem
{
public:
    // The data belongs to the item and is deleted with it.
    static constexpr int32_t OwnedData = 2;

    YListBoxItem() = default;
    explicit YListBoxItem(const YContent& content,
                          uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox)
        : flags(flags), content(content)
    {
    }
    YListBoxItem(const YListBoxItem&) = delete;
    YListBoxItem& operator=(const YListBoxItem&) = delete;
    // Deletes owned data; the content reference goes with the handle.
    ~YListBoxItem();

    YString GetText() const { return content.GetText(); }
    // The item owns the object from then on (null drops what it owned).
    void SetOwnedData(YObject* object);
    YObject* GetOwnedData() const noexcept
    {
        return dataMode == OwnedData ? reinterpret_cast<YObject*>(data) : nullptr;
    }

    uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox;
    YContent content;
    int32_t dataMode = 0;
    // With OwnedData a pointer to the owned object, else a value the owner reads.
    uint64_t data = 0;
};

// What a list needs to know of its item type. Each item type gives its own
// specialisation; the list's operations read items only through it.
template <class Item> struct YListItemTraits;

// The flag operations of an item type that keeps flags and check state in its
// own "flags" byte.
template <class Item> struct YListItemOwnFlags
{
    static uint8_t GetFlags(const Item& item) noexcept { return item.flags; }
    static void SetFlags(Item& item, uint8_t flags) noexcept { item.flags = flags; }
    static int32_t GetCheck(const Item& item) noexcept
    {
        return item.flags & YListItemFlags::CheckMask;
    }
    static void SetCheck(Item& item, int32_t state) noexcept
    {
        item.flags = static_cast<uint8_t>((item.flags & ~YListItemFlags::CheckMask) |
                                          (state & YListItemFlags::CheckMask));
    }
};

template <> struct YListItemTraits<YListBoxItem> : YListItemOwnFlags<YListBoxItem>
{
    // A new reference to what the item shows.
    static YContent GetContent(const YListBoxItem& item) { return item.content; }
    static YString GetText(const YListBoxItem& item) { return item.GetText(); }
    static void Delete(YListBoxItem* item) noexcept { delete item; }
};
