/*
 * Computes the spectra that the analyzer's results are compared with, in double and without the
 * analyzer's own code. WindowFormula gives the coefficients, ReferenceMagnitudes applies a window
 * to a block and transforms it whole, and DirectSineBins sums a few bins of a sine term by term.
 * Both spectra are divided by the sum of the window, so that windows of different shape and length
 * read on one scale.
 */
#include "tests/analyzer/YAnalyzerTestSupport.h"

#include "tests/dsp/YSpectralTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The reference spectra of the analyzer tests, apart from the allocation counters so that a
// test program with counters of its own can use them.
namespace yanalyzertest
{

std::vector<double> WindowFormula(YSignalWindowType type, int32_t length)
{
    constexpr double pi = std::numbers::pi;
    std::vector<double> w(size_t(length), 1.0);
    // Below three points the formulas are of no use: one point would divide by zero in d, and two
    // points of a Hann window would both be 0, leaving a zero sum to divide by.
    if (length < 3)
    {
        return w;
    }
    const double d = 1.0 / (length - 1);
    for (int32_t n = 0; n < length; ++n)
    {
        switch (type)
        {
        case YSignalWindowHamming:
            w[size_t(n)] = 0.53836 - 0.46164 * std::cos(2 * pi * n * d);
            break;
        case YSignalWindowHann:
            // For a length of 5, d is 0.25 and the coefficients are 0, 0.5, 1, 0.5, 0.
            w[size_t(n)] = 0.5 * (1 - std::cos(2 * pi * n * d));
            break;
        case YSignalWindowBlackman:
            w[size_t(n)] = 0.42 - 0.5 * std::cos(2 * pi * n * d) + 0.08 * std::cos(4 * pi * n * d);
            break;
        default:
            break;
        }
    }
    return w;
}

std::vector<double> ReferenceMagnitudes(const std::vector<double>& window,
                                        const std::vector<float>& block, int32_t fftSize)
{
    std::vector<double> x(size_t(fftSize), 0.0);
    double sum = 0.0;
    // The window may be shorter than fftSize, never longer, and the block needs at least as many
    // samples as the window. The rest of x stays zero.
    for (size_t i = 0; i < window.size(); ++i)
    {
        x[i] = window[i] * double(block[i]);
        sum += window[i];
    }
    const std::vector<double> packed = yspectraltest::PackedSpectrum(x);
    std::vector<double> magnitudes(size_t(fftSize / 2));
    // Bin 0 has only a real part, so it is read apart from the loop; the other bins are pairs of
    // real and imaginary parts at 2k and 2k + 1.
    magnitudes[0] = std::abs(packed[0]) / sum;
    for (int32_t k = 1; k < fftSize / 2; ++k)
    {
        magnitudes[size_t(k)] = std::hypot(packed[size_t(2 * k)], packed[size_t(2 * k + 1)]) / sum;
    }
    return magnitudes;
}

std::vector<double> DirectSineBins(double frequency, double rate, double amplitude, int32_t fftSize,
                                   int32_t first, int32_t last)
{
    const size_t n = size_t(fftSize);
    const std::vector<double> window = WindowFormula(YSignalWindowHann, fftSize);
    std::vector<double> x(n);
    std::vector<double> cosines(n);
    std::vector<double> sines(n);
    double sum = 0.0;
    for (size_t t = 0; t < n; ++t)
    {
        x[t] =
            window[t] * amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(t) / rate);
        sum += window[t];
        cosines[t] = std::cos(2.0 * std::numbers::pi * double(t) / double(n));
        sines[t] = std::sin(2.0 * std::numbers::pi * double(t) / double(n));
    }
    std::vector<double> bins(n / 2, 0.0);
    // Bins outside 0 to fftSize / 2 - 1 are cut off here, so a caller may ask for a range around a
    // peak near either end.
    for (int32_t k = std::max(first, int32_t{0}); k <= std::min(last, fftSize / 2 - 1); ++k)
    {
        double re = 0.0;
        double im = 0.0;
        for (size_t t = 0; t < n; ++t)
        {
            // The cosine and sine repeat every n steps, so one table of n entries serves every
            // bin: with n = 4096, k = 3 and t = 2000, 6000 wraps to entry 1904.
            const size_t turn = (size_t(k) * t) % n;
            re += x[t] * cosines[turn];
            im -= x[t] * sines[turn];
        }
        bins[size_t(k)] = std::hypot(re, im) / sum;
    }
    return bins;
}

} // namespace yanalyzertest
