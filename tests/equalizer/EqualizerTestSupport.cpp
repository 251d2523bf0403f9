/*
 * Provides both sides of a filter comparison: the response expected from closed formulas, and the
 * one an EqualizerEffect really produces. For the measured side, bands are set, Prepare hands over
 * the parameters, RunThrough pushes a signal through in blocks and Dft turns the output into bins.
 * RelativeResponseError then holds those bins against the product of the Designs' responses. Band
 * edits happen under modelLock and are followed by UpdateFilters, which has to see the finished
 * edit.
 */
#include "tests/equalizer/EqualizerTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include <fftw3.h>

namespace yeqtest
{

namespace
{

const char* const s_modes[] = {"Normal", "Linear-phase", "Linear-phase FFT based"};

} // namespace

// Evaluates the design's transfer function at one point of the unit circle, the one for f. The
// result is complex, so phase is compared as well as magnitude.
Complex Response(const Design& design, double fs, double f)
{
    const double w0 = 2.0 * M_PI * design.frequency / fs;
    const Complex z1 = std::polar(1.0, -2.0 * M_PI * f / fs); // z^-1
    Complex h;
    if (design.type == FilterType::LowPass6 || design.type == FilterType::HighPass6)
    {
        // One-pole designs with the pole at p. The factors scale the passband to 1: the low-pass
        // gives (1 - p) / (1 - p) at 0 Hz, the high-pass 0.5 * (1 + p) * 2 / (1 + p) at fs / 2.
        const double p = std::exp(-w0);
        h = design.type == FilterType::LowPass6 ? (1.0 - p) / (1.0 - p * z1)
                                                : 0.5 * (1.0 + p) * (1.0 - z1) / (1.0 - p * z1);
    }
    else
    {
        // A is the square root of the linear gain, hence 40 and not 20. A peak reaches alpha * A /
        // (alpha / A) = A * A at its centre: for 6 dB, A is about 1.413 and the peak about 1.995.
        const double A = std::pow(10.0, design.gain / 40.0);
        const double c = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * design.q);
        const double s = 2.0 * std::sqrt(A) * alpha;
        double b[3], a[3];
        switch (design.type)
        {
        case FilterType::Peak:
            b[0] = 1 + alpha * A, b[1] = -2 * c, b[2] = 1 - alpha * A;
            a[0] = 1 + alpha / A, a[1] = -2 * c, a[2] = 1 - alpha / A;
            break;
        case FilterType::LowShelf:
            b[0] = A * ((A + 1) - (A - 1) * c + s);
            b[1] = 2 * A * ((A - 1) - (A + 1) * c);
            b[2] = A * ((A + 1) - (A - 1) * c - s);
            a[0] = (A + 1) + (A - 1) * c + s;
            a[1] = -2 * ((A - 1) + (A + 1) * c);
            a[2] = (A + 1) + (A - 1) * c - s;
            break;
        case FilterType::HighShelf:
            b[0] = A * ((A + 1) + (A - 1) * c + s);
            b[1] = -2 * A * ((A - 1) + (A + 1) * c);
            b[2] = A * ((A + 1) + (A - 1) * c - s);
            a[0] = (A + 1) - (A - 1) * c + s;
            a[1] = 2 * ((A - 1) - (A + 1) * c);
            a[2] = (A + 1) - (A - 1) * c - s;
            break;
        // These four share one denominator and ignore the gain. The band-pass is scaled to reach 1
        // at its centre, where the notch reaches 0.
        default:
            a[0] = 1 + alpha, a[1] = -2 * c, a[2] = 1 - alpha;
            if (design.type == FilterType::LowPass)
                b[0] = (1 - c) / 2, b[1] = 1 - c, b[2] = (1 - c) / 2;
            else if (design.type == FilterType::HighPass)
                b[0] = (1 + c) / 2, b[1] = -(1 + c), b[2] = (1 + c) / 2;
            else if (design.type == FilterType::BandPass)
                b[0] = alpha, b[1] = 0, b[2] = -alpha;
            else // Notch
                b[0] = 1, b[1] = -2 * c, b[2] = 1;
            break;
        }
        // The coefficients are not divided by a[0] first; the quotient cancels any common factor.
        h = (b[0] + b[1] * z1 + b[2] * z1 * z1) / (a[0] + a[1] * z1 + a[2] * z1 * z1);
    }
    // With minusOne the result is what the filter adds to the unfiltered signal, so a flat filter
    // gives 0.
    return design.minusOne ? h - 1.0 : h;
}

