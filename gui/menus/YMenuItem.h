#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"
#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YMenuItemListBox.h"

class YBitmap;
class YMenu;
class YMenuBase;

// One entry of a popup menu: what it shows (usually a styled-text row of an icon cell
// and a text cell), the tag it reports when chosen, whether it can be chosen, an
// optional sub-menu and an event posted when the user chooses it. Items are plain
// objects: the menu's list draws and measures their content.
class YMenuItem : public YObject
{
public:
    // Enabled, and a check box where the list shows item check boxes.
    static constexpr uint8_t DefaultFlags = YListItemFlags::Enabled | YListItemFlags::HasCheckBox;
    // The attachment belongs to the item.
    static constexpr int32_t OwnedAttachment = 2;

    // Shows the content (one more reference to it).
    YMenuItem(const YContent& content, int64_t tag);
    // A row of the standard icon (none for -1) and the text; the text is mark-up.
    YMenuItem(const YString& text, int32_t icon, int64_t tag);
    // The same with a bold title line above a description line.
    YMenuItem(const YString& title, const YString& description, int32_t icon, int64_t tag);
    // A row of the image (kept by the caller, it must outlive the item) and the text.
    YMenuItem(const YString& text, YBitmap* image, int64_t tag);
    YMenuItem(const YMenuItem&) = delete;
    YMenuItem& operator=(const YMenuItem&) = delete;
    // Deletes an owned sub-menu and an owned attachment.
    ~YMenuItem() override;

    YContent GetContent() const { return content; }
    bool IsEnabled() const noexcept { return (flags & YListItemFlags::Enabled) != 0; }
    void SetEnabled(bool enabled) noexcept
    {
        flags = static_cast<uint8_t>(enabled ? flags | YListItemFlags::Enabled
                                             : flags & ~YListItemFlags::Enabled);
    }
    // The item becomes the sub-menu's owner when owns is set.
    void SetSubMenu(YMenu* menu, bool owns) noexcept
    {
        subMenu = menu;
        ownsSubMenu = owns;
    }
    // The sub-menu as a member of a menu chain (null for none).
    YMenuBase* GetSubMenuBase() const noexcept;
    // The item owns the object from then on (null drops the one it owned).
    void SetOwnedAttachment(YObject* object);
    // Posts the chosen event (when it has handlers) with the item as sender; the tag.
    int64_t Choose();

    // The text with "&", "<" and ">" written as entities, so that a name from the file
    // system shows literally in an item's mark-up.
    static YString PlainText(const YString& text);
    // The icon cell of a row: the standard icon's image element, empty for -1 and for
    // a number without a name.
    static YString IconCell(int32_t icon);

    uint8_t flags = DefaultFlags;
    int64_t tag = 0;
    YMenu* subMenu = nullptr;
    bool ownsSubMenu = false;
    YContent content;
    YEvent<YOnNotifyParams, YHandlerNoAdditionals> onChosen;
    int32_t attachmentKind = 0;
    YObject* attachment = nullptr;
};

template <> struct YListItemTraits<YMenuItem> : YMenuItemListTraits<YMenuItem>
{
};
