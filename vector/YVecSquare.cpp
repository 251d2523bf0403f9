/*
 * Entry points for squaring, out of place and in place, dispatched separately.
 */
#include "vector/YVecSquare.h"

YVEC_DISPATCH(YVecSquare, (const float* src, float* dst, std::int32_t len), (src, dst, len));
YVEC_DISPATCH(YVecSquareInPlace, (float* srcDst, std::int32_t len), (srcDst, len));
