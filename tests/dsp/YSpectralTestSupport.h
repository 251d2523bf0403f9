#pragma once

// Independent references for the spectral tests: FFTW's double-precision real transform in
// the packed layout [X0, X(N/2), Re X1, Im X1, ...], test signals and a direct convolution.

#include <cstddef>
#include <vector>

namespace yspectraltest
{

// The unscaled forward transform of x (a power-of-two length), packed.
std::vector<double> PackedSpectrum(const std::vector<double>& x);

// n samples of sum over k of amplitudes[k] sin(2 pi (k + 1) f0 t / rate), t from 0;
// zero amplitudes leave a harmonic out.
std::vector<float> Harmonics(double f0, double rate, const std::vector<double>& amplitudes,
                             std::size_t n);
inline std::vector<float> Sine(double f, double rate, double amplitude, std::size_t n)
{
    return Harmonics(f, rate, {amplitude}, n);
}

// y[t] = sum over k of h[k] x[t - k] (x taken as 0 before its start), in double.
std::vector<double> Convolve(const std::vector<float>& x, const std::vector<double>& h);

} // namespace yspectraltest
