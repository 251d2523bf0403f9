#include "gui/layouts/YLayoutSide.h"

#include <algorithm>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/layouts/YLayoutInternal.h"

bool YLayoutSide::IsColumn() const
{
    if (m_direction < 0 || m_direction > 3)
        throw YException(YTranslate("Invalid side-layout direction."));
    return m_direction == 0 || m_direction == 2;
}

YControl* YLayoutSide::LonePlasticControl() const
{
    if (m_controls.Count() != 1)
        return nullptr;
    YControl* control = m_controls[0];
    return control->IsVisible() && control->Flags().Plastic() ? control : nullptr;
}

YRectangle YLayoutSide::Arrange(YControl*, const YRectangle& area)
{
    if (m_controls.IsEmpty())
        return area;
    const bool column = IsColumn();
    const int32_t along = column ? 1 : 0;
    const int32_t across = 1 - along;
    const int32_t spacing = GetSpacing();
    if (YControl* plastic = LonePlasticControl())
    {
        // Its extent across the strip follows from the area's extent along it.
        YSize minimal = plastic->GetStoredMinimalSize();
        (column ? minimal.width : minimal.height) =
            YPlasticExtent(plastic, along, YExtentAlong(area, along));
        plastic->SetStoredMinimalSize(minimal);
    }

    const CurrentSizeComputer computer;
    const int32_t thickness = GetThickness(across, computer);
    LineTotals totals;
    if (SumExtents(along, thickness, computer, spacing, totals) == 0 || thickness <= 0)
        return area;
    YRectangle line = area;
    YRectangle rest = area;
    const int64_t taken = int64_t{thickness} + spacing;
    switch (m_direction)
    {
    case 0:
        line.right = YSaturate(int64_t{area.left} + thickness - 1);
        rest.left = YSaturate(area.left + taken);
        break;
    case 1:
        line.bottom = YSaturate(int64_t{area.top} + thickness - 1);
        rest.top = YSaturate(area.top + taken);
        break;
    case 2:
        line.left = YSaturate(int64_t{area.right} - thickness + 1);
        rest.right = YSaturate(area.right - taken);
        break;
    default:
        line.top = YSaturate(int64_t{area.bottom} - thickness + 1);
        rest.bottom = YSaturate(area.bottom - taken);
        break;
    }
    ArrangeLine(along, line, totals.fixedTotal + totals.plasticFixedTotal, totals.ratioTotal,
                spacing);
    return rest;
}

void YLayoutSide::ComputeSize(YControl*, YLayoutSizes& sizes, const SizeComputer& computer)
{
    if (m_controls.IsEmpty())
        return;
    const bool column = IsColumn();
    const int32_t along = column ? 1 : 0;
    const int32_t across = 1 - along;
    bool anyVisible = false;
    for (YControl* control : m_controls)
        anyVisible = anyVisible || control->IsVisible();
    const int32_t thickness = GetThickness(across, computer);
    if (!anyVisible || thickness <= 0)
        return;
    const int32_t spacing = GetSpacing();
    LineTotals totals;
    SumExtents(along, thickness, computer, spacing, totals);
    const int32_t need = GetMinimalLineExtent(along, totals.fixedTotal + totals.plasticFixedTotal,
                                              totals.ratioTotal, computer, spacing);

    const int64_t taken = int64_t{thickness} + spacing;
    int32_t& used = column ? sizes.usedWidth : sizes.usedHeight;
    int32_t& neededAcross = column ? sizes.neededWidth : sizes.neededHeight;
    int32_t& neededAlong = column ? sizes.neededHeight : sizes.neededWidth;
    YAccumulate(used, taken);
    YAccumulate(neededAcross, -taken);
    // The spacing after the strip is spare while nothing needs the area beside it. The
    // spacing of a strip taken before from the opposite side is not: one spacing must
    // stay between the two, and this strip's is the one that may go.
    int32_t* const spares[] = {&sizes.spareLeft, &sizes.spareTop, &sizes.spareRight,
                               &sizes.spareBottom};
    for (int32_t side = 1; side < 4; ++side)
        *spares[(m_direction + side) % 4] = 0;
    *spares[m_direction] = std::max(0, std::min(spacing, YSaturate(-int64_t{neededAcross})));
    neededAcross = std::max(neededAcross, 0);
    YRaiseTo(neededAlong, need);
}

void YLayoutSide::GetMinimalSize(YControl* owner, YLayoutSizes& sizes)
{
    if (YControl* plastic = LonePlasticControl(); plastic != nullptr && owner != nullptr)
    {
        const bool column = IsColumn();
        // The control is never placed shorter along the strip than its own minimal
        // extent, so its extent across is measured for no less: measured for a narrower
        // strip (an owner without a minimal client size gives 0), a wrapping text comes
        // out shorter than it will be, and the strip overlaps what is placed after it.
        const YSize client = owner->GetMinimalClientSize();
        YSize minimal = plastic->GetStoredMinimalSize();
        if (column)
            minimal.width = YPlasticExtent(
                plastic, 1, std::max(owner->ScaleSizeY(client.height), minimal.height));
        else
            minimal.height = YPlasticExtent(
                plastic, 0, std::max(owner->ScaleSizeX(client.width), minimal.width));
        plastic->SetStoredMinimalSize(minimal);
        ComputeSize(owner, sizes, MinimalSizeComputer());
        // Nor is the strip shorter than that extent: a text that stretches along the
        // strip is counted for nothing there, and a window otherwise narrower than its
        // wrapped text's minimal width squeezes the text below it and overlaps what follows.
        const int32_t extent = column ? minimal.height : minimal.width;
        YRaiseTo(column ? sizes.neededHeight : sizes.neededWidth,
                 YAddSaturated(extent, 2 * int64_t{YLayoutBorder(plastic, column ? 1 : 0)}));
        return;
    }
    ComputeSize(owner, sizes, MinimalSizeComputer());
}

uint8_t YLayoutSide::GetResizeFlags()
{
    if (m_direction < 0 || m_direction > 3)
        return 0;
    const int32_t along = m_direction == 0 || m_direction == 2 ? 1 : 0;
    const uint8_t bit = along == 0 ? 1 : 2;
    for (YControl* control : m_controls)
    {
        if (control->IsVisible() && YAlong(control->GetLayoutRatio(), along) >= 1 &&
            (control->GetResizeFlags() & bit) != 0)
            return bit;
    }
    return 0;
}
