// Absolute-value kernel and entries. Level 0 clears sign bits four elements at a time, then one
// by one; levels 1-4 peel to the destination's 16-byte boundary, run blocks of 16 floats and
// halve the tail down to one element.

#include "vector/YVecAbs.h"
#include "vector/kernels/YVecAbsLanes.h"

namespace YVEC_NS
{
namespace
{

// src equal to dst works in place.
inline void YVecAbsKernel(const float* src, float* dst, int len)
{
    YVecClearBits<4, 16>(src, dst, len, _mm_set1_epi32(0x7FFFFFFF));
}

} // namespace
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
