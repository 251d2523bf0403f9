/*
 * Computes the spectral tests' reference values: FFTW's real transform repacked into n doubles,
 * and plain double-precision loops for harmonics and convolution.
 */
#include "tests/dsp/YSpectralTestSupport.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

namespace yspectraltest
{

std::vector<double> PackedSpectrum(const std::vector<double>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> in(x);
    // A real transform yields n / 2 + 1 bins; the rest mirror them.
    std::vector<fftw_complex> out(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    std::vector<double> packed(n);
    packed[0] = out[0][0];
    if (n > 1)
    {
        // For even n the first and the middle bin are purely real, so the middle one takes the
        // slot of X0's zero imaginary part. With n = 8, out[4] goes to packed[1].
        packed[1] = out[n / 2][0];
    }
    for (int k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = out[k][0];
        packed[2 * k + 1] = out[k][1];
    }
    return packed;
}

std::vector<float> Harmonics(double f0, double rate, const std::vector<double>& amplitudes,
                             std::size_t n)
{
    std::vector<float> x(n);
    for (std::size_t t = 0; t < n; ++t)
    {
        double sum = 0.0;
        for (std::size_t k = 0; k < amplitudes.size(); ++k)
        {
            sum += amplitudes[k] *
                   std::sin(2.0 * std::numbers::pi * double(k + 1) * f0 * double(t) / rate);
        }
        x[t] = static_cast<float>(sum);
    }
    return x;
}

std::vector<double> Convolve(const std::vector<float>& x, const std::vector<double>& h)
{
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t t = 0; t < x.size(); ++t)
    {
        // Stopping at k = t keeps x[t - k] from reaching before the start.
        for (std::size_t k = 0; k < h.size() && k <= t; ++k)
        {
            y[t] += h[k] * x[t - k];
        }
    }
    return y;
}

} // namespace yspectraltest
