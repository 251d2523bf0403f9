#pragma once

// Two complex values side by side in one 128-bit vector, for the level-0 passes. Each operation
// rounds exactly as its scalar twin in vector/fft/YFFTComplexMath.h, lane by lane, so a pass
// gives the same bits whichever form runs it. Internal linkage: level units include this.

#include <emmintrin.h>

namespace yfft0
{
namespace
{

inline __m128 PairLoad(const float* data, long long p)
{
    return _mm_loadu_ps(data + 2 * p);
}

inline void PairStore(float* data, long long p, __m128 v)
{
    _mm_storeu_ps(data + 2 * p, v);
}

inline __m128 PairSignMask(bool imaginary)
{
    const int s = static_cast<int>(0x80000000u);
    return imaginary ? _mm_castsi128_ps(_mm_set_epi32(s, 0, s, 0))
                     : _mm_castsi128_ps(_mm_set_epi32(0, s, 0, s));
}

// (-i) v forward, i v inverse: (im, -re) and (-im, re).
template <bool Inv> inline __m128 PairRot(__m128 v)
{
    const __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_xor_ps(swapped, PairSignMask(!Inv));
}

// The twiddles W_j and W_j' of two records, as (re, re, re', re') and (im, im, im', im').
struct PairTwiddle
{
    __m128 re;
    __m128 im;
};

inline PairTwiddle PairTwiddleOf(const float* first, const float* second)
{
    __m128 w = _mm_setzero_ps();
    w = _mm_loadl_pi(w, reinterpret_cast<const __m64*>(first));
    w = _mm_loadh_pi(w, reinterpret_cast<const __m64*>(second));
    return {_mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 0, 0)),
            _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 1, 1))};
}

// a w forward, a conj(w) inverse: the products first, then one sum per part.
template <bool Inv> inline __m128 PairMul(__m128 a, PairTwiddle w)
{
    const __m128 swapped = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128 cross = _mm_xor_ps(_mm_mul_ps(swapped, w.im), PairSignMask(Inv));
    return _mm_add_ps(_mm_mul_ps(a, w.re), cross);
}

} // namespace
} // namespace yfft0
