/*
 * Lays out one line of controls and works out the room that line takes. Arrange and ComputeSize
 * follow the same path: pick the axis along the line (1 is vertical, 0 horizontal), let SumExtents
 * fill the totals, and go on only when its result is above zero. Arrange then hands the totals to
 * ArrangeLine, while ComputeSize turns them into used and needed sizes.
 */
#include "gui/layouts/YLayoutClient.h"

#include "gui/layouts/YLayoutInternal.h"

YRectangle YLayoutClient::Arrange(YControl*, const YRectangle& area)
{
    if (m_controls.IsEmpty())
        return YLayoutUsedUp;
    const int32_t along = IsVertical() ? 1 : 0;
    const int32_t spacing = GetSpacing();
    LineTotals totals;
    if (SumExtents(along, YHoldExtent(YExtentAlong(area, 1 - along)), CurrentSizeComputer(),
                   spacing, totals) > 0)
        ArrangeLine(along, area, totals.fixedTotal + totals.plasticFixedTotal, totals.ratioTotal,
                    spacing);
    return YLayoutUsedUp;
}

void YLayoutClient::ComputeSize(YControl*, YLayoutSizes& sizes, const SizeComputer& computer)
{
    if (m_controls.IsEmpty())
        return;
    const int32_t along = IsVertical() ? 1 : 0;
    const int32_t across = 1 - along;
    const int32_t spacing = GetSpacing();
    const int32_t thickness = GetThickness(across, computer);
    LineTotals totals;
    if (SumExtents(along, thickness, computer, spacing, totals) > 0)
    {
        const int32_t need = GetMinimalLineExtent(
            along, totals.fixedTotal + totals.plasticStretchTotal + totals.plasticFixedTotal,
            totals.ratioTotal, computer, spacing);
        // Across the line the layout takes its thickness and one spacing. With thickness 20,
        // spacing 4 and a needed width of 50, a vertical line adds 24 to the used width and leaves
        // 26 needed; the floor of 0 applies when it takes more than was needed.
        const int64_t taken = int64_t{thickness} + spacing;
        int32_t& neededAcross = along == 1 ? sizes.neededWidth : sizes.neededHeight;
        YAccumulate(along == 1 ? sizes.usedWidth : sizes.usedHeight, taken);
        YAccumulate(neededAcross, -taken);
        neededAcross = std::max(neededAcross, 0);
        YRaiseTo(along == 1 ? sizes.neededHeight : sizes.neededWidth, need);
    }
    YClearSpares(sizes);
}

uint8_t YLayoutClient::GetResizeFlags()
{
    uint8_t flags = 0;
    for (YControl* control : m_controls)
    {
        if (!control->IsVisible())
            continue;
        const YPoint ratio = control->GetLayoutRatio();
        if (ratio.x <= 0 && ratio.y <= 0)
            continue;
        const uint8_t own = control->GetResizeFlags();
        if (ratio.x > 0)
            flags |= own & 1;
        if (ratio.y > 0)
            flags |= own & 2;
    }
    return flags;
}
