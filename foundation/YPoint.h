#pragma once

#include <cstdint>

class YString;

// A position in pixels.
struct YPoint
{
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const YPoint&, const YPoint&) = default;
};

// "12,34" or "12;34" as a point; fields that cannot be read stay 0.
YPoint YParsePoint(const YString& text);
// The two numbers as "12,34", the form YParsePoint reads (the configuration's
// default editor size is stored so).
YString YFormatPoint(int32_t x, int32_t y);
