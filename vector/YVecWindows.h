#pragma once

// Symmetric windows multiplied in place into an array of len >= 3 floats:
// both end points are zero and the divisor is len - 1. Level 0 forms the
// weights in double, levels 1-4 in single from double recurrences, so the
// last bits differ between level 0 and the others. A length of 3 stores +0
// in both ends and leaves the middle element.

#include "vector/YVecDispatch.h"

#include <cstdint>

// Triangle 2k / (len - 1) rising from both ends.
YVEC_DECLARE(YVecWindowBartlett, (float* srcDst, std::int32_t len));
// 0.5 (1 - cos(2 pi n / (len - 1))).
YVEC_DECLARE(YVecWindowHann, (float* srcDst, std::int32_t len));
// 0.42 - 0.5 cos(2 pi n / (len - 1)) + 0.08 cos(4 pi n / (len - 1)): the
// general form below with alpha = -0.16.
YVEC_DECLARE(YVecWindowBlackman, (float* srcDst, std::int32_t len));

// (alpha + 1) / 2 - cos(2 pi n / (len - 1)) / 2 - (alpha / 2) cos(4 pi n /
// (len - 1)), one form per level (no stub).
YVecStatus YVecWindowBlackmanAlpha_Sse2(float* srcDst, std::int32_t len, float alpha);
YVecStatus YVecWindowBlackmanAlpha_Sse3(float* srcDst, std::int32_t len, float alpha);
YVecStatus YVecWindowBlackmanAlpha_Ssse3(float* srcDst, std::int32_t len, float alpha);
YVecStatus YVecWindowBlackmanAlpha_Sse41(float* srcDst, std::int32_t len, float alpha);
YVecStatus YVecWindowBlackmanAlpha_Avx(float* srcDst, std::int32_t len, float alpha);

// Window kernels beside those of the primitives, one identical copy per level
// 1-4 in that level's namespace; no primitive reaches them. They weight with
// the single-precision schemes of levels 1-4 and test nothing (len >= 4).
// first and last address elements 0 and len - 1 (for complex arrays the real
// part of those elements, both parts getting the same weight); the
// out-of-place forms copy the middle element of an odd length.
#define YVEC_DECLARE_WINDOW_COMPANIONS()                                                           \
    void YVecBartlettPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast,            \
                                           float* dstFirst, float* dstLast, int len,               \
                                           const float* step);                                     \
    void YVecBartlettComplexPairsKernel(float* first, float* last, int pairCount,                  \
                                        const float* step);                                        \
    void YVecBartlettComplexPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast,     \
                                                  float* dstFirst, float* dstLast, int len,        \
                                                  const float* step);                              \
    /* h = cos(theta) / 2 and d = 2 cos(theta), theta = 2 pi / (len - 1). */                       \
    void YVecHannComplexPairsKernel(const float* srcFirst, const float* srcLast, float* dstFirst,  \
                                    float* dstLast, int len, const double* h, const double* d)

YVEC_DECLARE_LEVELS_1_TO_4(YVEC_DECLARE_WINDOW_COMPANIONS);
