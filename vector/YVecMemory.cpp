/*
 * Dispatches zero, fill, copy and move for arrays, leaving the same bytes at every level.
 */
#include "vector/YVecMemory.h"

YVEC_DISPATCH(YVecZero, (float* dst, std::int32_t len), (dst, len));
YVEC_DISPATCH(YVecZeroDouble, (double* dst, std::int32_t len), (dst, len));
YVEC_DISPATCH(YVecSet, (float value, float* dst, std::int32_t len), (value, dst, len));
YVEC_DISPATCH(YVecSetDouble, (double value, double* dst, std::int32_t len), (value, dst, len));
YVEC_DISPATCH(YVecCopy, (const float* src, float* dst, std::int32_t len), (src, dst, len));
YVEC_DISPATCH(YVecCopyDouble, (const double* src, double* dst, std::int32_t len), (src, dst, len));
// Shifting data by one element within an array needs this entry, since YVecCopy requires arrays
// that do not overlap.
YVEC_DISPATCH(YVecMove, (const float* src, float* dst, std::int32_t len), (src, dst, len));
