#pragma once

#include "vector/YVecDispatch.h"

#include <cstdint>

// The bit-reversal permutation of 2^m complex points (two floats each), in place, one build per
// level. Level 0 is driven by a swap list of order m: an entry 4v names the group of points 2v,
// 2v + 1, h + 2v and h + 2v + 1 (h = points / 2), which the m-bit reversal maps onto the group
// of rev_(m-2)(v); fewer than four points are left as they are. Levels 1 to 4 run one
// implementation (m >= 4) through the index table T[i] = 2 rev_(m-2)(i), whose first n/16
// entries name the groups of four points that are exchanged; any 4-byte alignment of data gives
// the same result.
YVEC_DECLARE_BUILDS(void, YFFTBitReverseInPlace, YVEC_EVERY_LEVEL,
                    (float* data, int points, const int32_t* table));

// Level 0's permutation from src into dst (src is not written; the two must not overlap).
void YFFTBitReverseCopy_Sse2(const float* src, float* dst, int points, const int32_t* table);

// Levels 1 to 4: the bit reversal of one block of count = 2^b points (a 4096-point tile of the
// large-order permutation) by a swap list for b bits, the level-0 permutation at block size.
#define YFFTPairSwapBuilds YVEC_BUILDS(1, 2, 3, 4)
YVEC_DECLARE_BUILDS(void, YFFTPairSwap, YFFTPairSwapBuilds,
                    (float* data, int count, const int32_t* pairs));
