#pragma once

// A position in pixels with a fractional part, as the fractional pen and the
// anti-aliased shapes use it.
struct YPointF
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const YPointF&, const YPointF&) = default;
};
