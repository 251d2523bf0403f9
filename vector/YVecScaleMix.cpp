/*
 * Dispatches scaling, multiplying, mixing and clamping of float arrays, some into a separate dst
 * and others updating srcDst.
 */
#include "vector/YVecScaleMix.h"

YVEC_DISPATCH(YVecScale, (const float* src, float factor, float* dst, std::int32_t len),
              (src, factor, dst, len));
// The factor comes first here but after src in YVecScale, so the two argument lists are not
// interchangeable.
YVEC_DISPATCH(YVecScaleInPlace, (float factor, float* srcDst, std::int32_t len),
              (factor, srcDst, len));
YVEC_DISPATCH(YVecAddScaled, (const float* src, float factor, float* srcDst, std::int32_t len),
              (src, factor, srcDst, len));
YVEC_DISPATCH(YVecMul, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
YVEC_DISPATCH(YVecAddConstMulInPlace,
              (float offset, const float* gains, float* srcDst, std::int32_t len),
              (offset, gains, srcDst, len));
YVEC_DISPATCH(YVecMix,
              (const float* src1, float gain1, const float* src2, float gain2, float* dst,
               std::int32_t len),
              (src1, gain1, src2, gain2, dst, len));
// Both bounds are float, so swapping them in one list would still compile; low stays first in
// both.
YVEC_DISPATCH(YVecClampInPlace, (float low, float high, float* srcDst, std::int32_t len),
              (low, high, srcDst, len));
