/*
 * Forwards float array sums, differences and constant operations to the build serving YVecLevel.
 * Each stub has its own slot table, so neighbours may switch builds at different levels.
 */
#include "vector/YVecArithmetic.h"

YVEC_DISPATCH(YVecAdd, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
YVEC_DISPATCH(YVecAddInPlace, (const float* src, float* srcDst, std::int32_t len),
              (src, srcDst, len));
// Level 3 has its own build here, while the in-place form runs the level-2 one.
YVEC_DISPATCH(YVecAddConst, (const float* src, float value, float* dst, std::int32_t len),
              (src, value, dst, len));
YVEC_DISPATCH(YVecAddConstInPlace, (float value, float* srcDst, std::int32_t len),
              (value, srcDst, len));
// The first source is subtracted: src1 = 1 and src2 = 5 give 4.
YVEC_DISPATCH(YVecSub, (const float* src1, const float* src2, float* dst, std::int32_t len),
              (src1, src2, dst, len));
YVEC_DISPATCH(YVecSubInPlace, (const float* src, float* srcDst, std::int32_t len),
              (src, srcDst, len));
YVEC_DISPATCH(YVecMulConstInPlace, (float value, float* srcDst, std::int32_t len),
              (value, srcDst, len));
