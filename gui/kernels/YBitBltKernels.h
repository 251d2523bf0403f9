#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// The clipping of an unscaled transfer: the rectangle is cut to the clip, a
// source point left of or above the source moves the rectangle's start, and
// the rectangle is cut where the source ends; the source point moves with
// every cut on the left and top. True with the narrowed rectangle and source
// point when something is left to copy (the rectangle then lies inside the
// clip, the copied source area inside the source); false, with the rectangle
// made empty, when nothing is.
bool YClipBitBlt(YRectangle& rectangle, YPoint& sourcePoint, const YRectangle& clip,
                 int32_t sourceWidth, int32_t sourceHeight) noexcept;

// Copies the source area whose left-top pixel is the source point onto the
// rectangle, at the same size, each source pixel combined with its target
// pixel by Mode under the colour's alpha (the source form of the colour
// operations). Rows top to bottom, pixels left to right, each source pixel
// read just before its target pixel is written: a source that is the target
// and overlaps it below or to the right reads pixels this call wrote.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::BitBlt, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YBitmap& source,
                     YPoint sourcePoint, const YColor& colour) noexcept;
};
