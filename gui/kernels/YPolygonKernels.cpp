/*
 * Fills a polygon row by row from a table of its sloping and upright sides. YFillPolygon turns the
 * points into that table and hands it to the kernel, which sorts it and moves each edge into an
 * active list when its top row is reached. FillRow then pairs the active edges into spans and
 * blends them. FillRow relies on the active edges being in column order, so stepping, joining and
 * sorting must all be done before the next row is filled.
 */
#include "gui/kernels/YPolygonKernels.h"

#include <algorithm>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YSpanKernels.h"

int YComparePolygonEdges(const YPolygonEdge& a, const YPolygonEdge& b) noexcept
{
    const int64_t rows = int64_t(a.y) - b.y;
    const int64_t difference = rows != 0 ? rows : int64_t(a.x) - b.x;
    // Only the sign is returned, as narrowing the 64-bit difference to int could flip it:
    // 2147483647 - (-1) is 2^31, which does not fit.
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
}

void YBuildPolygonEdges(const YList<YPoint>& points, YList<YPolygonEdge>& edges)
{
    const int32_t count = points.Count();
    for (int32_t k = 0; k < count; ++k)
    {
        // The first point is paired with the last, which closes the outline. A lone point is its
        // own predecessor and so adds no edge.
        const YPoint& previous = points[k == 0 ? count - 1 : k - 1];
        const YPoint& point = points[k];
        if (previous.y == point.y)
            continue;
        // The ends are swapped where needed so that the walk can run downward: from (5, 8) to (1,
        // 2) the edge has top (1, 2), bottom (5, 8) and direction -1.
        const bool upward = previous.y > point.y;
        const YPoint& top = upward ? point : previous;
        const YPoint& bottom = upward ? previous : point;
        edges.Add(YPolygonEdge{top.x, top.y, top.x, top.y, bottom.x, bottom.y, upward ? -1 : 1});
    }
}

namespace
{
// The edge's column on its current row. |xBottom - xTop| and y - yTop are
// below 2^32, so their product fits an unsigned 64-bit integer.
int32_t ColumnOf(const YPolygonEdge& e) noexcept
{
    const int64_t across = int64_t(e.xBottom) - e.xTop;
    const uint64_t magnitude = uint64_t(across < 0 ? -across : across);
    // The divisor is not zero because sides with both ends on one row never enter the table. From
    // (0, 0) to (10, 4), row 1 gives 10 * 1 / 4 = 2; the mirrored edge from column 10 to 0 gives
    // 10 - 2 = 8.
    const uint64_t offset =
        magnitude * uint64_t(int64_t(e.y) - e.yTop) / uint64_t(int64_t(e.yBottom) - e.yTop);
    return int32_t(across < 0 ? e.xTop - int64_t(offset) : e.xTop + int64_t(offset));
}

int CompareColumns(const YPolygonEdge& a, const YPolygonEdge& b) noexcept
{
    return a.x > b.x ? 1 : (a.x < b.x ? -1 : 0);
}

// The spans of row y between the n active edges e, in column order.
template <YColorOp Mode>
void FillRow(YColor* row, const YPolygonEdge* e, int32_t n, const YRectangle& clip,
             const YColor& colour) noexcept
{
    // The first column not yet filled: no pixel is combined twice, even where
    // spans touch or overlap.
    int64_t next = clip.left;
    for (int32_t i = 0; i < n;)
    {
        const int32_t d = e[i].direction;
        next = std::max<int64_t>(next, e[i].x);
        int32_t j = i + 1;
        // Stopping before the last edge leaves that edge to close the span whatever its direction
        // is.
        while (j < n - 1)
        {
            if (j < n - 2 && e[j].x == e[j + 1].x && e[j].direction != e[j + 1].direction)
                j += 2;
            else if (e[j].direction != d)
                break;
            else
                ++j;
        }
        if (j < n - 2 && e[j].x != e[j - 1].x)
        {
            // Columns 0, 4, 6, 9 with directions +1, -1, -1, +1: the edge at 4 would close the
            // span, the one at 6 is taken in, and the span is 0 to 6. The edge at 9 then stands
            // alone and fills its own pixel.
            while (j < n - 2 && e[j + 1].direction != d)
                ++j;
        }
        // An edge left over at the end has no partner, j is then n, and the span closes on the
        // edge itself.
        const int64_t end = e[std::min(j, n - 1)].x;
        i = j + 1;
        if (next > clip.right || end < clip.left)
            continue;
        const int64_t last = std::min<int64_t>(end, clip.right);
        // A span already covered by an earlier one has nothing left. After 2 to 6, a span from 6
        // to 9 starts at 7.
        if (last < next)
            continue;
        YBlendRow<Mode>(row + next, last - next + 1, colour);
        next = last + 1;
    }
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::FillPolygon, Mode>::Draw(YBitmap& target,
                                                           YList<YPolygonEdge>& edges,
                                                           const YColor& colour)
{
    const int32_t count = edges.Count();
    if (count == 0 || target.GetPixels() == nullptr)
        return;
    // The caller's table itself is reordered.
    edges.QuickSort(0, count - 1, YComparePolygonEdges);
    const YRectangle clip = target.GetClipRectangle();
    const int64_t width = target.GetWidth();
    YList<YPolygonEdge> active;
    int32_t taken = 0;
    // 64 bits: the row after an edge that ends on the last 32-bit row.
    int64_t y = edges[0].y;
    // Takes edges while their top row equals y. This works only because the table is sorted by row
    // and y grows by one at a time, so no starting row is passed over.
    auto join = [&]
    {
        while (taken < count && edges[taken].y == y)
            active.Add(edges[taken++]);
    };
    join();
    // The walk ends at the first row without an active edge. A closed outline has no such gap
    // between its top and bottom rows.
    while (active.Count() > 0 && y <= clip.bottom)
    {
        // Rows above the clip are still stepped through, because edges join the active list only
        // on their own top row.
        if (y >= clip.top)
            FillRow<Mode>(target.GetPixels() + y * width, active.Items(), active.Count(), clip,
                          colour);
        for (int32_t i = 0; i < active.Count();)
        {
            YPolygonEdge& e = active[i];
            // Tested before stepping, so an edge still counts on its bottom row. Where the outline
            // runs on through a vertex, both edges are therefore active on that row, and FillRow
            // has to pass over one of them.
            if (e.y >= e.yBottom)
            {
                active.RemoveAt(i);
                continue;
            }
            ++e.y;
            e.x = ColumnOf(e);
            ++i;
        }
        ++y;
        join();
        // Joined edges sit at the end of the list and stepped ones may have crossed. The first row
        // needs no such sort, since the table is already in column order within a row.
        active.BubbleSort(CompareColumns);
    }
}

template <YColorOp Mode>
void YFillPolygon(YBitmap& target, const YList<YPoint>& points, const YColor& colour)
{
    YList<YPolygonEdge> edges;
    YBuildPolygonEdges(points, edges);
    YPixelKernel<YDrawOperation::FillPolygon, Mode>::Draw(target, edges, colour);
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::FillPolygon, YColorOp::Mode>;                     \
    template void YFillPolygon<YColorOp::Mode>(YBitmap&, const YList<YPoint>&, const YColor&);
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
