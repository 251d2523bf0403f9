/*
 * Picks the magnitude build by YVecLevel; level 5 runs the level-4 one.
 */
#include "vector/YVecComplexMagnitude.h"

YVEC_DISPATCH(YVecComplexMagnitude, (const float* src, float* dst, std::int32_t len),
              (src, dst, len));
