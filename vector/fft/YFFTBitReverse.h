#pragma once

#include <cstdint>

// Level-0 bit-reversal permutation of 2^m complex points (two floats each), driven by a swap list
// of order m. A swap-list entry 4v names the group of points 2v, 2v + 1, h + 2v and h + 2v + 1
// (h = points / 2): the m-bit reversal maps such a group onto the group of rev_(m-2)(v).
// Fewer than four points are left as they are.
void YFFTBitReverseInPlace_Sse2(float* data, int points, const int32_t* table);

// The same permutation from src into dst (src is not written; the two must not overlap).
void YFFTBitReverseCopy_Sse2(const float* src, float* dst, int points, const int32_t* table);

// Levels 1 to 4, one implementation: the permutation of 2^m points (m >= 4) through the index
// table T[i] = 2 rev_(m-2)(i), whose first n/16 entries name the groups of four points that are
// exchanged. Any 4-byte alignment of data gives the same result.
void YFFTBitReverseInPlace_Sse3(float* data, int points, const int32_t* table);
void YFFTBitReverseInPlace_Ssse3(float* data, int points, const int32_t* table);
void YFFTBitReverseInPlace_Sse41(float* data, int points, const int32_t* table);
void YFFTBitReverseInPlace_Avx(float* data, int points, const int32_t* table);

// Levels 1 to 4: the bit reversal of one block of count = 2^b points (a 4096-point tile of the
// large-order permutation) by a swap list for b bits, the level-0 permutation at block size.
void YFFTPairSwap_Sse3(float* data, int count, const int32_t* pairs);
void YFFTPairSwap_Ssse3(float* data, int count, const int32_t* pairs);
void YFFTPairSwap_Sse41(float* data, int count, const int32_t* pairs);
void YFFTPairSwap_Avx(float* data, int count, const int32_t* pairs);
