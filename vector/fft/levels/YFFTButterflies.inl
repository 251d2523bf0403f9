// Butterfly passes of the complex FFT over bit-reversed points.
#if YVEC_LEVEL == 0

#include "vector/fft/YFFTButterflies.h"

#include "vector/fft/YFFTComplexMath.h"
#include "vector/fft/YFFTPairMath.h"

namespace YVEC_NS
{
namespace
{

using namespace yfft0;

static Cpx Entry(const float* twiddles, long long e, int power)
{
    return {twiddles[6 * e + 2 * power - 2], twiddles[6 * e + 2 * power - 1]};
}

// The four sub-transforms of a radix-4 block stand in the residue order 0, 2, 1, 3, so the
// second is multiplied by W^2j, the third by W^j and the fourth by W^3j before this butterfly.
template <bool Inv> static void Radix4(float* x, long long b, long long s, Cpx t1, Cpx t2, Cpx t3)
{
    const Cpx x0 = Load(x, b);
    const Cpx s01 = Add(x0, t1);
    const Cpx d01 = Sub(x0, t1);
    const Cpx s23 = Add(t2, t3);
    const Cpx d23 = Sub(t2, t3);
    Store(x, b, Add(s01, s23));
    Store(x, b + 2 * s, Sub(s01, s23));
    Store(x, b + s, AddRot<Inv>(d01, d23));
    Store(x, b + 3 * s, SubRot<Inv>(d01, d23));
}

// Two points per vector: (x0, x2) and (x1, x3) give the sums and differences (s0, s1) and
// (d0, d1), which regroup as (s0, d0) and (s1, d1) for the outputs.
template <bool Inv> static void FourPointPass(float* x, long long n)
{
    for (long long g = 0; g < n; g += 4)
    {
        const __m128 v0 = PairLoad(x, g);
        const __m128 v1 = PairLoad(x, g + 2);
        const __m128 even = _mm_movelh_ps(v0, v1);
        const __m128 odd = _mm_movehl_ps(v1, v0);
        const __m128 sums = _mm_add_ps(even, odd);
        const __m128 differences = _mm_sub_ps(even, odd);
        const __m128 first = _mm_movelh_ps(sums, differences);
        const __m128 second = _mm_movehl_ps(differences, sums);
        // (s1, rot d1): rotate the upper value only.
        const __m128 rotated = PairRot<Inv>(second);
        const __m128 partner = _mm_shuffle_ps(second, rotated, _MM_SHUFFLE(3, 2, 1, 0));
        PairStore(x, g, _mm_add_ps(first, partner));
        PairStore(x, g + 2, _mm_sub_ps(first, partner));
    }
}

// Span 4, radix 2, for odd m: the twiddles of the 8-circle are 1, the two diagonals and -i.
template <bool Inv> static void Radix2Pass(float* x, long long n, const float* twiddles)
{
    const float c = twiddles[6 * (n / 8)];
    const float s = twiddles[6 * (n / 8) + 1];
    for (long long b = 0; b < n; b += 8)
    {
        const Cpx t[4] = {Load(x, b + 4), TwistMinus<Inv>(Load(x, b + 5), c),
                          Rot<Inv>(Load(x, b + 6)), TwistPlus<Inv>(Load(x, b + 7), s)};
        for (int k = 0; k < 4; ++k)
        {
            const Cpx a = Load(x, b + k);
            Store(x, b + k, Add(a, t[k]));
            Store(x, b + 4 + k, Sub(a, t[k]));
        }
    }
}

// Span 4, radix 4, for even m: one table entry (W, W^2, W^3 of the 16-circle) serves every j.
template <bool Inv> static void Radix4Span4Pass(float* x, long long n, const float* twiddles)
{
    const long long e = n / 16;
    const Cpx w1 = Entry(twiddles, e, 1);
    const Cpx w3 = Entry(twiddles, e, 3);
    const float c2 = twiddles[6 * e + 2];
    const float s2 = twiddles[6 * e + 3];
    const Cpx w9 = {w3.im, w3.re};
    for (long long b = 0; b < n; b += 16)
    {
        Radix4<Inv>(x, b, 4, Load(x, b + 4), Load(x, b + 8), Load(x, b + 12));
        Radix4<Inv>(x, b + 1, 4, TwistMinus<Inv>(Load(x, b + 5), c2), Mul<Inv>(Load(x, b + 9), w1),
                    Mul<Inv>(Load(x, b + 13), w3));
        Radix4<Inv>(x, b + 2, 4, Rot<Inv>(Load(x, b + 6)), TwistMinus<Inv>(Load(x, b + 10), c2),
                    TwistPlus<Inv>(Load(x, b + 14), s2));
        Radix4<Inv>(x, b + 3, 4, TwistPlus<Inv>(Load(x, b + 7), s2), Mul<Inv>(Load(x, b + 11), w3),
                    Mul<Inv>(Load(x, b + 15), w9));
    }
}

// Two butterflies j, j + 1 at once; the values of j = 0 are taken as they stand, not multiplied.
template <bool Inv>
static void Radix4Pass(float* x, long long n, long long span, const float* twiddles)
{
    const long long stride = n / (4 * span);
    for (long long b = 0; b < n; b += 4 * span)
    {
        for (long long j = 0; j < span; j += 2)
        {
            const float* first = twiddles + 6 * j * stride;
            const float* second = first + 6 * stride;
            const __m128 x0 = PairLoad(x, b + j);
            const __m128 a1 = PairLoad(x, b + span + j);
            const __m128 a2 = PairLoad(x, b + 2 * span + j);
            const __m128 a3 = PairLoad(x, b + 3 * span + j);
            __m128 t1 = PairMul<Inv>(a1, PairTwiddleOf(first + 2, second + 2));
            __m128 t2 = PairMul<Inv>(a2, PairTwiddleOf(first, second));
            __m128 t3 = PairMul<Inv>(a3, PairTwiddleOf(first + 4, second + 4));
            if (j == 0)
            {
                t1 = _mm_shuffle_ps(a1, t1, _MM_SHUFFLE(3, 2, 1, 0));
                t2 = _mm_shuffle_ps(a2, t2, _MM_SHUFFLE(3, 2, 1, 0));
                t3 = _mm_shuffle_ps(a3, t3, _MM_SHUFFLE(3, 2, 1, 0));
            }
            const __m128 s01 = _mm_add_ps(x0, t1);
            const __m128 d01 = _mm_sub_ps(x0, t1);
            const __m128 s23 = _mm_add_ps(t2, t3);
            const __m128 r23 = PairRot<Inv>(_mm_sub_ps(t2, t3));
            PairStore(x, b + j, _mm_add_ps(s01, s23));
            PairStore(x, b + 2 * span + j, _mm_sub_ps(s01, s23));
            PairStore(x, b + span + j, _mm_add_ps(d01, r23));
            PairStore(x, b + 3 * span + j, _mm_sub_ps(d01, r23));
        }
    }
}

template <bool Inv> static void Butterflies(float* x, long long n, const float* twiddles)
{
    if (n < 4)
    {
        return;
    }
    FourPointPass<Inv>(x, n);
    long long span = 4;
    if ((n & 0xAAAAAAAAll) != 0)
    {
        if (n >= 8)
        {
            Radix2Pass<Inv>(x, n, twiddles);
        }
        span = 8;
    }
    else if (n >= 16)
    {
        Radix4Span4Pass<Inv>(x, n, twiddles);
        span = 16;
    }
    for (; 4 * span <= n; span *= 4)
    {
        Radix4Pass<Inv>(x, n, span, twiddles);
    }
}

} // namespace
} // namespace YVEC_NS

using namespace YVEC_NS;

void YFFTFwdButterflies_Sse2(float* data, int points, const float* twiddles)
{
    Butterflies<false>(data, points, twiddles);
}

void YFFTInvButterflies_Sse2(float* data, int points, const float* twiddles)
{
    Butterflies<true>(data, points, twiddles);
}

#endif
