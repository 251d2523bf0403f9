#pragma once

#include <cstdint>

// A size in pixels.
struct YSize
{
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const YSize&, const YSize&) = default;
};
