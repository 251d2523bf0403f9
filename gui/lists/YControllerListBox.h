#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "gui/lists/YListBoxControlStateT.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxT.h"

// A row of a MIDI controller list: which record of the owner's array Records
// (a pointer to an array member) it stands for. The row's text and check state
// are the record's parameter name and enabled byte, read at every use; checking
// the row writes the record. Every row is the style's list row height, so that a
// record without a parameter name still shows its row and check box where the
// list measures its rows. The item owns nothing.
template <class Owner, auto Records> class YControllerListBoxItemT
{
public:
    YControllerListBoxItemT(Owner* owner, int32_t index,
                            uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox)
        : flags(flags), owner(owner), index(index)
    {
    }

    auto& GetRecord() const noexcept { return (owner->*Records)[index]; }

    // Bits 0 and 1 are the record's; the item never reads or writes its own.
    uint8_t flags;
    Owner* owner;
    int32_t index;
};

template <class Owner, auto Records> struct YListItemTraits<YControllerListBoxItemT<Owner, Records>>
{
    using Item = YControllerListBoxItemT<Owner, Records>;
    static constexpr uint8_t Check = YListItemFlags::CheckMask;
    static constexpr bool StyleRowHeight = true;

    static int32_t GetCheck(const Item& item) noexcept
    {
        return item.GetRecord().GetEnabledByte() & Check;
    }
    static uint8_t GetFlags(const Item& item) noexcept
    {
        return static_cast<uint8_t>((item.flags & ~Check) | GetCheck(item));
    }
    static void SetFlags(Item& item, uint8_t flags) noexcept
    {
        item.flags = static_cast<uint8_t>((flags & ~Check) | (item.flags & Check));
    }
    static void SetCheck(Item& item, int32_t state) noexcept
    {
        item.GetRecord().SetEnabled(state != 0);
    }
    static YContent GetContent(const Item& item)
    {
        return YListBoxSupport::MakeTextContent(item.GetRecord().parameterName);
    }
    static YString GetText(const Item& item) { return item.GetRecord().parameterName; }
    static void Delete(Item* item) noexcept { delete item; }
};

// The list over the controller items: its state is the control's alone, and a
// restored state clears the selection but never the records' enabled bytes.
template <class Item>
class YControllerListBoxT : public YListBoxControlStateT<YList<Item, 2>, YListItemFlags::Selected>
{
public:
    using Base = YListBoxControlStateT<YList<Item, 2>, YListItemFlags::Selected>;
    static constexpr int32_t ControllerCount = 32;

    // The list of the owner's 32 records, each row with a check box.
    YControllerListBoxT(YControl* parent, const YString& name, decltype(Item::owner) owner)
        : Base(parent, name)
    {
        this->SetFlag(Base::ItemChecks, true);
        for (int32_t i = 0; i < ControllerCount; ++i)
            this->AddItem(new Item(owner, i));
    }
};
