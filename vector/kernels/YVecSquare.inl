// Square kernels and entries. Level 0 squares four elements at a time, then one by one; levels
// 1-4 run one kernel that peels to the destination's 16-byte boundary, runs blocks of 8 and
// halves the tail down to one element. The in-place form runs the same kernel on one block.

#include "vector/YVecSquare.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

constexpr YVecShape kYVecSquareShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = 8};

// src equal to dst squares in place.
inline void YVecSquareKernel(const float* src, float* dst, int len)
{
    YVecMapFloats<kYVecSquareShape>([](__m128 a) { return _mm_mul_ps(a, a); }, len, dst, src);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecSquare)(const float* src, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecSquareKernel(src, dst, len); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecSquareInPlace)(float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecSquareKernel(srcDst, srcDst, len); }, srcDst);
}
