#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YRectangle.h"
#include "gui/drawing/YDrawer.h"

// Geometry shared by the controls that show a row of overlapping cells (menu bar entries,
// tabs).

// The first of the cells whose rectangle (cellRect(index)) holds the point, else -1:
// where neighbours overlap the earlier one answers.
template <class CellRect>
int32_t YFirstCellAt(int32_t count, const CellRect& cellRect, int32_t x, int32_t y)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (cellRect(i).Contains(x, y))
            return i;
    }
    return -1;
}

// Where a cell's content goes: the rectangle without the style's left and right sizes.
inline YRectangle YCellContentRect(const YRectangle& rectangle, int32_t left, int32_t right)
{
    YRectangle area = rectangle;
    area.left += left;
    area.right -= right;
    return area;
}

// Draws a cell's caption in the given state, leaving the drawer's state as it was.
inline void YDrawCellCaption(YDrawer& drawer, const YContent& caption, const YRectangle& rectangle,
                             YDrawState state)
{
    if (caption.IsNull())
        return;
    const YDrawState saved = drawer.GetState();
    drawer.SetState(state);
    caption->Draw(caption, drawer, rectangle);
    drawer.SetState(saved);
}
