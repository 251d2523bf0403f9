// Forward real DFT of 4, 8, 16 and 32 floats into the packed spectrum, as straight-line
// split-radix decimation in frequency. Included by the translation unit of each processor level,
// which compiles the same flow graph, so every level gives the same bits. The scaled forms
// multiply the N first-stage sums and differences by the factor and nothing else.
//
// The odd bins come from the differences d_n only: z_n = (d_n - i d_(n+N/4)) W^n is transformed
// by an N/4-point complex DFT Y, and X_(4p+1) = Y_p, X_(4p+3) = conj Y_(N/4-1-p). The twist by
// sqrt(1/2) forms the sum first at the top level and the products first inside the
// sub-transforms.

#pragma once

#include "vector/fft/YFFTComplexMath.h"

namespace
{

using yfft0::Cpx;

constexpr float RealSqrtHalf = 0.70710677f;
constexpr float RealCos8 = 0.9238795f;  // cos(pi/8)
constexpr float RealSin8 = 0.38268343f; // sin(pi/8)

// cos and sin of a pi / 16 for a = 1 .. 7, the constants of the 32-point kernel.
constexpr float RealCos16[8] = {1.0f,        0.98078525f, 0.9238795f,  0.8314696f,
                                0.70710677f, 0.55557024f, 0.38268343f, 0.19509032f};

inline float RealSin16(int a)
{
    return RealCos16[8 - a];
}

// z = (d - i e) twisted by (1 - i) sqrt(1/2).
template <bool SumFirst> inline Cpx RealTwist(float d, float e)
{
    if constexpr (SumFirst)
    {
        return {(d - e) * RealSqrtHalf, -((d + e) * RealSqrtHalf)};
    }
    else
    {
        const float dc = d * RealSqrtHalf;
        const float ec = e * RealSqrtHalf;
        return {dc - ec, -ec - dc};
    }
}

// z = (d - i e) W^n with W^n = cos - i sin.
inline Cpx RealRotate(float d, float e, float c, float s)
{
    return {d * c - e * s, -(d * s + e * c)};
}

// Order 2 on four values: [S0, S2, Re S1, Im S1].
inline void RealDft4(const float* s, const float* d, float* out)
{
    out[0] = s[0] + s[1];
    out[1] = s[0] - s[1];
    out[2] = d[0];
    out[3] = d[1];
}

template <bool Scaled> inline void RealStage4(const float* x, float* s, float* d, float f)
{
    s[0] = x[0] + x[2];
    s[1] = x[1] + x[3];
    d[0] = x[0] - x[2];
    d[1] = x[3] - x[1];
    if constexpr (Scaled)
    {
        s[0] *= f;
        s[1] *= f;
        d[0] *= f;
        d[1] *= f;
    }
}

template <bool Scaled> inline void RealStage(const float* x, int n, float* s, float* d, float f)
{
    const int half = n / 2;
    for (int i = 0; i < half; ++i)
    {
        s[i] = x[i] + x[i + half];
        d[i] = x[i] - x[i + half];
        if constexpr (Scaled)
        {
            s[i] *= f;
            d[i] *= f;
        }
    }
}

template <bool Scaled> inline void RealDft4Top(const float* x, float* out, float f)
{
    float s[2];
    float d[2];
    RealStage4<Scaled>(x, s, d, f);
    RealDft4(s, d, out);
}

// Order 3 from the first-stage values s[0..3], d[0..3].
template <bool SumFirst> inline void RealDft8From(const float* s, const float* d, float* out)
{
    float s2[2];
    float d2[2];
    RealStage4<false>(s, s2, d2, 0.0f);
    const Cpx z1 = RealTwist<SumFirst>(d[1], d[3]);
    out[0] = s2[0] + s2[1];
    out[1] = s2[0] - s2[1];
    out[2] = d[0] + z1.re;
    out[3] = z1.im - d[2];
    out[4] = d2[0];
    out[5] = d2[1];
    out[6] = d[0] - z1.re;
    out[7] = d[2] + z1.im;
}

template <bool SumFirst, bool Scaled> inline void RealDft8(const float* x, float* out, float f)
{
    float s[4];
    float d[4];
    RealStage<Scaled>(x, 8, s, d, f);
    RealDft8From<SumFirst>(s, d, out);
}

// Order 4 from the first-stage values s[0..7], d[0..7].
template <bool SumFirst> inline void RealDft16From(const float* s, const float* d, float* out)
{
    float even[8];
    RealDft8<false, false>(s, even, 0.0f);
    const Cpx z0 = {d[0], -d[4]};
    const Cpx z1 = RealRotate(d[1], d[5], RealCos8, RealSin8);
    const Cpx z2 = RealTwist<SumFirst>(d[2], d[6]);
    const Cpx z3 = RealRotate(d[3], d[7], RealSin8, RealCos8);
    const Cpx g0 = yfft0::Add(z0, z2);
    const Cpx g1 = yfft0::Add(z1, z3);
    const Cpx h0 = yfft0::Sub(z0, z2);
    const Cpx h1 = yfft0::Sub(z1, z3);
    const Cpx y0 = yfft0::Add(g0, g1);
    const Cpx y2 = yfft0::Sub(g0, g1);
    const Cpx y1 = yfft0::AddRot<false>(h0, h1);
    const Cpx y3 = yfft0::SubRot<false>(h0, h1);
    out[0] = even[0];
    out[1] = even[1];
    for (int m = 1; m < 4; ++m)
    {
        out[4 * m] = even[2 * m];
        out[4 * m + 1] = even[2 * m + 1];
    }
    yfft0::Store(out, 1, y0);
    yfft0::Store(out, 5, y1);
    yfft0::Store(out, 3, yfft0::Conj(y3));
    yfft0::Store(out, 7, yfft0::Conj(y2));
}

template <bool SumFirst, bool Scaled> inline void RealDft16(const float* x, float* out, float f)
{
    float s[8];
    float d[8];
    RealStage<Scaled>(x, 16, s, d, f);
    RealDft16From<SumFirst>(s, d, out);
}

template <bool Scaled> inline void RealDft32(const float* x, float* out, float f)
{
    float s[16];
    float d[16];
    RealStage<Scaled>(x, 32, s, d, f);
    float even[16];
    RealDft16<false, false>(s, even, 0.0f);

    Cpx z[8];
    z[0] = {d[0], -d[8]};
    for (int n = 1; n < 8; ++n)
    {
        z[n] = n == 4 ? RealTwist<true>(d[4], d[12])
                      : RealRotate(d[n], d[n + 8], RealCos16[n], RealSin16(n));
    }

    // Eight-point DFT of z, split radix, products first at its sqrt(1/2) twists.
    Cpx g[4];
    Cpx h[4];
    for (int n = 0; n < 4; ++n)
    {
        g[n] = yfft0::Add(z[n], z[n + 4]);
        h[n] = yfft0::Sub(z[n], z[n + 4]);
    }
    const Cpx gs0 = yfft0::Add(g[0], g[2]);
    const Cpx gs1 = yfft0::Add(g[1], g[3]);
    const Cpx gd0 = yfft0::Sub(g[0], g[2]);
    const Cpx gd1 = yfft0::Sub(g[1], g[3]);
    Cpx y[8];
    y[0] = yfft0::Add(gs0, gs1);
    y[4] = yfft0::Sub(gs0, gs1);
    y[2] = yfft0::AddRot<false>(gd0, gd1);
    y[6] = yfft0::SubRot<false>(gd0, gd1);
    const Cpx a = yfft0::AddRot<false>(h[0], h[2]);
    const Cpx v = yfft0::AddRot<false>(h[1], h[3]);
    const float pv = v.re * RealSqrtHalf;
    const float qv = v.im * RealSqrtHalf;
    const Cpx b = {pv + qv, qv - pv};
    y[1] = yfft0::Add(a, b);
    y[5] = yfft0::Sub(a, b);
    const Cpx a2 = yfft0::SubRot<false>(h[0], h[2]);
    const Cpx v2 = yfft0::SubRot<false>(h[1], h[3]);
    const float pv2 = v2.re * RealSqrtHalf;
    const float qv2 = v2.im * RealSqrtHalf;
    const Cpx b2 = {qv2 - pv2, -qv2 - pv2};
    y[3] = yfft0::Add(a2, b2);
    y[7] = yfft0::Sub(a2, b2);

    out[0] = even[0];
    out[1] = even[1];
    for (int m = 1; m < 8; ++m)
    {
        out[4 * m] = even[2 * m];
        out[4 * m + 1] = even[2 * m + 1];
    }
    for (int p = 0; p < 4; ++p)
    {
        yfft0::Store(out, 4 * p + 1, y[p]);
        yfft0::Store(out, 4 * p + 3, yfft0::Conj(y[7 - p]));
    }
}

} // namespace
