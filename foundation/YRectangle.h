#pragma once

#include <cstdint>

// A rectangle of pixels whose right and bottom edges are inclusive: a single
// pixel has left == right and top == bottom, and the width is right - left + 1.
// It is empty when right < left or bottom < top; the default is the empty
// rectangle (0, 0, -1, -1) that empty bitmaps use as their clip.
struct YRectangle
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    bool IsEmpty() const noexcept { return right < left || bottom < top; }
    // 0 for an empty rectangle.
    int32_t Width() const noexcept { return IsEmpty() ? 0 : right - left + 1; }
    int32_t Height() const noexcept { return IsEmpty() ? 0 : bottom - top + 1; }
    bool Contains(int32_t x, int32_t y) const noexcept
    {
        return x >= left && x <= right && y >= top && y <= bottom;
    }

    friend bool operator==(const YRectangle&, const YRectangle&) = default;
};
