#pragma once

// Correctly rounded references of the elementary functions, from MPFR: the
// tests measure the sine, cosine, power and angle reduction against them.

#include <cstdint>

// sin x, cos x and x^y to 128 bits, as long doubles (for ulp errors).
long double YVecExactSin(double x);
long double YVecExactCos(double x);
long double YVecExactPow(double x, double y);

// The float nearest sin x, cos x and x^y (subnormals included).
float YVecNearestSin(float x);
float YVecNearestCos(float x);
float YVecNearestPow(float x, float y);

// |high + low - (x - k pi/2)| for the multiple k of pi/2 that lies nearest x with k mod 4 equal
// to quadrant, or one step beside it where x lies within 1e-6 of halfway; infinity when no such
// k has that quadrant.
double YVecReductionError(double x, double high, double low, std::int32_t quadrant);
