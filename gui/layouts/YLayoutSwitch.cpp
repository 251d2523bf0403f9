/*
 * Gives the area to the first visible page and hands back what that page leaves over. Sizing looks
 * at the hidden pages as well, so the space asked for stays the same whichever page is shown.
 */
#include "gui/layouts/YLayoutSwitch.h"

#include "gui/layouts/YLayoutInternal.h"

YRectangle YLayoutSwitch::Arrange(YControl*, const YRectangle& area)
{
    YControl* page = nullptr;
    for (YControl* control : m_controls)
    {
        if (control->IsVisible())
        {
            page = control;
            break;
        }
    }
    // With no visible page the area goes back untouched, for the controls laid out next.
    if (page == nullptr)
        return area;
    const int64_t spacing = GetSpacing();
    YRectangle rest = area;
    YRectangle cell = area;
    const bool keepsWidth = YLayoutRatio(page, 0) == 0;
    const bool keepsHeight = YLayoutRatio(page, 1) == 0;
    if (keepsWidth)
    {
        const int64_t width = YEffectiveExtent(page, 0);
        rest.left = YSaturate(std::min<int64_t>(area.right, area.left + width + spacing - 1));
        // Edges are inclusive and summed in 64 bits: left 10 and width 50 give right 59, held to
        // the area's right edge.
        cell.right = YSaturate(std::min<int64_t>(area.right, area.left + width - 1));
    }
    if (keepsHeight)
    {
        const int64_t height = YEffectiveExtent(page, 1);
        rest.top = YSaturate(std::min<int64_t>(area.bottom, area.top + height + spacing - 1));
        cell.bottom = YSaturate(std::min<int64_t>(area.bottom, area.top + height - 1));
    }
    if (!keepsWidth && !keepsHeight)
        rest = YLayoutUsedUp;
    PlaceControl(page, cell);
    return rest;
}

void YLayoutSwitch::ComputeSize(YControl*, YLayoutSizes& sizes, const SizeComputer& computer)
{
    // The common height must be final before the widths, because a plastic page's width is
    // measured for it: pages 20 and 50 high are both measured at 50.
    int32_t height = 0;
    for (YControl* control : m_controls)
        height = std::max(height, computer.Vertical(control));
    int32_t width = 0;
    for (YControl* control : m_controls)
        width = std::max(width, control->Flags().Plastic() ? YPlasticExtent(control, 1, height)
                                                           : computer.Horizontal(control));
    YRaiseTo(sizes.neededWidth, width);
    YRaiseTo(sizes.neededHeight, height);
    YClearSpares(sizes);
}

uint8_t YLayoutSwitch::GetResizeFlags()
{
    uint8_t flags = 0;
    for (YControl* control : m_controls)
        flags |= control->GetResizeFlags();
    return flags;
}
