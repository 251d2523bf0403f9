#pragma once

#include <cstdint>
#include <vector>

// Independent references for the real FFT tests, in double precision or better: a plain DFT in
// long double (twiddles indexed by n k mod N) for small sizes and FFTW's double transforms for
// large ones. Both work on the packed layout [X_0, X_(N/2), Re X_1, Im X_1, ...], unscaled.
namespace yfft_test
{

// The forward packed spectrum of 2^order samples.
std::vector<double> ReferenceForward(const float* x, int order);

// The unnormalised inverse of a packed spectrum of 2^order floats.
std::vector<double> ReferenceInverse(const float* packed, int order);

// The complex DFT of 2^order interleaved points (inverse: positive exponent): plain long double
// up to 2^10 points, FFTW above.
std::vector<double> ReferenceComplex(const float* x, int order, bool inverse);

// Uniform values in [-1, 1] from a fixed seed.
std::vector<float> RandomFloats(int64_t count, uint32_t seed);

struct ErrorStats
{
    double relativeL2; // ||got - want|| / ||want||
    double maxOverRms; // max |got - want| / rms(want)
};

// The factor of one direction for a scaling flag: 1/N when the flag scales that direction only
// (ownFlag: 1 forward, 2 inverse), 1/sqrt(N) for flag 4, else 1; as the set-up rounds it.
double ScaleFactor(int order, int flag, int ownFlag);

ErrorStats Compare(const float* got, const std::vector<double>& want, double factor = 1.0);

} // namespace yfft_test
