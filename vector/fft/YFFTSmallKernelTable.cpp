#include "vector/fft/YFFTSmallKernels.h"

// Real rows: orders 0 to 5 (level 0) or 0 to 4 (levels 1 to 4). Complex rows: the half-size
// kernel of order m at slot m, used for m = 5 at level 0 and m = 4 and 5 at levels 1 to 4. The
// direct complex kernels of the smaller orders and the real order-5 kernels of levels 1 to 3
// stand in the forward tables too; every other slot is null.
const YFFTSmallKernels YFFTSmallKernelTable[10] = {
    // Forward, level 0.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealDirect2_Sse2, YFFTRealDirect3_Sse2,
      YFFTRealDirect4_Sse2, YFFTRealDirect5_Sse2},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealDirectScaled2_Sse2,
      YFFTRealDirectScaled3_Sse2, YFFTRealDirectScaled4_Sse2, YFFTRealDirectScaled5_Sse2},
     {YFFTComplexDirect0_Sse2, YFFTComplexDirect1_Sse2, YFFTComplexDirect2_Sse2,
      YFFTComplexDirect3_Sse2, YFFTComplexDirect4_Sse2, YFFTComplexDirect5_Sse2},
     {YFFTComplexDirectScaled0_Sse2, YFFTComplexDirectScaled1_Sse2, YFFTComplexDirectScaled2_Sse2,
      YFFTComplexDirectScaled3_Sse2, YFFTComplexDirectScaled4_Sse2, YFFTComplexDirectScaled5_Sse2}},
    // Forward, level 1.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealDirect2_Sse3, YFFTRealDirect3_Sse3,
      YFFTRealDirect4_Sse3, YFFTRealDirect5_Sse3},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealDirectScaled2_Sse3,
      YFFTRealDirectScaled3_Sse3, YFFTRealDirectScaled4_Sse3, YFFTRealDirectScaled5_Sse3},
     {YFFTComplexDirect0_Sse2, YFFTComplexDirect1_Sse2, YFFTComplexDirect2_Sse3,
      YFFTComplexDirect3_Sse3, YFFTComplexDirect4_Sse3, YFFTComplexDirect5_Sse3},
     {YFFTComplexDirectScaled0_Sse2, YFFTComplexDirectScaled1_Sse2, YFFTComplexDirectScaled2_Sse3,
      YFFTComplexDirectScaled3_Sse3, YFFTComplexDirectScaled4_Sse3, YFFTComplexDirectScaled5_Sse3}},
    // Forward, level 2.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealDirect2_Ssse3, YFFTRealDirect3_Ssse3,
      YFFTRealDirect4_Ssse3, YFFTRealDirect5_Ssse3},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealDirectScaled2_Ssse3,
      YFFTRealDirectScaled3_Ssse3, YFFTRealDirectScaled4_Ssse3, YFFTRealDirectScaled5_Ssse3},
     {YFFTComplexDirect0_Sse2, YFFTComplexDirect1_Sse2, YFFTComplexDirect2_Ssse3,
      YFFTComplexDirect3_Ssse3, YFFTComplexDirect4_Ssse3, YFFTComplexDirect5_Ssse3},
     {YFFTComplexDirectScaled0_Sse2, YFFTComplexDirectScaled1_Sse2, YFFTComplexDirectScaled2_Ssse3,
      YFFTComplexDirectScaled3_Ssse3, YFFTComplexDirectScaled4_Ssse3,
      YFFTComplexDirectScaled5_Ssse3}},
    // Forward, level 3.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealDirect2_Ssse3, YFFTRealDirect3_Sse41,
      YFFTRealDirect4_Sse41, YFFTRealDirect5_Sse41},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealDirectScaled2_Ssse3,
      YFFTRealDirectScaled3_Sse41, YFFTRealDirectScaled4_Sse41, YFFTRealDirectScaled5_Sse41},
     {YFFTComplexDirect0_Sse2, YFFTComplexDirect1_Sse2, YFFTComplexDirect2_Sse41,
      YFFTComplexDirect3_Sse41, YFFTComplexDirect4_Sse41, YFFTComplexDirect5_Sse41},
     {YFFTComplexDirectScaled0_Sse2, YFFTComplexDirectScaled1_Sse2, YFFTComplexDirectScaled2_Sse41,
      YFFTComplexDirectScaled3_Sse41, YFFTComplexDirectScaled4_Sse41,
      YFFTComplexDirectScaled5_Sse41}},
    // Forward, level 4.
    {{YFFTReal1_Avx, YFFTReal2_Avx, YFFTRealFwd4_Avx, YFFTRealFwd8_Avx, YFFTRealFwd16_Avx, nullptr},
     {YFFTRealScaled1_Avx, YFFTRealScaled2_Avx, YFFTRealFwdScaled4_Avx, YFFTRealFwdScaled8_Avx,
      YFFTRealFwdScaled16_Avx, nullptr},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexFwd16_Avx, YFFTComplexFwd32_Avx},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexFwdScaled16_Avx, YFFTComplexFwdScaled32_Avx}},
    // Inverse, level 0.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealInv4_Sse2, YFFTRealInv8_Sse2,
      YFFTRealInv16_Sse2, YFFTRealInv32_Sse2},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealInvScaled4_Sse2,
      YFFTRealInvScaled8_Sse2, YFFTRealInvScaled16_Sse2, YFFTRealInvScaled32_Sse2},
     {nullptr, nullptr, nullptr, nullptr, nullptr, YFFTComplexInv32_Sse2},
     {nullptr, nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled32_Sse2}},
    // Inverse, level 1.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealInv4_Sse3, YFFTRealInv8_Sse3,
      YFFTRealInv16_Sse3, nullptr},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealInvScaled4_Sse3,
      YFFTRealInvScaled8_Sse3, YFFTRealInvScaled16_Sse3, nullptr},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInv16_Sse3, YFFTComplexInv32_Sse3},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled16_Sse3,
      YFFTComplexInvScaled32_Sse3}},
    // Inverse, level 2.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealInv4_Ssse3, YFFTRealInv8_Ssse3,
      YFFTRealInv16_Ssse3, nullptr},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealInvScaled4_Sse41,
      YFFTRealInvScaled8_Ssse3, YFFTRealInvScaled16_Ssse3, nullptr},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInv16_Ssse3, YFFTComplexInv32_Ssse3},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled16_Ssse3,
      YFFTComplexInvScaled32_Ssse3}},
    // Inverse, level 3.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealInv4_Ssse3, YFFTRealInv8_Sse41,
      YFFTRealInv16_Sse41, nullptr},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealInvScaled4_Sse41,
      YFFTRealInvScaled8_Sse41, YFFTRealInvScaled16_Sse41, nullptr},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInv16_Sse41, YFFTComplexInv32_Sse41},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled16_Sse41,
      YFFTComplexInvScaled32_Sse41}},
    // Inverse, level 4.
    {{YFFTReal1_Avx, YFFTReal2_Avx, YFFTRealInv4_Avx, YFFTRealInv8_Avx, YFFTRealInv16_Avx, nullptr},
     {YFFTRealScaled1_Avx, YFFTRealScaled2_Avx, YFFTRealInvScaled4_Avx, YFFTRealInvScaled8_Avx,
      YFFTRealInvScaled16_Avx, nullptr},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInv16_Avx, YFFTComplexInv32_Avx},
     {nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled16_Avx, YFFTComplexInvScaled32_Avx}},
};
