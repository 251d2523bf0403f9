#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/YStringConversion.h"

// Conversions from computed doubles to the number types of the values. Each is
// defined for every input: NaN and numbers beyond the target's range never reach
// a float-to-integer or double-to-float conversion.

// x truncated toward zero, limited to the 64-bit range; NaN gives 0.
inline int64_t YTruncateToInt64(double x)
{
    // 2^63 is exact as a double; every double below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (!(x == x))
        return 0;
    if (x >= limit)
        return std::numeric_limits<int64_t>::max();
    if (x < -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

// The nearest whole number, halves upward (floor of x + 0.5), as above.
inline int64_t YRoundHalfUp(double x)
{
    return YTruncateToInt64(std::floor(x + 0.5));
}

// An integer of a wider type limited to the range of T.
template <typename T, typename Wide> T YSaturate(Wide x)
{
    if (x > static_cast<Wide>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (x < static_cast<Wide>(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    return static_cast<T>(x);
}

// A double as the number type T: integers truncate and saturate (NaN gives 0),
// floats are limited to their finite range (NaN stays NaN), doubles stay.
template <typename T> T YNumberFromDouble(double x)
{
    if constexpr (std::is_integral_v<T>)
        return YSaturate<T>(YTruncateToInt64(x));
    else if constexpr (std::is_same_v<T, float>)
    {
        constexpr double largest = std::numeric_limits<float>::max();
        return static_cast<float>(x > largest ? largest : (x < -largest ? -largest : x));
    }
    else
        return x;
}

// A normalised position limited to [0, 1]; NaN gives 0.
inline double YClamp01(double p)
{
    return p > 0.0 ? (p < 1.0 ? p : 1.0) : 0.0;
}

// Reads an optional "-" and digits from the start of the text (saturating at
// the 64-bit range); false when not one digit stands there.
inline bool YReadInteger(const YString& text, int32_t radix, int64_t& number)
{
    int32_t count = 0;
    int64_t n = YStringConversion::StringToInteger(text, radix, &count);
    if (count == 0 || (count == 1 && text.CharAt(0) == u'-'))
        return false;
    number = n;
    return true;
}
