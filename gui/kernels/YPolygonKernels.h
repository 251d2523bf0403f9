#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YPoint.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// One non-horizontal side of a polygon's outline as the scan conversion
// walks it: x is its column on its current row y; (xTop, yTop) is its upper
// end and (xBottom, yBottom) its lower one (yTop < yBottom); direction is +1
// where the outline runs downward along it, -1 where it runs upward.
struct YPolygonEdge
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t xTop = 0;
    int32_t yTop = 0;
    int32_t xBottom = 0;
    int32_t yBottom = 0;
    int32_t direction = 0;
};

// The edge order: by row, then by column, ascending (below 0, 0, above 0).
// The differences are taken in 64 bits, so edges far apart still compare
// the right way round.
int YComparePolygonEdges(const YPolygonEdge& a, const YPolygonEdge& b) noexcept;

// Appends the edge table of the outline through the points, closed from the
// last point back to the first: one edge per side, in walking order, each
// starting on its top row at its top column; sides with both ends on one row
// (horizontal ones, and a point repeated right after itself) are left out.
void YBuildPolygonEdges(const YList<YPoint>& points, YList<YPolygonEdge>& edges);

// The aliased scan conversion of the polygon whose non-horizontal sides the
// table holds, every pixel of every span combined with the colour by Mode at
// coverage 255, each pixel at most once, nothing outside the clip rectangle.
//
// The table is sorted once by the list's quicksort in the edge order; the
// rows run from the top edge's row down to the last row of the last edge or
// the clip's bottom row. An edge is active on every row from its top through
// its bottom row; on each row the active edges are stepped (an edge past its
// bottom row leaves) and their column recomputed from their ends as
// xTop + (xBottom - xTop) * (y - yTop) / (yBottom - yTop), truncated toward
// zero and exact for any coordinates; edges starting on the new row join in
// table order, and the active list is put back in column order by the
// stable two-way bubble sort.
//
// The spans of a row: walking the active edges from the left, a span opens at
// the first edge not yet taken and closes at the first edge of the other
// direction, passing over pairs of coincident edges of opposite directions
// (a vertex where the outline turns back) and edges of its own direction (a
// vertex where it runs on); a closing edge apart from its predecessor takes
// in the following edges of the other direction but the last. The span runs
// from its opening edge's column, or the first column not yet filled, to its
// closing edge's column, both included, within the clip; one that would end
// left of where it starts draws nothing. So a simple outline fills even-odd,
// both boundary columns included, and horizontal sides add nothing of their
// own.
//
// Unlike the other kernels it allocates: its active list. Growing it may
// throw "Out of memory."; the list is freed on every way out, and the pixels
// written until then stay.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::FillPolygon, Mode>
{
    static void Draw(YBitmap& target, YList<YPolygonEdge>& edges, const YColor& colour);
};

// The polygon through the points, closed from the last to the first, filled
// with the colour by Mode: the edge table built and handed to the kernel,
// then freed (also when growing a table throws). Fewer than two distinct rows
// draw nothing.
template <YColorOp Mode>
void YFillPolygon(YBitmap& target, const YList<YPoint>& points, const YColor& colour);
