// Lower-threshold kernel and entry. MAXPS returns its second operand whenever its comparison
// fails (equal values, NaN on either side), which gives each level's rule exactly: levels 1-4
// take max(x, level), level 0 max(level, x). Level 0 goes four elements at a time; levels 1-4
// peel to a 16-byte boundary, run blocks of 8 and halve the tail.

#include "vector/YVecThreshold.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

constexpr YVecShape kYVecThresholdShape = YVEC_LEVEL == 0 ? kYVecPlainShape : YVecShape{.block = 8};

// The level is read once, before any element is written, so it may lie inside the block.
inline void YVecThresholdLowerInPlaceKernel(const float* level, float* srcDst, int len)
{
    const __m128 t = _mm_set1_ps(*level);
    if constexpr (YVEC_LEVEL == 0)
    {
        YVecMapFloats<kYVecThresholdShape>([t](__m128 x) { return _mm_max_ps(t, x); }, len, srcDst,
                                           srcDst);
    }
    else
    {
        YVecMapFloats<kYVecThresholdShape>([t](__m128 x) { return _mm_max_ps(x, t); }, len, srcDst,
                                           srcDst);
    }
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecThresholdLowerInPlace)(float* srcDst, std::int32_t len, float level)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecThresholdLowerInPlaceKernel(&level, srcDst, len); }, srcDst);
}
