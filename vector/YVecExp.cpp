/*
 * Dispatches the array exponential; which level runs does not change the results.
 */
#include "vector/YVecExp.h"

YVEC_DISPATCH(YVecExp, (const float* src, float* dst, std::int32_t len), (src, dst, len));
