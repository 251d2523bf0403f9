#include "vector/YVecAddProduct.h"

YVEC_DISPATCH_TABLE(YVecAddProduct,
                    (const float* src1, const float* src2, float* srcDst, std::int32_t len),
                    (src1, src2, srcDst, len),
                    {YVecAddProduct_Sse2, YVecAddProduct_Sse2, YVecAddProduct_Sse2,
                     YVecAddProduct_Sse2, YVecAddProduct_Avx});
