#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// Both rounded rectangles round their corners with r, the radius lowered to
// half the smaller side (halves truncated toward zero) and to
// YLargestRoundRadius, a negative one taken as 0. The corner centres are the
// columns left + r and right - r and the rows top + r and bottom - r. A
// rectangle with right < left or bottom < top draws nothing.

// The one-pixel outline with quarter-circle corners: the straight edges at
// 255 (top and bottom rows from left + r to right - r - 1, left and right
// columns from top + r to bottom - r - 1, each cut to the clip), their four
// end pixels (right - r, bottom), (right - r, top), (right, bottom - r),
// (left, bottom - r), then the four arcs of YWalkCircleArcs. For r >= 1 no
// pixel is combined twice. With r = 0 it is the plain outline of
// YPixelKernel<Rectangle, Mode>, corners once each (a rectangle one pixel
// high or wide has its pixels twice there).
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::RoundRectangle, Mode>
{
    static void Draw(YBitmap& target, const YRectangle& rectangle, int32_t radius,
                     const YColor& colour) noexcept;
};

// The filled rectangle with quarter-disc corners: three bands at 255 (the
// rows above the top centres and those from the bottom centres down, between
// the corner columns; the rows between the centres across the whole width),
// then the corner rows, dy from -r to r, at row top + r + dy above the centre
// rows and bottom - r + dy from them down. A corner row holds n =
// trunc(sqrt(r * r - (|dy| - 0.5)^2) + 0.99) pixels left of the left centre
// and n + 1 from the right centre on, in single precision; its outermost
// pixels, and every pixel of the rectangle's top and bottom rows, take
// YDiscCoverage about their corner's centre, the others 255. Which rows are
// the top and bottom ones does not depend on the clip. Each pixel is
// combined once; with r = 0 the whole rectangle is filled at 255.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::FillRoundRectangle, Mode>
{
    static void Draw(YBitmap& target, const YRectangle& rectangle, int32_t radius,
                     const YColor& colour) noexcept;
};
