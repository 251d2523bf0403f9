// Scaling, scaled adding, multiplying, mixing and clamping, written with SSE operations (the
// x86-64 baseline) and built at every level: each element is the same IEEE operations whatever
// path takes it, so every level and every alignment give the same bits.

#include "vector/YVecScaleMix.h"
#include "vector/kernels/YVecBlockScheme.h"
#include "vector/kernels/YVecElementwise.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

inline void YVecScaleKernel(const float* src, float factor, float* dst, unsigned len)
{
    const __m128 f = _mm_set1_ps(factor);
    YVecRunBlocks(
        dst, len, false, [&](unsigned i) { dst[i] = src[i] * factor; },
        [&](unsigned i) { _mm_store_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(src + i), f)); });
}

inline void YVecScaleInPlaceKernel(float factor, float* srcDst, unsigned len)
{
    const __m128 f = _mm_set1_ps(factor);
    YVecRunBlocks(
        srcDst, len, true, [&](unsigned i) { srcDst[i] *= factor; },
        [&](unsigned i) { _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_load_ps(srcDst + i), f)); });
}

inline void YVecAddScaledKernel(const float* src, float factor, float* dst, unsigned len)
{
    const __m128 f = _mm_set1_ps(factor);
    YVecRunBlocks(
        dst, len, false, [&](unsigned i) { dst[i] = dst[i] + src[i] * factor; },
        [&](unsigned i)
        {
            _mm_store_ps(dst + i,
                         _mm_add_ps(_mm_load_ps(dst + i), _mm_mul_ps(_mm_loadu_ps(src + i), f)));
        });
}

inline void YVecMulKernel(const float* src1, const float* src2, float* dst, unsigned len)
{
    YVecRunBlocks(
        dst, len, false, [&](unsigned i) { dst[i] = src1[i] * src2[i]; },
        [&](unsigned i)
        { _mm_store_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(src1 + i), _mm_loadu_ps(src2 + i))); });
}

inline void YVecAddConstMulKernel(float offset, const float* gains, float* srcDst, unsigned len)
{
    const __m128 o = _mm_set1_ps(offset);
    YVecRunBlocks(
        srcDst, len, true, [&](unsigned i) { srcDst[i] = (srcDst[i] + offset) * gains[i]; },
        [&](unsigned i)
        {
            _mm_store_ps(srcDst + i, _mm_mul_ps(_mm_add_ps(_mm_load_ps(srcDst + i), o),
                                                _mm_loadu_ps(gains + i)));
        });
}

inline void YVecMixKernel(const float* src1, float gain1, const float* src2, float gain2,
                          float* dst, unsigned len)
{
    const __m128 g1 = _mm_set1_ps(gain1);
    const __m128 g2 = _mm_set1_ps(gain2);
    YVecRunBlocks(
        dst, len, false, [&](unsigned i) { dst[i] = src1[i] * gain1 + src2[i] * gain2; },
        [&](unsigned i)
        {
            _mm_store_ps(dst + i, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(src1 + i), g1),
                                             _mm_mul_ps(_mm_loadu_ps(src2 + i), g2)));
        });
}

inline void YVecClampKernel(float low, float high, float* srcDst, unsigned len)
{
    const __m128 lo = _mm_set1_ps(low);
    const __m128 hi = _mm_set1_ps(high);
    YVecRunBlocks(
        srcDst, len, true,
        [&](unsigned i)
        { _mm_store_ss(srcDst + i, _mm_min_ss(_mm_max_ss(_mm_load_ss(srcDst + i), lo), hi)); },
        [&](unsigned i)
        { _mm_store_ps(srcDst + i, _mm_min_ps(_mm_max_ps(_mm_load_ps(srcDst + i), lo), hi)); });
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecScale)(const float* src, float factor, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecScaleKernel(src, factor, dst, unsigned(len)); }, src, dst);
}

YVecStatus YVEC_ENTRY(YVecScaleInPlace)(float factor, float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecScaleInPlaceKernel(factor, srcDst, unsigned(len)); }, srcDst);
}

YVecStatus YVEC_ENTRY(YVecAddScaled)(const float* src, float factor, float* srcDst,
                                     std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAddScaledKernel(src, factor, srcDst, unsigned(len)); }, src,
        srcDst);
}

YVecStatus YVEC_ENTRY(YVecMul)(const float* src1, const float* src2, float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecMulKernel(src1, src2, dst, unsigned(len)); }, src1, src2, dst);
}

YVecStatus YVEC_ENTRY(YVecAddConstMulInPlace)(float offset, const float* gains, float* srcDst,
                                              std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecAddConstMulKernel(offset, gains, srcDst, unsigned(len)); },
        gains, srcDst);
}

YVecStatus YVEC_ENTRY(YVecMix)(const float* src1, float gain1, const float* src2, float gain2,
                               float* dst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecMixKernel(src1, gain1, src2, gain2, dst, unsigned(len)); }, src1,
        src2, dst);
}

YVecStatus YVEC_ENTRY(YVecClampInPlace)(float low, float high, float* srcDst, std::int32_t len)
{
    return YVEC_NS::YVecChecked(
        len, [=] { YVEC_NS::YVecClampKernel(low, high, srcDst, unsigned(len)); }, srcDst);
}
