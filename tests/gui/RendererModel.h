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

// An edge of the polygon fill: x, y the current column and row.
struct Edge
{
    int64_t x = 0;
    int64_t y = 0;
    int64_t xTop = 0;
    int64_t yTop = 0;
    int64_t xBottom = 0;
    int64_t yBottom = 0;
    int64_t direction = 0;

    friend bool operator==(const Edge&, const Edge&) = default;
};
// The edges' quicksort as its steps read: by row, then column; selection
// sort below 8 records, else median of three, the partition from both ends,
// the lower part by recursion and the upper one by the loop.
void SortEdges(std::vector<Edge>& edges, int64_t first, int64_t last);
// The aliased scan-line fill of the closed outline through the points: the
// edge table, the active edges stepped row by row with their columns
// truncated toward the upper end, and the span rule of each row.
Visits PolygonFill(const YRectangle& clip, const std::vector<YPoint>& points);

// A run of non-zero coverage: row, first column, last column.
struct Run
{
    int64_t y = 0;
    int64_t first = 0;
    int64_t last = 0;

    friend bool operator==(const Run&, const Run&) = default;
};
// A coverage mask held apart from YAlphaMask: width x height bytes, rows from
// the top, and a run list when it has one.
struct Mask
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
    bool hasRuns = false;
    std::vector<Run> runs;

    uint8_t At(int64_t x, int64_t y) const { return coverage.at(std::size_t(y * width + x)); }
};
// The runs of every row, left to right.
std::vector<Run> RunsOf(const Mask& mask);
// What drawing through the mask hands to the colour operation: every target
// pixel of r inside the clip whose mask pixel (mask point + offset in r) lies
// in the mask, with its coverage (255 - k when inverted); with runs only the
// pixels of the runs, in run order.
Visits MaskDraw(const YRectangle& clip, const Mask& mask, YRectangle r, YPoint maskPoint,
                bool inverted);

// The pattern fill: every target pixel of r inside the clip takes the pattern
// pixel (left + (x - anchor x) mod width, top + (y - anchor y) mod height) of
// the pattern rectangle cut to the pattern, by the source form.
void PatBlt(Picture& target, const YRectangle& clip, const Picture& pattern, YRectangle r,
            YRectangle patternRectangle, YPoint anchor, int op, int alpha);
} // namespace Model
