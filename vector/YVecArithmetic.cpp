#include "vector/YVecArithmetic.h"

YVEC_DISPATCH_TABLE(YVecAdd, (const float* src1, const float* src2, float* dst, std::int32_t len),
                    (src1, src2, dst, len), YVEC_SHARED_23_ENTRIES(YVecAdd));
YVEC_DISPATCH_TABLE(YVecAddInPlace, (const float* src, float* srcDst, std::int32_t len),
                    (src, srcDst, len), YVEC_SHARED_23_ENTRIES(YVecAddInPlace));
YVEC_DISPATCH(YVecAddConst, (const float* src, float value, float* dst, std::int32_t len),
              (src, value, dst, len));
YVEC_DISPATCH_TABLE(YVecAddConstInPlace, (float value, float* srcDst, std::int32_t len),
                    (value, srcDst, len), YVEC_SHARED_23_ENTRIES(YVecAddConstInPlace));
YVEC_DISPATCH_TABLE(YVecSub, (const float* src1, const float* src2, float* dst, std::int32_t len),
                    (src1, src2, dst, len), YVEC_SHARED_23_ENTRIES(YVecSub));
YVEC_DISPATCH_TABLE(YVecSubInPlace, (const float* src, float* srcDst, std::int32_t len),
                    (src, srcDst, len), YVEC_SHARED_23_ENTRIES(YVecSubInPlace));
YVEC_DISPATCH(YVecMulConstInPlace, (float value, float* srcDst, std::int32_t len),
              (value, srcDst, len));
