// The column passes and block copies of the large-order transforms, levels 1 to 4: one
// implementation in 128-bit operations, so that every level gives the same bits.
#include "vector/fft/YFFTLargeOrderPasses.h"

#if YVEC_BUILDS_HERE(YFFTLargeOrderPassBuilds)

#include "vector/fft/YFFTQuadMath.h"

#include <cstdint>
#include <immintrin.h>

namespace YVEC_NS
{
namespace
{

template <bool Inv>
void Radix4Pass(const float* src, float* dst, int span, int groups, const float* twiddles)
{
    const int64_t step = 2 * int64_t(span);
    for (int64_t g = 0; g < groups; ++g)
    {
        const float* w = twiddles;
        for (int64_t j = 8 * g * span; j < 8 * g * span + step; j += 8, w += 24)
        {
            const Quad x0 = LoadQuad(src + j);
            const Quad b = Twist<Inv>(LoadQuad(src + j + step), w + 8);
            const Quad c = Twist<Inv>(LoadQuad(src + j + 2 * step), w);
            const Quad d = Twist<Inv>(LoadQuad(src + j + 3 * step), w + 16);
            const Quad sa = Add(x0, b);
            const Quad sb = Sub(x0, b);
            const Quad sc = Add(c, d);
            const Quad sd = Sub(c, d);
            StoreQuad(dst + j, Add(sa, sc));
            StoreQuad(dst + j + step, AddRot<Inv>(sb, sd));
            StoreQuad(dst + j + 2 * step, Sub(sa, sc));
            StoreQuad(dst + j + 3 * step, SubRot<Inv>(sb, sd));
        }
    }
}

template <bool Inv> void Radix8Pass(float* data, int span, int groups, const float* twiddles)
{
    const __m128 h = _mm_castsi128_ps(_mm_set1_epi32(0x3F3504F4));
    const __m128 minusH = _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0xBF3504F4)));
    const int64_t step = 2 * int64_t(span);
    for (int64_t g = 0; g < groups; ++g)
    {
        const float* w = twiddles;
        for (int64_t j = 16 * g * span; j < 16 * g * span + step; j += 8, w += 56)
        {
            float* x = data + j;
            // By residue: position p holds residue rev3(p).
            const Quad a0 = LoadQuad(x);
            const Quad a1 = Twist<Inv>(LoadQuad(x + 4 * step), w);
            const Quad a2 = Twist<Inv>(LoadQuad(x + 2 * step), w + 8);
            const Quad a3 = Twist<Inv>(LoadQuad(x + 6 * step), w + 16);
            const Quad a4 = Twist<Inv>(LoadQuad(x + step), w + 24);
            const Quad a5 = Twist<Inv>(LoadQuad(x + 5 * step), w + 32);
            const Quad a6 = Twist<Inv>(LoadQuad(x + 3 * step), w + 40);
            const Quad a7 = Twist<Inv>(LoadQuad(x + 7 * step), w + 48);
            const Quad p = Add(a0, a4);
            const Quad b = Sub(a0, a4);
            const Quad q = Add(a2, a6);
            const Quad d = Sub(a2, a6);
            const Quad u = Add(a1, a5);
            const Quad e = Sub(a1, a5);
            const Quad v = Add(a3, a7);
            const Quad f = Sub(a3, a7);
            const Quad pq = Add(p, q);
            const Quad uv = Add(u, v);
            const Quad bd1 = AddRot<Inv>(b, d);
            const Quad bd3 = SubRot<Inv>(b, d);
            const Quad g1 = AddRot<Inv>(e, f);
            const Quad g3 = SubRot<Inv>(e, f);
            // The eighth-circle rotations of g1 and g3, each as sums scaled by +-h.
            Quad w1;
            Quad w3;
            if constexpr (Inv)
            {
                w1 = {_mm_mul_ps(h, _mm_sub_ps(g1.re, g1.im)),
                      _mm_mul_ps(h, _mm_add_ps(g1.re, g1.im))};
                w3 = {_mm_mul_ps(minusH, _mm_add_ps(g3.re, g3.im)),
                      _mm_mul_ps(minusH, _mm_sub_ps(g3.im, g3.re))};
            }
            else
            {
                w1 = {_mm_mul_ps(h, _mm_add_ps(g1.re, g1.im)),
                      _mm_mul_ps(h, _mm_sub_ps(g1.im, g1.re))};
                w3 = {_mm_mul_ps(minusH, _mm_sub_ps(g3.re, g3.im)),
                      _mm_mul_ps(minusH, _mm_add_ps(g3.re, g3.im))};
            }
            StoreQuad(x, Add(pq, uv));
            StoreQuad(x + step, Add(bd1, w1));
            StoreQuad(x + 2 * step, AddRot<Inv>(Sub(p, q), Sub(u, v)));
            StoreQuad(x + 3 * step, Add(bd3, w3));
            StoreQuad(x + 4 * step, Sub(pq, uv));
            StoreQuad(x + 5 * step, Sub(bd1, w1));
            StoreQuad(x + 6 * step, SubRot<Inv>(Sub(p, q), Sub(u, v)));
            StoreQuad(x + 7 * step, Sub(bd3, w3));
        }
    }
}

