#pragma once

// The per-element routines of the vector sine and cosine and of the powers:
// the elements their fast paths do not take are computed here, one at a time
// in double precision and rounded once to float, and the domain and pole
// errors are reported. Each build serves the vector builds of its own levels
// (levels 1 to 3 share one build, as they do).

#include "vector/YVecDispatch.h"

#include <cstdint>

#define YVecElementRoutineBuilds YVEC_BUILDS(0, 1, 4)

// Raises the IEEE exception flag of a warning in the calling thread, by one double operation
// whose result is discarded: 19 invalid operation (0/0), 18 division by zero (1/0), 12 overflow
// (the largest double squared), 17 underflow (the double just above the smallest normal one,
// squared); any other status does nothing. The other arguments name the element and its arrays
// and are not used. With the exception unmasked the operation traps.
YVEC_DECLARE_BUILDS(void, YVecErrorCallback, YVecElementRoutineBuilds,
                    (YVecStatus status, std::int32_t index, const float* src1, const float* src2,
                     float* dst1, float* dst2, const char* name));

// x - k pi/2 as a high and a low double (out[0], out[1]; |out[1]| at most half an ulp of
// out[0]), returning k mod 4. Any finite double; the reduced angle is within 1e-23 of the exact
// one for every float from 2^17 up.
YVEC_DECLARE_BUILDS(std::int32_t, YReduceLargeAngle, YVecElementRoutineBuilds,
                    (double x, double* out));

// sinDst[index] and cosDst[index] from src[index], correctly rounded for every finite float:
// +-0 gives (+-0, 1), a NaN its quiet form in both, and an infinity the NaN 0xFFC00000 in both,
// the invalid-operation flag and *status = 19 (otherwise *status is left alone). The two
// flavours differ only in the routine name they hand to YVecErrorCallback.
YVEC_DECLARE_BUILDS(void, YSinCosElement, YVecElementRoutineBuilds,
                    (std::int32_t index, const float* src, float* sinDst, float* cosDst,
                     YVecStatus* status));
YVEC_DECLARE_BUILDS(void, YSinCosElementA11, YVecElementRoutineBuilds,
                    (std::int32_t index, const float* src, float* sinDst, float* cosDst,
                     YVecStatus* status));

// dst[index] = src1[index] to the power src2[index] (YPowElement) or src[index] to the power y
// (YVecPowConstElement), in double and rounded once to float. Special values follow a fixed
// list: x^+-0 = 1 and 1^y = 1 (NaNs included), (-1)^+-inf = 1, a NaN base or exponent is
// returned bit for bit, and the infinities, zeros and negative bases give their IEEE results,
// except that the poles (a zero base with a negative exponent, -inf included) and a negative
// finite base with a finite exponent that is no integer (NaN 0xFFC00000) raise the
// invalid-operation flag and set *status = 19. Exponents of magnitude 2^24 and above count as
// even integers. Overflow and underflow come from the final rounding, without a status.
YVEC_DECLARE_BUILDS(void, YPowElement, YVecElementRoutineBuilds,
                    (const float* src1, const float* src2, float* dst, std::int32_t index,
                     YVecStatus* status));
YVEC_DECLARE_BUILDS(void, YVecPowConstElement, YVecElementRoutineBuilds,
                    (const float* src, float y, float* dst, std::int32_t index,
                     YVecStatus* status));
