#pragma once

// Dot product of two float arrays, in single precision throughout. The order
// in which the products are summed is fixed per level and, within a level,
// by the 16-byte offsets of the two arrays, so the same data at other
// addresses or at another level may differ in the last bits.

#include "vector/YVecDispatch.h"

#include <cstdint>

// *result = sum of src1[i] * src2[i]; the arrays may be the same.
YVEC_DECLARE(YVecDotProduct, YVEC_EVERY_LEVEL,
             (const float* src1, const float* src2, std::int32_t len, float* result));
