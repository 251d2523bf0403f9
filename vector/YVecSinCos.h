#pragma once

// Sine and cosine of float arrays in one pass. Arguments up to 10000 in
// magnitude take a fast path (a float quadrant estimate, a two-part pi/2 and
// double polynomials) whose results lie within one unit in the last place of
// the correctly rounded values; a block holding any larger argument, an
// infinity or a NaN goes element by element through YSinCosElement (full
// reduction, correctly rounded). Blocks are 4 elements at level 0 and 8 above,
// so the neighbours of such an element may differ in the last place between
// levels; otherwise every level gives the same bits. Levels 1 to 3 run the
// level-1 build, level 4 the same operations in AVX encoding.

#include "vector/YVecDispatch.h"
#include "vector/YVecMathWarnings.h"

#include <cstdint>

#define YVecSinCosBuilds YVEC_BUILDS(0, 1, 4)

// sinDst[i] = sin src[i], cosDst[i] = cos src[i]. -8 for a null cosDst, sinDst or src, -6 for
// len below 1 (nothing read or written). Otherwise every element is written: +-0 gives
// (+-0, 1), a NaN its quiet form in both outputs, an infinity the NaN 0xFFC00000 in both with
// status 19 and the invalid-operation flag. src may be sinDst or cosDst; with sinDst equal to
// cosDst the cosines stay. Flush-to-zero, denormals-are-zero and directed rounding are off for
// the call and the caller's MXCSR comes back (flags raised included) when any of them was on.
YVEC_DECLARE(YVecSinCos, YVecSinCosBuilds,
             (const float* src, float* sinDst, float* cosDst, std::int32_t len));
// The same results; its per-element routine reports under another name.
YVEC_DECLARE(YVecSinCosA11, YVecSinCosBuilds,
             (const float* src, float* sinDst, float* cosDst, std::int32_t len));
