// Integer-to-float conversion kernels and entries, one conversion per element, so every path
// gives the same bits. Level 0 converts four elements at a time, then one by one; levels 1-4
// peel to the destination's 16-byte boundary, run whole blocks and halve the tail.

#include "vector/YVecConvert.h"
#include "vector/kernels/YVecWidenLanes.h"

namespace YVEC_NS
{
namespace
{

inline void YVecConvertInt16ToFloatKernel(const std::int16_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<8>, 2, 4>(
        YVecIntLanes([](__m128i v)
                     { return _mm_castps_si128(_mm_cvtepi32_ps(YVecWidenInt16(v))); }),
        len, dst, src);
}

inline void YVecConvertInt32ToFloatKernel(const std::int32_t* src, float* dst, int len)
{
    YVecMap<kYVecWidenShape<8>, 4, 4>(
        YVecIntLanes([](__m128i v) { return _mm_castps_si128(_mm_cvtepi32_ps(v)); }), len, dst,
        src);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecConvertInt16ToFloat)(const std::int16_t* src, float* dst,
                                               std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecConvertInt16ToFloatKernel(src, dst, len); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecConvertInt32ToFloat)(const std::int32_t* src, float* dst,
                                               std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecConvertInt32ToFloatKernel(src, dst, len); }, src, dst);
}
