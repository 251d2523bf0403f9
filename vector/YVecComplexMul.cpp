/*
 * Passes the complex product on to the build serving YVecLevel.
 */
#include "vector/YVecComplexMul.h"

YVEC_DISPATCH(YVecComplexMul, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
