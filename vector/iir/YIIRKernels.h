#pragma once

#include "vector/iir/YIIRState.h"

#include <cstdint>

// The per-level routines behind the IIR filter operations: set-up (sizes,
// builders, taps, delay line) for every level and the block-path kernels of
// levels 1 to 4. Each level's code calls only the routines of its own level.

// Set-up, one member per level.
#define YIIR_DECLARE_SETUP(S)                                                                      \
    int YIIRFloatSetTapsBiquad##S(const float* taps, YIIRState* state);                            \
    int YIIRDoubleSetTapsBiquad##S(const double* taps, YIIRState* state);                          \
    int YIIRFloatInitDelayLine##S(YIIRState* state, const float* delayLine);                       \
    int YIIRFloatBuildBiquadState##S(YIIRState** out, const float* taps, int numSections,          \
                                     const float* delayLine, void* block, uint32_t id);            \
    int YIIRDoubleBuildBiquadState##S(YIIRState** out, const double* taps, int numSections,        \
                                      const double* delayLine, void* block, uint32_t id);          \
    int YIIRFloatAllocBiquad##S(YIIRState** out, const float* taps, int numSections,               \
                                const float* delayLine, uint32_t id);                              \
    int YIIRDoubleAllocBiquad##S(YIIRState** out, const double* taps, int numSections,             \
                                 const double* delayLine, uint32_t id);

// Block sizes in bytes; levels 2 and 3 share one member. Sizes are 64-bit so
// that a huge section count cannot wrap into a small block.
#define YIIR_DECLARE_SIZE(S)                                                                       \
    int YIIRFloatBiquadStateSize##S(int numSections, int64_t* size, uint32_t id);                  \
    int YIIRDoubleBiquadStateSize##S(int numSections, int64_t* size, uint32_t id);

// Block-path kernels, levels 1 to 4.
#define YIIR_DECLARE_KERNELS(S)                                                                    \
    void YIIRFloatBiquadStep##S(const float* x, float* y, YIIRState* state);                       \
    void YIIRFloatBiquadNumerator##S(const float* x, float* w, int count, const float* numRow);    \
    void YIIRFloatBiquadRecursion##S(const float* w, float* y, int count, const float* recRow);    \
    void YIIRDoubleBiquadStep##S(const float* x, float* y, YIIRState* state);                      \
    void YIIRDoubleInputStage##S(const float* src, double* w, int count, const double* numRow,     \
                                 int order);                                                       \
    void YIIRDoubleInputStageFromDouble##S(const double* src, double* w, int count,                \
                                           const double* numRow, int order);                       \
    void YIIRDoubleOutputStageToDouble##S(const double* w, double* y, int count,                   \
                                          const double* recRow, int order);                        \
    void YIIRDoubleOutputStage##S(const double* w, double* y, int count, const double* recRow,     \
                                  int order, float* dst);

YIIR_DECLARE_SETUP(_Sse2)
YIIR_DECLARE_SETUP(_Sse3)
YIIR_DECLARE_SETUP(_Ssse3)
YIIR_DECLARE_SETUP(_Sse41)
YIIR_DECLARE_SETUP(_Avx)

YIIR_DECLARE_SIZE(_Sse2)
YIIR_DECLARE_SIZE(_Sse3)
YIIR_DECLARE_SIZE(_Ssse3)
YIIR_DECLARE_SIZE(_Avx)

YIIR_DECLARE_KERNELS(_Sse3)
YIIR_DECLARE_KERNELS(_Ssse3)
YIIR_DECLARE_KERNELS(_Sse41)
YIIR_DECLARE_KERNELS(_Avx)

#undef YIIR_DECLARE_SETUP
#undef YIIR_DECLARE_SIZE
#undef YIIR_DECLARE_KERNELS

// One second-order section in direct form I over a float block, taps b0 b1
// b2 a1 a2 divided by a0, state x[n-2] x[n-1] y[n-2] y[n-1] read at the start
// and written back at the end; src may be dst. Levels 2 and 3 share one
// member; levels 0 to 3 and level 4 sum the terms in different orders.
void YIIRFloatBiquadSection_Sse2(const float* src, float* dst, int len, const float* taps,
                                 float* state);
void YIIRFloatBiquadSection_Sse3(const float* src, float* dst, int len, const float* taps,
                                 float* state);
void YIIRFloatBiquadSection_Ssse3(const float* src, float* dst, int len, const float* taps,
                                  float* state);
void YIIRFloatBiquadSection_Avx(const float* src, float* dst, int len, const float* taps,
                                float* state);

// The eight-output coefficient matrix of one order-2 float section with
// divided taps b0 b1 b2 a1 a2: 15 rows of 8 floats (rows 12 to 14 zero);
// column j weighs x[n-2] .. x[n+7] (rows 0 to 9), y[n-2] and y[n-1] (rows 10
// and 11) into y[n+j]. Returns 1 for order 2; any other order is left to the
// caller and returns 0 with the matrix untouched.
int YIIRFloatBlockMatrix8_Avx(int order, const float* dividedTaps, float* matrix);
