#pragma once

#include <cmath>
#include <limits>

// Normalised values a host may hand over, and the value each must act as: one beyond the
// range as its nearer end, NaN (actsAs NaN) as if nothing had been sent.
struct HostileValue
{
    const char* what;
    double value;
    double actsAs;
};

inline const HostileValue HostileValues[] = {
    {"NaN", std::nan(""), std::nan("")},
    {"+inf", std::numeric_limits<double>::infinity(), 1.0},
    {"-inf", -std::numeric_limits<double>::infinity(), 0.0},
    {"-1", -1.0, 0.0},
    {"2", 2.0, 1.0},
    {"1e30", 1e30, 1.0},
    {"-1e30", -1e30, 0.0},
    {"just above 1", 1.0000001, 1.0},
    {"a float denormal", 1e-40, 1e-40},
    {"a double denormal", 5e-324, 5e-324},
    {"a negative denormal", -1e-40, 0.0},
    {"0", 0.0, 0.0},
    {"1", 1.0, 1.0},
};

inline bool IsNormalized(double value)
{
    return value >= 0.0 && value <= 1.0; // false for NaN
}
