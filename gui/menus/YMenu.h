#pragma once

#include "foundation/YList.h"
#include "gui/menus/YMenuItem.h"
#include "gui/menus/YMenuT.h"

class YXMLItem;

// The popup menu of the toolkit's items: every context menu that lists items.
class YMenu : public YMenuT<YList<YMenuItem, 2>>
{
public:
    // Sub-menus read from XML nest at most this deep; deeper "item" elements become
    // plain items.
    static constexpr int32_t MaximalXmlDepth = 16;

    YMenu(YControl* owner, const YString& name) : YMenuT(owner, name) {}

    // Appends a separator: a disabled "<hline>" row that is never chosen.
    void AddSeparator();
    // The list box's settings, then each "item" element ("text", "icon", "id"); an item
    // with "item" elements of its own gets an owned sub-menu read from it.
    void LoadFromXml(YXMLItem& element) override;

    // An "id" value: an optional "-" and decimal digits up to the first other character,
    // held to the 32-bit range.
    static int64_t ParseTag(const YString& text);

private:
    void LoadItems(YXMLItem& element, int32_t depth);
};
