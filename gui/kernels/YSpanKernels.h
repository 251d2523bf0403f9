#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "gui/kernels/YBlendPixel.h"
#include "gui/kernels/YBlendRows.h"
#include "foundation/YColorOp.h"

class YBitmap;

enum class YSpanOrientation
{
    Horizontal,
    Vertical,
};

// One row or one column of pixels in a single colour at full coverage, so the
// weight of every pixel is the colour's alpha. The outlines draw their edges
// with them, and the scan-line fills their runs.
//
// Horizontal: Draw(target, x1, y, x2, colour) draws row y from column x1 to
// column x2. Vertical: Draw(target, x, y1, y2, colour) draws column x from row
// y1 to row y2. Both ends are included and may come in either order; a row
// (column) outside the clip rectangle draws nothing, the run is clamped to the
// clip once and visited left to right (top to bottom), each pixel once.
template <YSpanOrientation Orientation, YColorOp Mode> struct YSpanKernel
{
    static void Draw(YBitmap& target, int32_t a, int32_t b, int32_t c,
                     const YColor& colour) noexcept;
};
