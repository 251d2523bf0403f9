// The real-signal split between the half-size complex spectrum and the packed real spectrum.
#include "vector/fft/YFFTRealSplit.h"

#include "vector/fft/YFFTComplexMath.h"
#include "vector/fft/YFFTQuadMath.h"

#include <immintrin.h>

#if YVEC_LEVEL == 0

using namespace yfft0;

void YFFTRealSplitForward_Sse2(float* data, int points, int, const float* table)
{
    const long long h = points;
    for (long long k = 1; k < h / 2; ++k)
    {
        const Cpx a = Load(data, k);
        const Cpx b = Load(data, h - k);
        const float ca = table[2 * k];
        const float cb = table[2 * k + 1];
        const float d = a.re - b.re;
        const float e = a.im + b.im;
        const float p = cb * d + ca * e;
        const float q = cb * e - ca * d;
        Store(data, k, {p + b.re, q - b.im});
        Store(data, h - k, {a.re - p, q - a.im});
    }
    // The middle bin is conj Z_(h/2); 0 - im keeps a zero positive.
    data[h + 1] = 0.0f - data[h + 1];
}

void YFFTRealPreProcess_Sse2(const float* src, float* dst, int points, int, const float* table)
{
    const long long n = points;
    for (long long k = 1; k < n / 2; ++k)
    {
        const Cpx a = Load(src, k);
        const Cpx b = Load(src, n - k);
        const float c = table[2 * k];
        const float t = table[2 * k + 1];
        const float sr = a.re + b.re;
        const float si = a.im - b.im;
        const float dr = a.re - b.re;
        const float di = a.im + b.im;
        const float p = c * dr + t * di;
        const float q = t * dr - c * di;
        Store(dst, k, {sr + q, si + p});
        Store(dst, n - k, {sr - q, p - si});
    }
    dst[n] = src[n] * 2.0f;
    dst[n + 1] = src[n + 1] * -2.0f;
}

#else

namespace YVEC_NS
{
namespace
{

// Four bins k = k0 .. k0 + 3 as real and imaginary parts, read in 8-byte pieces.
Quad LoadAscending(const float* p)
{
    const __m128 lo = _mm_loadu_ps(p);
    const __m128 hi = _mm_loadu_ps(p + 4);
    return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

// The partners h - k0 .. h - k0 - 3, lane l holding point h - k0 - l; p points at h - k0 - 3.
Quad LoadDescending(const float* p)
{
    const __m128 lo = _mm_loadu_ps(p);
    const __m128 hi = _mm_loadu_ps(p + 4);
    return {_mm_shuffle_ps(hi, lo, _MM_SHUFFLE(0, 2, 0, 2)),
            _mm_shuffle_ps(hi, lo, _MM_SHUFFLE(1, 3, 1, 3))};
}

// The factors of the four bins k0 .. k0 + 3 from f + k0, and of the partners h - k0 .. h - k0 - 3
// (lane l for h - k0 - l) from f + h - k0 - 3. These and Weighed serve only the weighted
// builds; a level without one compiles them unused.
[[maybe_unused]] __m128 FactorsAscending(const float* f)
{
    return _mm_loadu_ps(f);
}

[[maybe_unused]] __m128 FactorsDescending(const float* f)
{
    return _mm_shuffle_ps(_mm_loadu_ps(f), _mm_loadu_ps(f), _MM_SHUFFLE(0, 1, 2, 3));
}

// Both parts of each bin taken as (value + o) x the bin's factor w.
[[maybe_unused]] Quad Weighed(Quad x, __m128 w, __m128 o)
{
    return {_mm_mul_ps(_mm_add_ps(x.re, o), w), _mm_mul_ps(_mm_add_ps(x.im, o), w)};
}

// Stores lanes 0 .. count - 1 at ascending points from p.
void StoreAscending(float* p, Quad q, int count)
{
    const __m128 lo = _mm_unpacklo_ps(q.re, q.im);
    const __m128 hi = _mm_unpackhi_ps(q.re, q.im);
    _mm_storeu_ps(p, lo);
    if (count == 4)
    {
        _mm_storeu_ps(p + 4, hi);
    }
    else
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p + 4), hi);
    }
}

// Stores lanes 0 .. count - 1 at descending points; p points at the point of lane 3.
void StoreDescending(float* p, Quad q, int count)
{
    const __m128 lo = _mm_unpacklo_ps(q.re, q.im); // lanes 0, 1
    const __m128 hi = _mm_unpackhi_ps(q.re, q.im); // lanes 2, 3
    // Point of lane 1 comes before that of lane 0, and so on.
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
    if (count == 4)
    {
        _mm_storeu_ps(p, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    }
    else
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p + 2), hi);
    }
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

// Each level's build of whichever family has one here.
#if YVEC_BUILDS_HERE(YFFTRealPostProcessBuilds)
#define Y_SPLIT_FORWARD YVEC_ENTRY(YFFTRealPostProcess)
#else
#define Y_SPLIT_FORWARD YVEC_ENTRY(YFFTRealSplitForward)
#endif
#if YVEC_BUILDS_HERE(YFFTRealPreProcessBuilds)
#define Y_SPLIT_INVERSE YVEC_ENTRY(YFFTRealPreProcess)
#else
#define Y_SPLIT_INVERSE YVEC_ENTRY(YFFTRealSplitInverse)
#endif

