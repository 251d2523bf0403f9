/*
 * Draws rectangles with rounded corners, as an outline or filled. Both kernels limit the radius
 * first, fall back to the plain rectangle kernels when it is 0, and otherwise derive the lines
 * through the corner centres. The outline is put together from spans, single pixels and arcs, the
 * fill from three bands and the corner rows. The pieces meet without overlapping because the
 * straight parts stop one pixel short of the right and bottom centre lines, so a limit changed in
 * one piece must be matched in its neighbour.
 */
#include "gui/kernels/YRoundRectangleKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YCircleKernels.h"
#include "gui/kernels/YRectangleKernels.h"
#include "gui/kernels/YSpanKernels.h"

namespace
{
// 64 bits: the sides of a rectangle across the whole coordinate range do not
// fit 32.
int64_t CornerRadius(const YRectangle& r, int32_t radius) noexcept
{
    // The difference is one less than the width, which keeps the centres from crossing: columns 0
    // to 9 give 4 and centres 4 and 5, columns 0 to 8 give 4 and a single centre column 4.
    const int64_t half = std::min((int64_t(r.right) - r.left) / 2, (int64_t(r.bottom) - r.top) / 2);
    return std::clamp<int64_t>(std::min<int64_t>(radius, half), 0, YLargestRoundRadius);
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::RoundRectangle, Mode>::Draw(YBitmap& target,
                                                              const YRectangle& rectangle,
                                                              int32_t radius,
                                                              const YColor& colour) noexcept
{
    // Reversed corners must be turned away here, since the plain outline used for radius 0 would
    // draw them.
    if (target.GetPixels() == nullptr || rectangle.IsEmpty())
        return;
    const int64_t r = CornerRadius(rectangle, radius);
    if (r == 0)
    {
        YPixelKernel<YDrawOperation::Rectangle, Mode>::Draw(target, rectangle, colour);
        return;
    }
    // The centres lie inside the rectangle, so they fit 32 bits.
    const int32_t left = rectangle.left + int32_t(r);
    const int32_t right = rectangle.right - int32_t(r);
    const int32_t top = rectangle.top + int32_t(r);
    const int32_t bottom = rectangle.bottom - int32_t(r);
    using Row = YSpanKernel<YSpanOrientation::Horizontal, Mode>;
    using Column = YSpanKernel<YSpanOrientation::Vertical, Mode>;
    // The span kernels take their ends in either order: an empty edge must
    // not reach them.
    if (left < right)
    {
        Row::Draw(target, left, rectangle.top, right - 1, colour);
        Row::Draw(target, left, rectangle.bottom, right - 1, colour);
    }
    if (top < bottom)
    {
        Column::Draw(target, rectangle.left, top, bottom - 1, colour);
        Column::Draw(target, rectangle.right, top, bottom - 1, colour);
    }
    auto plot = [&](int64_t x, int64_t y, uint32_t coverage)
    { YBlendClippedPixel<Mode>(target, x, y, colour, coverage); };
    // The spans above stop before these pixels. With columns 0 to 8 and radius 4 both centres are
    // column 4, the row spans are skipped, and these calls alone draw column 4 of the top and
    // bottom rows.
    plot(right, rectangle.bottom, 255);
    plot(right, rectangle.top, 255);
    plot(rectangle.right, bottom, 255);
    plot(rectangle.left, bottom, 255);
    YWalkCircleArcs(left, top, right, bottom, r, plot);
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::FillRoundRectangle, Mode>::Draw(YBitmap& target,
                                                                  const YRectangle& rectangle,
                                                                  int32_t radius,
                                                                  const YColor& colour) noexcept
{
    using Fill = YPixelKernel<YDrawOperation::FillRectangle, Mode>;
    YColor* pixels = target.GetPixels();
    if (pixels == nullptr || rectangle.IsEmpty())
        return;
    const int64_t r = CornerRadius(rectangle, radius);
    // A copy, because the fill kernel narrows the rectangle it is given; each band below is set
    // afresh for the same reason.
    YRectangle band = rectangle;
    if (r == 0)
    {
        Fill::Draw(target, band, colour);
        return;
    }
    const int32_t left = rectangle.left + int32_t(r);
    const int32_t right = rectangle.right - int32_t(r);
    const int32_t top = rectangle.top + int32_t(r);
    const int32_t bottom = rectangle.bottom - int32_t(r);
    // For a rectangle from 0 to 9 both ways with r = 3, the bands are columns 3 to 5 on rows 0 to
    // 2, columns 3 to 5 on rows 6 to 9, and columns 0 to 9 on rows 3 to 5. A band whose right end
    // falls left of its start draws nothing.
    band = YRectangle{left, rectangle.top, right - 1, top - 1};
    Fill::Draw(target, band, colour);
    band = YRectangle{left, bottom, right - 1, rectangle.bottom};
    Fill::Draw(target, band, colour);
    band = YRectangle{rectangle.left, top, rectangle.right, bottom - 1};
    Fill::Draw(target, band, colour);

    const YRectangle& clip = target.GetClipRectangle();
    const int64_t width = target.GetWidth();
    const float square = float(r * r);
    for (int64_t dy = -r; dy <= r; ++dy)
    {
        // Row dy = 0 belongs to the lower half: with r = 3 and centre rows 3 and 6, the corner
        // rows are 0 to 2 and 6 to 9, just those the full-width band leaves out.
        const int64_t y = dy < 0 ? top + dy : bottom + dy;
        if (y < clip.top || y > clip.bottom)
            continue;
        const float edge = float(std::llabs(dy)) - 0.5f;
        // With r = 3, dy = 3 gives sqrt(9 - 6.25) + 0.99 = 2.65, so n = 2; dy = 0 gives sqrt(9 -
        // 0.25) + 0.99 = 3.95, so n = 3.
        const int64_t n = int64_t(std::sqrt(square - edge * edge) + 0.99f);
        YColor* line = pixels + y * width;
        // Pixel x of the row at its coverage about the corner's centre column.
        auto own = [&](int64_t x, int64_t centre)
        {
            // The row is indexed directly, so each pixel needs its own column test.
            if (x < clip.left || x > clip.right)
                return;
            // AddAndOverflow takes no coverage, so it needs no distance.
            const uint32_t coverage =
                Mode == YColorOp::AddAndOverflow ? 255 : YDiscCoverage(x - centre, dy, r);
            YApplyColorOp<Mode>(line[x], colour, YColorWeight(colour.alpha, coverage));
        };
        if (dy == -r || dy == r)
        {
            // The centre column is left out on this side, as the band between the corners starts
            // there; on the right it is included, as the band ends before it.
            for (int64_t x = left - n; x < left; ++x)
                own(x, left);
            for (int64_t x = right; x <= right + n; ++x)
                own(x, right);
            continue;
        }
        // The pixels between the outermost ones at 255, cut to the clip.
        auto run = [&](int64_t from, int64_t to)
        {
            from = std::max<int64_t>(from, clip.left);
            to = std::min<int64_t>(to, clip.right);
            if (from <= to)
                YBlendRow<Mode>(line + from, to - from + 1, colour);
        };
        // With centres 3 and 6 and n = 3, the row is pixel 0, run 1 to 2, run 6 to 8, pixel 9.
        // When n is 1 the left run is empty and its from <= to test drops it.
        own(left - n, left);
        run(left - n + 1, left - 1);
        run(right, right + n - 1);
        own(right + n, right);
    }
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::RoundRectangle, YColorOp::Mode>;                  \
    template struct YPixelKernel<YDrawOperation::FillRoundRectangle, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
