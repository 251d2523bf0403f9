#pragma once

// Absolute values by clearing the sign bit: exact and the same at every level; -0 becomes +0,
// -infinity +infinity, and a NaN keeps its payload without its sign.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = |src[i]|; dst may be src, partly overlapping arrays are not supported.
YVEC_DECLARE(YVecAbs, (const float* src, float* dst, std::int32_t len));
// srcDst[i] = |srcDst[i]|.
YVEC_DECLARE(YVecAbsInPlace, (float* srcDst, std::int32_t len));

// Kernels for other element types beside the float kernel of levels 1-4, one copy per level in
// its namespace; no primitive reaches them. They test nothing (len is at least 1) and accept
// dst equal to src. The integer forms saturate: the most negative value gives the largest one.
#define YVEC_DECLARE_ABS_COMPANIONS()                                                              \
    void YVecAbsDoubleKernel(const double* src, double* dst, int len);                             \
    void YVecAbsInt16Kernel(const std::int16_t* src, std::int16_t* dst, int len);                  \
    void YVecAbsInt32Kernel(const std::int32_t* src, std::int32_t* dst, int len)

YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_ABS_COMPANIONS);
