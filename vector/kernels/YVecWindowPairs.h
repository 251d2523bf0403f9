#pragma once

// The pair weighting of the window kernels of levels 1-4, shared by the
// Bartlett kernel and the window companions. Included only by level units.

#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{

// Multiplies four front elements by w[0..3] and the four mirrored back
// elements (back[0], back[-1], back[-2], back[-3]) by the same weights, from
// a source to a destination (the same block for the in-place forms).
static inline void YWeightFourPairs(const float* srcFront, const float* srcBack, float* dstFront,
                                    float* dstBack, __m128 w)
{
    _mm_storeu_ps(dstFront, _mm_mul_ps(_mm_loadu_ps(srcFront), w));
    const __m128 mirrored = _mm_shuffle_ps(w, w, _MM_SHUFFLE(0, 1, 2, 3));
    _mm_storeu_ps(dstBack - 3, _mm_mul_ps(_mm_loadu_ps(srcBack - 3), mirrored));
}

// Levels 1-4 Bartlett: weight l * s plus the increment 4 * s once per block
// of four pairs, then single steps of s for the last 1-3 pairs. The end
// elements are multiplied by zero.
static inline void YBartlettPairs(const float* srcFirst, const float* srcLast, float* dstFirst,
                                  float* dstLast, int pairCount, float s)
{
    __m128 ramp = _mm_mul_ps(_mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), _mm_set1_ps(s));
    const __m128 increment = _mm_set1_ps(4.0f * s);
    int k = 0;
    for (; pairCount - k >= 4; k += 4)
    {
        YWeightFourPairs(srcFirst + k, srcLast - k, dstFirst + k, dstLast - k, ramp);
        ramp = _mm_add_ps(ramp, increment);
    }
    float w = _mm_cvtss_f32(ramp);
    for (; k < pairCount; ++k)
    {
        YStoreFloat(dstFirst + k, YLoadFloat(srcFirst + k) * w);
        YStoreFloat(dstLast - k, YLoadFloat(srcLast - k) * w);
        w = w + s;
    }
}

} // namespace YVEC_NS
