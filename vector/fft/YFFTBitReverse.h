#pragma once

#include <cstdint>

// Level-0 bit-reversal permutation of 2^m complex points (two floats each), driven by a swap list
// of order m. A swap-list entry 4v names the group of points 2v, 2v + 1, h + 2v and h + 2v + 1
// (h = points / 2): the m-bit reversal maps such a group onto the group of rev_(m-2)(v).
// Fewer than four points are left as they are.
void YFFTBitReverseInPlace_Sse2(float* data, int points, const int32_t* table);

// The same permutation from src into dst (src is not written; the two must not overlap).
void YFFTBitReverseCopy_Sse2(const float* src, float* dst, int points, const int32_t* table);
