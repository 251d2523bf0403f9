#pragma once

// Powers of float arrays, by an exponent array or by one exponent. A fast
// path takes groups of 4 elements (level 0) or 8 (levels 1 to 4) whose bases
// are all positive normal floats with |y ln x| up to 87.3338: the logarithm
// and y ln x in double, the exponential's polynomial in float, within 0.6
// units in the last place. Every other group, and each such element of the
// last len mod 8, goes element by element through the per-element routine
// (double, rounded once, special values by a fixed list; see
// vector/elementary/YVecElementRoutines.h). Groups without such an element
// give the same bits at every level; its neighbours may differ in the last
// place between level 0 and the others. Levels 1 to 3 run the level-1 build,
// level 4 the same operations in AVX encoding.

#include "vector/YVecDispatch.h"
#include "vector/YVecMathWarnings.h"

#include <cstdint>

#define YVecPowBuilds YVEC_BUILDS(0, 1, 4)

// dst[i] = src1[i] to the power src2[i]; dst may be src1 or src2. -8 for a null dst, src2 or
// src1, -6 for len below 1 (nothing read or written). Otherwise every element is written; the
// status is 19 when an element was a pole (a zero base with a negative exponent, -inf
// included: an infinity) or a negative finite base with a finite exponent that is no integer
// (the NaN 0xFFC00000), each raising the invalid-operation flag. NaN bases and exponents are
// returned bit for bit (x^+-0 = 1 and 1^y = 1 first). Overflow and underflow give infinities,
// denormals and zeros without a status. The MXCSR rule of the elementary functions holds.
YVEC_DECLARE(YVecPow, YVecPowBuilds,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
// The same results.
YVEC_DECLARE(YVecPowA11, YVecPowBuilds,
             (const float* src1, const float* src2, float* dst, std::int32_t len));
// dst[i] = src[i] to the power y, with the same results as YVecPow with every exponent y, but
// that y = 2.0 is src[i] * src[i] in float for every element, status 0 (a NaN stays a NaN).
// -8 for a null dst or src, -6 for len below 1.
YVEC_DECLARE(YVecPowConst, YVecPowBuilds,
             (const float* src, float y, float* dst, std::int32_t len));
