// Magnitudes of split and double arrays and of 16- and 32-bit integer pairs, beside the complex
// magnitude kernel of levels 1-4.

#include "vector/companions/YVecCompanions.h"
#include "vector/kernels/YVecFloatEnvironment.h"
#include "vector/kernels/YVecKernelHelpers.h"
#include "vector/kernels/YVecMagnitudeLanes.h"

#include <immintrin.h>

namespace YVEC_NS
{

#if YVEC_BUILDS_HERE(YVecCompanionBuilds)

// Per-lane roots of single-precision sums: the fast formula, with a positive
// substitute fed to the estimate where the sum is 0 (so the result is exactly
// 0), the exact root for subnormal sums, and infinity recomputed from the
// parts in double by the caller.
static inline __m128 YLaneRoots(__m128 s, __m128 substitute)
{
    const __m128 zero = _mm_cmpeq_ps(s, _mm_setzero_ps());
    const __m128 r = _mm_rsqrt_ps(YSelect(zero, substitute, s));
    const __m128 m = _mm_mul_ps(s, r);
    const __m128 t = _mm_mul_ps(r, m);
    const __m128 fast =
        _mm_mul_ps(_mm_sub_ps(t, _mm_set1_ps(3.0f)), _mm_mul_ps(m, _mm_set1_ps(-0.5f)));
    const __m128 subnormal = _mm_andnot_ps(zero, _mm_cmplt_ps(s, YNormalThreshold()));
    return YSelect(subnormal, _mm_sqrt_ps(s), fast);
}

// Magnitudes of four values from separate real and imaginary vectors; lanes
// whose sum overflowed are redone from the parts.
static inline void YSplitMagnitudes(__m128 re, __m128 im, float* out)
{
    const __m128 s = _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im));
    _mm_storeu_ps(out, YLaneRoots(s, _mm_set1_ps(3.0f)));
    const int over = _mm_movemask_ps(_mm_cmpeq_ps(s, _mm_set1_ps(__builtin_inff())));
    if (over != 0)
    {
        float r[4], i[4];
        _mm_storeu_ps(r, re);
        _mm_storeu_ps(i, im);
        for (int l = 0; l < 4; ++l)
            if (over & (1 << l))
                out[l] = YMagnitudeDouble(r[l], i[l]);
    }
}

void YVecMagnitudeSplitKernel(const float* re, const float* im, float* dst, int len)
{
    int i = 0;
    for (; len - i >= 4; i += 4)
    {
        float out[4];
        YSplitMagnitudes(_mm_loadu_ps(re + i), _mm_loadu_ps(im + i), out);
        __builtin_memcpy(dst + i, out, sizeof out);
    }
    if (i < len)
    {
        float r[4] = {}, m[4] = {}, out[4];
        __builtin_memcpy(r, re + i, sizeof(float) * (len - i));
        __builtin_memcpy(m, im + i, sizeof(float) * (len - i));
        YSplitMagnitudes(_mm_loadu_ps(r), _mm_loadu_ps(m), out);
        __builtin_memcpy(dst + i, out, sizeof(float) * (len - i));
    }
}

// Correctly rounded double roots of re^2 + im^2 formed in double.
static inline __m128d YDoubleRoots(__m128d re, __m128d im)
{
    return _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im)));
}

void YVecComplexMagnitudeDoubleKernel(const double* src, double* dst, int len)
{
    int i = 0;
    for (; len - i >= 2; i += 2)
    {
        const __m128d a = _mm_loadu_pd(src + 2 * i), b = _mm_loadu_pd(src + 2 * i + 2);
        _mm_storeu_pd(dst + i, YDoubleRoots(_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)));
    }
    if (i < len)
    {
        const __m128d a = _mm_loadu_pd(src + 2 * i);
        YStoreLowDouble(dst + i, YDoubleRoots(a, _mm_unpackhi_pd(a, a)));
    }
}

void YVecMagnitudeSplitDoubleKernel(const double* re, const double* im, double* dst, int len)
{
    int i = 0;
    for (; len - i >= 2; i += 2)
        _mm_storeu_pd(dst + i, YDoubleRoots(_mm_loadu_pd(re + i), _mm_loadu_pd(im + i)));
    if (i < len)
        YStoreLowDouble(dst + i, YDoubleRoots(YLoadLowDouble(re + i), YLoadLowDouble(im + i)));
}

// Exact sums re^2 + im^2 of four interleaved 16-bit pairs. The one sum that
// does not fit, (-32768, -32768), wraps to -2^31; converting to single and
// clearing the sign restores 2^31.
static inline __m128 YInt16Sums(__m128i pairs)
{
    const __m128 s = _mm_cvtepi32_ps(_mm_madd_epi16(pairs, pairs));
    return _mm_and_ps(s, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

// Loads n (1 to 4) interleaved 16-bit pairs, the missing ones zero.
static inline __m128i YLoadInt16Pairs(const int16_t* src, int n)
{
    int16_t pairs[8] = {};
    __builtin_memcpy(pairs, src, sizeof(int16_t) * 2 * n);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs));
}

void YVecComplexMagnitudeInt16ToFloatKernel(const int16_t* src, float* dst, int len)
{
    for (int i = 0; i < len; i += 4)
    {
        const int n = len - i < 4 ? len - i : 4;
        const __m128i pairs = n == 4 ? YLoad128(src + 2 * i) : YLoadInt16Pairs(src + 2 * i, n);
        float out[4];
        _mm_storeu_ps(out, YLaneRoots(YInt16Sums(pairs), _mm_set1_ps(0.5f)));
        __builtin_memcpy(dst + i, out, sizeof(float) * n);
    }
}

