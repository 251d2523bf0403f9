/*
 * Draws antialiased circles, as an outline or filled, after rejecting those beside the clip. The
 * outline plots its four axis pixels and leaves the rest to an arc walk that calls the same plot.
 * The fill works out each row's half width from the radius, cuts it to the clip, and computes
 * coverage by distance only where the edge may pass, blending the inside as one run.
 */
#include "gui/kernels/YCircleKernels.h"

#include <algorithm>
#include <cstdlib>

#include "gui/images/YBitmap.h"
#include "gui/kernels/YSpanKernels.h"

namespace
{
// Whether the square of the circle lies wholly beside the clip; 64 bits, so
// a centre near the ends of the coordinate range cannot wrap.
bool Beside(const YRectangle& clip, int64_t cx, int64_t cy, int64_t r) noexcept
{
    // The comparisons are strict because clip edges are inclusive: a circle reaching just the
    // clip's border column still draws.
    return cx - r > clip.right || cx + r < clip.left || cy - r > clip.bottom || cy + r < clip.top;
}
} // namespace

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::Circle, Mode>::Draw(YBitmap& target, const YPoint& centre,
                                                      int32_t radius, const YColor& colour) noexcept
{
    if (target.GetPixels() == nullptr || radius > YLargestRoundRadius)
        return;
    const int64_t r = std::max(radius, 0);
    const int64_t cx = centre.x;
    const int64_t cy = centre.y;
    if (Beside(target.GetClipRectangle(), cx, cy, r))
        return;
    auto plot = [&](int64_t x, int64_t y, uint32_t coverage)
    { YBlendClippedPixel<Mode>(target, x, y, colour, coverage); };
    // At r = 0 all four land on the centre, which is then combined four times.
    plot(cx, cy + r, 255);
    plot(cx, cy - r, 255);
    plot(cx + r, cy, 255);
    plot(cx - r, cy, 255);
    if (r >= 1)
        YWalkCircleArcs(cx, cy, cx, cy, r, plot);
}

template <YColorOp Mode>
void YPixelKernel<YDrawOperation::FillCircle, Mode>::Draw(YBitmap& target, const YPoint& centre,
                                                          int32_t radius,
                                                          const YColor& colour) noexcept
{
    YColor* pixels = target.GetPixels();
    const YRectangle& clip = target.GetClipRectangle();
    if (pixels == nullptr || clip.IsEmpty() || radius < 1 || radius > YLargestRoundRadius)
        return;
    const int64_t r = radius;
    const int64_t cx = centre.x;
    const int64_t cy = centre.y;
    if (Beside(clip, cx, cy, r))
        return;
    const int64_t width = target.GetWidth();
    const double square = double(r * r);
    auto row = [&](int64_t dy, bool everyPixel)
    {
        // The half width is taken at the row's edge nearer the centre, where the disc is wider.
        // For r = 5 and dy = 3, edge is 2.5, the root of 18.75 is about 4.33, and half becomes 4.
        // As |dy| <= r and r >= 1, the root's argument stays positive.
        const double edge = double(float(std::llabs(dy))) - 0.5;
        const int64_t half = int64_t(std::sqrt(float(square - edge * edge)) + 0.5f);
        const int64_t first = std::max<int64_t>(clip.left - cx, -half);
        const int64_t last = std::min<int64_t>(clip.right - cx, half);
        if (first > last)
            return;
        YColor* line = pixels + (cy + dy) * width;
        auto own = [&](int64_t dx)
        {
            // AddAndOverflow takes no coverage, so it needs no distance.
            const uint32_t coverage =
                Mode == YColorOp::AddAndOverflow ? 255 : YDiscCoverage(dx, dy, r);
            YApplyColorOp<Mode>(line[cx + dx], colour, YColorWeight(colour.alpha, coverage));
        };
        if (everyPixel)
        {
            for (int64_t dx = first; dx <= last; ++dx)
                own(dx);
            return;
        }
        // The end pixels are kept out of the run so none is combined twice: first = -4 and last =
        // 4 leave seven pixels from -3 on, and a one-pixel row stops after own(first).
        own(first);
        if (last - first >= 2)
            YBlendRow<Mode>(line + cx + first + 1, last - first - 1, colour);
        if (last != first)
            own(last);
    };
    int64_t dy = std::max<int64_t>(clip.top - cy, -r);
    const int64_t lastRow = std::min<int64_t>(clip.bottom - cy, r);
    if (dy < 0)
        row(dy++, true);
    for (; dy < lastRow; ++dy)
        row(dy, false);
    // False when the first visible row, above the centre, was also the last: dy has already moved
    // past it, and drawing again would combine its pixels twice.
    if (dy <= lastRow)
        row(dy, true);
}

#define Y_KERNEL(Mode)                                                                             \
    template struct YPixelKernel<YDrawOperation::Circle, YColorOp::Mode>;                          \
    template struct YPixelKernel<YDrawOperation::FillCircle, YColorOp::Mode>;
Y_FOR_EACH_COLOR_OP(Y_KERNEL)
#undef Y_KERNEL
