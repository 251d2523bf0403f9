#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YAlphaMask;
class YBitmap;

// One colour drawn through an 8-bit coverage mask: each target pixel of the
// rectangle takes the colour by Mode, its weight the colour's alpha scaled by
// the coverage of the mask pixel under it ((A + 1) * k) >> 8; AddAndOverflow
// adds the colour whatever the coverage. With inverted set the coverage is
// 255 - k.
//
// The mask point is the mask pixel under the rectangle's left-top corner. The
// rectangle is clipped in place as the unscaled transfers clip (YClipBitBlt):
// to the clip rectangle, then where the mask starts and where it ends, so
// coverage is only ever read inside the mask's own width and height; an
// inverted rectangle, or a mask point at or beyond the mask's size, draws
// nothing.
//
// Without a span list every pixel of the clipped rectangle is handed to the
// operation once, coverage 0 included, in bands of the mask's rows of tiles
// and a tile at a time (each pixel once, so the bytes are those of rows top
// to bottom, pixels left to right).
// With one, only the columns of its spans are, each span cut to the clipped
// rectangle, in list order, the walk ending at the first span below the
// rectangle; spans above it are passed over wherever they stand in the list,
// so a list out of order never leads outside the rectangle.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::AlphaMask, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YAlphaMask& mask,
                     YPoint maskPoint, const YColor& colour, bool inverted = false) noexcept;
};
