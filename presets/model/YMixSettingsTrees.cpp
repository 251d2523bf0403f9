/*
 * Merges one settings tree into another by random draws and consumes the source on the way, so the
 * second loop meets only the source items that found no partner. The draws share one process-wide
 * state, so their number and order decide the outcome.
 */
#include "presets/model/YMixSettingsTrees.h"

#include <cstdint>

#include "foundation/YProcessRandomStates.h"
#include "services/YXMLItem.h"

namespace
{

uint32_t Draw() noexcept
{
    return YProcessRandomStates::NextState() >> 16;
}

} // namespace

void YMixSettingsTrees(YXMLItem& result, YXMLItem& source, bool recursive)
{
    if ((Draw() & 1) != 0)
        result.SetText(source.GetText());
    for (int32_t i = 0; i < result.GetSubItemCount(); ++i)
    {
        YXMLItem& item = *result.GetSubItem(i);
        YXMLItem* match = source.FindSubItem(item.GetName());
        if (match == nullptr)
            continue;
        // Without recursive, 2 to 7 keep the item as 0 does: r = 13 gives 5.
        const uint32_t choice = Draw() & 7;
        if (choice == 1)
            item.Assign(*match);
        else if (choice >= 2 && recursive)
            YMixSettingsTrees(item, *match, true);
        // Comes last, as the branches above still read match; a kept item's match goes too, or it
        // would be appended below.
        YXMLItem::DeleteItem(match);
    }
    for (int32_t i = 0; i < source.GetSubItemCount(); ++i)
    {
        const YXMLItem& item = *source.GetSubItem(i);
        if ((Draw() & 1) != 0)
        {
            // Only the item itself joins: its own sub items stay behind.
            YXMLItem* added = result.AddSubItem(item.GetName());
            added->SetText(item.GetText());
            for (const YAttribute* attribute : item.GetAttributes())
                added->SetAttribute(attribute->name, attribute->value);
        }
    }
    for (const YAttribute* attribute : source.GetAttributes())
    {
        if ((Draw() & 1) != 0)
            result.SetAttribute(attribute->name, attribute->value);
    }
}
