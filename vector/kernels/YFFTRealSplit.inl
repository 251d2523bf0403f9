// The real-signal split between the half-size complex spectrum and the packed real spectrum.
#if YVEC_LEVEL == 0

#include "vector/fft/YFFTRealSplit.h"

#include "vector/fft/YFFTComplexMath.h"

using namespace yfft0;

void YFFTRealSplitForward_Sse2(float* data, int points, int, const float* table)
{
    const long long h = points;
    for (long long k = 1; k < h / 2; ++k)
    {
        const Cpx a = Load(data, k);
        const Cpx b = Load(data, h - k);
        const float ca = table[2 * k];
        const float cb = table[2 * k + 1];
        const float d = a.re - b.re;
        const float e = a.im + b.im;
        const float p = cb * d + ca * e;
        const float q = cb * e - ca * d;
        Store(data, k, {p + b.re, q - b.im});
        Store(data, h - k, {a.re - p, q - a.im});
    }
    // The middle bin is conj Z_(h/2); 0 - im keeps a zero positive.
    data[h + 1] = 0.0f - data[h + 1];
}

void YFFTRealPreProcess_Sse2(const float* src, float* dst, int points, int, const float* table)
{
    const long long n = points;
    for (long long k = 1; k < n / 2; ++k)
    {
        const Cpx a = Load(src, k);
        const Cpx b = Load(src, n - k);
        const float c = table[2 * k];
        const float t = table[2 * k + 1];
        const float sr = a.re + b.re;
        const float si = a.im - b.im;
        const float dr = a.re - b.re;
        const float di = a.im + b.im;
        const float p = c * dr + t * di;
        const float q = t * dr - c * di;
        Store(dst, k, {sr + q, si + p});
        Store(dst, n - k, {sr - q, p - si});
    }
    dst[n] = src[n] * 2.0f;
    dst[n + 1] = src[n + 1] * -2.0f;
}

#endif
