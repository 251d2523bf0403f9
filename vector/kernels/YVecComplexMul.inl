// Complex multiplication kernels and entry. Level 0 multiplies one pair at a time; levels 1-4
// hold two pairs per vector, go one by one below 5 pairs, peel one pair when dst is 8 bytes
// past a 16-byte boundary and run blocks of four pairs. Level 1 streams its stores over very
// long arrays when both sources are aligned. Each vector of both operands is read before its
// result is stored, so dst may be either source.

#include "vector/YVecComplexMul.h"
#include "vector/kernels/YVecComplexMulLanes.h"

namespace YVEC_NS
{
namespace
{

#if YVEC_LEVEL == 0

inline void YVecComplexMulKernel(const float* src1, const float* src2, float* dst, int len)
{
    for (std::int64_t j = 0; j < len; ++j)
    {
        float a[2];
        float b[2];
        __builtin_memcpy(a, src1 + 2 * j, 8);
        __builtin_memcpy(b, src2 + 2 * j, 8);
        const float product[2] = {a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0]};
        __builtin_memcpy(dst + 2 * j, product, 8);
    }
}

#else

// Streaming from 10,923 blocks of four pairs (about 341 KiB of output).
constexpr YVecShape kYVecComplexStreamShape{
    .block = 4, .halvingTail = false, .singlesBelow = 5, .streamAboveBlocks = 10922};

inline void YVecComplexMulKernel(const float* src1, const float* src2, float* dst, int len)
{
    const auto lanes = YVecFloatLanes(YVecComplexMulLanes);
    const bool alignedSources =
        ((reinterpret_cast<std::uintptr_t>(src1) | reinterpret_cast<std::uintptr_t>(src2)) & 15) ==
        0;
    if (YVEC_LEVEL == 1 && alignedSources)
    {
        YVecMap<kYVecComplexStreamShape, 8, 8>(lanes, len, dst, src1, src2);
    }
    else
    {
        YVecMap<kYVecComplexShape, 8, 8>(lanes, len, dst, src1, src2);
    }
}

#endif

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecComplexMul)(const float* src1, const float* src2, float* dst,
                                      std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecComplexMulKernel(src1, src2, dst, len); }, src1, src2, dst);
}
