#pragma once

// Zero, fill, copy and move of float and double arrays. Every level leaves the
// same bytes; values travel as bit patterns, so signed zeros, NaN payloads and
// signalling NaNs arrive unchanged.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = 0 (all bits clear).
YVEC_DECLARE(YVecZero, YVEC_EVERY_LEVEL, (float* dst, std::int32_t len));
YVEC_DECLARE(YVecZeroDouble, YVEC_EVERY_LEVEL, (double* dst, std::int32_t len));
// dst[i] = value, as the value's bit pattern; dst may have any alignment.
YVEC_DECLARE(YVecSet, YVEC_EVERY_LEVEL, (float value, float* dst, std::int32_t len));
YVEC_DECLARE(YVecSetDouble, YVEC_EVERY_LEVEL, (double value, double* dst, std::int32_t len));
// dst[i] = src[i] for arrays that do not overlap.
YVEC_DECLARE(YVecCopy, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
YVEC_DECLARE(YVecCopyDouble, YVEC_EVERY_LEVEL, (const double* src, double* dst, std::int32_t len));
// dst[i] = src[i] as if src were first copied aside: the arrays may overlap.
YVEC_DECLARE(YVecMove, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
