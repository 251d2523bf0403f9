#pragma once

// Conversions between integer, half-precision and float arrays.
//
// Integer to float: no scaling, one conversion per element; exact from 8- and 16-bit integers
// and from int32 to double, rounded in the caller's rounding mode from int32 to float.
//
// Float to integer: each element times 2^-sf, rounded toward zero (YVecRoundZero) or to
// nearest with ties to even (any other mode) and saturated to the destination type; NaN gives
// 0, +-infinity the largest and smallest value. These conversions save the caller's MXCSR on
// entry and restore it exactly: its rounding mode and denormal controls, and flags it had
// raised, survive; flags the conversion itself raised are not left behind.
//
// Half precision (IEEE binary16 in 16-bit words): integer bit operations and exact products,
// under the caller's floating-point state, which they do not change.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = src[i] as float.
YVEC_DECLARE(YVecConvertInt16ToFloat, YVEC_EVERY_LEVEL,
             (const std::int16_t* src, float* dst, std::int32_t len));
YVEC_DECLARE(YVecConvertInt32ToFloat, YVEC_EVERY_LEVEL,
             (const std::int32_t* src, float* dst, std::int32_t len));

// Rounding of the float-to-integer and half conversions: 0 toward zero, any other value to
// nearest with ties to even.
using YVecRoundMode = std::int32_t;
inline constexpr YVecRoundMode YVecRoundZero = 0;
inline constexpr YVecRoundMode YVecRoundNear = 1;
