/*
 * Forwards to the level-0 build, or from level 4 on to the level-4 one.
 */
#include "vector/YVecAddProduct.h"

YVEC_DISPATCH(YVecAddProduct,
              (const float* src1, const float* src2, float* srcDst, std::int32_t len),
              (src1, src2, srcDst, len));
