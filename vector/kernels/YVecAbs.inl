// Absolute-value kernels and entries. Level 0 clears sign bits four elements at a time, then one
// by one; levels 1-4 peel to the destination's 16-byte boundary, run blocks (16 floats, 8
// doubles, 16 int16 or 8 int32 values) and halve the tail down to one element.

#include "vector/YVecAbs.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

template <int Block>
constexpr YVecShape kYVecAbsShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = Block};

template <int ElementBytes, int Block>
inline void YVecClearBits(const void* src, void* dst, int len, __m128i keep)
{
    YVecMap<kYVecAbsShape<Block>, ElementBytes, ElementBytes>(
        YVecIntLanes([keep](__m128i x) { return _mm_and_si128(x, keep); }), len, dst,
        static_cast<const char*>(src));
}

// src equal to dst works in place.
inline void YVecAbsKernel(const float* src, float* dst, int len)
{
    YVecClearBits<4, 16>(src, dst, len, _mm_set1_epi32(0x7FFFFFFF));
}

} // namespace

#if YVEC_LEVEL >= 1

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

YVecStatus YVEC_ENTRY(YVecAbs)(const float* src, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAbsKernel(src, dst, len); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecAbsInPlace)(float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAbsKernel(srcDst, srcDst, len); }, srcDst);
}
