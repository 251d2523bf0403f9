#include "vector/fft/YFFTSmallKernels.h"

// Slots that no driver selects are null: the complex rows of orders 0 to 4 at level 0 and the
// levels whose small kernels are not part of this table yet.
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
    {},
    {},
    {},
    {},
    // Inverse, level 0.
    {{YFFTRealDirect0_Sse2, YFFTRealDirect1_Sse2, YFFTRealInv4_Sse2, YFFTRealInv8_Sse2,
      YFFTRealInv16_Sse2, YFFTRealInv32_Sse2},
     {YFFTRealDirectScaled0_Sse2, YFFTRealDirectScaled1_Sse2, YFFTRealInvScaled4_Sse2,
      YFFTRealInvScaled8_Sse2, YFFTRealInvScaled16_Sse2, YFFTRealInvScaled32_Sse2},
     {nullptr, nullptr, nullptr, nullptr, nullptr, YFFTComplexInv32_Sse2},
     {nullptr, nullptr, nullptr, nullptr, nullptr, YFFTComplexInvScaled32_Sse2}},
    {},
    {},
    {},
    {},
};
