#pragma once

// Reductions of float arrays for the audio path: the sum and the largest magnitude. Both run
// the same four-lane order at every level, so every level gives the same bits. Null pointers
// give YVecErrNullPointer, a length below 1 YVecErrBadSize, with nothing written.

#include "vector/YVecDispatch.h"

#include <cstdint>

// *sum = the single-precision sum of src[0 .. len-1], in four lanes: lane k adds the elements
// after the 16-byte-aligned start whose index is k modulo 4 (the unaligned head and the tail
// go to lane 0), and the lanes end as (0 + 2) + (1 + 3). It differs from the sum in index order
// by the rounding of that order only.
YVEC_DECLARE(YVecSum, YVEC_EVERY_LEVEL, (const float* src, std::int32_t len, float* sum));
// *max = the largest |src[i]|, at least +0. Fewer than 4 elements are compared one by one from
// +0, a NaN element is skipped; from 4 elements on the search runs in four lanes (a NaN's
// effect then depends on its place: leave NaNs out).
YVEC_DECLARE(YVecMaxAbs, YVEC_EVERY_LEVEL, (const float* src, std::int32_t len, float* max));
