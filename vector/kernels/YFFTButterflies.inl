// Butterfly passes of the complex FFT over bit-reversed points.
#if YVEC_LEVEL == 0

#include "vector/fft/YFFTButterflies.h"

#include "vector/fft/YFFTComplexMath.h"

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

template <bool Inv> static void FourPointPass(float* x, long long n)
{
    for (long long g = 0; g < n; g += 4)
    {
        const Cpx x0 = Load(x, g);
        const Cpx x1 = Load(x, g + 1);
        const Cpx x2 = Load(x, g + 2);
        const Cpx x3 = Load(x, g + 3);
        const Cpx s0 = Add(x0, x1);
        const Cpx d0 = Sub(x0, x1);
        const Cpx s1 = Add(x2, x3);
        const Cpx d1 = Sub(x2, x3);
        Store(x, g, Add(s0, s1));
        Store(x, g + 2, Sub(s0, s1));
        Store(x, g + 1, AddRot<Inv>(d0, d1));
        Store(x, g + 3, SubRot<Inv>(d0, d1));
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

template <bool Inv>
static void Radix4Pass(float* x, long long n, long long span, const float* twiddles)
{
    const long long stride = n / (4 * span);
    for (long long b = 0; b < n; b += 4 * span)
    {
        Radix4<Inv>(x, b, span, Load(x, b + span), Load(x, b + 2 * span), Load(x, b + 3 * span));
        for (long long j = 1; j < span; ++j)
        {
            const long long e = j * stride;
            Radix4<Inv>(x, b + j, span, Mul<Inv>(Load(x, b + span + j), Entry(twiddles, e, 2)),
                        Mul<Inv>(Load(x, b + 2 * span + j), Entry(twiddles, e, 1)),
                        Mul<Inv>(Load(x, b + 3 * span + j), Entry(twiddles, e, 3)));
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
