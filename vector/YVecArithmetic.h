#pragma once

// Element-wise addition and subtraction of float arrays, and adding or multiplying by a constant.
// Each element is one IEEE single-precision operation rounded in the caller's mode, so every
// level gives the same bits; only which NaN comes out when both operands are NaN may differ.
// Destinations may be exactly a source; partly overlapping arrays are not supported.

#include "vector/YVecDispatch.h"

#include <cstdint>

// Declares a primitive whose levels 2 and 3 run one entry, the level-2 one.
#define YVEC_DECLARE_SHARED_23(name, params)                                                       \
    YVecStatus name params;                                                                        \
    YVecStatus name##_Sse2 params;                                                                 \
    YVecStatus name##_Sse3 params;                                                                 \
    YVecStatus name##_Ssse3 params;                                                                \
    YVecStatus name##_Avx params

// The entries of such a primitive in level order, for its table and its tests.
#define YVEC_SHARED_23_ENTRIES(name)                                                               \
    {                                                                                              \
        name##_Sse2, name##_Sse3, name##_Ssse3, name##_Ssse3, name##_Avx                           \
    }

// dst[i] = src1[i] + src2[i].
YVEC_DECLARE_SHARED_23(YVecAdd,
                       (const float* src1, const float* src2, float* dst, std::int32_t len));
// srcDst[i] += src[i].
YVEC_DECLARE_SHARED_23(YVecAddInPlace, (const float* src, float* srcDst, std::int32_t len));
// dst[i] = src[i] + value; a value equal to 0 (either sign) copies src bit for bit.
YVEC_DECLARE(YVecAddConst, (const float* src, float value, float* dst, std::int32_t len));
// srcDst[i] += value; a value equal to 0 (either sign) leaves the array untouched.
YVEC_DECLARE_SHARED_23(YVecAddConstInPlace, (float value, float* srcDst, std::int32_t len));
// dst[i] = src2[i] - src1[i]: the second source minus the first.
YVEC_DECLARE_SHARED_23(YVecSub,
                       (const float* src1, const float* src2, float* dst, std::int32_t len));
// srcDst[i] -= src[i].
YVEC_DECLARE_SHARED_23(YVecSubInPlace, (const float* src, float* srcDst, std::int32_t len));
// srcDst[i] *= value; the value 1 leaves the array untouched and 0 (either sign) sets every
// element to +0.
YVEC_DECLARE(YVecMulConstInPlace, (float value, float* srcDst, std::int32_t len));
