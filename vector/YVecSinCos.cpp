/*
 * Defines the two sine-and-cosine entry points, each passing its arguments on in unchanged order.
 */
#include "vector/YVecSinCos.h"

YVEC_DISPATCH(YVecSinCos, (const float* src, float* sinDst, float* cosDst, std::int32_t len),
              (src, sinDst, cosDst, len));
YVEC_DISPATCH(YVecSinCosA11, (const float* src, float* sinDst, float* cosDst, std::int32_t len),
              (src, sinDst, cosDst, len));
