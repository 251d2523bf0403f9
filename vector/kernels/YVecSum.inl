// The sum and the largest magnitude in four lanes, written with SSE operations (the x86-64
// baseline) and built at every level with the same order of operations, so every level gives
// the same bits.

#include "vector/YVecSum.h"
#include "vector/kernels/YVecBlockScheme.h"
#include "vector/kernels/YVecElementwise.h"

#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

inline __m128 YVecAbsLanes(__m128 v)
{
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

inline float YVecSumKernel(const float* src, unsigned len)
{
    __m128 s = _mm_setzero_ps();
    YVecRunBlocks(
        src, len, true, [&](unsigned i) { s = _mm_add_ss(s, _mm_load_ss(src + i)); },
        [&](unsigned i) { s = _mm_add_ps(s, _mm_load_ps(src + i)); });
    // (lane 0 + lane 2) + (lane 1 + lane 3)
    s = _mm_add_ps(s, _mm_movehl_ps(s, s));
    s = _mm_add_ss(s, _mm_shuffle_ps(s, s, 1));
    return _mm_cvtss_f32(s);
}

inline float YVecMaxAbsKernel(const float* src, unsigned len)
{
    if (len < 4)
    {
        // As a plain search from +0: a NaN never takes over.
        float peak = 0.0f;
        for (unsigned i = 0; i < len; ++i)
        {
            const float a = _mm_cvtss_f32(YVecAbsLanes(_mm_load_ss(src + i)));
            peak = peak < a ? a : peak;
        }
        return peak;
    }
    __m128 m = YVecAbsLanes(_mm_loadu_ps(src));
    const float* rest = src + 4;
    YVecRunBlocks(
        rest, len - 4, true,
        [&](unsigned i) { m = _mm_max_ss(m, YVecAbsLanes(_mm_load_ss(rest + i))); },
        [&](unsigned i) { m = _mm_max_ps(m, YVecAbsLanes(_mm_load_ps(rest + i))); });
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    m = _mm_max_ss(m, _mm_shuffle_ps(m, m, 1));
    return _mm_cvtss_f32(m);
}

} // namespace
} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecSum)(const float* src, std::int32_t len, float* sum)
{
    return YVEC_NS::YVecChecked(
        len, [=] { *sum = YVEC_NS::YVecSumKernel(src, unsigned(len)); }, src, sum);
}

YVecStatus YVEC_ENTRY(YVecMaxAbs)(const float* src, std::int32_t len, float* max)
{
    return YVEC_NS::YVecChecked(
        len, [=] { *max = YVEC_NS::YVecMaxAbsKernel(src, unsigned(len)); }, src, max);
}
