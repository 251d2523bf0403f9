#pragma once

#include <cstdint>

// A position in pixels.
struct YPoint
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const YPoint&, const YPoint&) = default;
};
