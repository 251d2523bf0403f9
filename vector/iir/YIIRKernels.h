#pragma once

#include "vector/YVecDispatch.h"
#include "vector/iir/YIIRState.h"

#include <cstdint>

// The per-level routines behind the IIR filter operations: set-up (sizes,
// builders, taps, delay line) for every level and the block-path kernels of
// levels 1 to 4. Each level's code calls only the routines that serve its own
// level.

// Set-up, one build per level (each the shared set-up of vector/iir/YIIRSetup.h
// with its level, and the delay line filled by the level's own copy and zero).
YVEC_DECLARE_BUILDS(int, YIIRFloatSetTapsBiquad, YVEC_EVERY_LEVEL,
                    (const float* taps, YIIRState* state));
YVEC_DECLARE_BUILDS(int, YIIRDoubleSetTapsBiquad, YVEC_EVERY_LEVEL,
                    (const double* taps, YIIRState* state));
YVEC_DECLARE_BUILDS(int, YIIRFloatInitDelayLine, YVEC_EVERY_LEVEL,
                    (YIIRState * state, const float* delayLine));
YVEC_DECLARE_BUILDS(int, YIIRFloatBuildBiquadState, YVEC_EVERY_LEVEL,
                    (YIIRState * *out, const float* taps, int numSections, const float* delayLine,
                     void* block, uint32_t id));
YVEC_DECLARE_BUILDS(int, YIIRDoubleBuildBiquadState, YVEC_EVERY_LEVEL,
                    (YIIRState * *out, const double* taps, int numSections, const double* delayLine,
                     void* block, uint32_t id));
YVEC_DECLARE_BUILDS(int, YIIRFloatAllocBiquad, YVEC_EVERY_LEVEL,
                    (YIIRState * *out, const float* taps, int numSections, const float* delayLine,
                     uint32_t id));
YVEC_DECLARE_BUILDS(int, YIIRDoubleAllocBiquad, YVEC_EVERY_LEVEL,
                    (YIIRState * *out, const double* taps, int numSections, const double* delayLine,
                     uint32_t id));

// Block sizes in bytes; levels 2 and 3 run the level-2 build. Sizes are 64-bit
// so that a huge section count cannot wrap into a small block.
#define YIIRStateSizeBuilds YVEC_BUILDS(0, 1, 2, 4)
YVEC_DECLARE_BUILDS(int, YIIRFloatBiquadStateSize, YIIRStateSizeBuilds,
                    (int numSections, int64_t* size, uint32_t id));
YVEC_DECLARE_BUILDS(int, YIIRDoubleBiquadStateSize, YIIRStateSizeBuilds,
                    (int numSections, int64_t* size, uint32_t id));

// Block-path kernels: level 0 filters sample by sample and has none.
#define YIIRBlockKernelBuilds YVEC_BUILDS(1, 2, 3, 4)
YVEC_DECLARE_BUILDS(void, YIIRFloatBiquadStep, YIIRBlockKernelBuilds,
                    (const float* x, float* y, YIIRState* state));
YVEC_DECLARE_BUILDS(void, YIIRFloatBiquadNumerator, YIIRBlockKernelBuilds,
                    (const float* x, float* w, int count, const float* numRow));
YVEC_DECLARE_BUILDS(void, YIIRFloatBiquadRecursion, YIIRBlockKernelBuilds,
                    (const float* w, float* y, int count, const float* recRow));
YVEC_DECLARE_BUILDS(void, YIIRDoubleBiquadStep, YIIRBlockKernelBuilds,
                    (const float* x, float* y, YIIRState* state));
YVEC_DECLARE_BUILDS(void, YIIRDoubleInputStage, YIIRBlockKernelBuilds,
                    (const float* src, double* w, int count, const double* numRow, int order));
YVEC_DECLARE_BUILDS(void, YIIRDoubleInputStageFromDouble, YIIRBlockKernelBuilds,
                    (const double* src, double* w, int count, const double* numRow, int order));
YVEC_DECLARE_BUILDS(void, YIIRDoubleOutputStageToDouble, YIIRBlockKernelBuilds,
                    (const double* w, double* y, int count, const double* recRow, int order));
YVEC_DECLARE_BUILDS(void, YIIRDoubleOutputStage, YIIRBlockKernelBuilds,
                    (const double* w, double* y, int count, const double* recRow, int order,
                     float* dst));

// One second-order section in direct form I over a float block, taps b0 b1
// b2 a1 a2 divided by a0, state x[n-2] x[n-1] y[n-2] y[n-1] read at the start
// and written back at the end; src may be dst. Levels 2 and 3 run the level-2
// build; levels 0 to 3 and level 4 sum the terms in different orders.
#define YIIRBiquadSectionBuilds YVEC_BUILDS(0, 1, 2, 4)
YVEC_DECLARE_BUILDS(void, YIIRFloatBiquadSection, YIIRBiquadSectionBuilds,
                    (const float* src, float* dst, int len, const float* taps, float* state));

// The eight-output coefficient matrix of one order-2 float section with
// divided taps b0 b1 b2 a1 a2: 15 rows of 8 floats (rows 12 to 14 zero);
// column j weighs x[n-2] .. x[n+7] (rows 0 to 9), y[n-2] and y[n-1] (rows 10
// and 11) into y[n+j]. Returns 1 for order 2; any other order is left to the
// caller and returns 0 with the matrix untouched. Level 4 only.
#define YIIRBlockMatrixBuilds YVEC_BUILDS(4)
YVEC_DECLARE_BUILDS(int, YIIRFloatBlockMatrix8, YIIRBlockMatrixBuilds,
                    (int order, const float* dividedTaps, float* matrix));
