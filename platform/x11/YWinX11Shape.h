#pragma once

#include <cstdint>
#include <vector>

#include "platform/YWinBackend.h"

namespace ywin
{

// One run of a shape's row: the pixels left to left + width - 1 of row y belong to it.
struct ShapeRun
{
    int32_t y = 0;
    int32_t left = 0;
    int32_t width = 0;

    friend bool operator==(const ShapeRun&, const ShapeRun&) = default;
};

// The shape as runs, rows from the top, runs from the left; none for an empty shape.
std::vector<ShapeRun> ShapeRuns(const Shape& shape);

} // namespace ywin
