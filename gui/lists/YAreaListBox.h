#pragma once

#include "gui/lists/YListBoxItem.h"
#include "gui/lists/YListBoxSupport.h"

// The traits of a list over area records, which keep their flags (the check state
// is the area's enabled state) and their name: every row is the style's list row
// height, the name is the row's text and key. The owner of the record type gives
// YListItemTraits<Area> these traits and declares the list's instance.
template <class Area> struct YAreaListItemTraits : YListItemOwnFlags<Area>
{
    static constexpr bool StyleRowHeight = true;

    static YContent GetContent(const Area& area)
    {
        return YListBoxSupport::MakeTextContent(area.name);
    }
    static YString GetText(const Area& area) { return area.name; }
    static void Delete(Area* area) noexcept { delete area; }
};
