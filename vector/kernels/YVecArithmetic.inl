// Addition, subtraction and the constant forms, with their entry functions. Elements are
// independent and each is one rounded single-precision operation, so every level and every
// path gives the same bits. Level 0 walks the arrays four elements at a time; levels 1-4 take
// arrays below 11 elements one by one, peel to the destination's 16-byte boundary and run blocks
// of 8, and the two-source forms stream their stores over very long arrays.

#include "vector/YVecArithmetic.h"
#include "vector/YVecMemory.h"
#include "vector/kernels/YVecElementwise.h"

namespace YVEC_NS
{
namespace
{

constexpr YVecShape kYVecArithmeticShape =
    YVEC_LEVEL == 0 ? kYVecPlainShape
                    : YVecShape{.block = 8, .halvingTail = false, .singlesBelow = 11};
// Streaming from 10,923 blocks of 8 (349,536 bytes per array).
constexpr YVecShape kYVecTwoSourceShape =
    YVEC_LEVEL == 0
        ? kYVecPlainShape
        : YVecShape{
              .block = 8, .halvingTail = false, .singlesBelow = 11, .streamAboveBlocks = 10922};

inline __m128 YVecAddLanes(__m128 a, __m128 b)
{
    return _mm_add_ps(a, b);
}

inline __m128 YVecSubLanes(__m128 a, __m128 b)
{
    return _mm_sub_ps(a, b);
}

inline void YVecAddKernel(const float* src1, const float* src2, float* dst, int len)
{
    YVecMapFloats<kYVecTwoSourceShape>(YVecAddLanes, len, dst, src1, src2);
}

inline void YVecAddInPlaceKernel(const float* src, float* srcDst, int len)
{
    YVecMapFloats<kYVecArithmeticShape>(YVecAddLanes, len, srcDst, srcDst, src);
}

inline void YVecAddConstKernel(const float* src, float value, float* dst, int len)
{
    const __m128 v = _mm_set1_ps(value);
    YVecMapFloats<kYVecArithmeticShape>([v](__m128 a) { return _mm_add_ps(a, v); }, len, dst, src);
}

inline void YVecAddConstInPlaceKernel(float value, float* srcDst, int len)
{
    YVecAddConstKernel(srcDst, value, srcDst, len);
}

// The second source minus the first.
inline void YVecSubKernel(const float* src1, const float* src2, float* dst, int len)
{
    YVecMapFloats<kYVecTwoSourceShape>(YVecSubLanes, len, dst, src2, src1);
}

inline void YVecSubInPlaceKernel(const float* src, float* srcDst, int len)
{
    YVecMapFloats<kYVecArithmeticShape>(YVecSubLanes, len, srcDst, srcDst, src);
}

inline void YVecMulConstInPlaceKernel(float value, float* srcDst, int len)
{
    const __m128 v = _mm_set1_ps(value);
    YVecMapFloats<kYVecArithmeticShape>([v](__m128 a) { return _mm_mul_ps(a, v); }, len, srcDst,
                                        srcDst);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecAddConst)(const float* src, float value, float* dst, std::int32_t len)
{
    if (const YVecStatus status = YVEC_NS::YVecTestArguments(len, src, dst))
    {
        return status;
    }
    // Adding zero copies, so -0 elements and NaN payloads pass unchanged.
    if (value == 0.0f)
    {
        return YVEC_ENTRY(YVecCopy)(src, dst, len);
    }
    YVEC_NS::YVecAddConstKernel(src, value, dst, len);
    return YVecOk;
}

YVecStatus YVEC_ENTRY(YVecMulConstInPlace)(float value, float* srcDst, std::int32_t len)
{
    if (const YVecStatus status = YVEC_NS::YVecTestArguments(len, srcDst))
    {
        return status;
    }
    if (value == 1.0f)
    {
        return YVecOk;
    }
    // Every element becomes +0, also where the product would be -0 or NaN.
    if (value == 0.0f)
    {
        return YVEC_ENTRY(YVecZero)(srcDst, len);
    }
    YVEC_NS::YVecMulConstInPlaceKernel(value, srcDst, len);
    return YVecOk;
}

// The primitives below have no build of their own at level 3 (vector/YVecArithmetic.h).
#if YVEC_BUILDS_HERE(YVecArithmeticBuilds)

YVecStatus YVEC_ENTRY(YVecAdd)(const float* src1, const float* src2, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAddKernel(src1, src2, dst, len); }, src1, src2, dst);
}

YVecStatus YVEC_ENTRY(YVecAddInPlace)(const float* src, float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAddInPlaceKernel(src, srcDst, len); }, src, srcDst);
}

YVecStatus YVEC_ENTRY(YVecAddConstInPlace)(float value, float* srcDst, std::int32_t len)
{
    // Adding zero would turn -0 elements into +0: the array stays as it is.
    return YVEC_NS::YVecChecked(
        len,
        [=]
        {
            if (value != 0.0f)
            {
                YVEC_NS::YVecAddConstInPlaceKernel(value, srcDst, len);
            }
        },
        srcDst);
}

YVecStatus YVEC_ENTRY(YVecSub)(const float* src1, const float* src2, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecSubKernel(src1, src2, dst, len); }, src1, src2, dst);
}

YVecStatus YVEC_ENTRY(YVecSubInPlace)(const float* src, float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecSubInPlaceKernel(src, srcDst, len); }, src, srcDst);
}

#endif
