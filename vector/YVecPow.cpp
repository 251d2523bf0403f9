/*
 * Dispatches powers of float arrays, with one exponent per element or, in YVecPowConst, one for
 * the whole array.
 */
#include "vector/YVecPow.h"

YVEC_DISPATCH(YVecPow, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
YVEC_DISPATCH(YVecPowA11, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
YVEC_DISPATCH(YVecPowConst, (const float* src, float y, float* dst, std::int32_t len),
              (src, y, dst, len));
