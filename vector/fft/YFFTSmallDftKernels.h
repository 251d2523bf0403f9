// Complex DFTs of 2, 4 and 8 points in either direction (Inv: positive exponent), split radix
// with the products by sqrt(1/2) formed first. Shared by the small inverse real kernels and the
// half-size complex kernels of each processor level's translation unit.
#pragma once

#include "vector/fft/YFFTComplexMath.h"

namespace
{

using yfft0::Cpx;

constexpr float SmallSqrtHalf = 0.70710677f;

template <bool Inv> inline void SmallDft2(const Cpx* y, Cpx* t)
{
    const Cpx y0 = y[0];
    const Cpx y1 = y[1];
    t[0] = yfft0::Add(y0, y1);
    t[1] = yfft0::Sub(y0, y1);
}

template <bool Inv> inline void SmallDft4(const Cpx* y, Cpx* t)
{
    const Cpx s0 = yfft0::Add(y[0], y[2]);
    const Cpx s1 = yfft0::Add(y[1], y[3]);
    const Cpx d0 = yfft0::Sub(y[0], y[2]);
    const Cpx d1 = yfft0::Sub(y[1], y[3]);
    t[0] = yfft0::Add(s0, s1);
    t[2] = yfft0::Sub(s0, s1);
    t[1] = yfft0::AddRot<Inv>(d0, d1);
    t[3] = yfft0::SubRot<Inv>(d0, d1);
}

// a (1 -/+ i) sqrt(1/2) with the products first: forward (1 - i), inverse (1 + i).
template <bool Inv> inline Cpx SmallTwist1(Cpx a)
{
    const float p = a.re * SmallSqrtHalf;
    const float q = a.im * SmallSqrtHalf;
    if constexpr (Inv)
    {
        return {p - q, p + q};
    }
    else
    {
        return {p + q, q - p};
    }
}

// a (-1 -/+ i) sqrt(1/2) with the products first: forward (-1 - i), inverse (-1 + i).
template <bool Inv> inline Cpx SmallTwist3(Cpx a)
{
    const float p = a.re * SmallSqrtHalf;
    const float q = a.im * SmallSqrtHalf;
    if constexpr (Inv)
    {
        return {-p - q, p - q};
    }
    else
    {
        return {q - p, -q - p};
    }
}

template <bool Inv> inline void SmallDft8(const Cpx* y, Cpx* t)
{
    Cpx s[4];
    Cpx d[4];
    for (int n = 0; n < 4; ++n)
    {
        s[n] = yfft0::Add(y[n], y[n + 4]);
        d[n] = yfft0::Sub(y[n], y[n + 4]);
    }
    Cpx even[4];
    SmallDft4<Inv>(s, even);
    Cpx u[2];
    Cpx v[2];
    u[0] = yfft0::AddRot<Inv>(d[0], d[2]);
    v[0] = yfft0::SubRot<Inv>(d[0], d[2]);
    u[1] = SmallTwist1<Inv>(yfft0::AddRot<Inv>(d[1], d[3]));
    v[1] = SmallTwist3<Inv>(yfft0::SubRot<Inv>(d[1], d[3]));
    Cpx uu[2];
    Cpx vv[2];
    SmallDft2<Inv>(u, uu);
    SmallDft2<Inv>(v, vv);
    for (int m = 0; m < 4; ++m)
    {
        t[2 * m] = even[m];
    }
    t[1] = uu[0];
    t[5] = uu[1];
    t[3] = vv[0];
    t[7] = vv[1];
}

} // namespace
