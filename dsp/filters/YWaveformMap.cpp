/*
 * Maps one sample, passed by pointer so that the functions share a signature, to the value drawn
 * for it.
 */
#include "dsp/filters/YWaveformMap.h"

#include <cmath>

double YWaveformMapLinear(const double* x)
{
    return *x;
}

double YWaveformMapAbs(const double* x)
{
    return std::fabs(*x);
}

double YWaveformMapSquare(const double* x)
{
    return *x * *x;
}

double YWaveformMapDb90(const double* x)
{
    const double a = std::fabs(*x);
    // The threshold keeps 0 away from log10; 0.1 is -20 dB and gives 1 - 20 / 90 = 0.78.
    return a < 3.16227766e-05 ? 0.0 : std::log10(a) * 20.0 * 0.011111111111111112 + 1.0;
}

double YWaveformMapDb120(const double* x)
{
    const double a = std::fabs(*x);
    return a < 1e-06 ? 0.0 : std::log10(a) * 20.0 * 0.008333333333333333 + 1.0;
}
