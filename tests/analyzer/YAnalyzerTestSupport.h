#pragma once

// Shared pieces of the analyzer tests: an engine set up as the settings would, window
// formulas and reference spectra computed independently (FFTW in double), and counters of
// every allocation (the vector library's hooks and the global operator new).

#include "analyzer/YSpectralAnalyzerBlockProcessors.h"
#include "analyzer/YSpectralAnalyzerT.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace yanalyzertest
{

using Analyzer = YSpectralAnalyzerT<float, 1024>;

constexpr double EulerGamma = 0.5772156649015329;
// Nepers to decibels.
constexpr double DecibelsPerNeper = 8.685889638065035;

struct EngineSetup
{
    double sampleRate = 48000.0;
    int32_t fftSize = 4096;
    double timeResolution = 0.0;
    YSignalWindowType window = YSignalWindowHann;
    int32_t channelMode = YSpectralAnalyzerChannelMix;
    Analyzer::ProcessorSettings processors = AllProcessors();

    static Analyzer::ProcessorSettings AllProcessors()
    {
        Analyzer::ProcessorSettings settings;
        for (bool& on : settings.enabled)
        {
            on = true;
        }
        return settings;
    }
};

// The frequency of display point i of 1024 for the top display frequency, from its formula:
// 10^(log10 20 + (i + 0.5)(log10 top - log10 20) / 1024).
inline double DisplayPointFrequency(int32_t i, double top)
{
    const double low = std::log10(20.0);
    return std::pow(10.0, low + (i + 0.5) * (std::log10(top) - low) / 1024.0);
}

// Prepared, processors created for channel analysis 0 (and 1 in mode 3), the gate open.
std::unique_ptr<Analyzer> MakeAnalyzer(const EngineSetup& setup);

// 20 log10 of a magnitude, floored at 1e-10 (-200 dB); NaN stays NaN.
inline double Decibels(double magnitude)
{
    return std::isnan(magnitude) ? magnitude : 20.0 * std::log10(std::max(magnitude, 1e-10));
}

// exp of a processor's result: linear magnitudes.
std::vector<double> Magnitudes(Analyzer& analyzer, int32_t channel, int32_t level, int32_t kind);
// The processor's result as it is (natural logs), for bit comparisons.
std::vector<float> Result(Analyzer& analyzer, int32_t channel, int32_t level, int32_t kind);

// The window's coefficients from its published formula (symmetric: L - 1 in the cosines).
std::vector<double> WindowFormula(YSignalWindowType type, int32_t length);
// |DFT(w x)| / sum w for bins 0 .. N/2 - 1 of a block of N samples, the window (length L
// <= N) zero-padded.
std::vector<double> ReferenceMagnitudes(const std::vector<double>& window,
                                        const std::vector<float>& block, int32_t fftSize);

// |sum w[n] A sin(2 pi f n / rate) e^(-2 pi i k n / N)| / sum w for the bins k from first to
// last (within 0 .. N/2 - 1; the others read 0) of N samples of a sine under a Hann window
// of N points, each bin summed directly in double.
std::vector<double> DirectSineBins(double frequency, double rate, double amplitude, int32_t fftSize,
                                   int32_t first, int32_t last);

// Counts allocations of the vector library and of operator new, and releases of both,
// while it lives. With WhileMarked it counts only while a Mark is raised (the tests raise
// it while a lock they watch is held); failVectorAllocations makes the vector library's
// allocations fail.
class AllocationCounter
{
public:
    enum class Scope
    {
        Always,
        WhileMarked,
    };

    explicit AllocationCounter(Scope scope = Scope::Always, bool failVectorAllocations = false);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int64_t Allocations() const;
    int64_t Releases() const;

    static void Mark(bool raise);

private:
    void* (*savedAllocation_)(std::uint64_t);
    void (*savedRelease_)(void*);
};

// The settings lock of the tests: marks the allocation counter while it is held.
class WatchedLock final : public YSynchronizer
{
public:
    uint32_t Acquire(uint32_t timeout) override
    {
        const uint32_t result = lock_.Acquire(timeout);
        if (result == 0)
        {
            AllocationCounter::Mark(true);
            ++acquisitions;
        }
        return result;
    }
    void Release() override
    {
        AllocationCounter::Mark(false);
        lock_.Release();
    }

    int acquisitions = 0;

private:
    YLock lock_;
};

} // namespace yanalyzertest