// |z| 2^-sf rounded to nearest, ties to even, saturated to 32767, from the
// exact sum of squares s and a truncated estimate t of the result.
static inline int16_t YCorrectScaledRoot(int64_t s, int t, int scaleFactor)
{
    if (t >= 32767)
        return 32767;
    if (s == 0)
        return 0;
    if (scaleFactor > 31)
        return 0; // |z| < 2^15.5, so the result is below 1/2
    if (scaleFactor < -31)
        return 32767;
    // Round up when |z| 2^-sf > t + 1/2, i.e. 4 s > (2t + 1)^2 4^sf, and at
    // equality when t is odd.
    unsigned __int128 lhs = static_cast<unsigned __int128>(s) * 4;
    unsigned __int128 rhs = static_cast<unsigned __int128>(2 * t + 1) * (2 * t + 1);
    if (scaleFactor >= 0)
        rhs <<= 2 * scaleFactor;
    else
        lhs <<= -2 * scaleFactor;
    const bool up = lhs > rhs || (lhs == rhs && (t & 1));
    return static_cast<int16_t>(up ? t + 1 : t);
}

// Scaled 16-bit magnitudes of four interleaved pairs: the fast root with its
// factor 1/2 replaced by 2^-sf / 2, truncated, then corrected.
static inline void YScaledInt16Magnitudes(__m128i pairs, int scaleFactor, int16_t* out, int n)
{
    const __m128i raw = _mm_madd_epi16(pairs, pairs);
    const __m128 s = _mm_and_ps(_mm_cvtepi32_ps(raw), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    const __m128 zero = _mm_cmpeq_ps(s, _mm_setzero_ps());
    const __m128 r = _mm_rsqrt_ps(YSelect(zero, _mm_set1_ps(3.0f), s));
    const __m128 m = _mm_mul_ps(s, r);
    float half = 0.5f;
    for (int k = 0; k < scaleFactor && half != 0.0f; ++k)
        half *= 0.5f;
    for (int k = 0; k < -scaleFactor && half < 65536.0f; ++k)
        half *= 2.0f;
    const __m128 e = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(r, m)),
                                _mm_mul_ps(m, _mm_set1_ps(half)));
    int t[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t),
                     _mm_cvttps_epi32(_mm_min_ps(e, _mm_set1_ps(32767.0f))));
    uint32_t sums[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), raw);
    for (int l = 0; l < n; ++l)
        out[l] = YCorrectScaledRoot(static_cast<int64_t>(sums[l]), t[l], scaleFactor);
}

void YVecComplexMagnitudeInt16ScaledKernel(const int16_t* src, int16_t* dst, int len,
                                           int scaleFactor)
{
    for (int i = 0; i < len; i += 4)
    {
        const int n = len - i < 4 ? len - i : 4;
        const __m128i pairs = n == 4 ? YLoad128(src + 2 * i) : YLoadInt16Pairs(src + 2 * i, n);
        int16_t out[4];
        YScaledInt16Magnitudes(pairs, scaleFactor, out, n);
        __builtin_memcpy(dst + i, out, sizeof(int16_t) * n);
    }
}

void YVecMagnitudeSplitInt16ScaledKernel(const int16_t* re, const int16_t* im, int16_t* dst,
                                         int len, int scaleFactor)
{
    for (int i = 0; i < len; i += 4)
    {
        const int n = len - i < 4 ? len - i : 4;
        int16_t r[4] = {}, m[4] = {}, out[4];
        __builtin_memcpy(r, re + i, sizeof(int16_t) * n);
        __builtin_memcpy(m, im + i, sizeof(int16_t) * n);
        const __m128i pairs =
            _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)));
        YScaledInt16Magnitudes(pairs, scaleFactor, out, n);
        __builtin_memcpy(dst + i, out, sizeof(int16_t) * n);
    }
}

// 2^-sf as a double, exact; beyond +-64 every result is 0 or saturated
// anyway, so the factor is clamped there.
static inline double YPowerOfTwo(int exponent)
{
    exponent = exponent < -64 ? -64 : exponent > 64 ? 64 : exponent;
    const uint64_t bits = static_cast<uint64_t>(1023 + exponent) << 52;
    double v;
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
}

void YVecComplexMagnitudeInt32ScaledKernel(const int32_t* src, int32_t* dst, int len,
                                           int scaleFactor)
{
    // The conversion rounds by the control word: to nearest for this call.
    const unsigned csr = YVecEnterControl(YVecRoundingBits);
    const __m128d scale = _mm_set1_pd(YPowerOfTwo(-scaleFactor));
    const __m128d limit = _mm_set1_pd(2147483647.0);
    for (int i = 0; i < len; i += 2)
    {
        const int n = len - i < 2 ? len - i : 2;
        int32_t pairs[4] = {};
        __builtin_memcpy(pairs, src + 2 * i, sizeof(int32_t) * 2 * n);
        const __m128d re = _mm_setr_pd(pairs[0], pairs[2]), im = _mm_setr_pd(pairs[1], pairs[3]);
        const __m128d v = _mm_min_pd(_mm_mul_pd(YDoubleRoots(re, im), scale), limit);
        int32_t out[2];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_cvtpd_epi32(v));
        __builtin_memcpy(dst + i, out, sizeof(int32_t) * n);
    }
    YVecLeaveControl(csr, YVecRoundingBits);
}

#endif

} // namespace YVEC_NS
