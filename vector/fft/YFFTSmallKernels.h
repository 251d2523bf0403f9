#pragma once

// Straight-line kernels of the small orders: the forward real DFT of 1 to 32 floats into the
// packed spectrum, the forward complex DFT of 1 to 32 points, the unnormalised inverse real DFT
// of a packed spectrum of 4 to 32 floats, and the inverse complex DFT of 32 points. Each reads
// its whole source before it writes, so source and destination may be the same buffer (or two
// disjoint ones); no alignment is needed. Scaled forms multiply by the factor inside the flow
// graph, so they may differ in the last bit from scaling afterwards.

#include "vector/YVecDispatch.h"

using YFFTSmallKernel = void (*)(const float* src, float* dst);
using YFFTSmallScaledKernel = void (*)(const float* src, float* dst, float factor);

// Each family is a kernel and its scaled twin; a family's builds start at the levels of its
// build list.
#define Y_FFT_SMALL_FAMILY(name, scaledName, builds)                                               \
    YVEC_DECLARE_BUILDS(void, name, builds, (const float* src, float* dst));                       \
    YVEC_DECLARE_BUILDS(void, scaledName, builds, (const float* src, float* dst, float factor))

// Level 0 only: the real kernels of orders 0 and 1 (level 0's serve levels 0 to 3 in both
// directions), the direct complex kernels of orders 0 and 1 and the 32-point real inverse.
#define YFFTSmallLevel0Builds YVEC_BUILDS(0)
Y_FFT_SMALL_FAMILY(YFFTRealDirect0, YFFTRealDirectScaled0, YFFTSmallLevel0Builds);
Y_FFT_SMALL_FAMILY(YFFTRealDirect1, YFFTRealDirectScaled1, YFFTSmallLevel0Builds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect0, YFFTComplexDirectScaled0, YFFTSmallLevel0Builds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect1, YFFTComplexDirectScaled1, YFFTSmallLevel0Builds);
Y_FFT_SMALL_FAMILY(YFFTRealInv32, YFFTRealInvScaled32, YFFTSmallLevel0Builds);

// The order-2 forward real kernels: level 3 runs the level-2 build.
#define YFFTSmallForward4Builds YVEC_BUILDS(0, 1, 2)
Y_FFT_SMALL_FAMILY(YFFTRealDirect2, YFFTRealDirectScaled2, YFFTSmallForward4Builds);

// The forward kernels of levels 0 to 3; level 4 has families of its own names.
#define YFFTSmallForwardBuilds YVEC_BUILDS(0, 1, 2, 3)
Y_FFT_SMALL_FAMILY(YFFTRealDirect3, YFFTRealDirectScaled3, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTRealDirect4, YFFTRealDirectScaled4, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTRealDirect5, YFFTRealDirectScaled5, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect2, YFFTComplexDirectScaled2, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect3, YFFTComplexDirectScaled3, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect4, YFFTComplexDirectScaled4, YFFTSmallForwardBuilds);
Y_FFT_SMALL_FAMILY(YFFTComplexDirect5, YFFTComplexDirectScaled5, YFFTSmallForwardBuilds);

// The 4-point real inverse: level 3 runs the level-2 build.
#define YFFTSmallInverse4Builds YVEC_BUILDS(0, 1, 2, 4)
Y_FFT_SMALL_FAMILY(YFFTRealInv4, YFFTRealInvScaled4, YFFTSmallInverse4Builds);

// One build per level.
Y_FFT_SMALL_FAMILY(YFFTRealInv8, YFFTRealInvScaled8, YVEC_EVERY_LEVEL);
Y_FFT_SMALL_FAMILY(YFFTRealInv16, YFFTRealInvScaled16, YVEC_EVERY_LEVEL);
Y_FFT_SMALL_FAMILY(YFFTComplexInv32, YFFTComplexInvScaled32, YVEC_EVERY_LEVEL);

// The 16-point complex inverse: level 0 sends order 5 to its 32-point real kernels.
#define YFFTSmallVectorBuilds YVEC_BUILDS(1, 2, 3, 4)
Y_FFT_SMALL_FAMILY(YFFTComplexInv16, YFFTComplexInvScaled16, YFFTSmallVectorBuilds);

// Level 4's own names for the forward kernels and its one- and two-point kernels.
#define YFFTSmallLevel4Builds YVEC_BUILDS(4)
Y_FFT_SMALL_FAMILY(YFFTReal1, YFFTRealScaled1, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTReal2, YFFTRealScaled2, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTRealFwd4, YFFTRealFwdScaled4, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTRealFwd8, YFFTRealFwdScaled8, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTRealFwd16, YFFTRealFwdScaled16, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTComplexFwd16, YFFTComplexFwdScaled16, YFFTSmallLevel4Builds);
Y_FFT_SMALL_FAMILY(YFFTComplexFwd32, YFFTComplexFwdScaled32, YFFTSmallLevel4Builds);

#undef Y_FFT_SMALL_FAMILY

// The one- and two-point transforms are their own inverses up to scaling.
inline constexpr auto& YFFTRealOrder0 = YFFTRealDirect0_Sse2;
inline constexpr auto& YFFTRealOrder1 = YFFTRealDirect1_Sse2;
inline constexpr auto& YFFTRealOrder0Scaled = YFFTRealDirectScaled0_Sse2;
inline constexpr auto& YFFTRealOrder1Scaled = YFFTRealDirectScaled1_Sse2;

// A table of the kernels of one level and direction: the real transforms of orders 0 to 5 and
// the half-size complex transforms of orders 0 to 5, each unscaled and scaled. A slot that no
// driver selects may be null. Each slot of each row takes the build that serves its level
// (vector/fft/YFFTSmallKernelTable.cpp).
struct YFFTSmallKernels
{
    YFFTSmallKernel real[6];
    YFFTSmallScaledKernel realScaled[6];
    YFFTSmallKernel complex[6];
    YFFTSmallScaledKernel complexScaled[6];
};

// Forward levels 0 to 4, then inverse levels 0 to 4.
extern const YFFTSmallKernels YFFTSmallKernelTable[10];
