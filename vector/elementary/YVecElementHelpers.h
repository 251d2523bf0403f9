#pragma once

// Double-precision helpers of the per-element routines. Included only by
// level units (vector/YVecLevelUnit.h); everything here has internal linkage
// inside the level's namespace.

#if !defined(YVEC_LEVEL)
#error "vector/elementary/YVecElementHelpers.h belongs to the level units only"
#endif

#include <cstdint>

namespace YVEC_NS
{
namespace
{

inline double DoubleOf(std::uint64_t bits)
{
    return __builtin_bit_cast(double, bits);
}

inline std::uint64_t BitsOf(double value)
{
    return __builtin_bit_cast(std::uint64_t, value);
}

// The biased exponent field of a double.
inline int ExponentField(double value)
{
    return int(BitsOf(value) >> 52 & 0x7FF);
}

// sum + error = a + b exactly.
inline void TwoSum(double a, double b, double& sum, double& error)
{
    sum = a + b;
    const double bPart = sum - a;
    error = (a - (sum - bPart)) + (b - bPart);
}

// An element of a float array at any byte address.
inline float FloatAt(const float* p, std::int32_t index)
{
    float value;
    __builtin_memcpy(&value, p + index, sizeof value);
    return value;
}

inline void StoreFloatAt(float* p, std::int32_t index, float value)
{
    __builtin_memcpy(p + index, &value, sizeof value);
}

inline std::uint32_t FloatBits(float value)
{
    return __builtin_bit_cast(std::uint32_t, value);
}

inline float FloatOfBits(std::uint32_t bits)
{
    return __builtin_bit_cast(float, bits);
}

} // namespace
} // namespace YVEC_NS
