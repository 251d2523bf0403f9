/*
 * Dispatches the float dot product, whose sum comes back through result.
 */
#include "vector/YVecDotProduct.h"

YVEC_DISPATCH(YVecDotProduct,
              (const float* src1, const float* src2, std::int32_t len, float* result),
              (src1, src2, len, result));
