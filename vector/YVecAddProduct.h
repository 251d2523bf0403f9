#pragma once

// srcDst[i] += src1[i] * src2[i], the product rounded to single before the
// addition: every level gives the same bits. Arrays that overlap srcDst
// (srcDst equal to a source included) are done in increasing index order.
// Levels 0-3 share the entry YVecAddProduct_Sse2; level 4 has its own with
// 256-bit operations.

#include "vector/YVecDispatch.h"

#include <cstdint>

YVEC_DECLARE(YVecAddProduct,
             (const float* src1, const float* src2, float* srcDst, std::int32_t len));
