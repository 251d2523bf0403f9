// Half-size complex DFTs of 16 and 32 points. The scalar form (level 0, 32 points): a radix-4 first
// stage over (z_j, z_(j+8), z_(j+16), z_(j+24)), the twiddles w_32^(jk), and an 8-point DFT over j
// for each k, written straight to the natural output positions. The scaled form multiplies the 64
// parts of z_j + z_(j+16) and z_j - z_(j+16) by the factor.

#pragma once

#include "vector/fft/YFFTComplexDirectKernels.h"
#include "vector/fft/YFFTSmallDftKernels.h"

namespace
{

// y w_32^e for e = 1 .. 21 (e = 8 is a quarter turn, 4 and 12 the diagonals).
template <bool Inv> inline Cpx SmallTwiddle32(Cpx y, int e)
{
    if (e == 8)
    {
        return yfft0::Rot<Inv>(y);
    }
    if (e == 4)
    {
        return yfft0::TwistMinus<Inv>(y, SmallSqrtHalf);
    }
    if (e == 12)
    {
        return yfft0::TwistPlus<Inv>(y, -SmallSqrtHalf);
    }
    float c = 0.0f;
    float s = 0.0f;
    ComplexAngle(e, &c, &s);
    const Cpx w = {c, -s};
    return yfft0::Mul<Inv>(y, w);
}

template <bool Inv, bool Scaled> inline void ComplexSmall32(const float* src, float* dst, float f)
{
    Cpx y[4][8];
    for (int j = 0; j < 8; ++j)
    {
        const Cpx z0 = yfft0::Load(src, j);
        const Cpx z1 = yfft0::Load(src, j + 8);
        const Cpx z2 = yfft0::Load(src, j + 16);
        const Cpx z3 = yfft0::Load(src, j + 24);
        Cpx a = yfft0::Add(z0, z2);
        Cpx b = yfft0::Sub(z0, z2);
        Cpx c = yfft0::Add(z1, z3);
        Cpx d = yfft0::Sub(z1, z3);
        if constexpr (Scaled)
        {
            a = yfft0::Scale(a, f);
            b = yfft0::Scale(b, f);
            c = yfft0::Scale(c, f);
            d = yfft0::Scale(d, f);
        }
        y[0][j] = yfft0::Add(a, c);
        y[2][j] = yfft0::Sub(a, c);
        y[1][j] = yfft0::AddRot<Inv>(b, d);
        y[3][j] = yfft0::SubRot<Inv>(b, d);
    }
    Cpx out[32];
    for (int k = 0; k < 4; ++k)
    {
        for (int j = 1; j < 8; ++j)
        {
            if (k != 0)
            {
                y[k][j] = SmallTwiddle32<Inv>(y[k][j], j * k);
            }
        }
        Cpx t[8];
        SmallDft8<Inv>(y[k], t);
        for (int q = 0; q < 8; ++q)
        {
            out[4 * q + k] = t[q];
        }
    }
    for (int i = 0; i < 32; ++i)
    {
        yfft0::Store(dst, i, out[i]);
    }
}

} // namespace

#if YVEC_LEVEL >= 1

// The vector form of levels 1 to 4: a 128-bit vector holds two neighbouring complex values, and
// only operations that SSE2 has are used. A multiplication by -i flips the sign of the real parts
// and exchanges real and imaginary parts; the inverse subtracts where the forward adds. Two
// twiddles at once: v (c, c, c', c') +/- swapped v (s, -s, s', -s'). When both buffers are 16-byte
// aligned the vectors move aligned, otherwise by unaligned loads and 8-byte stores; the
// arithmetic is the same.

#include <immintrin.h>

namespace
{

inline __m128 VecSignMask()
{
    return _mm_castsi128_ps(
        _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, static_cast<int>(0x80000000u)));
}

// -i v for each of the two values.
inline __m128 VecRot(__m128 v)
{
    const __m128 flipped = _mm_xor_ps(v, VecSignMask());
    return _mm_shuffle_ps(flipped, flipped, _MM_SHUFFLE(2, 3, 0, 1));
}

