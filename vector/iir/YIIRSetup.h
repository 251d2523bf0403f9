#pragma once

#include "vector/iir/YIIRState.h"

#include <cstdint>

// The set-up of the IIR states, built once for every level: scalar code whose
// level argument (0 to 4) chooses the layout (level 0 has no tables) and the
// order of the two float sums in which level 4 differs. The per-level routines
// of vector/iir/YIIRKernels.h are these with their level, and the set-up
// reaches the routines of that level (copy, zero, delay line, sizes) through
// their families.

// Checks and normalises the taps of every section and writes the level's
// tables; YVecErrZeroDivisor (nothing written) for refused taps.
int YIIRSetTapsBiquad(int level, const float* taps, YIIRState* state);
int YIIRSetTapsBiquad(int level, const double* taps, YIIRState* state);

// Bytes of the block of a state of the kind of the tap type.
std::int64_t YIIRFloatStateSize(int level, int numSections, std::uint32_t id);
std::int64_t YIIRDoubleStateSize(int level, int numSections, std::uint32_t id);

// Lays out the record and the regions of a state in block, fills the delay
// line and sets the taps; returns the status of the taps.
int YIIRBuildBiquadState(int level, YIIRState** out, const float* taps, int numSections,
                         const float* delayLine, void* block, std::uint32_t id);
int YIIRBuildBiquadState(int level, YIIRState** out, const double* taps, int numSections,
                         const double* delayLine, void* block, std::uint32_t id);

// Sizes, allocates and builds a state; writes *out only on success.
int YIIRAllocBiquad(int level, YIIRState** out, const float* taps, int numSections,
                    const float* delayLine, std::uint32_t id);
int YIIRAllocBiquad(int level, YIIRState** out, const double* taps, int numSections,
                    const double* delayLine, std::uint32_t id);

// Releases a state whose kind is id1 or id2 (its block when it owns it).
int YIIRFreeState(int level, YIIRState* state, std::uint32_t id1, std::uint32_t id2);
