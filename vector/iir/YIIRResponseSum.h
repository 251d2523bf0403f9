#pragma once

#include "vector/YVecDispatch.h"

#include <cstdint>

// The response of a linear system to a state, as a weighted sum of the responses to each unit
// state, over several channels at once:
//   out[i * lanes + l] = sum over r = 0 .. states - 1 of weights[r * lanes + l] x
//                        responses[r * len + i]
// for i below len and l below lanes, each sum in double precision from zero, the products added
// in the order of r (no fused operations), so that every level gives the same bits. out holds
// len samples of `lanes` channels interleaved; lanes is even.
// Statuses: YVecOk; YVecErrNullPointer (an array null while there is work); YVecErrBadSize (len
// or states below 0, lanes below 2 or odd).

// Levels 0 to 3 run the level-0 build (SSE2, two samples per vector); level 4 runs four.
#define YIIRResponseSumBuilds YVEC_BUILDS(0, 4)
YVEC_DECLARE(YIIRResponseSum, YIIRResponseSumBuilds,
             (const double* weights, std::int32_t states, std::int32_t lanes,
              const double* responses, std::int32_t len, double* out));
