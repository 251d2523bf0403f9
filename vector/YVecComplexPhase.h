#pragma once

// Phase angles atan2(im, re) of complex values, in radians within -pi..pi.
// Level 0 calls the C library's atan2 in double; levels 1-4 share one kernel
// (a rational arc tangent with refined reciprocal estimates, within 1e-6 of
// the exact phase) whose special cases follow its own table: a zero real
// part with a zero imaginary part gives +0, and +infinity with a finite
// imaginary part gives +0. The kernel clears the invalid and underflow flags
// of the floating-point status before it returns.

#include "vector/YVecDispatch.h"

#include <cstdint>

// dst[i] = phase of the pair src[2i] (real), src[2i + 1] (imaginary).
YVEC_DECLARE(YVecComplexPhase, YVEC_EVERY_LEVEL, (const float* src, float* dst, std::int32_t len));
