/*
 * Entry points for the three fixed-shape windows; the form taking alpha gets no stub here.
 */
#include "vector/YVecWindows.h"

YVEC_DISPATCH(YVecWindowBartlett, (float* srcDst, std::int32_t len), (srcDst, len));
YVEC_DISPATCH(YVecWindowHann, (float* srcDst, std::int32_t len), (srcDst, len));
YVEC_DISPATCH(YVecWindowBlackman, (float* srcDst, std::int32_t len), (srcDst, len));