// a + (-i) b forward, a + i b inverse, from r = -i b.
template <bool Inv> inline __m128 VecAddRot(__m128 a, __m128 r)
{
    return Inv ? _mm_sub_ps(a, r) : _mm_add_ps(a, r);
}

template <bool Inv> inline __m128 VecSubRot(__m128 a, __m128 r)
{
    return Inv ? _mm_add_ps(a, r) : _mm_sub_ps(a, r);
}

// The two values times e^(-/+ i theta) for the angles a0 pi / 16 and a1 pi / 16 (the forward
// twiddle w^e is e^(-i e 2 pi / n)); an angle of 0 leaves its value as it is.
template <bool Inv> inline __m128 VecTwiddle(__m128 v, int a0, int a1)
{
    float c0 = 0.0f;
    float s0 = 0.0f;
    float c1 = 0.0f;
    float s1 = 0.0f;
    ComplexAngle(a0, &c0, &s0);
    ComplexAngle(a1, &c1, &s1);
    const __m128 c = _mm_set_ps(c1, c1, c0, c0);
    const __m128 s = _mm_set_ps(-s1, s1, -s0, s0);
    const __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128 vc = _mm_mul_ps(v, c);
    const __m128 ws = _mm_mul_ps(swapped, s);
    return Inv ? _mm_sub_ps(vc, ws) : _mm_add_ps(vc, ws);
}

struct VecIo
{
    bool aligned;

    __m128 Load(const float* p) const { return aligned ? _mm_load_ps(p) : _mm_loadu_ps(p); }

    void Store(float* p, __m128 v) const
    {
        if (aligned)
        {
            _mm_store_ps(p, v);
        }
        else
        {
            _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
            _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), v);
        }
    }
};

inline VecIo VecIoFor(const float* src, const float* dst)
{
    const auto bits =
        reinterpret_cast<unsigned long long>(src) | reinterpret_cast<unsigned long long>(dst);
    return {(bits & 15) == 0};
}

// Radix-4 first stage over the vector pairs (v, v + q, v + 2q, v + 3q), q = n / 8 vectors; y[k]
// receives the values of residue k.
template <bool Inv>
inline void VecFirstStage(const __m128* z, int vectors, __m128* y0, __m128* y1, __m128* y2,
                          __m128* y3)
{
    const int q = vectors / 4;
    for (int v = 0; v < q; ++v)
    {
        const __m128 a = _mm_add_ps(z[v], z[v + 2 * q]);
        const __m128 b = _mm_sub_ps(z[v], z[v + 2 * q]);
        const __m128 c = _mm_add_ps(z[v + q], z[v + 3 * q]);
        const __m128 d = _mm_sub_ps(z[v + q], z[v + 3 * q]);
        const __m128 r = VecRot(d);
        y0[v] = _mm_add_ps(a, c);
        y2[v] = _mm_sub_ps(a, c);
        y1[v] = VecAddRot<Inv>(b, r);
        y3[v] = VecSubRot<Inv>(b, r);
    }
}

// From vectors holding (y_k[2v], y_k[2v+1]) to vectors holding (y_k[j], y_k+1[j]).
inline void VecPairResidues(const __m128* ya, const __m128* yb, int vectors, __m128* out)
{
    for (int v = 0; v < vectors; ++v)
    {
        out[2 * v] = _mm_movelh_ps(ya[v], yb[v]);
        out[2 * v + 1] = _mm_movehl_ps(yb[v], ya[v]);
    }
}

template <bool Inv> inline void VecDft4(const __m128* x, __m128* out)
{
    const __m128 s02 = _mm_add_ps(x[0], x[2]);
    const __m128 d02 = _mm_sub_ps(x[0], x[2]);
    const __m128 s13 = _mm_add_ps(x[1], x[3]);
    const __m128 d13 = _mm_sub_ps(x[1], x[3]);
    const __m128 r = VecRot(d13);
    out[0] = _mm_add_ps(s02, s13);
    out[2] = _mm_sub_ps(s02, s13);
    out[1] = VecAddRot<Inv>(d02, r);
    out[3] = VecSubRot<Inv>(d02, r);
}

