/*
 * Dispatches the array logarithm; which level runs does not change the results.
 */
#include "vector/YVecLn.h"

YVEC_DISPATCH(YVecLn, (const float* src, float* dst, std::int32_t len), (src, dst, len));
