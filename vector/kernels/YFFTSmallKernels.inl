// The straight-line kernels of the small orders, one set per processor level.
#include "vector/fft/YFFTSmallKernels.h"

#include "vector/fft/YFFTComplexDirectKernels.inl"
#include "vector/fft/YFFTComplexSmallKernels.inl"
#include "vector/fft/YFFTRealDirectKernels.inl"
#include "vector/fft/YFFTRealInverseKernels.inl"

#if YVEC_LEVEL == 0

void YFFTRealDirect0_Sse2(const float* src, float* dst)
{
    dst[0] = src[0];
}

void YFFTRealDirect1_Sse2(const float* src, float* dst)
{
    const float x0 = src[0];
    const float x1 = src[1];
    dst[0] = x0 + x1;
    dst[1] = x0 - x1;
}

void YFFTRealDirect2_Sse2(const float* src, float* dst)
{
    RealDft4Top<false>(src, dst, 0.0f);
}

void YFFTRealDirect3_Sse2(const float* src, float* dst)
{
    RealDft8<true, false>(src, dst, 0.0f);
}

void YFFTRealDirect4_Sse2(const float* src, float* dst)
{
    RealDft16<true, false>(src, dst, 0.0f);
}

void YFFTRealDirect5_Sse2(const float* src, float* dst)
{
    RealDft32<false>(src, dst, 0.0f);
}

void YFFTRealDirectScaled0_Sse2(const float* src, float* dst, float factor)
{
    dst[0] = factor * src[0];
}

void YFFTRealDirectScaled1_Sse2(const float* src, float* dst, float factor)
{
    const float x0 = src[0];
    const float x1 = src[1];
    dst[0] = (x0 + x1) * factor;
    dst[1] = (x0 - x1) * factor;
}

void YFFTRealDirectScaled2_Sse2(const float* src, float* dst, float factor)
{
    RealDft4Top<true>(src, dst, factor);
}

void YFFTRealDirectScaled3_Sse2(const float* src, float* dst, float factor)
{
    RealDft8<true, true>(src, dst, factor);
}

void YFFTRealDirectScaled4_Sse2(const float* src, float* dst, float factor)
{
    RealDft16<true, true>(src, dst, factor);
}

void YFFTRealDirectScaled5_Sse2(const float* src, float* dst, float factor)
{
    RealDft32<true>(src, dst, factor);
}

#define Y_COMPLEX_DIRECT(order)                                                                    \
    void YFFTComplexDirect##order##_Sse2(const float* src, float* dst)                             \
    {                                                                                              \
        ComplexDirect<ComplexKindLevel0, order, false>(src, dst, 0.0f);                            \
    }                                                                                              \
    void YFFTComplexDirectScaled##order##_Sse2(const float* src, float* dst, float factor)         \
    {                                                                                              \
        ComplexDirect<ComplexKindLevel0, order, true>(src, dst, factor);                           \
    }

Y_COMPLEX_DIRECT(0)
Y_COMPLEX_DIRECT(1)
Y_COMPLEX_DIRECT(2)
Y_COMPLEX_DIRECT(3)
Y_COMPLEX_DIRECT(4)
Y_COMPLEX_DIRECT(5)
#undef Y_COMPLEX_DIRECT

#define Y_REAL_INVERSE(points)                                                                     \
    void YFFTRealInv##points##_Sse2(const float* src, float* dst)                                  \
    {                                                                                              \
        RealInverseTop<points, false>(src, dst, 0.0f);                                             \
    }                                                                                              \
    void YFFTRealInvScaled##points##_Sse2(const float* src, float* dst, float factor)              \
    {                                                                                              \
        RealInverseTop<points, true>(src, dst, factor);                                            \
    }

Y_REAL_INVERSE(4)
Y_REAL_INVERSE(8)
Y_REAL_INVERSE(16)
Y_REAL_INVERSE(32)
#undef Y_REAL_INVERSE

void YFFTComplexInv32_Sse2(const float* src, float* dst)
{
    ComplexSmall32<true, false>(src, dst, 0.0f);
}

void YFFTComplexInvScaled32_Sse2(const float* src, float* dst, float factor)
{
    ComplexSmall32<true, true>(src, dst, factor);
}

#endif
