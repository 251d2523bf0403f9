#pragma once

#include <cmath>
#include <cstdint>

// The one conversion from a mapped coordinate to a pixel that every graph uses. Values
// far outside the view (deep zoom, huge values from an owner) saturate at +-2^30, so
// that pixel arithmetic after it cannot overflow; NaN has no pixel, and whatever would
// stand there is neither drawn nor hit.
namespace YGraphPixel
{
inline constexpr double Limit = 1073741824.0;

// For drawing: floor, plus one when the fraction is 0.5 or more.
inline bool Round(double value, int32_t& pixel) noexcept
{
    if (std::isnan(value))
        return false;
    const double floored = std::floor(value);
    double rounded = value - floored >= 0.5 ? floored + 1.0 : floored;
    rounded = rounded < -Limit ? -Limit : (rounded > Limit ? Limit : rounded);
    pixel = static_cast<int32_t>(rounded);
    return true;
}

// For hit tests: toward zero.
inline bool Truncate(double value, int32_t& pixel) noexcept
{
    if (std::isnan(value))
        return false;
    const double clamped = value < -Limit ? -Limit : (value > Limit ? Limit : value);
    pixel = static_cast<int32_t>(clamped);
    return true;
}
} // namespace YGraphPixel

namespace YGraphPixel
{
// A pixel coordinate held to +-2^30; NaN becomes 0.
inline int32_t Clamp(double value) noexcept
{
    int32_t pixel = 0;
    return Truncate(value, pixel) ? pixel : 0;
}
} // namespace YGraphPixel
