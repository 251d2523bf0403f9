#pragma once

// Element-wise addition and subtraction of float arrays, and adding or multiplying by a constant.
// Each element is one IEEE single-precision operation rounded in the caller's mode, so every
// level gives the same bits; only which NaN comes out when both operands are NaN may differ.
// Destinations may be exactly a source; partly overlapping arrays are not supported.

#include "vector/YVecDispatch.h"

#include <cstdint>

// The sums and differences other than the constant ones: levels 2 and 3 run the level-2 build.
#define YVecArithmeticBuilds YVEC_BUILDS(0, 1, 2, 4)

// dst[i] = src1[i] + src2[i].
YVEC_DECLARE(YVecAdd, YVecArithmeticBuilds,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
// srcDst[i] += src[i].
YVEC_DECLARE(YVecAddInPlace, YVecArithmeticBuilds,
             (const float* src, float* srcDst, std::int32_t len));
// dst[i] = src[i] + value; a value equal to 0 (either sign) copies src bit for bit.
YVEC_DECLARE(YVecAddConst, YVEC_EVERY_LEVEL,
             (const float* src, float value, float* dst, std::int32_t len));
// srcDst[i] += value; a value equal to 0 (either sign) leaves the array untouched.
YVEC_DECLARE(YVecAddConstInPlace, YVecArithmeticBuilds,
             (float value, float* srcDst, std::int32_t len));
// dst[i] = src2[i] - src1[i]: the second source minus the first.
YVEC_DECLARE(YVecSub, YVecArithmeticBuilds,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
// srcDst[i] -= src[i].
YVEC_DECLARE(YVecSubInPlace, YVecArithmeticBuilds,
             (const float* src, float* srcDst, std::int32_t len));
// srcDst[i] *= value; the value 1 leaves the array untouched and 0 (either sign) sets every
// element to +0.
YVEC_DECLARE(YVecMulConstInPlace, YVEC_EVERY_LEVEL, (float value, float* srcDst, std::int32_t len));
