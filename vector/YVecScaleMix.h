#pragma once

// Element-wise products of float arrays for the audio path: scaling, scaled adding,
// multiplying, mixing and clamping. Each element is one IEEE single-precision product or sum
// after another, rounded in the caller's mode, with no special case for any value (unlike
// YVecMulConstInPlace, a factor of 0 gives -0 for negative elements and NaN for infinite ones),
// so every level gives the plain loop's bits whatever the alignment; only which NaN comes out
// when two operands are NaN is not fixed. Arrays are of 4-byte aligned floats; a destination
// may be exactly a source, other overlaps are not supported. Null pointers give
// YVecErrNullPointer, a length below 1 YVecErrBadSize, with nothing written.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = src[i] x factor.
YVEC_DECLARE(YVecScale, YVEC_EVERY_LEVEL,
             (const float* src, float factor, float* dst, std::int32_t len));
// srcDst[i] *= factor.
YVEC_DECLARE(YVecScaleInPlace, YVEC_EVERY_LEVEL, (float factor, float* srcDst, std::int32_t len));
// srcDst[i] += src[i] x factor, the product rounded before the addition.
YVEC_DECLARE(YVecAddScaled, YVEC_EVERY_LEVEL,
             (const float* src, float factor, float* srcDst, std::int32_t len));
// dst[i] = src1[i] x src2[i].
YVEC_DECLARE(YVecMul, YVEC_EVERY_LEVEL,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
// srcDst[i] = (srcDst[i] + offset) x gains[i].
YVEC_DECLARE(YVecAddConstMulInPlace, YVEC_EVERY_LEVEL,
             (float offset, const float* gains, float* srcDst, std::int32_t len));
// dst[i] = src1[i] x gain1 + src2[i] x gain2.
YVEC_DECLARE(YVecMix, YVEC_EVERY_LEVEL,
             (const float* src1, float gain1, const float* src2, float gain2, float* dst,
              std::int32_t len));
// srcDst[i] = min(max(srcDst[i], low), high): max with low first, so a NaN element becomes low
// (then limited by high) and, for low above high, every element becomes high.
YVEC_DECLARE(YVecClampInPlace, YVEC_EVERY_LEVEL,
             (float low, float high, float* srcDst, std::int32_t len));
