#pragma once

#include "vector/YVecDispatch.h"
#include "vector/iir/YIIRState.h"

#include <cstdint>

// The IIR filter operations. Each public operation runs the entry of the
// processor level chosen at load; the entries carry the level's suffix.
//
// Taps are six values per section, b0 b1 b2 a0 a1 a2, for
// (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2); a delay line is two
// values per section (s1, s2 of transposed direct form II), null for zeros.
// Statuses: YVecOk; YVecErrBadSize for len below 1; YVecErrNullPointer;
// YVecErrNoMemory; YVecErrZeroDivisor when taps are refused (a0 or b0 zero,
// or a tap or derived weight that is not finite: then nothing changes);
// YVecErrWrongContext for the other kind of state; YVecErrBadSectionCount
// for fewer than one section. A failed creation writes nothing to out.

// Creates a state of the kind ("II02" float taps, "II18" double taps).
YVEC_DECLARE(YIIRFloatInitAllocBiquad, (YIIRState * *out, const float* taps,
                                        std::int32_t numSections, const float* delayLine));
YVEC_DECLARE(YIIRDoubleInitAllocBiquad, (YIIRState * *out, const double* taps,
                                         std::int32_t numSections, const double* delayLine));
// New taps for every section; the delay line carries on.
YVEC_DECLARE(YIIRFloatSetTaps, (const float* taps, YIIRState* state));
YVEC_DECLARE(YIIRDoubleSetTaps, (const double* taps, YIIRState* state));
// Runs len float samples through the cascade; src may be dst. The double
// kind computes in double and rounds each output once.
YVEC_DECLARE(YIIRFloatFilter, (const float* src, float* dst, std::int32_t len, YIIRState* state));
YVEC_DECLARE(YIIRDoubleFilter, (const float* src, float* dst, std::int32_t len, YIIRState* state));

// Releases a state of the matching kind (its block when it owns it); one
// entry serves levels 0 to 3, one level 4. YIIRFreeII13 accepts only the
// "II13" and "II14" kinds, which nothing here creates.
YVecStatus YIIRFloatFree(YIIRState* state);
YVecStatus YIIRFloatFree_Sse2(YIIRState* state);
YVecStatus YIIRFloatFree_Avx(YIIRState* state);
YVecStatus YIIRDoubleFree(YIIRState* state);
YVecStatus YIIRDoubleFree_Sse2(YIIRState* state);
YVecStatus YIIRDoubleFree_Avx(YIIRState* state);
YVecStatus YIIRFreeII13(YIIRState* state);
YVecStatus YIIRFreeII13_Sse2(YIIRState* state);
YVecStatus YIIRFreeII13_Avx(YIIRState* state);
