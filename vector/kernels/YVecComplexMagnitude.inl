// Complex magnitude kernels and entries. Level 0 forms re^2 + im^2 and the root in
// double and rounds once. Levels 1-4 form the sum in single and take a
// reciprocal-square-root estimate refined by one Newton-Raphson step,
// falling back to the exact root for groups of eight that hold a sum the
// estimate cannot handle (zero, subnormal, NaN).

#include "vector/YVecComplexMagnitude.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecMagnitudeLanes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_LEVEL == 0

static void YComplexMagnitudeLevel0(const float* src, float* dst, int len)
{
    for (int i = 0; i < len; ++i)
        YStoreFloat(dst + i,
                    YMagnitudeDouble(YLoadFloat(src + 2 * i), YLoadFloat(src + 2 * i + 1)));
}

#else

// 0.5 m (3 - r m) with r the estimate of 1/sqrt(s) and m = s r, evaluated as
// (r m - 3) (m * -0.5).
static inline __m128 YFastRoot(__m128 s)
{
    const __m128 r = _mm_rsqrt_ps(s);
    const __m128 m = _mm_mul_ps(s, r);
    const __m128 t = _mm_mul_ps(r, m);
    return _mm_mul_ps(_mm_sub_ps(t, _mm_set1_ps(3.0f)), _mm_mul_ps(m, _mm_set1_ps(-0.5f)));
}

// Sums of squares of four interleaved values held in two vectors.
static inline __m128 YSumsOfSquares(__m128 lo, __m128 hi)
{
    const __m128 a = _mm_mul_ps(lo, lo), b = _mm_mul_ps(hi, hi);
    return _mm_add_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
                      _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Roots of a group of eight sums: the fast formula unless a sum is at or
// below the normal threshold or NaN, then the exact root for all eight. A sum
// that overflowed to infinity takes no part in the test and is redone from
// its parts in double.
static inline void YRootsOfGroup(const float* values, __m128 s0, __m128 s1, float* out)
{
    const __m128 thr = YNormalThreshold();
    const __m128 bad = _mm_or_ps(_mm_or_ps(_mm_cmple_ps(s0, thr), _mm_cmpunord_ps(s0, s0)),
                                 _mm_or_ps(_mm_cmple_ps(s1, thr), _mm_cmpunord_ps(s1, s1)));
    __m128 r0, r1;
    if (_mm_movemask_ps(bad) != 0)
        r0 = _mm_sqrt_ps(s0), r1 = _mm_sqrt_ps(s1);
    else
        r0 = YFastRoot(s0), r1 = YFastRoot(s1);
    _mm_storeu_ps(out, r0);
    _mm_storeu_ps(out + 4, r1);
    const __m128 inf = _mm_set1_ps(__builtin_inff());
    const int over =
        _mm_movemask_ps(_mm_cmpeq_ps(s0, inf)) | (_mm_movemask_ps(_mm_cmpeq_ps(s1, inf)) << 4);
    for (int l = 0; l < 8; ++l)
        if (over & (1 << l))
            out[l] = YMagnitudeDouble(YLoadFloat(values + 2 * l), YLoadFloat(values + 2 * l + 1));
}

static inline float YMagnitudeSingle(float re, float im)
{
    const float s = re * re + im * im;
    if (s == __builtin_inff())
        return YMagnitudeDouble(re, im);
    const __m128 v = _mm_set_ss(s);
    if (s >= 1.17549435e-38f)
        return _mm_cvtss_f32(YFastRoot(v));
    return _mm_cvtss_f32(_mm_sqrt_ss(v));
}

static void YVecComplexMagnitudeKernel(const float* src, float* dst, int len)
{
    // Head: single values up to the 16-byte boundary of dst (at most three;
    // a dst that is not 4-byte aligned stays unaligned after them).
    int head = static_cast<int>(((16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15) >> 2);
    for (; len > 0 && head > 0; --len, --head, src += 2, ++dst)
        YStoreFloat(dst, YMagnitudeSingle(YLoadFloat(src), YLoadFloat(src + 1)));
    float out[8];
    for (; len >= 8; len -= 8, src += 16, dst += 8)
    {
        const __m128 s0 = YSumsOfSquares(_mm_loadu_ps(src), _mm_loadu_ps(src + 4));
        const __m128 s1 = YSumsOfSquares(_mm_loadu_ps(src + 8), _mm_loadu_ps(src + 12));
        YRootsOfGroup(src, s0, s1, out);
        __builtin_memcpy(dst, out, sizeof out);
    }
    if (len == 0)
        return;
    // Tail: the remaining values as one more group, the empty lanes filled
    // with copies of the last value so that the group test sees only them.
    float values[16];
    for (int l = 0; l < 8; ++l)
    {
        const int from = l < len ? l : len - 1;
        values[2 * l] = YLoadFloat(src + 2 * from);
        values[2 * l + 1] = YLoadFloat(src + 2 * from + 1);
    }
    const __m128 s0 = YSumsOfSquares(_mm_loadu_ps(values), _mm_loadu_ps(values + 4));
    const __m128 s1 = YSumsOfSquares(_mm_loadu_ps(values + 8), _mm_loadu_ps(values + 12));
    YRootsOfGroup(values, s0, s1, out);
    __builtin_memcpy(dst, out, sizeof(float) * len);
}
#endif

} // namespace YVEC_NS

YVecStatus YVEC_ENTRY(YVecComplexMagnitude)(const float* src, float* dst, std::int32_t len)
{
    if (src == nullptr || dst == nullptr)
        return YVecErrNullPointer;
    if (len < 1)
        return YVecErrBadSize;
#if YVEC_LEVEL == 0
    YVEC_NS::YComplexMagnitudeLevel0(src, dst, len);
#else
    YVEC_NS::YVecComplexMagnitudeKernel(src, dst, len);
#endif
    return YVecOk;
}
