// Complex phase kernels and entries: atan2(im, re) four values at a time by
// a rational arc-tangent approximation on [0, 1] with refined reciprocal
// estimates in place of division, a quadrant correction, and a table for
// zero, infinite and NaN parts. Level 0 instead calls the C library's atan2
// in double.

#include "vector/YVecComplexPhase.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecPhaseLanes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_LEVEL == 0

static void YComplexPhaseLevel0(const float* src, float* dst, int len)
{
    for (int i = 0; i < len; ++i)
        YStoreFloat(dst + i, YPhaseDouble(YLoadFloat(src + 2 * i), YLoadFloat(src + 2 * i + 1)));
}

#else

static void YVecComplexPhaseKernel(const float* src, float* dst, int len)
{
    int i = 0;
    for (; len - i >= 4; i += 4)
    {
        const __m128 lo = _mm_loadu_ps(src + 2 * i), hi = _mm_loadu_ps(src + 2 * i + 4);
        _mm_storeu_ps(dst + i, YPhaseGroup(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
                                           _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
    }
    if (i < len)
    {
        // The last pairs in a local group whose other pairs are (1, 1).
        float pairs[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        float out[4];
        __builtin_memcpy(pairs, src + 2 * i, sizeof(float) * 2 * (len - i));
        const __m128 lo = _mm_loadu_ps(pairs), hi = _mm_loadu_ps(pairs + 4);
        _mm_storeu_ps(out, YPhaseGroup(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
                                       _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
        __builtin_memcpy(dst + i, out, sizeof(float) * (len - i));
    }
    YClearInvalidAndUnderflow();
}

#endif

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecComplexPhase)(const float* src, float* dst, std::int32_t len)
{
    if (src == nullptr || dst == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YVEC_NS::YComplexPhaseLevel0(src, dst, len);
#else
    YVEC_NS::YVecComplexPhaseKernel(src, dst, len);
#endif
    return YVecOk;
}
