#include "vector/iir/YIIRLanes.h"

YVEC_DISPATCH(YIIRLanesCascade,
              (float* data, std::int32_t len, std::int32_t lanes, const double* taps,
               std::int32_t sections, double* state, std::int32_t flags, float offset),
              (data, len, lanes, taps, sections, state, flags, offset));
