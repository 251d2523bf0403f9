#pragma once

// Four complex values as their four real parts and their four imaginary parts (the quad-split or
// split-4 layout), in 128-bit operations, for the passes of levels 1 to 4. Every operation rounds
// as written, so the passes that use them give the same bits at every level. Static functions
// only: the level units include this file after vector/YVecLevelUnit.h.

#include <immintrin.h>

namespace YVEC_NS
{

struct Quad
{
    __m128 re;
    __m128 im;
};

// The four real parts at p and the four imaginary parts after them (16-byte aligned).
static inline Quad LoadQuad(const float* p)
{
    return {_mm_load_ps(p), _mm_load_ps(p + 4)};
}

static inline void StoreQuad(float* p, Quad q)
{
    _mm_store_ps(p, q.re);
    _mm_store_ps(p + 4, q.im);
}

static inline Quad Add(Quad a, Quad b)
{
    return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)};
}

static inline Quad Sub(Quad a, Quad b)
{
    return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)};
}

// a + (-i) b forward, a + i b inverse.
template <bool Inv> static inline Quad AddRot(Quad a, Quad b)
{
    if constexpr (Inv)
    {
        return {_mm_sub_ps(a.re, b.im), _mm_add_ps(a.im, b.re)};
    }
    else
    {
        return {_mm_add_ps(a.re, b.im), _mm_sub_ps(a.im, b.re)};
    }
}

// a - (-i) b forward, a - i b inverse.
template <bool Inv> static inline Quad SubRot(Quad a, Quad b)
{
    return AddRot<!Inv>(a, b);
}

// x times the table twiddle at w (four cosines, then four negated sines, 16-byte aligned); the
// inverse takes the conjugate of the twiddle.
template <bool Inv> static inline Quad Twist(Quad x, const float* w)
{
    const __m128 c = _mm_load_ps(w);
    const __m128 s = _mm_load_ps(w + 4);
    if constexpr (Inv)
    {
        return {_mm_add_ps(_mm_mul_ps(x.re, c), _mm_mul_ps(x.im, s)),
                _mm_sub_ps(_mm_mul_ps(x.im, c), _mm_mul_ps(x.re, s))};
    }
    else
    {
        return {_mm_sub_ps(_mm_mul_ps(x.re, c), _mm_mul_ps(x.im, s)),
                _mm_add_ps(_mm_mul_ps(x.re, s), _mm_mul_ps(x.im, c))};
    }
}

} // namespace YVEC_NS
