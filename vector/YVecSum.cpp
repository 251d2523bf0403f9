/*
 * Entry points for the two reductions, which return results through a pointer.
 */
#include "vector/YVecSum.h"

YVEC_DISPATCH(YVecSum, (const float* src, std::int32_t len, float* sum), (src, len, sum));
YVEC_DISPATCH(YVecMaxAbs, (const float* src, std::int32_t len, float* max), (src, len, max));
