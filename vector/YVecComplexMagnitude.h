#pragma once

// Magnitudes of complex values. Level 0 computes each root in double and
// rounds once, exactly; levels 1-4 refine a reciprocal-square-root estimate
// by one Newton-Raphson step (within a few units in the last place), falling
// back to the exact root for groups of eight that hold a zero, subnormal or
// NaN sum. Levels 1-4 agree bit for bit for the same dst address modulo 16.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = sqrt(re^2 + im^2) of the pair src[2i], src[2i + 1].
YVEC_DECLARE(YVecComplexMagnitude, (const float* src, float* dst, std::int32_t len));

// Magnitude kernels of other layouts and element types beside the complex
// magnitude kernel of levels 1-4, one identical copy per level in that
// level's namespace. No primitive reaches them: they test nothing, and len is
// at least 1. The integer kernels return |z| 2^-scaleFactor rounded to
// nearest with ties to even and saturated (32767, 2147483647).
#define YVEC_DECLARE_MAGNITUDE_COMPANIONS()                                                        \
    void YVecMagnitudeSplitKernel(const float* re, const float* im, float* dst, int len);          \
    void YVecComplexMagnitudeDoubleKernel(const double* src, double* dst, int len);                \
    void YVecMagnitudeSplitDoubleKernel(const double* re, const double* im, double* dst, int len); \
    void YVecComplexMagnitudeInt16ToFloatKernel(const std::int16_t* src, float* dst, int len);     \
    void YVecComplexMagnitudeInt16ScaledKernel(const std::int16_t* src, std::int16_t* dst,         \
                                               int len, int scaleFactor);                          \
    void YVecMagnitudeSplitInt16ScaledKernel(const std::int16_t* re, const std::int16_t* im,       \
                                             std::int16_t* dst, int len, int scaleFactor);         \
    void YVecComplexMagnitudeInt32ScaledKernel(const std::int32_t* src, std::int32_t* dst,         \
                                               int len, int scaleFactor)

YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_MAGNITUDE_COMPANIONS);
