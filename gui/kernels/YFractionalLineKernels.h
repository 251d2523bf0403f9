#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/YColor.h"
#include "foundation/YPointF.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YClipLineToRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// The fractional line from a to b, clipped to clip taken as a continuous
// rectangle: calls plot(x, y, weight) for every pixel a splat reaches, with
// weight 1 to 255, in walk order. The walk starts at the clipped left end
// (the upper end of a line within a thousandth of vertical) and steps by the
// unit direction, in double precision by repeated addition, while it has not
// passed the other end; each position splats a bilinear 2 x 2 dot onto the
// pixels around it, lower right first, upper left last. Splats one unit apart
// overlap, so a pixel is usually reached twice. NaN or infinite ends draw
// nothing. The ends are clipped (and, for the walk along y, ordered) in place.
template <typename Plot>
void YWalkFractionalLine(const YRectangle& clip, YPointF& a, YPointF& b, Plot&& plot) noexcept
{
    const YRectangleF bounds{double(clip.left), double(clip.top), double(clip.right),
                             double(clip.bottom)};
    if (!YClipLineToRectangleF(bounds, a, b))
        return;
    // The clipped ends lie in the clip (up to rounding), so their truncations
    // are safe to take.
    assert(a.x >= bounds.left - 1 && a.x <= bounds.right + 1 && b.x >= bounds.left - 1 &&
           b.x <= bounds.right + 1 && a.y >= bounds.top - 1 && a.y <= bounds.bottom + 1 &&
           b.y >= bounds.top - 1 && b.y <= bounds.bottom + 1);
    auto splat = [&clip, &plot](double x, double y)
    {
        const int32_t ix = int32_t(x);
        const int32_t iy = int32_t(y);
        const uint32_t fx = uint8_t(int32_t((x - ix) * 255.0));
        const uint32_t fy = uint8_t(int32_t((y - iy) * 255.0));
        auto write = [&clip, &plot](int32_t px, int32_t py, uint32_t weight)
        {
            if (weight != 0 && clip.Contains(px, py))
                plot(px, py, weight);
        };
        write(ix + 1, iy + 1, ((fy * (fx + 1)) >> 8) & 0xFF);
        write(ix + 1, iy, (((255 - fy) * (fx + 1)) >> 8) & 0xFF);
        write(ix, iy + 1, (((256 - fx) * fy) >> 8) & 0xFF);
        write(ix, iy, (((256 - fx) * (255 - fy)) >> 8) & 0xFF);
    };
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    double ux = 1.0;
    double uy = dy;
    if (length != 0.0)
    {
        ux = dx * (1.0 / length);
        uy = dy * (1.0 / length);
    }
    // The single-precision smallest normal, widened: the end passes the test
    // when the additions fall on it.
    const double slack = double(1.2e-38f);
    if (std::fabs(ux) >= 0.001)
    {
        for (double x = a.x, y = a.y; x <= b.x + slack; x += ux, y += uy)
            splat(x, y);
        return;
    }
    if (a.y > b.y)
    {
        std::swap(a, b);
        ux = -ux;
        uy = -uy;
    }
    for (double x = a.x, y = a.y; y <= b.y + slack; x += ux, y += uy)
        splat(x, y);
}

// One fractional line between two points, every splat pixel combined with
// the colour by Mode, its weight the colour's alpha scaled by the splat's
// weight (AddAndOverflow adds the whole colour to each); a pixel reached by
// two splats is combined twice. The points are the caller's copies and are
// clipped in place. The fractional pen is not read or moved.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::LineToF, Mode>
{
    static void Draw(YBitmap& target, YPointF& from, YPointF& to, const YColor& colour) noexcept;
};

// The line from the target's fractional pen to the point, and the pen moved
// there (also when nothing of it lies in the clip); nothing when the point is
// within 1e-50 of the pen in both coordinates. An end point with a NaN or
// infinite coordinate draws nothing and leaves the pen.
template <YColorOp Mode>
void YPenLineToF(YBitmap& target, const YPointF& to, const YColor& colour) noexcept;
