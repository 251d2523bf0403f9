// Window kernels for out-of-place use and for complex arrays, beside the window kernels of
// levels 1-4, with the same single-precision weighting.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecWindowPairs.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

void YVecBartlettPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast, float* dstFirst,
                                       float* dstLast, int len, const float* step)
{
    YBartlettPairs(srcFirst, srcLast, dstFirst, dstLast, len >> 1, *step);
    if (len & 1)
        YStoreFloat(dstFirst + (len >> 1), YLoadFloat(srcFirst + (len >> 1)));
}

// Complex elements: both parts of element k get the weight k * s, from the
// ramp [0, 0, s, s] that grows by 2 s per two elements. first and last point
// to the real parts of elements 0 and len - 1.
static void YBartlettComplexPairs(const float* srcFirst, const float* srcLast, float* dstFirst,
                                  float* dstLast, int pairCount, float s)
{
    __m128 ramp = _mm_setr_ps(0.0f, 0.0f, s, s);
    const __m128 increment = _mm_set1_ps(2.0f * s);
    int k = 0;
    for (; pairCount - k >= 2; k += 2)
    {
        _mm_storeu_ps(dstFirst + 2 * k, _mm_mul_ps(_mm_loadu_ps(srcFirst + 2 * k), ramp));
        const __m128 mirrored = _mm_shuffle_ps(ramp, ramp, _MM_SHUFFLE(1, 0, 3, 2));
        _mm_storeu_ps(dstLast - 2 * k - 2, _mm_mul_ps(_mm_loadu_ps(srcLast - 2 * k - 2), mirrored));
        ramp = _mm_add_ps(ramp, increment);
    }
    if (k < pairCount)
    {
        const float w = _mm_cvtss_f32(ramp);
        for (int part = 0; part < 2; ++part)
        {
            YStoreFloat(dstFirst + 2 * k + part, YLoadFloat(srcFirst + 2 * k + part) * w);
            YStoreFloat(dstLast - 2 * k + part, YLoadFloat(srcLast - 2 * k + part) * w);
        }
    }
}

void YVecBartlettComplexPairsKernel(float* first, float* last, int pairCount, const float* step)
{
    YBartlettComplexPairs(first, last, first, last, pairCount, *step);
}

void YVecBartlettComplexPairsOutOfPlaceKernel(const float* srcFirst, const float* srcLast,
                                              float* dstFirst, float* dstLast, int len,
                                              const float* step)
{
    YBartlettComplexPairs(srcFirst, srcLast, dstFirst, dstLast, len >> 1, *step);
    if (len & 1)
        __builtin_memcpy(dstFirst + 2 * (len >> 1), srcFirst + 2 * (len >> 1), 2 * sizeof(float));
}

// Complex Hann: one pair per step, y(k + 1) = y(k) d - y(k - 1) from
// y(0) = 0.5 and y(1) = 0.5 d - h in double, weight 0.5 - y(k) in single.
void YVecHannComplexPairsKernel(const float* srcFirst, const float* srcLast, float* dstFirst,
                                float* dstLast, int len, const double* h, const double* d)
{
    double y = 0.5, next = 0.5 * *d - *h;
    for (int k = 0; k < (len >> 1); ++k)
    {
        const float w = static_cast<float>(0.5 - y);
        for (int part = 0; part < 2; ++part)
        {
            YStoreFloat(dstFirst + 2 * k + part, YLoadFloat(srcFirst + 2 * k + part) * w);
            YStoreFloat(dstLast - 2 * k + part, YLoadFloat(srcLast - 2 * k + part) * w);
        }
        const double after = next * *d - y;
        y = next, next = after;
    }
    if (len & 1)
        __builtin_memcpy(dstFirst + 2 * (len >> 1), srcFirst + 2 * (len >> 1), 2 * sizeof(float));
}

#endif

} // namespace YVEC_NS
