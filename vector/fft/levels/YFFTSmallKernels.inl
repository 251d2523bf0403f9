// The straight-line kernels of the small orders, one build per family at each level where its
// builds start (vector/fft/YFFTSmallKernels.h). The real kernels compile the same scalar flow
// graph at every level; the direct complex kernels of levels 1 to 3 are the kind that differs
// from level 0 in where the products by sqrt(1/2) stand; the 16- and 32-point half-size kernels
// take the vector form from level 1 on.
#include "vector/fft/YFFTSmallKernels.h"

#include "vector/fft/YFFTComplexDirectKernels.h"
#include "vector/fft/YFFTComplexSmallKernels.h"
#include "vector/fft/YFFTRealDirectKernels.h"
#include "vector/fft/YFFTRealInverseKernels.h"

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

namespace
{

#if YVEC_LEVEL == 0
using ComplexKind = ComplexKindLevel0;
#else
using ComplexKind = ComplexKindLevel1;
#endif

// The 32-point complex inverse: scalar at level 0, the vector form above it.
template <bool Scaled> inline void ComplexInverse32(const float* src, float* dst, float f)
{
#if YVEC_LEVEL == 0
    ComplexSmall32<true, Scaled>(src, dst, f);
#else
    VecComplexSmall<32, true, Scaled>(src, dst, f);
#endif
}

} // namespace

#define Y_REAL_FORWARD(name, scaledName, order)                                                    \
    void YVEC_ENTRY(name)(const float* src, float* dst)                                            \
    {                                                                                              \
        RealForward<order, false>(src, dst, 0.0f);                                                 \
    }                                                                                              \
    void YVEC_ENTRY(scaledName)(const float* src, float* dst, float factor)                        \
    {                                                                                              \
        RealForward<order, true>(src, dst, factor);                                                \
    }
#define Y_REAL_INVERSE(name, scaledName, points)                                                   \
    void YVEC_ENTRY(name)(const float* src, float* dst)                                            \
    {                                                                                              \
        RealInverseTop<points, false>(src, dst, 0.0f);                                             \
    }                                                                                              \
    void YVEC_ENTRY(scaledName)(const float* src, float* dst, float factor)                        \
    {                                                                                              \
        RealInverseTop<points, true>(src, dst, factor);                                            \
    }
#define Y_COMPLEX_DIRECT(order)                                                                    \
    void YVEC_ENTRY(YFFTComplexDirect##order)(const float* src, float* dst)                        \
    {                                                                                              \
        ComplexDirect<ComplexKind, order, false>(src, dst, 0.0f);                                  \
    }                                                                                              \
    void YVEC_ENTRY(YFFTComplexDirectScaled##order)(const float* src, float* dst, float factor)    \
    {                                                                                              \
        ComplexDirect<ComplexKind, order, true>(src, dst, factor);                                 \
    }
#define Y_COMPLEX_SMALL(name, scaledName, points, inverse)                                         \
    void YVEC_ENTRY(name)(const float* src, float* dst)                                            \
    {                                                                                              \
        VecComplexSmall<points, inverse, false>(src, dst, 0.0f);                                   \
    }                                                                                              \
    void YVEC_ENTRY(scaledName)(const float* src, float* dst, float factor)                        \
    {                                                                                              \
        VecComplexSmall<points, inverse, true>(src, dst, factor);                                  \
    }

#if YVEC_BUILDS_HERE(YFFTSmallLevel0Builds)
Y_REAL_FORWARD(YFFTRealDirect0, YFFTRealDirectScaled0, 0)
Y_REAL_FORWARD(YFFTRealDirect1, YFFTRealDirectScaled1, 1)
Y_COMPLEX_DIRECT(0)
Y_COMPLEX_DIRECT(1)
Y_REAL_INVERSE(YFFTRealInv32, YFFTRealInvScaled32, 32)
#endif

#if YVEC_BUILDS_HERE(YFFTSmallForward4Builds)
Y_REAL_FORWARD(YFFTRealDirect2, YFFTRealDirectScaled2, 2)
#endif

#if YVEC_BUILDS_HERE(YFFTSmallForwardBuilds)
Y_REAL_FORWARD(YFFTRealDirect3, YFFTRealDirectScaled3, 3)
Y_REAL_FORWARD(YFFTRealDirect4, YFFTRealDirectScaled4, 4)
Y_REAL_FORWARD(YFFTRealDirect5, YFFTRealDirectScaled5, 5)
Y_COMPLEX_DIRECT(2)
Y_COMPLEX_DIRECT(3)
Y_COMPLEX_DIRECT(4)
Y_COMPLEX_DIRECT(5)
#endif

#if YVEC_BUILDS_HERE(YFFTSmallInverse4Builds)
Y_REAL_INVERSE(YFFTRealInv4, YFFTRealInvScaled4, 4)
#endif

Y_REAL_INVERSE(YFFTRealInv8, YFFTRealInvScaled8, 8)
Y_REAL_INVERSE(YFFTRealInv16, YFFTRealInvScaled16, 16)

void YVEC_ENTRY(YFFTComplexInv32)(const float* src, float* dst)
{
    ComplexInverse32<false>(src, dst, 0.0f);
}

void YVEC_ENTRY(YFFTComplexInvScaled32)(const float* src, float* dst, float factor)
{
    ComplexInverse32<true>(src, dst, factor);
}

#if YVEC_BUILDS_HERE(YFFTSmallVectorBuilds)
Y_COMPLEX_SMALL(YFFTComplexInv16, YFFTComplexInvScaled16, 16, true)
#endif

#if YVEC_BUILDS_HERE(YFFTSmallLevel4Builds)
Y_REAL_FORWARD(YFFTReal1, YFFTRealScaled1, 0)
Y_REAL_FORWARD(YFFTReal2, YFFTRealScaled2, 1)
Y_REAL_FORWARD(YFFTRealFwd4, YFFTRealFwdScaled4, 2)
Y_REAL_FORWARD(YFFTRealFwd8, YFFTRealFwdScaled8, 3)
Y_REAL_FORWARD(YFFTRealFwd16, YFFTRealFwdScaled16, 4)
Y_COMPLEX_SMALL(YFFTComplexFwd16, YFFTComplexFwdScaled16, 16, false)
Y_COMPLEX_SMALL(YFFTComplexFwd32, YFFTComplexFwdScaled32, 32, false)
#endif

#undef Y_REAL_FORWARD
#undef Y_REAL_INVERSE
#undef Y_COMPLEX_DIRECT
#undef Y_COMPLEX_SMALL
