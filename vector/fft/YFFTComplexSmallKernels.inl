// Half-size complex DFT of 32 points in scalar form: a radix-4 first stage over
// (z_j, z_(j+8), z_(j+16), z_(j+24)), the twiddles w_32^(jk), and an 8-point DFT over j for each
// k, written straight to the natural output positions. The scaled form multiplies the 64 parts of
// z_j + z_(j+16) and z_j - z_(j+16) by the factor.

#include "vector/fft/YFFTSmallDftKernels.inl"

namespace
{

// cos(a pi / 16) for a = 0 .. 8.
constexpr float SmallCos16[9] = {1.0f,        0.98078525f, 0.9238795f,  0.8314696f, 0.70710677f,
                                 0.55557024f, 0.38268343f, 0.19509032f, 0.0f};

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
    // (cos, -sin) of e pi / 16, by quadrant.
    Cpx w = {};
    if (e < 8)
    {
        w = {SmallCos16[e], -SmallCos16[8 - e]};
    }
    else if (e < 16)
    {
        w = {-SmallCos16[16 - e], -SmallCos16[e - 8]};
    }
    else
    {
        w = {-SmallCos16[e - 16], SmallCos16[24 - e]};
    }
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
