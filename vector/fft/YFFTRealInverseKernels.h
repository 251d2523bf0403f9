// Unnormalised inverse real DFT of a packed spectrum of 4, 8, 16 or 32 floats, straight-line
// split radix (the transpose of the forward kernels): the even bins give N/2 times the sums
// s_n = x_n + x_(n+N/2) by the inverse of half the size, the odd bins give N/2 times the
// differences through an N/4-point inverse complex DFT and the twist back by W^-n; then
// x_n = s + d and x_(n+N/2) = s - d. The factor 2 of the inner bins sits in the twist constants
// (or a doubling), so no 1/N is applied. The scaled forms make N multiplications by the factor.
// Included by each processor level's translation unit; every level compiles the same flow graph.

#pragma once

#include "vector/fft/YFFTSmallDftKernels.h"

namespace
{

constexpr float InvSqrt2 = 1.4142135f;

// 2 cos(a pi / 16) for a = 0 .. 8, exactly twice the single-precision cosines.
constexpr float InvTwoCos16[9] = {2.0f,
                                  2.0f * 0.98078525f,
                                  2.0f * 0.9238795f,
                                  2.0f * 0.8314696f,
                                  2.0f * 0.70710677f,
                                  2.0f * 0.55557024f,
                                  2.0f * 0.38268343f,
                                  2.0f * 0.19509032f,
                                  0.0f};

template <int N> inline void InvDftQuarter(const Cpx* y, Cpx* t)
{
    if constexpr (N == 8)
    {
        SmallDft2<true>(y, t);
    }
    else if constexpr (N == 16)
    {
        SmallDft4<true>(y, t);
    }
    else
    {
        SmallDft8<true>(y, t);
    }
}

// x from a packed spectrum p of N floats; p and x may be the same buffer only at the top, where
// the caller has read p into locals.
template <int N, bool Scaled> inline void RealInverse(const float* p, float* x, float f)
{
    if constexpr (N == 4)
    {
        float e0 = p[0] + p[1];
        float e1 = p[0] - p[1];
        float o0 = p[2] + p[2];
        float o1 = p[3] + p[3];
        if constexpr (Scaled)
        {
            e0 *= f;
            e1 *= f;
            o0 *= f;
            o1 *= f;
        }
        x[0] = e0 + o0;
        x[2] = e0 - o0;
        x[1] = e1 - o1;
        x[3] = e1 + o1;
    }
    else
    {
        // The even bins, packed as a spectrum of half the size.
        float even[N / 2];
        even[0] = p[0];
        even[1] = p[1];
        for (int m = 1; m < N / 4; ++m)
        {
            even[2 * m] = p[4 * m];
            even[2 * m + 1] = p[4 * m + 1];
        }
        float s[N / 2];
        RealInverse<N / 2, Scaled>(even, s, f);

        // Y_p = X_(4p+1) and Y_(N/4-1-p) = conj X_(4p+3).
        constexpr int quarter = N / 4;
        Cpx y[quarter];
        for (int q = 0; q < N / 8; ++q)
        {
            y[q] = yfft0::Load(p, 4 * q + 1);
            y[quarter - 1 - q] = yfft0::Conj(yfft0::Load(p, 4 * q + 3));
        }
        Cpx t[quarter];
        InvDftQuarter<N>(y, t);
        if constexpr (Scaled)
        {
            for (int n = 0; n < quarter; ++n)
            {
                t[n] = yfft0::Scale(t[n], f);
            }
        }

        // 2 t_n e^(2 pi i n / N): its real part is d_n, minus its imaginary part d_(n+N/4).
        for (int n = 0; n < quarter; ++n)
        {
            float dr = 0.0f;
            float di = 0.0f;
            if (n == 0)
            {
                dr = t[0].re + t[0].re;
                di = t[0].im + t[0].im;
            }
            else if (2 * n == quarter)
            {
                dr = (t[n].re - t[n].im) * InvSqrt2;
                di = (t[n].re + t[n].im) * InvSqrt2;
            }
            else
            {
                const int a = n * (32 / N);
                const float c = InvTwoCos16[a];
                const float sn = InvTwoCos16[8 - a];
                dr = t[n].re * c - t[n].im * sn;
                di = t[n].re * sn + t[n].im * c;
            }
            x[n] = s[n] + dr;
            x[n + N / 2] = s[n] - dr;
            x[n + quarter] = s[n + quarter] - di;
            x[n + quarter + N / 2] = s[n + quarter] + di;
        }
    }
}

template <int N, bool Scaled> inline void RealInverseTop(const float* src, float* dst, float f)
{
    float p[N];
    for (int i = 0; i < N; ++i)
    {
        p[i] = src[i];
    }
    RealInverse<N, Scaled>(p, dst, f);
}

} // namespace
