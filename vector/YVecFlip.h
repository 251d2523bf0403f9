#pragma once

// Reversal of float arrays; elements travel as 32-bit patterns, unchanged.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[len - 1 - i] = src[i]; the arrays must not overlap.
YVEC_DECLARE(YVecFlip, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
// Reverses the order of the elements; the middle element of an odd length stays.
YVEC_DECLARE(YVecFlipInPlace, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));
