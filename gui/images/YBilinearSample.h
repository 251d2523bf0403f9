#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "foundation/YColor.h"

// The pieces of YBitmap::SampleBilinear, for the stretch kernels that find
// the row of their samples once per target row.

// A colour as the 32-bit word of its four bytes in memory, and back.
inline uint32_t YColorBits(const YColor& colour) noexcept
{
    return std::bit_cast<uint32_t>(colour);
}

inline YColor YColorOfBits(uint32_t bits) noexcept
{
    return std::bit_cast<YColor>(bits);
}

// Each of the four bytes mixed as (a * (255 - f) + b * f) >> 8, two bytes per
// multiplication: a byte's sum stays below 65536, so neighbours never carry
// into each other.
inline uint32_t YMixBytes(uint32_t a, uint32_t b, uint32_t f) noexcept
{
    uint32_t g = 255 - f;
    uint32_t blueRed = (((a & 0x00FF00FF) * g + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    uint32_t greenAlpha = (((a >> 8) & 0x00FF00FF) * g + ((b >> 8) & 0x00FF00FF) * f) & 0xFF00FF00;
    return blueRed | greenAlpha;
}

// Where a sampling position falls on an axis of size pixels.
struct YSampleAxis
{
    // The near pixel: inside the axis whatever the position (NaN included),
    // on the last pixel the one before, with the full weight on the far one.
    int32_t cell = 0;
    // The far pixel's weight, trunc((position - cell) * 255) kept to 0..255,
    // so a position beyond the last pixel samples the last pixel.
    uint32_t weight = 0;
    // Whether there is a far pixel (the axis has 2 pixels or more).
    bool mixes = false;
};

inline YSampleAxis YSampleAxisAt(float position, int32_t size) noexcept
{
    YSampleAxis axis;
    int32_t i = position >= 0.0f ? (position < float(size) ? int32_t(position) : size) : 0;
    axis.mixes = size >= 2;
    axis.cell = axis.mixes ? std::min(i, size - 2) : 0;
    // The difference is exact in single precision and the product in double,
    // so the weight is the truncated exact value.
    double f = double(position - float(axis.cell)) * 255.0;
    axis.weight = !(f > 0.0) ? 0 : (f < 255.0 ? uint32_t(f) : 255);
    return axis;
}

// The sample of the 32-bit pixels (rows of width) at the two axes' cells: the
// horizontal mix of the near row and of the far row, then the vertical mix.
// Without a far column the pixels are not mixed across; without a far row the
// near pixel itself, unmixed, is the far row.
inline YColor YSampleBilinear(const YColor* pixels, int32_t width, const YSampleAxis& x,
                              const YSampleAxis& y) noexcept
{
    const YColor* p = pixels + int64_t(y.cell) * width + x.cell;
    uint32_t near = YColorBits(p[0]);
    uint32_t upper = x.mixes ? YMixBytes(near, YColorBits(p[1]), x.weight) : near;
    uint32_t lower = near;
    if (y.mixes)
    {
        const YColor* q = p + width;
        lower =
            x.mixes ? YMixBytes(YColorBits(q[0]), YColorBits(q[1]), x.weight) : YColorBits(q[0]);
    }
    return YColorOfBits(YMixBytes(upper, lower, y.weight));
}
