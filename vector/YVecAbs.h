#pragma once

// Absolute values by clearing the sign bit: exact and the same at every level; -0 becomes +0,
// -infinity +infinity, and a NaN keeps its payload without its sign.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = |src[i]|; dst may be src, partly overlapping arrays are not supported.
YVEC_DECLARE(YVecAbs, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
// srcDst[i] = |srcDst[i]|.
YVEC_DECLARE(YVecAbsInPlace, YVEC_EVERY_LEVEL, (float* srcDst, std::int32_t len));
