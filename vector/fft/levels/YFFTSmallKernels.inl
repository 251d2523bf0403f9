// The straight-line kernels of the small orders, one set per processor level.
#include "vector/fft/YFFTSmallKernels.h"

#include "vector/fft/YFFTComplexDirectKernels.h"
#include "vector/fft/YFFTComplexSmallKernels.h"
#include "vector/fft/YFFTRealDirectKernels.h"
#include "vector/fft/YFFTRealInverseKernels.h"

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

#else

// Levels 1 to 4. The real kernels compile the same scalar flow graph at every level; the direct
// complex kernels of levels 1 to 3 are the kind that differs from level 0 in where the products
// by sqrt(1/2) stand; the 16- and 32-point half-size kernels take the vector form.

#define Y_REAL_FORWARD(name, order)                                                                \
    void YVEC_JOIN(name, YVEC_SUFFIX)(const float* src, float* dst)                                \
    {                                                                                              \
        RealForward<order, false>(src, dst, 0.0f);                                                 \
    }
#define Y_REAL_FORWARD_SCALED(name, order)                                                         \
    void YVEC_JOIN(name, YVEC_SUFFIX)(const float* src, float* dst, float factor)                  \
    {                                                                                              \
        RealForward<order, true>(src, dst, factor);                                                \
    }
#define Y_REAL_INVERSE(name, points)                                                               \
    void YVEC_JOIN(name, YVEC_SUFFIX)(const float* src, float* dst)                                \
    {                                                                                              \
        RealInverseTop<points, false>(src, dst, 0.0f);                                             \
    }
#define Y_REAL_INVERSE_SCALED(name, points)                                                        \
    void YVEC_JOIN(name, YVEC_SUFFIX)(const float* src, float* dst, float factor)                  \
    {                                                                                              \
        RealInverseTop<points, true>(src, dst, factor);                                            \
    }
#define Y_COMPLEX_SMALL(name, scaledName, points, inverse)                                         \
    void YVEC_JOIN(name, YVEC_SUFFIX)(const float* src, float* dst)                                \
    {                                                                                              \
        VecComplexSmall<points, inverse, false>(src, dst, 0.0f);                                   \
    }                                                                                              \
    void YVEC_JOIN(scaledName, YVEC_SUFFIX)(const float* src, float* dst, float factor)            \
    {                                                                                              \
        VecComplexSmall<points, inverse, true>(src, dst, factor);                                  \
    }

namespace
{

// Orders 0 to 5 of the forward real transform, the order-3 and order-4 twists formed sum first.
template <int Order, bool Scaled> inline void RealForward(const float* src, float* dst, float f)
{
    if constexpr (Order == 0)
    {
        dst[0] = Scaled ? f * src[0] : src[0];
    }
    else if constexpr (Order == 1)
    {
        const float x0 = src[0];
        const float x1 = src[1];
        dst[0] = Scaled ? (x0 + x1) * f : x0 + x1;
        dst[1] = Scaled ? (x0 - x1) * f : x0 - x1;
    }
    else if constexpr (Order == 2)
    {
        RealDft4Top<Scaled>(src, dst, f);
    }
    else if constexpr (Order == 3)
    {
        RealDft8<true, Scaled>(src, dst, f);
    }
    else if constexpr (Order == 4)
    {
        RealDft16<true, Scaled>(src, dst, f);
    }
    else
    {
        RealDft32<Scaled>(src, dst, f);
    }
}

} // namespace

#if YVEC_LEVEL <= 3

#define Y_COMPLEX_DIRECT(order)                                                                    \
    void YVEC_JOIN(YFFTComplexDirect##order, YVEC_SUFFIX)(const float* src, float* dst)            \
    {                                                                                              \
        ComplexDirect<ComplexKindLevel1, order, false>(src, dst, 0.0f);                            \
    }                                                                                              \
    void YVEC_JOIN(YFFTComplexDirectScaled##order, YVEC_SUFFIX)(const float* src, float* dst,      \
                                                                float factor)                      \
    {                                                                                              \
        ComplexDirect<ComplexKindLevel1, order, true>(src, dst, factor);                           \
    }

Y_COMPLEX_DIRECT(2)
Y_COMPLEX_DIRECT(3)
Y_COMPLEX_DIRECT(4)
Y_COMPLEX_DIRECT(5)
#undef Y_COMPLEX_DIRECT

// Levels 2 and 3 share the order-2 forward real kernels (and the order-2 inverse one).
#if YVEC_LEVEL != 3
Y_REAL_FORWARD(YFFTRealDirect2, 2)
Y_REAL_FORWARD_SCALED(YFFTRealDirectScaled2, 2)
Y_REAL_INVERSE(YFFTRealInv4, 4)
#endif
Y_REAL_FORWARD(YFFTRealDirect3, 3)
Y_REAL_FORWARD(YFFTRealDirect4, 4)
Y_REAL_FORWARD(YFFTRealDirect5, 5)
Y_REAL_FORWARD_SCALED(YFFTRealDirectScaled3, 3)
Y_REAL_FORWARD_SCALED(YFFTRealDirectScaled4, 4)
Y_REAL_FORWARD_SCALED(YFFTRealDirectScaled5, 5)
// One scaled 4-point inverse serves levels 2 and 3. It is compiled with the level-2 flags so
// that a processor without SSE4.1 never meets an instruction it lacks; level 3 reaches it
// under its own name (YFFTRealInvScaled4_Sse41, vector/fft/YFFTSmallKernels.h).
#if YVEC_LEVEL != 3
Y_REAL_INVERSE_SCALED(YFFTRealInvScaled4, 4)
#endif

#else

Y_REAL_FORWARD(YFFTReal1, 0)
Y_REAL_FORWARD(YFFTReal2, 1)
Y_REAL_FORWARD_SCALED(YFFTRealScaled1, 0)
Y_REAL_FORWARD_SCALED(YFFTRealScaled2, 1)
Y_REAL_FORWARD(YFFTRealFwd4, 2)
Y_REAL_FORWARD(YFFTRealFwd8, 3)
Y_REAL_FORWARD(YFFTRealFwd16, 4)
Y_REAL_FORWARD_SCALED(YFFTRealFwdScaled4, 2)
Y_REAL_FORWARD_SCALED(YFFTRealFwdScaled8, 3)
Y_REAL_FORWARD_SCALED(YFFTRealFwdScaled16, 4)
Y_REAL_INVERSE(YFFTRealInv4, 4)
Y_REAL_INVERSE_SCALED(YFFTRealInvScaled4, 4)
Y_COMPLEX_SMALL(YFFTComplexFwd16, YFFTComplexFwdScaled16, 16, false)
Y_COMPLEX_SMALL(YFFTComplexFwd32, YFFTComplexFwdScaled32, 32, false)

#endif

Y_REAL_INVERSE(YFFTRealInv8, 8)
Y_REAL_INVERSE(YFFTRealInv16, 16)
Y_REAL_INVERSE_SCALED(YFFTRealInvScaled8, 8)
Y_REAL_INVERSE_SCALED(YFFTRealInvScaled16, 16)
Y_COMPLEX_SMALL(YFFTComplexInv16, YFFTComplexInvScaled16, 16, true)
Y_COMPLEX_SMALL(YFFTComplexInv32, YFFTComplexInvScaled32, 32, true)

#undef Y_REAL_FORWARD
#undef Y_REAL_FORWARD_SCALED
#undef Y_REAL_INVERSE
#undef Y_REAL_INVERSE_SCALED
#undef Y_COMPLEX_SMALL

#endif
