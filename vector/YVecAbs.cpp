/*
 * Routes both absolute-value entries to the build that serves YVecLevel.
 */
#include "vector/YVecAbs.h"

YVEC_DISPATCH(YVecAbs, (const float* src, float* dst, std::int32_t len), (src, dst, len));
YVEC_DISPATCH(YVecAbsInPlace, (float* srcDst, std::int32_t len), (srcDst, len));
