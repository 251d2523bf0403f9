#pragma once

#include "vector/YVecDispatch.h"

#include <cstdint>

// A cascade of second-order sections in transposed direct form II run over several channels
// at once, one channel per vector lane, with the sections of a group a sample apart (a
// wavefront), so that their recursions proceed side by side. The result is that of running
// every channel through every section in turn:
//   y = b0 x + s1;  s1 = (b1 x + c1 y) + s2;  s2 = b2 x + c2 y
// in double precision, each section's output rounded to float before the next section takes
// it, and the offset added either in float to each section's rounded output or, with
// YIIRLanesOffsetInput, in double to each section's input. With YIIRLanesDoubleBetween the
// offset is added in double to each section's input and each section takes the one before it's
// output in double, unrounded; only the last section's output is rounded to float, as it is
// stored, so that a list of any length is rounded once per sample. A longer list than
// YIIRLanesLongestWithoutBetween keeps the samples in `between` from one group of sections to
// the next: len x lanes doubles apart from data, which a caller sizes once (null is refused
// for such a list and taken otherwise). Levels 0 to 4 give the same bits for the same flags;
// level 5 runs the forms that add the offset to the inputs in fused multiply-adds, with the
// offset folded into the states, and gives their results within rounding (the other form, the
// bits of level 4).
//
// data holds len samples of `lanes` channels interleaved (data[i * lanes + c]); lanes is 2 or
// 4. taps holds b0 b1 b2 c1 c2 per section (c1 = -a1, c2 = -a2 of a0 = 1). state holds s1 of
// each lane, then s2 of each lane, per section (2 x lanes values), read at the start and
// written back at the end; a null state starts every section from zero and keeps nothing.
// With YIIRLanesBackward the samples run from the last to the first.
// Statuses: YVecOk; YVecErrNullPointer (data or taps null while there is work, or between where
// it is needed); YVecErrBadSize (len below 0, lanes not 2 or 4); YVecErrBadSectionCount
// (sections below 0).
inline constexpr std::int32_t YIIRLanesBackward = 1;
inline constexpr std::int32_t YIIRLanesOffsetInput = 2;
inline constexpr std::int32_t YIIRLanesDoubleBetween = 4;
// The longest list in double between its sections that needs no `between`.
inline constexpr std::int32_t YIIRLanesLongestWithoutBetween = 8;

// The sections run in groups of up to eight of about the same size, the larger ones first: the
// size of the next group when `left` sections remain. Static, so that a build without inlining
// gives each level's object its own copy rather than one shared symbol the linker may take from
// any level.
static constexpr std::int32_t YIIRLanesGroupSize(std::int32_t left)
{
    const std::int32_t groups = (left + 7) / 8;
    return (left + groups - 1) / groups;
}

// Levels 0 to 3 run the level-0 build (SSE2, two lanes per vector); level 4 runs four lanes
// per vector, and level 5 the same with fused multiply-adds (AVX2 and FMA3).
#define YIIRLanesBuilds YVEC_BUILDS(0, 4, 5)
YVEC_DECLARE(YIIRLanesCascade, YIIRLanesBuilds,
             (float* data, std::int32_t len, std::int32_t lanes, const double* taps,
              std::int32_t sections, double* state, std::int32_t flags, float offset,
              double* between));

// Two pairs of channels, each in a buffer of its own (a and b, len samples of 2 channels
// interleaved each, with states stateA and stateB laid out as for 2 lanes), in one run: the
// same as YIIRLanesCascade with lanes 2 on a with stateA and then on b with stateB. Level 4 runs
// the four channels in the lanes of one vector. `between` holds 4 x len doubles where needed,
// a's samples then b's.
// Statuses: YVecOk; YVecErrNullPointer (a, b or taps null while there is work, or between where
// it is needed); YVecErrBadSize (len below 0); YVecErrBadSectionCount (sections below 0).
YVEC_DECLARE(YIIRLanesCascadePair, YIIRLanesBuilds,
             (float* a, float* b, std::int32_t len, const double* taps, std::int32_t sections,
              double* stateA, double* stateB, std::int32_t flags, float offset,
              double* between));
