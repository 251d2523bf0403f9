#pragma once

#include <cstdint>

struct YFFTRealSpec;

// Level-0 complex FFT of 2^m points for the large half orders m = 11 .. 26, as a row-column
// decomposition: the whole array is bit-reversed (copied when src differs from dst), rows of at
// most 1024 points are transformed by the base passes (1024-point runs combined by radix-2
// stages for rows of 2^11 and 2^12) and scaled when the record asks for it, and the columns are
// combined four at a time through four column vectors in the work buffer (32 * 2^k bytes,
// 32-byte aligned). The result is in natural order in dst.
void YFFTFwdLarge_Sse2(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                       uint8_t* work);
void YFFTInvLargeOrder_Sse2(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                            uint8_t* work);

// One block of 2^m points that is already in bit-reversed order, with the column tables of the
// given recursion depth.
void YFFTFwdLargeStep_Sse2(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work);
void YFFTInvLargeOrderBlock_Sse2(const YFFTRealSpec* spec, float* data, int m, int depth,
                                 uint8_t* work);

// Combines total / sub consecutive transformed blocks of sub points (in bit-reversed block order)
// into one transform of total points by radix-2 stages, with the quarter-circle table
// W_total^q, q = 0 .. total / 4 - 1. chunk (floats) sets the loop blocking only; mode is not read.
void YFFTTwiddlePass_Sse2(float* data, int total, int sub, const float* table, int mode, int chunk);
void YFFTInvTwiddlePass_Sse2(float* data, int total, int sub, const float* table, int mode,
                             int chunk);

// Levels 1 to 4: the complex FFT of 2^m points for the large half orders (m >= 17 at level 1,
// m >= 18 at levels 2 to 4). The whole array is bit-reversed (src is copied to dst first when
// they differ), from m = 20 at level 1 and m = 19 at levels 2 to 4 tile by tile: 64 x 64-point
// tiles are exchanged with their partner tiles through the work buffer. It is then seen as 2^k
// rows of 2^(m-k) points; each row is transformed by the level's butterflies into the split-4
// layout and scaled when the record asks for it (or split again, one level down), and the columns
// are combined in blocks gathered into the work buffer by radix-8 and radix-4 passes whose
// twiddles fold in those between rows and columns. The result is interleaved in natural order
// in dst. work is 32-byte aligned and holds the record's workSize.
void YFFTFwdLarge_Sse3(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                       uint8_t* work);
void YFFTFwdLarge_Ssse3(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                        uint8_t* work);
void YFFTFwdLarge_Sse41(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                        uint8_t* work);
void YFFTFwdLargeOrder_Avx(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                           uint8_t* work);
void YFFTInvLargeOrder_Sse3(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                            uint8_t* work);
void YFFTInvLargeOrder_Ssse3(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                             uint8_t* work);
void YFFTInvLargeOrder_Sse41(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                             uint8_t* work);
void YFFTInvLargeOrder_Avx(const YFFTRealSpec* spec, const float* src, float* dst, int m,
                           uint8_t* work);

// One block of 2^m points that already stands in bit-reversed order, transformed in place with
// the column twiddles of the given recursion depth (1 or more); the result stays in the split-4
// layout for the columns of the depth above.
void YFFTFwdLargeStep_Sse3(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work);
void YFFTFwdLargeStep_Ssse3(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work);
void YFFTFwdLargeStep_Sse41(const YFFTRealSpec* spec, float* data, int m, int depth, uint8_t* work);
void YFFTFwdLargeOrderBlock_Avx(const YFFTRealSpec* spec, float* data, int m, int depth,
                                uint8_t* work);
void YFFTInvLargeOrderBlock_Sse3(const YFFTRealSpec* spec, float* data, int m, int depth,
                                 uint8_t* work);
void YFFTInvLargeOrderBlock_Ssse3(const YFFTRealSpec* spec, float* data, int m, int depth,
                                  uint8_t* work);
void YFFTInvLargeOrderBlock_Sse41(const YFFTRealSpec* spec, float* data, int m, int depth,
                                  uint8_t* work);
void YFFTInvLargeOrderBlock_Avx(const YFFTRealSpec* spec, float* data, int m, int depth,
                                uint8_t* work);
