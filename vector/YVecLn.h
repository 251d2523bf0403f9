#pragma once

// Natural logarithm of float arrays: a 65-row table and a short polynomial,
// with the same operations in the same order at every level, so all levels
// give the same bits. Every finite result lies within 0.6 units in the last
// place of the exact logarithm.

#include "vector/YVecDispatch.h"
#include "vector/YVecMathWarnings.h"

#include <cstdint>

// dst[i] = ln src[i]; dst may be src. -8 for a null dst or src, -6 for len
// below 1 (nothing read or written). Otherwise every element is written: +-0
// gives -inf (status 18), a negative number or -inf the quiet NaN 0x7FFC0000
// (status 19), +inf and NaNs their own bits (a signalling NaN stays
// signalling). The status is that of the last zero or negative element.
YVEC_DECLARE(YVecLn, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
