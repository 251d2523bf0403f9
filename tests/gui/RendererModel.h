#pragma once

// A plain reference of the renderer's arithmetic, written from the rules as
// stated (the colour operations, the transfer clipping, the stretch mapping,
// the bilinear sample, the spans, outlines and fills, the integer and the
// fractional line), sharing no code with the renderer: one pixel at a time,
// 64-bit integers (128 where a product may need them), loops that follow the
// stated steps in order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "foundation/YPointF.h"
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

// A pixel a shape hands to its colour operation, with its coverage, in the
// order the shape draws.
struct Visit
{
    int64_t x = 0;
    int64_t y = 0;
    int coverage = 0;

    friend bool operator==(const Visit&, const Visit&) = default;
};
using Visits = std::vector<Visit>;

// Each visit combined into the target in order, by the colour form.
void Apply(Picture& target, const Visits& visits, int op, YColor colour);

// The run of a row (column) from one end to the other, either order, within
// the clip, at coverage 255.
Visits HorizontalSpan(const YRectangle& clip, int64_t x1, int64_t y, int64_t x2);
Visits VerticalSpan(const YRectangle& clip, int64_t x, int64_t y1, int64_t y2);
// The one-pixel outline: top row, bottom row, then the columns strictly
// between them.
Visits Outline(const YRectangle& clip, const YRectangle& r);
// The rectangle within the clip, rows top to bottom.
Visits Fill(const YRectangle& clip, const YRectangle& r);

// The clip of a segment between integer points, products exact.
bool ClipLine(const YRectangle& r, YPoint& a, YPoint& b);
// The integer line: clipped, then each step of the walk by its closed form
// (offset and distance of step k computed on their own, not carried from
// step to step), pixels outside the clip left out.
Visits IntegerLine(const YRectangle& clip, YPoint a, YPoint b);

// The clip of a segment between double points against the continuous
// rectangle of the clip's bounds.
bool ClipLineF(const YRectangle& clip, YPointF& a, YPointF& b);
// The fractional line: clipped, walked at unit steps and splatted.
Visits FractionalLine(const YRectangle& clip, YPointF a, YPointF b);
} // namespace Model
