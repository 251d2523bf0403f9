/*
 * Sets fixed borders aside on the four sides of an area, leaving the rest to the following
 * layouts, and books them in the running size totals.
 */
#include "gui/layouts/YLayoutOccupyBorder.h"

#include "foundation/YStream.h"
#include "gui/layouts/YLayoutInternal.h"

void YLayoutOccupyBorder::Load(YXMLItem& element)
{
    YLayout::Load(element);
    ReadSetting(element, "x1", m_borderLeft);
    ReadSetting(element, "y1", m_borderTop);
    ReadSetting(element, "x2", m_borderRight);
    ReadSetting(element, "y2", m_borderBottom);
}

void YLayoutOccupyBorder::AddControl(YControl*)
{
    YThrowNotImplemented("add control to occupy-space layout");
}

YRectangle YLayoutOccupyBorder::Arrange(YControl*, const YRectangle& area)
{
    const int64_t left = int64_t{area.left} + m_borderLeft;
    const int64_t top = int64_t{area.top} + m_borderTop;
    // The far edges never fall below the near ones: for an area from 0 to 9 with borders of 6,
    // left is 6 and right is max(6, 3) = 6.
    return YRectangle{YSaturate(left), YSaturate(top),
                      YSaturate(std::max(left, int64_t{area.right} - m_borderRight)),
                      YSaturate(std::max(top, int64_t{area.bottom} - m_borderBottom))};
}

void YLayoutOccupyBorder::ComputeSize(YControl*, YLayoutSizes& sizes, const SizeComputer&)
{
    const int64_t spacing = GetSpacing();
    const int64_t across = int64_t{m_borderLeft} + m_borderRight;
    const int64_t down = int64_t{m_borderTop} + m_borderBottom;
    YAccumulate(sizes.usedHeight, down + spacing);
    YAccumulate(sizes.neededHeight, -(down + spacing));
    // Held at 0 before the width step, since a border larger than the outstanding need would leave
    // it negative.
    sizes.neededHeight = std::max(sizes.neededHeight, 0);
    YRaiseTo(sizes.neededWidth, across);
    YAccumulate(sizes.usedWidth, across + spacing);
    // With 100 needed, borders of 5 + 5 and spacing 2, 88 stays needed and used grows by 12.
    YAccumulate(sizes.neededWidth, -(across + spacing));
    sizes.neededWidth = std::max(sizes.neededWidth, 0);
    YRaiseTo(sizes.neededHeight, down);
    YClearSpares(sizes);
}
