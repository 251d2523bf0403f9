#pragma once

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// A one-pixel line in two alternating colours: pixels whose x + y is even
// take the first colour, the others the second, each combined by Mode at its
// colour's alpha (no weighting by coverage). The line is clipped to the
// target's clip, then walked along its major axis (y when the extents are
// equal) with the integer line's error terms: where the exact line falls
// between two rows (columns) the neighbour on its side is combined as well,
// at the same alpha. Both ends are drawn.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::DottedLineTo, Mode>
{
    static void Draw(YBitmap& target, YPoint from, YPoint to, const YColor& first,
                     const YColor& second) noexcept;
};
