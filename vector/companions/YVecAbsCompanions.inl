// Absolute values of doubles and of 16- and 32-bit integers, beside the float kernel of levels
// 1-4: the same traversal, one copy per level.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecAbsLanes.h"

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

void YVecAbsDoubleKernel(const double* src, double* dst, int len)
{
    YVecClearBits<8, 8>(src, dst, len, _mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
}

// (x XOR sign) - sign with signed saturation: -32768 gives 32767.
void YVecAbsInt16Kernel(const std::int16_t* src, std::int16_t* dst, int len)
{
    YVecMap<kYVecAbsShape<16>, 2, 2>(YVecIntLanes(
                                         [](__m128i x)
                                         {
                                             const __m128i sign = _mm_srai_epi16(x, 15);
                                             return _mm_subs_epi16(_mm_xor_si128(x, sign), sign);
                                         }),
                                     len, dst, src);
}

// (x XOR sign) - (isMin XOR sign): -2147483648 gives 2147483647, every other value |x|.
void YVecAbsInt32Kernel(const std::int32_t* src, std::int32_t* dst, int len)
{
    const __m128i most = _mm_set1_epi32(INT32_MIN);
    YVecMap<kYVecAbsShape<8>, 4, 4>(YVecIntLanes(
                                        [most](__m128i x)
                                        {
                                            const __m128i sign = _mm_srai_epi32(x, 31);
                                            const __m128i isMin = _mm_cmpeq_epi32(x, most);
                                            return _mm_sub_epi32(_mm_xor_si128(x, sign),
                                                                 _mm_xor_si128(isMin, sign));
                                        }),
                                    len, dst, src);
}

#endif

} // namespace YVEC_NS
