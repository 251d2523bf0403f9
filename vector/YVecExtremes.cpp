/*
 * Dispatches the float extreme searches and the element-wise maximum; the choice of level can show
 * only with NaNs or mixed-sign zeros.
 */
#include "vector/YVecExtremes.h"

YVEC_DISPATCH(YVecMax, (const float* src, std::int32_t len, float* max), (src, len, max));
YVEC_DISPATCH(YVecMin, (const float* src, std::int32_t len, float* min), (src, len, min));
YVEC_DISPATCH(YVecMinMax, (const float* src, std::int32_t len, float* min, float* max),
              (src, len, min, max));
// srcDst is both operand and result: on a tie, or with a NaN in either array, its own value stays.
YVEC_DISPATCH(YVecMaxInPlace, (const float* src, float* srcDst, std::int32_t len),
              (src, srcDst, len));
YVEC_DISPATCH(YVecMaxIndex, (const float* src, std::int32_t len, float* max, std::int32_t* index),
              (src, len, max, index));
YVEC_DISPATCH(YVecMinIndex, (const float* src, std::int32_t len, float* min, std::int32_t* index),
              (src, len, min, index));
