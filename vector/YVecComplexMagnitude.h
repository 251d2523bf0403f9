#pragma once

// Magnitudes of complex values. Level 0 computes each root in double and
// rounds once, exactly; levels 1-4 refine a reciprocal-square-root estimate
// by one Newton-Raphson step (within a few units in the last place), falling
// back to the exact root for groups of eight that hold a zero, subnormal or
// NaN sum. Levels 1-4 agree bit for bit for the same dst address modulo 16.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = sqrt(re^2 + im^2) of the pair src[2i], src[2i + 1].
YVEC_DECLARE(YVecComplexMagnitude, YVEC_EVERY_LEVEL,
             (const float* src, float* dst, std::int32_t len));
