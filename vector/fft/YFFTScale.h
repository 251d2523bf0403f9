#pragma once

// Multiplies count floats in place by value, as the level-0 multiply-by-constant primitive does
// (a factor of exactly 1 changes nothing, exactly 0 writes zeros). A plain loop until the
// element-wise primitives of the vector library are available to the FFT.
static inline void YFFTScaleInPlace_Sse2(float value, float* data, long long count)
{
    if (value == 1.0f)
    {
        return;
    }
    if (value == 0.0f)
    {
        for (long long i = 0; i < count; ++i)
        {
            data[i] = 0.0f;
        }
        return;
    }
    for (long long i = 0; i < count; ++i)
    {
        data[i] *= value;
    }
}
