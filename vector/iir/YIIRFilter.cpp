/*
 * Public entry points of the IIR filter operations, each handing its arguments on to the build
 * chosen for the processor. A caller creates a state, filters through it or gives it new taps,
 * then releases it.
 */
#include "vector/iir/YIIRFilter.h"

YVEC_DISPATCH(YIIRFloatInitAllocBiquad,
              (YIIRState * *out, const float* taps, std::int32_t numSections,
               const float* delayLine),
              (out, taps, numSections, delayLine));
YVEC_DISPATCH(YIIRDoubleInitAllocBiquad,
              (YIIRState * *out, const double* taps, std::int32_t numSections,
               const double* delayLine),
              (out, taps, numSections, delayLine));
YVEC_DISPATCH(YIIRFloatSetTaps, (const float* taps, YIIRState* state), (taps, state));
YVEC_DISPATCH(YIIRDoubleSetTaps, (const double* taps, YIIRState* state), (taps, state));
YVEC_DISPATCH(YIIRFloatFilter, (const float* src, float* dst, std::int32_t len, YIIRState* state),
              (src, dst, len, state));
// The signature is the float entry's, so the compiler cannot catch a state of the other kind.
YVEC_DISPATCH(YIIRDoubleFilter, (const float* src, float* dst, std::int32_t len, YIIRState* state),
              (src, dst, len, state));
YVEC_DISPATCH(YIIRFloatFree, (YIIRState * state), (state));
YVEC_DISPATCH(YIIRDoubleFree, (YIIRState * state), (state));
YVEC_DISPATCH(YIIRFreeII13, (YIIRState * state), (state));
