#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YContent.h"
#include "foundation/YRectangle.h"

class YDrawer;

// The axis labels' contents: one line of text in the drawer's font 3, placed in their
// rectangles by the content's alignment (bit 0 left, 1 right, 2 top, 3 bottom; centred
// on an axis without either).
namespace YGraphLabels
{
inline constexpr int32_t Font = 3;
// Centred horizontally at the bottom, one line.
inline constexpr uint8_t CentreBottom = 8 | 16;
inline constexpr uint8_t LeftCentre = 1;
inline constexpr uint8_t RightCentre = 2;

YContent MakeContent(const YString& text);
// Measured with the drawer's resources, as it is drawn.
void Measure(YDrawer& drawer, const YContent& content, int32_t& width, int32_t& height);
// The content made private with the colour as its own, and the alignment unless negative.
void SetLook(YContent& content, const YColor& colour, int32_t alignment);
// A content's colour field holds the bytes blue, green, red, alpha from the low end.
inline YColor ColorOfBytes(uint32_t bytes) noexcept
{
    return YColor{uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16), uint8_t(bytes >> 24)};
}
inline uint32_t BytesOfColor(const YColor& c) noexcept
{
    return uint32_t(c.blue) | uint32_t(c.green) << 8 | uint32_t(c.red) << 16 |
           uint32_t(c.alpha) << 24;
}
} // namespace YGraphLabels
