#pragma once

// A plain reference of the renderer's arithmetic, written from the rules as
// stated (the colour operations, the transfer clipping, the stretch mapping
// and the bilinear sample), sharing no code with the renderer: one pixel at
// a time, 64-bit integers, loops that follow the stated steps in order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"

class YBitmap;

namespace Model
{
// A picture held apart from YBitmap.
struct Picture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<YColor> pixels;

    YColor& At(int64_t x, int64_t y) { return pixels.at(std::size_t(y * width + x)); }
    const YColor& At(int64_t x, int64_t y) const { return pixels.at(std::size_t(y * width + x)); }
};
Picture Of(const YBitmap& bitmap);

// Operation op (1 to 16) on target pixel t with colour (or source pixel) c
// at weight w; any other op leaves t.
YColor Combine(int op, YColor t, YColor c, int64_t w);
// The colour form: w = ((C.A + 1) * k) >> 8.
YColor BlendColour(int op, YColor t, YColor c, int coverage);
// The source form: w = ((S.A + 1) * alpha) >> 8; the source's colour stands
// for the colour, and w for its alpha.
YColor BlendSource(int op, YColor t, YColor s, int alpha);

// The unscaled transfer onto target within clip; source may be &target.
void BitBlt(Picture& target, const YRectangle& clip, const Picture* source, YRectangle r,
            YPoint sourcePoint, int op, int alpha);

// The bilinear sample, positions kept inside the picture.
YColor Sample(const Picture& source, float x, float y);

void StretchBlt(Picture& target, const YRectangle& clip, const Picture& source, YRectangle r,
                float sl, float st, float sr, float sb, int op, int alpha);
void StretchBltH(Picture& target, const YRectangle& clip, const Picture& source, YRectangle r,
                 float sl, int32_t st, float sr, int32_t sb, int op, int alpha);
void StretchBltV(Picture& target, const YRectangle& clip, const Picture& source, YRectangle r,
                 int32_t sl, float st, int32_t sr, float sb, int op, int alpha);
} // namespace Model