template <bool Inv> inline void VecDft8(const __m128* x, __m128* out)
{
    __m128 s[4];
    __m128 d[4];
    for (int n = 0; n < 4; ++n)
    {
        s[n] = _mm_add_ps(x[n], x[n + 4]);
        d[n] = _mm_sub_ps(x[n], x[n + 4]);
    }
    __m128 even[4];
    VecDft4<Inv>(s, even);
    // (d1 -/+ i d3) (1 -/+ i) sqrt(1/2) and (d1 +/- i d3) (-1 -/+ i) sqrt(1/2) from
    // P = (d1 - d3) sqrt(1/2) and Q = (d1 + d3) sqrt(1/2).
    const __m128 half = _mm_set1_ps(SmallSqrtHalf);
    const __m128 p = _mm_mul_ps(_mm_sub_ps(d[1], d[3]), half);
    const __m128 rq = VecRot(_mm_mul_ps(_mm_add_ps(d[1], d[3]), half));
    const __m128 u1 = Inv ? _mm_sub_ps(p, rq) : _mm_add_ps(p, rq);
    const __m128 rd2 = VecRot(d[2]);
    const __m128 a = VecAddRot<Inv>(d[0], rd2);
    const __m128 a3 = VecSubRot<Inv>(d[0], rd2);
    out[0] = even[0];
    out[2] = even[1];
    out[4] = even[2];
    out[6] = even[3];
    out[1] = _mm_add_ps(a, u1);
    out[5] = _mm_sub_ps(a, u1);
    if constexpr (Inv)
    {
        const __m128 m = _mm_add_ps(p, rq);
        out[3] = _mm_sub_ps(a3, m);
        out[7] = _mm_add_ps(a3, m);
    }
    else
    {
        const __m128 v1 = _mm_sub_ps(rq, p);
        out[3] = _mm_add_ps(a3, v1);
        out[7] = _mm_sub_ps(a3, v1);
    }
}

// The complex DFT of n = 16 or 32 points: radix 4 over j, the twiddles w_n^(jk), then a 4- or
// 8-point DFT over j for two residues at once (k and k + 1 side by side), written straight to
// the vectors of Z[4q + k] and Z[4q + k + 1].
template <int N, bool Inv, bool Scaled>
inline void VecComplexSmall(const float* src, float* dst, float f)
{
    constexpr int vectors = N / 2;
    constexpr int per = N / 4; // values of one residue
    const VecIo io = VecIoFor(src, dst);
    __m128 z[vectors];
    for (int v = 0; v < vectors; ++v)
    {
        z[v] = io.Load(src + 4 * v);
    }
    __m128 y[4][per / 2];
    VecFirstStage<Inv>(z, vectors, y[0], y[1], y[2], y[3]);
    __m128 low[per];
    __m128 high[per];
    VecPairResidues(y[0], y[1], per / 2, low);
    VecPairResidues(y[2], y[3], per / 2, high);
    // w_n^e is e^(-2 pi i e / n), that is e (32 / n) units of pi / 16.
    constexpr int unit = 32 / N;
    for (int j = 1; j < per; ++j)
    {
        low[j] = VecTwiddle<Inv>(low[j], 0, unit * j);
        high[j] = VecTwiddle<Inv>(high[j], unit * 2 * j, unit * 3 * j);
    }
    __m128 zl[per];
    __m128 zh[per];
    if constexpr (N == 16)
    {
        VecDft4<Inv>(low, zl);
        VecDft4<Inv>(high, zh);
    }
    else
    {
        VecDft8<Inv>(low, zl);
        VecDft8<Inv>(high, zh);
    }
    const __m128 factor = _mm_set1_ps(f);
    for (int q = 0; q < per; ++q)
    {
        __m128 a = zl[q];
        __m128 b = zh[q];
        if constexpr (Scaled)
        {
            a = _mm_mul_ps(a, factor);
            b = _mm_mul_ps(b, factor);
        }
        io.Store(dst + 8 * q, a);
        io.Store(dst + 8 * q + 4, b);
    }
}

} // namespace

#endif
