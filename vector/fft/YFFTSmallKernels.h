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

// Levels 1 to 4. A kernel named with a lower level's suffix serves the higher levels too: the
// order-2 forward real kernels of level 2 serve level 3, the 4-point inverse of level 2 serves
// level 3, and the scaled 4-point inverse of level 3 serves level 2.
#define Y_FFT_SMALL_LEVEL(suffix)                                                                  \
    void YFFTComplexDirect2_##suffix(const float* src, float* dst);                                \
    void YFFTComplexDirect3_##suffix(const float* src, float* dst);                                \
    void YFFTComplexDirect4_##suffix(const float* src, float* dst);                                \
    void YFFTComplexDirect5_##suffix(const float* src, float* dst);                                \
    void YFFTComplexDirectScaled2_##suffix(const float* src, float* dst, float factor);            \
    void YFFTComplexDirectScaled3_##suffix(const float* src, float* dst, float factor);            \
    void YFFTComplexDirectScaled4_##suffix(const float* src, float* dst, float factor);            \
    void YFFTComplexDirectScaled5_##suffix(const float* src, float* dst, float factor);            \
    void YFFTRealDirect3_##suffix(const float* src, float* dst);                                   \
    void YFFTRealDirect4_##suffix(const float* src, float* dst);                                   \
    void YFFTRealDirect5_##suffix(const float* src, float* dst);                                   \
    void YFFTRealDirectScaled3_##suffix(const float* src, float* dst, float factor);               \
    void YFFTRealDirectScaled4_##suffix(const float* src, float* dst, float factor);               \
    void YFFTRealDirectScaled5_##suffix(const float* src, float* dst, float factor);

#define Y_FFT_SMALL_INVERSE(suffix)                                                                \
    void YFFTRealInv8_##suffix(const float* src, float* dst);                                      \
    void YFFTRealInv16_##suffix(const float* src, float* dst);                                     \
    void YFFTRealInvScaled8_##suffix(const float* src, float* dst, float factor);                  \
    void YFFTRealInvScaled16_##suffix(const float* src, float* dst, float factor);                 \
    void YFFTComplexInv16_##suffix(const float* src, float* dst);                                  \
    void YFFTComplexInv32_##suffix(const float* src, float* dst);                                  \
    void YFFTComplexInvScaled16_##suffix(const float* src, float* dst, float factor);              \
    void YFFTComplexInvScaled32_##suffix(const float* src, float* dst, float factor);

Y_FFT_SMALL_LEVEL(Sse3)
Y_FFT_SMALL_LEVEL(Ssse3)
Y_FFT_SMALL_LEVEL(Sse41)
Y_FFT_SMALL_INVERSE(Sse3)
Y_FFT_SMALL_INVERSE(Ssse3)
Y_FFT_SMALL_INVERSE(Sse41)
Y_FFT_SMALL_INVERSE(Avx)
#undef Y_FFT_SMALL_LEVEL
#undef Y_FFT_SMALL_INVERSE

void YFFTRealDirect2_Sse3(const float* src, float* dst);
void YFFTRealDirectScaled2_Sse3(const float* src, float* dst, float factor);
void YFFTRealDirect2_Ssse3(const float* src, float* dst);
void YFFTRealDirectScaled2_Ssse3(const float* src, float* dst, float factor);
void YFFTRealInv4_Sse3(const float* src, float* dst);
void YFFTRealInv4_Ssse3(const float* src, float* dst);
void YFFTRealInvScaled4_Sse3(const float* src, float* dst, float factor);
void YFFTRealInvScaled4_Ssse3(const float* src, float* dst, float factor);
// The shared kernel of levels 2 and 3, built for level 2.
inline constexpr auto& YFFTRealInvScaled4_Sse41 = YFFTRealInvScaled4_Ssse3;

void YFFTReal1_Avx(const float* src, float* dst);
void YFFTReal2_Avx(const float* src, float* dst);
void YFFTRealScaled1_Avx(const float* src, float* dst, float factor);
void YFFTRealScaled2_Avx(const float* src, float* dst, float factor);
void YFFTRealFwd4_Avx(const float* src, float* dst);
void YFFTRealFwd8_Avx(const float* src, float* dst);
void YFFTRealFwd16_Avx(const float* src, float* dst);
void YFFTRealFwdScaled4_Avx(const float* src, float* dst, float factor);
void YFFTRealFwdScaled8_Avx(const float* src, float* dst, float factor);
void YFFTRealFwdScaled16_Avx(const float* src, float* dst, float factor);
void YFFTRealInv4_Avx(const float* src, float* dst);
void YFFTRealInvScaled4_Avx(const float* src, float* dst, float factor);
void YFFTComplexFwd16_Avx(const float* src, float* dst);
void YFFTComplexFwd32_Avx(const float* src, float* dst);
void YFFTComplexFwdScaled16_Avx(const float* src, float* dst, float factor);
void YFFTComplexFwdScaled32_Avx(const float* src, float* dst, float factor);
