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
// YIIRLanesOffsetInput, in double to each section's input. Every level gives the same bits.
//
// data holds len samples of `lanes` channels interleaved (data[i * lanes + c]); lanes is 2 or
// 4. taps holds b0 b1 b2 c1 c2 per section (c1 = -a1, c2 = -a2 of a0 = 1). state holds s1 of
// each lane, then s2 of each lane, per section (2 x lanes values), read at the start and
// written back at the end; a null state starts every section from zero and keeps nothing.
// With YIIRLanesBackward the samples run from the last to the first.
// Statuses: YVecOk; YVecErrNullPointer (data or taps null while there is work); YVecErrBadSize
// (len below 0, lanes not 2 or 4); YVecErrBadSectionCount (sections below 0).
inline constexpr std::int32_t YIIRLanesBackward = 1;
inline constexpr std::int32_t YIIRLanesOffsetInput = 2;

// Levels 0 to 3 run the level-0 build (SSE2, two lanes per vector); level 4 runs four lanes
// per vector.
#define YIIRLanesBuilds YVEC_BUILDS(0, 4)
YVEC_DECLARE(YIIRLanesCascade, YIIRLanesBuilds,
             (float* data, std::int32_t len, std::int32_t lanes, const double* taps,
              std::int32_t sections, double* state, std::int32_t flags, float offset));

// The samples beyond a block that YIIRLanesCascadeAhead may read.
inline constexpr std::int32_t YIIRLanesAhead = 20;

// What YIIRLanesCascadeAhead keeps of a stream between calls: the sections' work on the
// samples read ahead, with the taps, states and samples it started from. Callers only hold it
// (zeroed at first, one per stream); it is used only when those are the next call's, so that
// it never changes a result.
struct YIIRLanesCarry
{
    std::int32_t form; // 0: nothing kept
    std::int32_t sections;
    std::int32_t flags;
    float offset;
    double taps[5 * 12];
    double state[4 * 12];
    double s1[4 * 6];
    double s2[4 * 6];
    double previous[4 * 6];
    double earlier[4 * 6];
    double ring[2 * 16];
    float samples[2 * YIIRLanesAhead];
};

// YIIRLanesCascade over len samples, given the next `ahead` samples after them as well
// (data holds len + ahead samples; those after len are only read). Where the level's form
// runs its sections staggered, it runs the stagger on into the samples ahead and keeps that
// work in carry, so that the next call, whose data begins with those samples, goes on from it
// instead of filling and draining the stagger again. The results, data[0, len) and state,
// are YIIRLanesCascade's, bit for bit. A null carry, or ahead 0, gives YIIRLanesCascade.
// Statuses: those of YIIRLanesCascade, and YVecErrBadSize for ahead below 0.
YVEC_DECLARE(YIIRLanesCascadeAhead, YIIRLanesBuilds,
             (float* data, std::int32_t len, std::int32_t ahead, std::int32_t lanes,
              const double* taps, std::int32_t sections, double* state, YIIRLanesCarry* carry,
              std::int32_t flags, float offset));
