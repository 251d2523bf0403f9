#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YPoint.h"
#include "gui/kernels/YBlendPixel.h"
#include "gui/kernels/YPixelKernel.h"

// Circle radii above this draw nothing, and rounded corners are never drawn
// larger: no GUI coordinate comes near it, and every square of the steps
// below stays far inside 32 bits.
inline constexpr int32_t YLargestRoundRadius = 32767;

// The anti-aliased arcs of a circle outline of radius r (1 to
// YLargestRoundRadius) in four quarters about their own centres: columns
// left and right, rows top and bottom (one centre four times for a circle).
// Calls plot(x, y, coverage) for each pixel, in the walk's order. The walk
// goes along the first octant column by column from k = 1; at each column
// the exact height sqrt(r * r - k * k), in single precision, falls between
// two pixels: the outer one gets 255 times its fractional part, the inner
// one the rest, each mirrored into the eight octants (offsets (k, n) then
// (n, k), each in the order bottom right, top right, bottom left, top left).
// The walk ends at the diagonal with four or eight outer pixels and four
// diagonal inner ones. A pixel of coverage 0 is still plotted; none twice.
template <typename Plot>
void YWalkCircleArcs(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t r,
                     Plot&& plot) noexcept
{
    // Offset a columns and b rows outward from each centre.
    auto corners = [&](int64_t a, int64_t b, uint32_t coverage)
    {
        plot(right + a, bottom + b, coverage);
        plot(right + a, top - b, coverage);
        plot(left - a, bottom + b, coverage);
        plot(left - a, top - b, coverage);
    };
    int64_t n = 0;
    // The outer pixel's row n of column k and its coverage; float steps
    // exactly as written, so the bytes do not depend on the compiler.
    auto step = [r, &n](int64_t k) -> uint32_t
    {
        const float height = std::sqrt(float(r * r - k * k));
        n = int64_t(height + 1.0f);
        const float distance = std::fabs(float(n) - height);
        return uint8_t(int32_t(255.0f - distance * 255.0f));
    };
    int64_t k = 1;
    uint32_t coverage = step(k);
    while (n > k + 1)
    {
        corners(k, n, coverage);
        corners(n, k, coverage);
        if (coverage != 255)
        {
            corners(k, n - 1, 255 - coverage);
            corners(n - 1, k, 255 - coverage);
        }
        coverage = step(++k);
    }
    corners(k, n, coverage);
    if (n <= k)
        return;
    corners(n, k, coverage);
    // (n - 1, k) would be the same diagonal pixels.
    if (coverage != 255)
        corners(k, k, 255 - coverage);
}

// The coverage of the pixel at offset (dx, dy) from the centre of a disc of
// radius r: 255 within r, falling linearly to 0 at r + 1, in single
// precision and truncated.
inline uint32_t YDiscCoverage(int64_t dx, int64_t dy, int64_t r) noexcept
{
    const float distance = std::sqrt(float(dx * dx + dy * dy));
    const float c = std::clamp((float(r) - distance) + 1.0f, 0.0f, 1.0f);
    return uint32_t(c * 255.0f);
}

// The outline of a circle about one pixel wide: the four axis pixels at 255,
// (cx, cy + r), (cx, cy - r), (cx + r, cy), (cx - r, cy) in this order, then
// the arcs of YWalkCircleArcs about the centre. Every pixel is tested
// against the clip on its own; for r >= 1 none is combined twice. A radius of
// 0 or below combines the centre four times and nothing else; one above
// YLargestRoundRadius draws nothing.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::Circle, Mode>
{
    static void Draw(YBitmap& target, const YPoint& centre, int32_t radius,
                     const YColor& colour) noexcept;
};

// The disc, row by row from the top, its rows and columns cut to the clip
// first. Row dy spans dx = -h to h, h = trunc(sqrt(r * r - (|dy| - 0.5)^2)
// + 0.5) (the square in double precision, the root in single); a pixel's
// coverage is YDiscCoverage. The first drawn row, when it lies above the
// centre row, and the last drawn row give every pixel its coverage; the rows
// between give it to their two end pixels only and 255 to the pixels
// between, so where the clip cuts rows or columns the pixels at the cut take
// the coverage of an end. Each pixel is combined once; a radius of 0 or
// below, or above YLargestRoundRadius, draws nothing.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::FillCircle, Mode>
{
    static void Draw(YBitmap& target, const YPoint& centre, int32_t radius,
                     const YColor& colour) noexcept;
};

// The colour into pixel (x, y) by Mode at the coverage, when (x, y) lies in
// the target's clip; the pixel shapes' own step.
template <YColorOp Mode>
inline void YBlendClippedPixel(YBitmap& target, int64_t x, int64_t y, const YColor& colour,
                               uint32_t coverage) noexcept
{
    const YRectangle& clip = target.GetClipRectangle();
    if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
        YApplyColorOp<Mode>(target.GetPixels()[y * target.GetWidth() + x], colour,
                            YColorWeight(colour.alpha, coverage));
}
