#pragma once

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// The one-pixel outline of a rectangle at full coverage, as four spans: the
// top row and the bottom row from left to right (they own the corners), then
// the left and the right column over the rows strictly between them, drawn
// only when there is such a row. Corners may come in either order. A pixel
// both rows or both columns reach (a rectangle one pixel high or wide) is
// combined twice.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::Rectangle, Mode>
{
    static void Draw(YBitmap& target, const YRectangle& rectangle, const YColor& colour) noexcept;
};

// Every pixel of the rectangle inside the clip, combined once with the
// colour at full coverage, rows top to bottom. The rectangle is clipped in
// place.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::FillRectangle, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YColor& colour) noexcept;
};
