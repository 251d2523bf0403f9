#pragma once

#include <cstdint>

struct YFFTRealSpec;

// Level-0 complex FFT of 2^m points for the large half orders m = 11 .. 26, as a row-column
// decomposition: the whole array is bit-reversed (copied when src differs from dst), rows of at
// most 1024 points are transformed by the base passes (1024-point runs combined by radix-2
// stages for rows of 2^11 and 2^12) and scaled when the spec asks for it, and the columns are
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