namespace YVEC_NS
{
namespace
{

// The forward split, each value it writes kept as it is or taken as (value + offset) x the
// factor of its bin.
template <bool Weighted>
void SplitForwardQuads(float* data, int points, const float* table, const float* factors,
                       float offset)
{
    const long long h = points;
    [[maybe_unused]] const __m128 o = _mm_set1_ps(offset);
    for (long long g = 0; g < h / 8; ++g)
    {
        const long long k = 4 * g + 1;
        const Quad a = LoadAscending(data + 2 * k);
        const Quad b = LoadDescending(data + 2 * (h - k - 3));
        const __m128 ca = _mm_load_ps(table + 8 * g);
        const __m128 cb = _mm_load_ps(table + 8 * g + 4);
        const __m128 d = _mm_sub_ps(a.re, b.re);
        const __m128 e = _mm_add_ps(a.im, b.im);
        const __m128 p = _mm_add_ps(_mm_mul_ps(cb, d), _mm_mul_ps(ca, e));
        const __m128 q = _mm_sub_ps(_mm_mul_ps(cb, e), _mm_mul_ps(ca, d));
        // The fourth lane of the last step is the middle bin; it is negated below instead.
        const int count = g == h / 8 - 1 ? 3 : 4;
        Quad low = {_mm_add_ps(p, b.re), _mm_sub_ps(q, b.im)};
        Quad high = {_mm_sub_ps(a.re, p), _mm_sub_ps(q, a.im)};
        if constexpr (Weighted)
        {
            low = Weighed(low, FactorsAscending(factors + k), o);
            high = Weighed(high, FactorsDescending(factors + (h - k - 3)), o);
        }
        StoreAscending(data + 2 * k, low, count);
        StoreDescending(data + 2 * (h - k - 3), high, count);
    }
    data[h + 1] = -data[h + 1];
    if constexpr (Weighted)
    {
        data[h] = (data[h] + offset) * factors[h / 2];
        data[h + 1] = (data[h + 1] + offset) * factors[h / 2];
    }
}

} // namespace
} // namespace YVEC_NS

void Y_SPLIT_FORWARD(float* data, int points, int, const float* table)
{
    SplitForwardQuads<false>(data, points, table, nullptr, 0.0f);
}

#if YVEC_BUILDS_HERE(YFFTRealPostProcessWeightedBuilds)
void YVEC_ENTRY(YFFTRealPostProcessWeighted)(float* data, int points, const float* table,
                                             const float* factors, float offset)
{
    SplitForwardQuads<true>(data, points, table, factors, offset);
}
#endif

namespace YVEC_NS
{
namespace
{

// The inverse split, the spectrum's values taken as they are or as (value + offset) x the factor
// of their bin.
template <bool Weighted>
void SplitInverse(const float* src, float* dst, int points, const float* table,
                  const float* factors, float offset)
{
    const long long n = points;
    [[maybe_unused]] const __m128 o = _mm_set1_ps(offset);
    if constexpr (Weighted)
    {
        dst[n] = ((src[n] + offset) * factors[n / 2]) * 2.0f;
        dst[n + 1] = ((src[n + 1] + offset) * factors[n / 2]) * -2.0f;
    }
    else
    {
        dst[n] = src[n] * 2.0f;
        dst[n + 1] = src[n + 1] * -2.0f;
    }
    for (long long g = 0; g < n / 8; ++g)
    {
        const long long k = 4 * g + 1;
        Quad a = LoadAscending(src + 2 * k);
        Quad b = LoadDescending(src + 2 * (n - k - 3));
        if constexpr (Weighted)
        {
            a = Weighed(a, FactorsAscending(factors + k), o);
            b = Weighed(b, FactorsDescending(factors + (n - k - 3)), o);
        }
        const __m128 c = _mm_load_ps(table + 8 * g);
        const __m128 t = _mm_load_ps(table + 8 * g + 4);
        const __m128 s = _mm_add_ps(a.re, b.re);
        const __m128 d = _mm_sub_ps(a.re, b.re);
        const __m128 e = _mm_add_ps(a.im, b.im);
        const __m128 dd = _mm_sub_ps(a.im, b.im);
        const __m128 u = _mm_add_ps(_mm_mul_ps(t, e), _mm_mul_ps(c, d));
        const __m128 v = _mm_sub_ps(_mm_mul_ps(t, d), _mm_mul_ps(c, e));
        const int count = g == n / 8 - 1 ? 3 : 4;
        StoreAscending(dst + 2 * k, {_mm_add_ps(s, v), _mm_add_ps(dd, u)}, count);
        StoreDescending(dst + 2 * (n - k - 3), {_mm_sub_ps(s, v), _mm_sub_ps(u, dd)}, count);
    }
}

} // namespace
} // namespace YVEC_NS

void Y_SPLIT_INVERSE(const float* src, float* dst, int points, int, const float* table)
{
    SplitInverse<false>(src, dst, points, table, nullptr, 0.0f);
}

#if YVEC_BUILDS_HERE(YFFTRealPreProcessWeightedBuilds)
void YVEC_ENTRY(YFFTRealPreProcessWeighted)(const float* src, float* dst, int points,
                                            const float* table, const float* factors, float offset)
{
    SplitInverse<true>(src, dst, points, table, factors, offset);
}
#endif

#undef Y_SPLIT_FORWARD
#undef Y_SPLIT_INVERSE

#endif
