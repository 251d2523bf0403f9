#pragma once

// Scalar complex arithmetic of the level-0 kernels, written once for both directions. The
// forward form of each operation is the one the kernels are defined by; the inverse form is its
// mirror (conjugated twiddles, rotations the other way). No fused multiply-add: every operation
// rounds to single precision before the next uses it. The helpers have internal linkage, so a
// translation unit built for another processor level keeps its own copies.
namespace yfft0
{
namespace
{

struct Cpx
{
    float re;
    float im;
};

inline Cpx Load(const float* data, long long p)
{
    return {data[2 * p], data[2 * p + 1]};
}

inline void Store(float* data, long long p, Cpx v)
{
    data[2 * p] = v.re;
    data[2 * p + 1] = v.im;
}

inline Cpx Add(Cpx a, Cpx b)
{
    return {a.re + b.re, a.im + b.im};
}

inline Cpx Sub(Cpx a, Cpx b)
{
    return {a.re - b.re, a.im - b.im};
}

// a + (-i) b forward, a + i b inverse.
template <bool Inv> inline Cpx AddRot(Cpx a, Cpx b)
{
    if constexpr (Inv)
    {
        return {a.re - b.im, a.im + b.re};
    }
    else
    {
        return {a.re + b.im, a.im - b.re};
    }
}

// a - (-i) b forward, a - i b inverse.
template <bool Inv> inline Cpx SubRot(Cpx a, Cpx b)
{
    return AddRot<!Inv>(a, b);
}

// (-i) a forward, i a inverse.
template <bool Inv> inline Cpx Rot(Cpx a)
{
    if constexpr (Inv)
    {
        return {-a.im, a.re};
    }
    else
    {
        return {a.im, -a.re};
    }
}

// a w forward, a conj(w) inverse.
template <bool Inv> inline Cpx Mul(Cpx a, Cpx w)
{
    if constexpr (Inv)
    {
        return {a.re * w.re + a.im * w.im, a.im * w.re - a.re * w.im};
    }
    else
    {
        return {a.re * w.re - a.im * w.im, a.re * w.im + a.im * w.re};
    }
}

// a (1 - i) c forward, a (1 + i) c inverse, sum first.
template <bool Inv> inline Cpx TwistMinus(Cpx a, float c)
{
    if constexpr (Inv)
    {
        return {(a.re - a.im) * c, (a.im + a.re) * c};
    }
    else
    {
        return {(a.re + a.im) * c, (a.im - a.re) * c};
    }
}

// a (1 + i) c forward, a (1 - i) c inverse, sum first.
template <bool Inv> inline Cpx TwistPlus(Cpx a, float c)
{
    return TwistMinus<!Inv>(a, c);
}

inline Cpx Scale(Cpx a, float f)
{
    return {a.re * f, a.im * f};
}

inline Cpx Conj(Cpx a)
{
    return {a.re, -a.im};
}

} // namespace
} // namespace yfft0
