#pragma once

// srcDst[i] += src1[i] * src2[i], the product rounded to single before the
// addition: every level gives the same bits. Arrays that overlap srcDst
// (srcDst equal to a source included) are done in increasing index order.
// Levels 0-3 run the level-0 build; level 4 has its own with 256-bit
// operations.

#include "vector/YVecDispatch.h"

#include <cstdint>

#define YVecAddProductBuilds YVEC_BUILDS(0, 4)

YVEC_DECLARE(YVecAddProduct, YVecAddProductBuilds,
             (const float* src1, const float* src2, float* srcDst, std::int32_t len));
