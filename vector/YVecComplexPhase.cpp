/*
 * Hands the phase call to the level's build and returns its status.
 */
#include "vector/YVecComplexPhase.h"

YVEC_DISPATCH(YVecComplexPhase, (const float* src, float* dst, std::int32_t len), (src, dst, len));
