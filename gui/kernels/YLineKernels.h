#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "foundation/YColor.h"
#include "foundation/YList.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YClipLineToRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// The anti-aliased integer line from a to b, clipped to clip: calls
// plot(x, y, coverage) for each pixel it covers, in walk order, with coverage
// 1 to 255. The walk goes one pixel per step along the major axis (y when
// the extents are equal) from the clipped left end; at each step the pixel
// nearest the exact line (a tie toward the far end) and its neighbour on the
// line's side share 255 by the distance in 1/256 of a pixel, and the far end
// gets 255 last. Within one line no pixel comes twice; both ends are drawn.
template <typename Plot>
void YWalkIntegerLine(const YRectangle& clip, YPoint a, YPoint b, Plot&& plot) noexcept
{
    if (!YClipLineToRectangle(clip, a, b))
        return;
    // A clip that left an end outside would let the walk leave the clip
    // rectangle; every pixel is still tested before it is written.
    auto write = [&clip, &plot](int32_t x, int32_t y, uint32_t coverage)
    {
        assert(clip.Contains(x, y));
        if (clip.Contains(x, y))
            plot(x, y, coverage);
    };
    // 64-bit terms: the fraction grows by 512 per pixel of the extent.
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const bool alongX = std::llabs(dx) > std::llabs(dy);
    const int64_t major = alongX ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = alongX ? std::llabs(dy) : std::llabs(dx);
    const int32_t majorStep = alongX || dy >= 0 ? 1 : -1;
    const int32_t minorStep = (alongX ? dy : dx) < 0 ? -1 : 1;
    int32_t x = a.x;
    int32_t y = a.y;
    int64_t decision = -major;
    int64_t fraction = 0;
    for (int64_t step = 0; step < major; ++step)
    {
        const int64_t f = fraction / (2 * major);
        const uint32_t c = uint32_t(std::llabs(f));
        write(x, y, 255 - c);
        if (c > 0)
        {
            const int32_t side = f >= 0 ? minorStep : -minorStep;
            if (alongX)
                write(x, y + side, c);
            else
                write(x + side, y, c);
        }
        fraction += 512 * minor;
        decision += 2 * minor;
        if (decision >= 0)
        {
            decision -= 2 * major;
            fraction -= 512 * major;
            (alongX ? y : x) += minorStep;
        }
        (alongX ? x : y) += majorStep;
    }
    write(x, y, 255);
}

// One integer line from one point to another, every covered pixel combined
// with the colour by Mode, its weight the colour's alpha scaled by the
// coverage (AddAndOverflow adds the whole colour to each). The pen is not
// read or moved.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::LineTo, Mode>
{
    static void Draw(YBitmap& target, YPoint from, YPoint to, const YColor& colour) noexcept;
};

// The lines through the points in list order, the last not joined back to
// the first: the pen goes to the first point, then each further point that
// differs from the pen gets the line from the pen and becomes the pen. Points
// between two lines are combined twice. An empty list leaves the pen.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::PolyLine, Mode>
{
    static void Draw(YBitmap& target, const YList<YPoint>& points, const YColor& colour) noexcept;
};

// The line from the target's integer pen to the point, and the pen moved
// there (also when nothing of the line lies in the clip); nothing at all when
// the pen already is there, not even the end pixel.
template <YColorOp Mode>
void YPenLineTo(YBitmap& target, const YPoint& to, const YColor& colour) noexcept;