// Filters in series multiply, so an empty list gives 1 at every frequency.
Complex Response(const std::vector<Design>& designs, double fs, double f)
{
    Complex h = 1.0;
    for (const Design& design : designs)
        h *= Response(design, fs, f);
    return h;
}

void Repeat(std::vector<Design>& designs, const Design& design, int32_t times)
{
    for (int32_t i = 0; i < times; ++i)
        designs.push_back(design);
}

// Multiplies the magnitudes of the model's main sections and takes the logarithm once. No sections
// give 0 dB; a magnitude of 0 gives minus infinity.
double ResponseDb(const YEqualizerBase& model, double frequency)
{
    const YEqualizerSectionList& main = model.GetFilters().main;
    double gain = 1.0;
    for (int32_t i = 0; i < main.count; ++i)
        gain *= YEqualizerBase::SectionMagnitude(main.sections[i], frequency);
    return 20.0 * std::log10(gain);
}

// Maps a Q to the value stored in Band::q. A Q of 10 gives 0, 0.05 gives (-1)^4 = 1, and 1 gives
// about 0.67. The even power makes values above 10 mirror those below, so q should stay at or
// below 10.
double SettingOf(double q)
{
    return std::pow((q - 10.0) / 9.95, 4.0);
}

Band MakeBand(int32_t type, double frequency, double gain, double q, int32_t order)
{
    Band band;
    band.type = type;
    band.x = std::log10(frequency);
    band.y = gain;
    band.q = SettingOf(q);
    band.order = order;
    band.enabled = true;
    return band;
}

// The records are filled before SetParameters receives them, and the bands are cleared last, so a
// new effect starts with every band disabled, fully wet, at 0 dB and without saturation.
EqualizerEffect::EqualizerEffect(double rate, int32_t channels) : equalizer(*this)
{
    YPluginParameterRecord& mode = records[Mode];
    mode.type = YPluginParameterType::Enumeration;
    mode.enumeration.items = s_modes;
    mode.enumeration.itemCount = 3;
    mode.enumeration.defaultIndex = 1;
    mode.enumeration.valueIndex = 1;
    for (Record index : {DryWet, Gain, SoftSaturation})
    {
        YPluginParameterRecord& record = records[index];
        record.type = YPluginParameterType::Float;
        record.floating.minimum = index == Gain ? -24.0 : 0.0;
        record.floating.maximum = index == Gain ? 24.0 : 1.0;
        record.floating.defaultValue = index == DryWet ? 1.0 : 0.0;
        record.floating.value = record.floating.defaultValue;
        record.floating.committedValue = record.floating.defaultValue;
    }
    YEqualizerProcessorPlugin::ParameterIndices indices;
    indices.mode = Mode;
    indices.dryWet = DryWet;
    indices.outputGain = Gain;
    indices.softSaturation = SoftSaturation;
    equalizer.SetParameters(records, 4, indices);
    // The product's soft saturation: the sine curve from 0 with an even amount of 0.8.
    equalizer.shaper.Setup(YWaveshaper::Sine, 0.0);
    equalizer.shaper.evenAmount = 0.8;
    SetProcessingFormat(channels, rate);
    equalizer.ResetAllChannels(channels);
    ClearBands();
}

// Writes the raw values without clamping them to the record ranges, then prepares under the
// effect's own lock, which is separate from modelLock.
void EqualizerEffect::Prepare(int32_t mode, double dryWet, double gainDb, double saturation)
{
    records[Mode].enumeration.valueIndex = mode;
    records[DryWet].floating.value = dryWet;
    records[Gain].floating.value = gainDb;
    records[SoftSaturation].floating.value = saturation;
    YSynchronizerLocker locked(lock);
    equalizer.PrepareProcessing();
}

void EqualizerEffect::SetBand(int32_t index, const Band& band)
{
    {
        // The inner scope releases modelLock before UpdateFilters is called.
        YSynchronizerLocker locked(equalizer.modelLock);
        *equalizer.bands[index] = band;
    }
    equalizer.UpdateFilters();
}

