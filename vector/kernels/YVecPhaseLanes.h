#pragma once

// The phase of four values at a time at levels 1-4, shared by the complex
// phase kernel and its split-array companion. Included only by level units.

#include "vector/kernels/YVecKernelHelpers.h"

#include <immintrin.h>

namespace YVEC_NS
{

// The phase in double, rounded once: level 0's result, and the one the
// kernels of levels 1-4 give special values.
static inline float YPhaseDouble(float re, float im)
{
    return static_cast<float>(__builtin_atan2(static_cast<double>(im), static_cast<double>(re)));
}

#if YVEC_LEVEL >= 1

constexpr float kYHalfPi = 1.57079637f;
constexpr float kYPi = 3.14159274f;
constexpr float kYQuarterPi = 0.785398185f;
constexpr float kYThreeQuarterPi = 2.35619450f;

// r (2 - d r) with r the reciprocal estimate of d.
static inline __m128 YRefinedReciprocal(__m128 d)
{
    const __m128 r = _mm_rcp_ps(d);
    return _mm_mul_ps(r, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(d, r)));
}

// The phase of a pair with a zero, infinite or NaN part, decided on the bit
// patterns. NaN results keep the input NaN's payload with the sign cleared.
static inline uint32_t YPhaseSpecial(uint32_t x, uint32_t y)
{
    const uint32_t ySign = y & 0x80000000u, ax = x & 0x7FFFFFFFu, ay = y & 0x7FFFFFFFu;
    const uint32_t inf = 0x7F800000u;
    const auto withSign = [ySign](float v) { return YFloatBits(v) | ySign; };
    if (ax == 0)
        return ay == 0 ? 0u : ay > inf ? ay : withSign(kYHalfPi);
    if (ax > inf)
        return ax;
    if (ay > inf)
        return ay;
    if (ax == inf)
    {
        const bool negative = (x & 0x80000000u) != 0;
        if (ay == inf)
            return withSign(negative ? kYThreeQuarterPi : kYQuarterPi);
        return negative ? withSign(kYPi) : 0u;
    }
    return withSign(kYHalfPi);
}

// Phases of four pairs given as real and imaginary vectors.
static inline __m128 YPhaseGroup(__m128 x, __m128 y)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 inf = _mm_set1_ps(__builtin_inff());
    const __m128 ax = _mm_and_ps(x, absMask), ay = _mm_and_ps(y, absMask);
    const __m128 neg = _mm_cmplt_ps(x, zero);
    const __m128 ySign = _mm_andnot_ps(absMask, y);
    const __m128 zeroX = _mm_cmpeq_ps(ax, zero);
    const __m128 special = _mm_or_ps(_mm_or_ps(zeroX, _mm_cmpeq_ps(ax, inf)),
                                     _mm_or_ps(_mm_cmpunord_ps(ax, ay), _mm_cmpeq_ps(ay, inf)));
    const __m128 divisor = YSelect(zeroX, one, ax);

    // Huge or NaN real parts are beyond the estimate's range: true division
    // for the whole group.
    const bool divide = _mm_movemask_ps(_mm_cmpnlt_ps(ax, _mm_set1_ps(9.99999962e35f))) != 0;
    const __m128 q = divide ? _mm_div_ps(ay, divisor) : _mm_mul_ps(ay, YRefinedReciprocal(divisor));

    const __m128 small = _mm_cmple_ps(q, one);
    const bool allSmall = _mm_movemask_ps(small) == 15;
    const __m128 w = allSmall ? q : YSelect(small, q, YRefinedReciprocal(q));

    const __m128 s = _mm_mul_ps(w, w);
    __m128 num = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.00856118929f), s), _mm_set1_ps(0.280504555f));
    num = _mm_add_ps(_mm_mul_ps(num, s), _mm_set1_ps(1.12023401f));
    num = _mm_mul_ps(w, _mm_add_ps(_mm_mul_ps(num, s), one));
    __m128 den = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.0490175895f), s), _mm_set1_ps(0.565030992f));
    den = _mm_add_ps(_mm_mul_ps(den, s), _mm_set1_ps(1.45356715f));
    den = _mm_add_ps(_mm_mul_ps(den, s), one);
    const __m128 a = _mm_mul_ps(YRefinedReciprocal(den), num);

    const __m128 t = allSmall ? a : YSelect(small, a, _mm_sub_ps(_mm_set1_ps(kYHalfPi), a));
    const __m128 u = YSelect(neg, _mm_sub_ps(_mm_set1_ps(kYPi), t), t);
    __m128 result = _mm_or_ps(u, ySign);

    // Subnormal real parts and quotients beyond the float range leave the
    // reciprocal arithmetic without a usable value: such pairs get the
    // exact phase.
    const __m128 unsettled = _mm_andnot_ps(
        special, _mm_or_ps(_mm_cmplt_ps(ax, _mm_set1_ps(1.17549435e-38f)), _mm_cmpeq_ps(q, inf)));
    const int fixMask = _mm_movemask_ps(_mm_or_ps(special, unsettled));
    if (fixMask != 0)
    {
        uint32_t xs[4], ys[4], rs[4];
        _mm_storeu_ps(reinterpret_cast<float*>(xs), x);
        _mm_storeu_ps(reinterpret_cast<float*>(ys), y);
        _mm_storeu_ps(reinterpret_cast<float*>(rs), result);
        const int specialMask = _mm_movemask_ps(special);
        for (int l = 0; l < 4; ++l)
        {
            if (specialMask & (1 << l))
                rs[l] = YPhaseSpecial(xs[l], ys[l]);
            else if (fixMask & (1 << l))
                rs[l] = YFloatBits(YPhaseDouble(YBitsFloat(xs[l]), YBitsFloat(ys[l])));
        }
        result = _mm_loadu_ps(reinterpret_cast<const float*>(rs));
    }
    return result;
}

// The vector arithmetic raises invalid and underflow on special lanes; both
// flags are cleared before returning, whoever raised them.
static inline void YClearInvalidAndUnderflow()
{
    const unsigned csr = _mm_getcsr();
    if (csr & 0x11u)
        _mm_setcsr(csr & 0xFFEEu);
}

#endif

} // namespace YVEC_NS
