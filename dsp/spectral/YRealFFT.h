#pragma once

#include <cstdint>

#include "vector/YFFTReal.h"

// A real FFT of one size with the work buffer its transforms need, so that no transform
// allocates. The packed layout is the vector library's: [X0, X(N/2), Re X1, Im X1, ...].
// The forward transform is unscaled; the inverse divides by the size when scaledInverse
// was set at the set-up. Owned by the spectral processors, the analyzer and the signal
// generator; one thread uses it at a time. The prepared tables of up to SharedSizeLimit points
// are made once per process for each size and scaling and read by every object of that kind
// (they are only read after their set-up); larger ones belong to the object.
struct YRealFFT
{
    static constexpr int32_t SharedSizeLimit = 32768;

    int32_t size = 0;          // points of the current set-up; 0 = none
    bool scaledInverse = true; // read by Setup
    float factor = 1.0f;       // InverseScaled multiplies by it unless it is 1
    int32_t order = 0;         // log2 of size
    YFFTRealSpec* spec = nullptr;
    uint8_t* work = nullptr;
    bool ownsSpec = false; // the record is this object's and Free releases it

    YRealFFT() = default;
    ~YRealFFT();
    YRealFFT(const YRealFFT&) = delete;
    YRealFFT& operator=(const YRealFFT&) = delete;

    // Sets the transform up for n points (a power of two up to 2^27) unless it already has
    // that size. Set-up code: throws YException when n is no such power of two or memory is
    // short, and then holds no set-up (size 0).
    void Setup(int32_t n);
    // Frees the set-up and its work buffer (a shared record stays); size becomes 0.
    void Free();

    // In-place transforms of size floats; nothing happens without a set-up.
    void Forward(float* data) const;
    // The inverse, then the multiplication by factor.
    void InverseScaled(float* data) const;
    // The forward transform of src[i] x window[i] into dst (src may be dst), each value then
    // taken as (dst[i] + offset) x the factor of its bin, or as it is with null factors. The
    // factors are one per bin, size / 2 + 1 of them for the bins 0 .. size / 2.
    void ForwardWindowed(const float* src, const float* window, float* dst, const float* factors,
                         float offset) const;
    // accumulator[i] += x_i x factor, x the inverse of the spectrum taken as
    // (spectrum[i] + offset) x the factor of its bin (as above), or as it is without factors;
    // spectrum is overwritten.
    void InverseAdd(float* spectrum, const float* factors, float offset, float* accumulator) const;
};