// Enables eight overlapping shelves with gains alternating between 4 and -4 dB: low shelves at 60,
// 150, 240 and 330 Hz, then high shelves at 420 to 690 Hz. All are written under a single lock, so
// one UpdateFilters covers them.
void SetStressBands(EqualizerEffect& effect)
{
    {
        YSynchronizerLocker model(effect.equalizer.modelLock);
        for (int32_t i = 0; i < 8; ++i)
        {
            Band band = MakeBand(i < 4 ? FilterType::LowShelf : FilterType::HighShelf,
                                 60.0 + 90.0 * i, i % 2 ? -4.0 : 4.0, 1.0);
            band.harmonicsDepth = 0.9;
            band.harmonicsLinear = true;
            *effect.equalizer.bands[i] = band;
        }
    }
    // One rebuild of the whole list here, then the table thread's.
    effect.equalizer.UpdateFilters();
    // Polls only while the loaded mode is 1, and stops as soon as frame tables are published.
    // After 60000 sleeps of at least 1 ms it returns anyway, without reporting that the tables are
    // absent.
    for (int32_t i = 0;
         i < 60000 && effect.equalizer.LoadMode() == 1 && !effect.equalizer.PublishedFrameTables();
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EqualizerEffect::ClearBands()
{
    {
        YSynchronizerLocker locked(equalizer.modelLock);
        for (Band* band : equalizer.bands)
            band->enabled = false;
    }
    equalizer.UpdateFilters();
}

// Feeds the input in blocks whose sizes cycle through blockSizes, without resetting the effect
// before or between them. One channel pointer is passed each way, so this is for a one-channel
// effect. blockSizes needs at least one entry, and positive sizes for the loop to advance.
std::vector<float> RunThrough(EqualizerEffect& effect, const std::vector<float>& input,
                              const std::vector<int32_t>& blockSizes, bool inPlace)
{
    std::vector<float> output(input.size());
    std::vector<float> in(input);
    size_t done = 0;
    size_t next = 0;
    while (done < input.size())
    {
        // The last block is cut to what remains: 100 samples with sizes {64, 10} run as 64, 10 and
        // 26.
        const int32_t n = static_cast<int32_t>(
            std::min<size_t>(blockSizes[next++ % blockSizes.size()], input.size() - done));
        // Points into the private copy, so in-place processing overwrites that and not the
        // caller's input.
        float* source = in.data() + done;
        float* destination = inPlace ? source : output.data() + done;
        effect.Process(nullptr, &source, &destination, n);
        if (inPlace)
            std::copy(source, source + n, output.data() + done);
        done += n;
    }
    return output;
}

// position must lie within 0 to length - 1; it is not checked.
std::vector<float> Impulse(int32_t length, int32_t position)
{
    std::vector<float> x(length, 0.0f);
    x[position] = 1.0f;
    return x;
}

// A given seed repeats the same samples, so a failing run can be reproduced.
std::vector<float> Noise(int32_t length, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> x(length);
    for (float& sample : x)
        sample = uniform(random);
    return x;
}

// Returns the length / 2 + 1 bins from 0 Hz upwards; the rest of a real signal's spectrum is their
// mirror image. Nothing is scaled, so a unit impulse at position 0 gives 1 in each bin.
std::vector<Complex> Dft(const float* x, int32_t length)
{
    std::vector<double> in(x, x + length);
    std::vector<Complex> out(length / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(
        length, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

// Divides the largest error by the largest expected magnitude over all bins, not bin by bin, so
// bins where a notch or stopband nears 0 do not inflate the result.
double RelativeResponseError(const std::vector<Complex>& dft, int32_t length, double fs,
                             const std::vector<Design>& designs)
{
    double largestExpected = 0.0;
    double largestError = 0.0;
    for (size_t k = 0; k < dft.size(); ++k)
    {
        // Bin k lies at fs * k / length, so length must be the transform's length, not the bin
        // count: with 48000 Hz and length 8, bin 1 is 6000 Hz.
        const Complex expected = Response(designs, fs, fs * k / length);
        largestExpected = std::max(largestExpected, std::abs(expected));
        largestError = std::max(largestError, std::abs(dft[k] - expected));
    }
    return largestError / largestExpected;
}

} // namespace yeqtest
