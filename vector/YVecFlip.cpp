/*
 * Dispatches array reversal, either between two separate arrays or within one.
 */
#include "vector/YVecFlip.h"

YVEC_DISPATCH(YVecFlip, (const float* src, float* dst, std::int32_t len), (src, dst, len));
YVEC_DISPATCH(YVecFlipInPlace, (float* srcDst, std::int32_t len), (srcDst, len));
