/*
 * Hands the two multi-channel cascade operations, one over a single interleaved buffer and one
 * over two buffers of channel pairs, to the build chosen for the processor, with the arguments
 * unchanged.
 */
#include "vector/iir/YIIRLanes.h"

YVEC_DISPATCH(YIIRLanesCascade,
              (float* data, std::int32_t len, std::int32_t lanes, const double* taps,
               std::int32_t sections, double* state, std::int32_t flags, float offset,
               double* between),
              (data, len, lanes, taps, sections, state, flags, offset, between));

YVEC_DISPATCH(YIIRLanesCascadePair,
              (float* a, float* b, std::int32_t len, const double* taps, std::int32_t sections,
               double* stateA, double* stateB, std::int32_t flags, float offset,
               double* between),
              (a, b, len, taps, sections, stateA, stateB, flags, offset, between));
