#pragma once

// Square root of float arrays. Levels 3 and 4 use the processor's square
// root and give the correctly rounded root; levels 0 to 2 refine the
// processor's reciprocal-square-root estimate, cut to its top bits, with a
// cubic correction and give roots within one unit in the last place (exact
// for exact squares). Special values and statuses are the same at every level.

#include "vector/YVecDispatch.h"
#include "vector/YVecMathWarnings.h"

#include <cstdint>

// dst[i] = sqrt src[i]; dst may be src. -8 for a null dst or src, -6 for len
// below 1 (nothing read or written). Otherwise every element is written: +-0
// and +inf are kept, a NaN comes back quiet, and a negative argument (-inf
// and negative denormals included) gives 0xFFC00000 with status 19.
YVEC_DECLARE(YVecSqrt, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
