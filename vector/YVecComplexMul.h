#pragma once

// Element-wise product of complex arrays held as interleaved (re, im) float pairs; len counts
// pairs. dst = (ar br - ai bi, ar bi + ai br): four rounded products, one rounded subtraction
// and one rounded addition, no fused multiply-add, so every level gives the same bits (where
// two NaN terms meet, which NaN comes out is not fixed).

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst may be src1 or src2; other overlaps are not supported.
YVEC_DECLARE(YVecComplexMul, YVEC_EVERY_LEVEL,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
