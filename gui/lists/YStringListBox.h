#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxT.h"

// A list item that is a text: it keeps no content, so a changed text shows at the
// next paint without a call on the list.
class YStringListBoxItem
{
public:
    // The data belongs to the item and is deleted with it.
    static constexpr int32_t OwnedData = 2;

    YStringListBoxItem() = default;
    explicit YStringListBoxItem(const YString& text, uint8_t flags = YListItemFlags::Enabled |
                                                                     YListItemFlags::HasCheckBox)
        : flags(flags), text(text)
    {
    }
    YStringListBoxItem(const YStringListBoxItem&) = delete;
    YStringListBoxItem& operator=(const YStringListBoxItem&) = delete;
    ~YStringListBoxItem() { SetData(0, 0); }

    // A fresh content showing the text on one line, so that its height does not
    // depend on the width.
    YContent MakeContent() const;
    // Deletes owned data first; mode OwnedData makes the item own the object the
    // value points to.
    void SetData(int32_t mode, uint64_t value);
    void SetOwnedData(YObject* object) { SetData(OwnedData, reinterpret_cast<uint64_t>(object)); }

    uint8_t flags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox;
    YString text;
    int32_t dataMode = 0;
    uint64_t data = 0;
};

template <> struct YListItemTraits<YStringListBoxItem> : YListItemOwnFlags<YStringListBoxItem>
{
    static YContent GetContent(const YStringListBoxItem& item) { return item.MakeContent(); }
    static YString GetText(const YStringListBoxItem& item) { return item.text; }
    static void Delete(YStringListBoxItem* item) noexcept { delete item; }
};

extern template class YListBoxT<YList<YStringListBoxItem, 2>>;

// The list of plain texts.
using YStringListBox = YListBoxT<YList<YStringListBoxItem, 2>>;
