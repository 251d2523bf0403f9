#pragma once

// Exponential of float arrays: a 128-row table of 2^(j/128) and a short
// polynomial, with a double-precision road for denormal results; the same
// operations in the same order at every level, so all levels give the same
// bits. Normal results lie within 0.6 units in the last place of the exact
// value, denormal ones within 0.52 of the smallest denormal.

#include "vector/YVecDispatch.h"
#include "vector/YVecMathWarnings.h"

#include <cstdint>

// dst[i] = e^src[i]; dst may be src. -8 for a null dst or src, -6 for len
// below 1 (nothing read or written). Otherwise every element is written:
// arguments from 88.72283935546875 on give +inf (status 12, overflow
// signalled); arguments from -87.3365478515625 down give denormals or +0
// (status 17, underflow signalled for +0); +inf gives +inf, -inf +0, and a
// NaN comes back quiet. The status is that of the last such element.
YVEC_DECLARE(YVecExp, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
