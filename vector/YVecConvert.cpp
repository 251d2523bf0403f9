/*
 * Dispatches the two integer-to-float conversions through separate slot tables, both indexed by
 * YVecLevel.
 */
#include "vector/YVecConvert.h"

YVEC_DISPATCH(YVecConvertInt16ToFloat, (const std::int16_t* src, float* dst, std::int32_t len),
              (src, dst, len));
YVEC_DISPATCH(YVecConvertInt32ToFloat, (const std::int32_t* src, float* dst, std::int32_t len),
              (src, dst, len));
