#pragma once

// Squares of float arrays: one rounded single-precision product per element, the same bits at
// every level, in the caller's rounding and flush-to-zero settings.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = src[i] * src[i]; dst may be src, partly overlapping arrays are not supported.
YVEC_DECLARE(YVecSquare, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
// srcDst[i] = srcDst[i] * srcDst[i].
YVEC_DECLARE(YVecSquareInPlace, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));
