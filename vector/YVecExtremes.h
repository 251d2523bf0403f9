#pragma once

// Maximum and minimum searches over float arrays. Which of two equal values
// (+0 against -0) or of a number and a NaN comes out depends on the order of
// the comparisons, which is fixed per level: level 0 folds element first (the
// running value is replaced only by an element strictly beyond it), levels
// 1-4 accumulator first (the running value survives only when strictly
// beyond the element). For data without NaN and mixed-sign zeros every level
// gives the same result.

#include "vector/YVecDispatch.h"

#include <cstdint>

// *max = the largest of src[0..len-1].
YVEC_DECLARE(YVecMax, YVEC_EVERY_LEVEL, (const float* src, std::int32_t len, float* max));
// *min = the smallest of src[0..len-1].
YVEC_DECLARE(YVecMin, YVEC_EVERY_LEVEL, (const float* src, std::int32_t len, float* min));
// Both extremes in one pass.
YVEC_DECLARE(YVecMinMax, YVEC_EVERY_LEVEL,
             (const float* src, std::int32_t len, float* min, float* max));
// srcDst[i] = src[i] > srcDst[i] ? src[i] : srcDst[i] at every level.
YVEC_DECLARE(YVecMaxInPlace, YVEC_EVERY_LEVEL, (const float* src, float* srcDst, std::int32_t len));
// The extreme and the index of its first occurrence; a null index asks for
// the extreme alone. A NaN element never takes over.
YVEC_DECLARE(YVecMaxIndex, YVEC_EVERY_LEVEL,
             (const float* src, std::int32_t len, float* max, std::int32_t* index));
YVEC_DECLARE(YVecMinIndex, YVEC_EVERY_LEVEL,
             (const float* src, std::int32_t len, float* min, std::int32_t* index));
