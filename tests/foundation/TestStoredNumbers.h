#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// The C library's reference for the stored form of a number: printf's %.Ng with the fewest
// digits N (1 to 17) that strtod reads back as the very same double. Where the number's
// decimal exponent lies from -4 to below both N and 6 (0.1, 1/3, log10(20)), the stored form
// writes fixed notation too and the texts are equal.
inline std::string ShortestRoundTrip(double value)
{
    char text[64];
    for (int digits = 1; digits <= 17; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

// The significant digits of a number text: its mantissa's digits without leading and
// trailing zeros ("0.00120" and "1.2e-03" have two, "100000" one).
inline int SignificantDigits(const std::string& text)
{
    std::string digits;
    for (char c : text)
    {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 1;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// Doubles that a short text does not carry: a float widened, decimal fractions, thirds, the
// ends of the range and the denormals, integers beyond 2^53, and the signed zeros.
inline std::vector<double> AwkwardDoubles()
{
    using Limits = std::numeric_limits<double>;
    return {double(0.546f),
            0.546,
            0.1,
            0.1 + 0.2,
            1.0 / 3,
            2.0 / 3,
            -1.0 / 7,
            std::log10(20.0),
            std::nextafter(1.0, 2.0),
            std::nextafter(1.0, 0.0),
            1e-300,
            -1e-300,
            Limits::denorm_min(),
            3 * Limits::denorm_min(),
            std::nextafter(Limits::min(), 0.0),
            1e-310,
            Limits::min(),
            Limits::max(),
            -Limits::max(),
            1e300,
            123456789012345678.0,
            9007199254740993.0,
            1e22,
            1e23,
            100000.0,
            0.0001,
            1e-5,
            -24.0,
            1.0,
            0.0,
            -0.0};
}
