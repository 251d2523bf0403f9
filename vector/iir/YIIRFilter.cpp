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
YVEC_DISPATCH(YIIRDoubleFilter, (const float* src, float* dst, std::int32_t len, YIIRState* state),
              (src, dst, len, state));
YVEC_DISPATCH_TABLE(YIIRFloatFree, (YIIRState * state), (state),
                    {YIIRFloatFree_Sse2, YIIRFloatFree_Sse2, YIIRFloatFree_Sse2, YIIRFloatFree_Sse2,
                     YIIRFloatFree_Avx});
YVEC_DISPATCH_TABLE(YIIRDoubleFree, (YIIRState * state), (state),
                    {YIIRDoubleFree_Sse2, YIIRDoubleFree_Sse2, YIIRDoubleFree_Sse2,
                     YIIRDoubleFree_Sse2, YIIRDoubleFree_Avx});
YVEC_DISPATCH_TABLE(YIIRFreeII13, (YIIRState * state), (state),
                    {YIIRFreeII13_Sse2, YIIRFreeII13_Sse2, YIIRFreeII13_Sse2, YIIRFreeII13_Sse2,
                     YIIRFreeII13_Avx});
