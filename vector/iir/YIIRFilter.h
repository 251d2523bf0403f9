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
YVEC_DECLARE(YIIRFloatInitAllocBiquad, YVEC_EVERY_LEVEL,
             (YIIRState * *out, const float* taps, std::int32_t numSections,
              const float* delayLine));
YVEC_DECLARE(YIIRDoubleInitAllocBiquad, YVEC_EVERY_LEVEL,
             (YIIRState * *out, const double* taps, std::int32_t numSections,
              const double* delayLine));
// New taps for every section; the delay line carries on.
YVEC_DECLARE(YIIRFloatSetTaps, YVEC_EVERY_LEVEL, (const float* taps, YIIRState* state));
YVEC_DECLARE(YIIRDoubleSetTaps, YVEC_EVERY_LEVEL, (const double* taps, YIIRState* state));
// Runs len float samples through the cascade; src may be dst. The double
// kind computes in double and rounds each output once.
YVEC_DECLARE(YIIRFloatFilter, YVEC_EVERY_LEVEL,
             (const float* src, float* dst, std::int32_t len, YIIRState* state));
YVEC_DECLARE(YIIRDoubleFilter, YVEC_EVERY_LEVEL,
             (const float* src, float* dst, std::int32_t len, YIIRState* state));

// Releases a state of the matching kind (its block when it owns it); levels 0
// to 3 run the level-0 build. YIIRFreeII13 accepts only the "II13" and "II14"
// kinds, which nothing here creates.
#define YIIRFreeBuilds YVEC_BUILDS(0, 4)
YVEC_DECLARE(YIIRFloatFree, YIIRFreeBuilds, (YIIRState * state));
YVEC_DECLARE(YIIRDoubleFree, YIIRFreeBuilds, (YIIRState * state));
YVEC_DECLARE(YIIRFreeII13, YIIRFreeBuilds, (YIIRState * state));
