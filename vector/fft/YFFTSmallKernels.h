#pragma once

// Straight-line kernels of the small orders: the forward real DFT of 1 to 32 floats into the
// packed spectrum, the forward complex DFT of 1 to 32 points, the unnormalised inverse real DFT
// of a packed spectrum of 4 to 32 floats, and the inverse complex DFT of 32 points. Each reads
// its whole source before it writes, so source and destination may be the same buffer (or two
// disjoint ones); no alignment is needed. Scaled forms multiply by the factor inside the flow
// graph, so they may differ in the last bit from scaling afterwards.

using YFFTSmallKernel = void (*)(const float* src, float* dst);
using YFFTSmallScaledKernel = void (*)(const float* src, float* dst, float factor);

// Level 0 (the forms of orders 0 and 1 serve every level and both directions).
void YFFTRealDirect0_Sse2(const float* src, float* dst);
void YFFTRealDirect1_Sse2(const float* src, float* dst);
void YFFTRealDirect2_Sse2(const float* src, float* dst);
void YFFTRealDirect3_Sse2(const float* src, float* dst);
void YFFTRealDirect4_Sse2(const float* src, float* dst);
void YFFTRealDirect5_Sse2(const float* src, float* dst);
void YFFTRealDirectScaled0_Sse2(const float* src, float* dst, float factor);
void YFFTRealDirectScaled1_Sse2(const float* src, float* dst, float factor);
void YFFTRealDirectScaled2_Sse2(const float* src, float* dst, float factor);
void YFFTRealDirectScaled3_Sse2(const float* src, float* dst, float factor);
void YFFTRealDirectScaled4_Sse2(const float* src, float* dst, float factor);
void YFFTRealDirectScaled5_Sse2(const float* src, float* dst, float factor);

void YFFTComplexDirect0_Sse2(const float* src, float* dst);
void YFFTComplexDirect1_Sse2(const float* src, float* dst);
void YFFTComplexDirect2_Sse2(const float* src, float* dst);
void YFFTComplexDirect3_Sse2(const float* src, float* dst);
void YFFTComplexDirect4_Sse2(const float* src, float* dst);
void YFFTComplexDirect5_Sse2(const float* src, float* dst);
void YFFTComplexDirectScaled0_Sse2(const float* src, float* dst, float factor);
void YFFTComplexDirectScaled1_Sse2(const float* src, float* dst, float factor);
void YFFTComplexDirectScaled2_Sse2(const float* src, float* dst, float factor);
void YFFTComplexDirectScaled3_Sse2(const float* src, float* dst, float factor);
void YFFTComplexDirectScaled4_Sse2(const float* src, float* dst, float factor);
void YFFTComplexDirectScaled5_Sse2(const float* src, float* dst, float factor);

void YFFTRealInv4_Sse2(const float* src, float* dst);
void YFFTRealInv8_Sse2(const float* src, float* dst);
void YFFTRealInv16_Sse2(const float* src, float* dst);
void YFFTRealInv32_Sse2(const float* src, float* dst);
void YFFTRealInvScaled4_Sse2(const float* src, float* dst, float factor);
void YFFTRealInvScaled8_Sse2(const float* src, float* dst, float factor);
void YFFTRealInvScaled16_Sse2(const float* src, float* dst, float factor);
void YFFTRealInvScaled32_Sse2(const float* src, float* dst, float factor);

void YFFTComplexInv32_Sse2(const float* src, float* dst);
void YFFTComplexInvScaled32_Sse2(const float* src, float* dst, float factor);

// The one- and two-point transforms are their own inverses up to scaling.
inline constexpr auto& YFFTRealOrder0 = YFFTRealDirect0_Sse2;
inline constexpr auto& YFFTRealOrder1 = YFFTRealDirect1_Sse2;
inline constexpr auto& YFFTRealOrder0Scaled = YFFTRealDirectScaled0_Sse2;
inline constexpr auto& YFFTRealOrder1Scaled = YFFTRealDirectScaled1_Sse2;

// A table of the kernels of one level and direction: the real transforms of orders 0 to 5 and
// the half-size complex transforms of orders 0 to 5, each unscaled and scaled. A slot that no
// driver selects may be null.
struct YFFTSmallKernels
{
    YFFTSmallKernel real[6];
    YFFTSmallScaledKernel realScaled[6];
    YFFTSmallKernel complex[6];
    YFFTSmallScaledKernel complexScaled[6];
};

// Forward levels 0 to 4, then inverse levels 0 to 4.
extern const YFFTSmallKernels YFFTSmallKernelTable[10];
