// Forward complex DFT of 1 to 32 interleaved points, as straight-line split-radix decimation in
// frequency with the L-shaped split: the even outputs from the sums, X_(4p+1) and X_(4p+3) from
// the differences twisted by W^n and W^3n. Included by each processor level's translation unit.
//
// The two kinds of members differ only in where the products by sqrt(1/2) stand: SumFirst
// (form A), ProductFirst (form B), and the terms-apart forms C and D that twist d and e
// separately. The level-0 kind and the kind of levels 1 to 3 pick different forms per place.

#pragma once

#include "vector/fft/YFFTComplexMath.h"

namespace
{

using yfft0::Cpx;

constexpr float ComplexSqrtHalf = 0.70710677f;

// cos(a pi / 16) for a = 0 .. 8.
constexpr float ComplexCos16[9] = {1.0f,        0.98078525f, 0.9238795f,  0.8314696f, 0.70710677f,
                                   0.55557024f, 0.38268343f, 0.19509032f, 0.0f};

enum class Twist
{
    SumFirst,
    ProductFirst,
    TermsSumFirst,
    TermsProductFirst,
};

// cos and sin of a pi / 16 for any a, from the first-quadrant constants.
inline void ComplexAngle(int a, float* c, float* s)
{
    a &= 31;
    const int quadrant = a / 8;
    const int r = a % 8;
    const float cr = ComplexCos16[r];
    const float sr = ComplexCos16[8 - r];
    const float cs[4][2] = {{cr, sr}, {-sr, cr}, {-cr, -sr}, {sr, -cr}};
    *c = cs[quadrant][0];
    *s = cs[quadrant][1];
}

// v (cos - i sin) for a value v = a + i b: (a cos + b sin, b cos - a sin).
inline Cpx ComplexRotate(Cpx v, int angle)
{
    float c = 0.0f;
    float s = 0.0f;
    ComplexAngle(angle, &c, &s);
    return {v.re * c + v.im * s, v.im * c - v.re * s};
}

// v (1 - i) sqrt(1/2).
template <bool SumFirst> inline Cpx ComplexTwistMinus(Cpx v)
{
    if constexpr (SumFirst)
    {
        return {(v.re + v.im) * ComplexSqrtHalf, (v.im - v.re) * ComplexSqrtHalf};
    }
    else
    {
        const float p = v.re * ComplexSqrtHalf;
        const float q = v.im * ComplexSqrtHalf;
        return {p + q, q - p};
    }
}

// v (-1 - i) sqrt(1/2).
template <bool SumFirst> inline Cpx ComplexTwistMinusMinus(Cpx v)
{
    if constexpr (SumFirst)
    {
        return {(v.im - v.re) * ComplexSqrtHalf, -((v.re + v.im) * ComplexSqrtHalf)};
    }
    else
    {
        const float p = v.re * ComplexSqrtHalf;
        const float q = v.im * ComplexSqrtHalf;
        return {q - p, -q - p};
    }
}

// The pair u = (d - i e) W^(N/8), v = (d + i e) W^(3N/8) of the twist by sqrt(1/2).
template <Twist Form> inline void ComplexTwistPair(Cpx d, Cpx e, Cpx* u, Cpx* v)
{
    if constexpr (Form == Twist::SumFirst || Form == Twist::ProductFirst)
    {
        constexpr bool sumFirst = Form == Twist::SumFirst;
        *u = ComplexTwistMinus<sumFirst>(yfft0::AddRot<false>(d, e));
        *v = ComplexTwistMinusMinus<sumFirst>(yfft0::SubRot<false>(d, e));
    }
    else
    {
        constexpr bool sumFirst = Form == Twist::TermsSumFirst;
        const Cpx dw = ComplexTwistMinus<sumFirst>(d);
        const Cpx ew = ComplexTwistMinus<sumFirst>(e);
        *u = {dw.re + ew.im, dw.im - ew.re};
        *v = {ew.re + dw.im, ew.im - dw.re};
    }
}

inline void ComplexStage(const Cpx* x, int n, Cpx* s, Cpx* d)
{
    for (int i = 0; i < n / 2; ++i)
    {
        s[i] = yfft0::Add(x[i], x[i + n / 2]);
        d[i] = yfft0::Sub(x[i], x[i + n / 2]);
    }
}

inline void ComplexScale(Cpx* v, int n, float f)
{
    for (int i = 0; i < n; ++i)
    {
        v[i] = yfft0::Scale(v[i], f);
    }
}

inline void ComplexDft2(const Cpx* x, Cpx* out)
{
    const Cpx x0 = x[0];
    const Cpx x1 = x[1];
    out[0] = yfft0::Add(x0, x1);
    out[1] = yfft0::Sub(x0, x1);
}

inline void ComplexDft4From(const Cpx* s, const Cpx* d, Cpx* out)
{
    out[0] = yfft0::Add(s[0], s[1]);
    out[2] = yfft0::Sub(s[0], s[1]);
    out[1] = yfft0::AddRot<false>(d[0], d[1]);
    out[3] = yfft0::SubRot<false>(d[0], d[1]);
}

inline void ComplexDft4(const Cpx* x, Cpx* out)
{
    Cpx s[2];
    Cpx d[2];
    ComplexStage(x, 4, s, d);
    ComplexDft4From(s, d, out);
}

// Places the even outputs of the sums and the outputs of the u and v transforms.
inline void ComplexGather(const Cpx* even, const Cpx* uu, const Cpx* vv, int n, Cpx* out)
{
    for (int m = 0; m < n / 2; ++m)
    {
        out[2 * m] = even[m];
    }
    for (int p = 0; p < n / 4; ++p)
    {
        out[4 * p + 1] = uu[p];
        out[4 * p + 3] = vv[p];
    }
}

template <Twist Form> inline void ComplexDft8From(const Cpx* s, const Cpx* d, Cpx* out)
{
    Cpx even[4];
    ComplexDft4(s, even);
    Cpx u[2];
    Cpx v[2];
    u[0] = yfft0::AddRot<false>(d[0], d[2]);
    v[0] = yfft0::SubRot<false>(d[0], d[2]);
    ComplexTwistPair<Form>(d[1], d[3], &u[1], &v[1]);
    Cpx uu[2];
    Cpx vv[2];
    ComplexDft2(u, uu);
    ComplexDft2(v, vv);
    ComplexGather(even, uu, vv, 8, out);
}

template <Twist Form> inline void ComplexDft8(const Cpx* x, Cpx* out)
{
    Cpx s[4];
    Cpx d[4];
    ComplexStage(x, 8, s, d);
    ComplexDft8From<Form>(s, d, out);
}

// Sixteen points as the top of an order-4 kernel: general twists formed on d -/+ i e.
template <Twist TopForm, Twist InnerForm>
inline void ComplexDft16From(const Cpx* s, const Cpx* d, Cpx* out)
{
    Cpx even[8];
    ComplexDft8<InnerForm>(s, even);
    Cpx u[4];
    Cpx v[4];
    u[0] = yfft0::AddRot<false>(d[0], d[4]);
    v[0] = yfft0::SubRot<false>(d[0], d[4]);
    ComplexTwistPair<TopForm>(d[2], d[6], &u[2], &v[2]);
    for (int n = 1; n < 4; n += 2)
    {
        u[n] = ComplexRotate(yfft0::AddRot<false>(d[n], d[n + 4]), 2 * n);
        v[n] = ComplexRotate(yfft0::SubRot<false>(d[n], d[n + 4]), 6 * n);
    }
    Cpx uu[4];
    Cpx vv[4];
    ComplexDft4(u, uu);
    ComplexDft4(v, vv);
    ComplexGather(even, uu, vv, 16, out);
}

// Sixteen points as the transform of the sums of a 32-point kernel: the general twists are
// formed term by term and the v branch is factored.
template <Twist PairForm> inline void ComplexDft16Sums(const Cpx* x, Cpx* out)
{
    Cpx s[8];
    Cpx e[8];
    ComplexStage(x, 16, s, e);
    Cpx even[8];
    ComplexDft8<Twist::ProductFirst>(s, even);

    Cpx u[4];
    Cpx v0;
    Cpx v2;
    u[0] = yfft0::AddRot<false>(e[0], e[4]);
    v0 = yfft0::SubRot<false>(e[0], e[4]);
    ComplexTwistPair<PairForm>(e[2], e[6], &u[2], &v2);
    Cpx p[4];
    for (int n = 1; n < 4; n += 2)
    {
        const Cpx en = ComplexRotate(e[n], 2 * n);
        const Cpx fn = ComplexRotate(e[n + 4], 2 * n);
        u[n] = yfft0::AddRot<false>(en, fn);
        p[n] = yfft0::SubRot<false>(en, fn);
    }
    Cpx uu[4];
    ComplexDft4(u, uu);

    const Cpx rPlus = ComplexTwistMinus<false>(yfft0::AddRot<false>(p[1], p[3]));
    const Cpx rMinus = ComplexTwistMinus<false>(yfft0::SubRot<false>(p[1], p[3]));
    const Cpx g = yfft0::Add(v0, v2);
    const Cpx h = yfft0::Sub(v0, v2);
    Cpx vv[4];
    vv[0] = yfft0::Add(g, rPlus);
    vv[2] = yfft0::Sub(g, rPlus);
    vv[1] = yfft0::AddRot<false>(h, rMinus);
    vv[3] = yfft0::SubRot<false>(h, rMinus);
    ComplexGather(even, uu, vv, 16, out);
}

template <Twist TopForm, Twist PairForm>
inline void ComplexDft32From(const Cpx* s, const Cpx* d, Cpx* out)
{
    Cpx even[16];
    ComplexDft16Sums<PairForm>(s, even);
    Cpx u[8];
    Cpx v[8];
    u[0] = yfft0::AddRot<false>(d[0], d[8]);
    v[0] = yfft0::SubRot<false>(d[0], d[8]);
    ComplexTwistPair<TopForm>(d[4], d[12], &u[4], &v[4]);
    for (int n = 1; n < 8; ++n)
    {
        if (n != 4)
        {
            u[n] = ComplexRotate(yfft0::AddRot<false>(d[n], d[n + 8]), n);
            v[n] = ComplexRotate(yfft0::SubRot<false>(d[n], d[n + 8]), 3 * n);
        }
    }
    Cpx uu[8];
    Cpx vv[8];
    ComplexDft8<Twist::ProductFirst>(u, uu);
    ComplexDft8<Twist::ProductFirst>(v, vv);
    ComplexGather(even, uu, vv, 32, out);
}

// The member kinds: level 0 and levels 1 to 3.
struct ComplexKindLevel0
{
    static constexpr Twist Top8 = Twist::ProductFirst;
    static constexpr Twist Top16 = Twist::SumFirst;
    static constexpr Twist Inner16 = Twist::TermsSumFirst;
    static constexpr Twist Top32 = Twist::SumFirst;
    static constexpr Twist Pair32 = Twist::TermsSumFirst;
    // Level 0 scales the first-stage sums and differences, levels 1 to 3 the outputs.
    static constexpr bool ScaleFirstStage = true;
};

struct ComplexKindLevel1
{
    static constexpr Twist Top8 = Twist::SumFirst;
    static constexpr Twist Top16 = Twist::ProductFirst;
    static constexpr Twist Inner16 = Twist::TermsProductFirst;
    static constexpr Twist Top32 = Twist::ProductFirst;
    static constexpr Twist Pair32 = Twist::TermsProductFirst;
    static constexpr bool ScaleFirstStage = false;
};

// The complex DFT of 2^order points from src to dst (the same buffer or disjoint ones).
template <class Kind, int Order, bool Scaled>
inline void ComplexDirect(const float* src, float* dst, float f)
{
    constexpr int n = 1 << Order;
    Cpx x[n];
    for (int i = 0; i < n; ++i)
    {
        x[i] = yfft0::Load(src, i);
    }
    Cpx out[n];
    if constexpr (Order == 0)
    {
        out[0] = x[0];
    }
    else if constexpr (Order == 1)
    {
        ComplexDft2(x, out);
    }
    else
    {
        Cpx s[n / 2];
        Cpx d[n / 2];
        ComplexStage(x, n, s, d);
        if constexpr (Scaled && Kind::ScaleFirstStage)
        {
            ComplexScale(s, n / 2, f);
            ComplexScale(d, n / 2, f);
        }
        if constexpr (Order == 2)
        {
            ComplexDft4From(s, d, out);
        }
        else if constexpr (Order == 3)
        {
            ComplexDft8From<Kind::Top8>(s, d, out);
        }
        else if constexpr (Order == 4)
        {
            ComplexDft16From<Kind::Top16, Kind::Inner16>(s, d, out);
        }
        else
        {
            ComplexDft32From<Kind::Top32, Kind::Pair32>(s, d, out);
        }
    }
    // Orders 0 and 1 scale their results at every level.
    if constexpr (Scaled && (Order < 2 || !Kind::ScaleFirstStage))
    {
        ComplexScale(out, n, f);
    }
    for (int i = 0; i < n; ++i)
    {
        yfft0::Store(dst, i, out[i]);
    }
}

} // namespace
