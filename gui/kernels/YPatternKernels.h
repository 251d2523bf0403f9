#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// A rectangle of a pattern bitmap repeated over the target rectangle, each
// pattern pixel combined with its target pixel by Mode under the colour's
// alpha (the source form of the colour operations: the pattern pixel's alpha
// scaled to (alpha * (S.A + 1)) >> 8, on a scratch copy; AddAndOverflow adds
// the pattern's colour whatever the alphas).
//
// The anchor is the target point where the pattern rectangle's left-top pixel
// lies, every further copy a whole number of pattern widths and heights away:
// target pixel (x, y) takes pattern pixel (left + (x - anchor x) mod width,
// top + (y - anchor y) mod height), the remainders taken in 64 bits and never
// negative. The drawer passes the rectangle's own left-top corner, so that
// clipping cuts the tiling without moving it.
//
// The rectangle is clipped in place to the clip rectangle. The pattern
// rectangle is first cut to the pattern bitmap, so no pixel outside it is
// read; one that lies wholly outside, or is empty, draws nothing. Rows top to
// bottom, pixels left to right; the pattern is only read.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::PatBlt, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YBitmap& pattern,
                     const YRectangle& patternRectangle, const YColor& colour, int32_t anchorX,
                     int32_t anchorY) noexcept;
};