// Eight points (16 floats) per run; the alignment of the row side is tested once per call.
template <bool Aligned> inline __m128 LoadRow(const float* p)
{
    return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
}

template <bool Aligned>
void Gather(const float* src, float* dst, int64_t stride, int rows, int64_t runs)
{
    for (int64_t t = 0; t < rows; ++t)
    {
        const float* row = src + 2 * t * stride;
        for (int64_t r = 0; r < runs; ++r, dst += 16)
        {
            const float* p = row + 16 * r;
            const __m128 a = LoadRow<Aligned>(p);
            const __m128 b = LoadRow<Aligned>(p + 4);
            const __m128 c = LoadRow<Aligned>(p + 8);
            const __m128 d = LoadRow<Aligned>(p + 12);
            _mm_store_ps(dst, a);
            _mm_store_ps(dst + 4, b);
            _mm_store_ps(dst + 8, c);
            _mm_store_ps(dst + 12, d);
        }
    }
}

// Stores four floats at p in one 16-byte store, or in two 8-byte stores at an address that is
// only 8-byte aligned.
template <bool Aligned> inline void StoreRow(float* p, __m128 v)
{
    if constexpr (Aligned)
    {
        _mm_store_ps(p, v);
    }
    else
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
        _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), v);
    }
}

template <bool Aligned>
void Scatter(float* dst, const float* src, int64_t stride, int rows, int64_t runs, bool interleave)
{
    for (int64_t t = 0; t < rows; ++t)
    {
        float* row = dst + 2 * t * stride;
        for (int64_t r = 0; r < runs; ++r, src += 16)
        {
            float* p = row + 16 * r;
            __m128 a = _mm_load_ps(src);
            __m128 b = _mm_load_ps(src + 4);
            __m128 c = _mm_load_ps(src + 8);
            __m128 d = _mm_load_ps(src + 12);
            if (interleave)
            {
                const __m128 re0 = a;
                const __m128 re1 = c;
                a = _mm_unpacklo_ps(re0, b);
                b = _mm_unpackhi_ps(re0, b);
                c = _mm_unpacklo_ps(re1, d);
                d = _mm_unpackhi_ps(re1, d);
            }
            StoreRow<Aligned>(p, a);
            StoreRow<Aligned>(p + 4, b);
            StoreRow<Aligned>(p + 8, c);
            StoreRow<Aligned>(p + 12, d);
        }
    }
}

inline bool Aligned16(const float* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

void YVEC_ENTRY(YFFTRadix4Pass)(float* src, float* dst, int span, int groups, const float* twiddles)
{
    Radix4Pass<false>(src, dst, span, groups, twiddles);
}

void YVEC_ENTRY(YFFTRadix8Pass)(float* data, float*, int span, int groups, const float* twiddles)
{
    Radix8Pass<false>(data, span, groups, twiddles);
}

void YVEC_ENTRY(YFFTInvRadix4Pass)(float* src, float* dst, int span, int groups,
                                   const float* twiddles)
{
    Radix4Pass<true>(src, dst, span, groups, twiddles);
}

void YVEC_ENTRY(YFFTInvRadix8Pass)(float* data, float*, int span, int groups, const float* twiddles)
{
    Radix8Pass<true>(data, span, groups, twiddles);
}

void YVEC_ENTRY(YFFTGatherBlocks)(const float* src, float* dst, int stride, int rows, int cols)
{
    const int64_t runs = (int64_t(cols) + 7) / 8;
    Aligned16(src) ? Gather<true>(src, dst, stride, rows, runs)
                   : Gather<false>(src, dst, stride, rows, runs);
}

void YVEC_ENTRY(YFFTScatterBlocks)(float* dst, const float* src, int stride, int rows, int cols,
                                   int mode)
{
    const int64_t runs = (int64_t(cols) + 7) / 8;
    Aligned16(dst) ? Scatter<true>(dst, src, stride, rows, runs, mode == 1)
                   : Scatter<false>(dst, src, stride, rows, runs, mode == 1);
}

#endif
