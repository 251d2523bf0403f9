#pragma once

// What the equalizer tests share: an evaluator of the section designs written from the
// published formulas (the audio-equalizer cookbook's second-order designs and the one-pole
// designs, not the production code), a small effect around the processor, block runners and
// a DFT through FFTW.

#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/filters/YAudioFilters.h"
#include "equalizer/YEqualizerProcessorPlugin.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YPluginParameterRecord.h"

namespace yeqtest
{

using Complex = std::complex<double>;
using Band = YEqualizerBase::BandPoint;

constexpr int32_t N = YEqualizerProcessor::FrameSize;

// One section's design: type (FilterType), gain in dB, frequency in Hz, Q; H - 1 when
// minusOne is set.
struct Design
{
    int32_t type;
    double gain;
    double frequency;
    double q;
    bool minusOne = false;
};

// H(e^jw) of the design at frequency f for the sample rate fs.
Complex Response(const Design& design, double fs, double f);
// The product over the designs.
Complex Response(const std::vector<Design>& designs, double fs, double f);
// A design repeated.
void Repeat(std::vector<Design>& designs, const Design& design, int32_t times);

// The Q setting of a Q.
double SettingOf(double q);

// The response in dB of the filters the model last built, at a frequency.
double ResponseDb(const YEqualizerBase& model, double frequency);

// A band at f Hz.
Band MakeBand(int32_t type, double frequency, double gain, double q, int32_t order = 0);

// The product's records around the processor: mode, dry/wet, output gain, soft saturation.
class EqualizerEffect : public YAudioEffectPlugin
{
public:
    enum Record
    {
        Mode = 0,
        DryWet = 1,
        Gain = 2,
        SoftSaturation = 3,
    };

    explicit EqualizerEffect(double rate = 48000.0, int32_t channels = 1);

    // Sets the records, then the processing set-up as the effect runs it.
    void Prepare(int32_t mode, double dryWet = 1.0, double gainDb = 0.0, double saturation = 0.0);
    // Band i of the model becomes the band (enabled) and the filters are rebuilt.
    void SetBand(int32_t index, const Band& band);
    // Disables every band.
    void ClearBands();

    void Process(const YProcessingContext*, float** inputs, float** outputs, int32_t count) override
    {
        equalizer.Process(inputs, outputs, count, channelCount);
    }
    void ProcessUpdate() override {}
    int32_t GetLatency() override { return equalizer.GetLatency(); }
    int32_t GetTailSize() override { return equalizer.GetTailSize(); }
    void HandleRequest104(uint32_t) override {}

    YPluginParameterRecord records[4];
    YEqualizerProcessorPlugin equalizer;
};

// Eight shelves, each with 17 linearly spaced harmonics: 272 sections in the main list, 136
// in the linear-phase list. In the Linear-phase mode (and on a thread that does not process),
// returns once the processor's own thread has made the list's frame tables (within a minute),
// so that every run starts with them.
void SetStressBands(EqualizerEffect& effect);

// Runs one channel through the effect in blocks of the given sizes (cycled); in place when
// inPlace is set.
std::vector<float> RunThrough(EqualizerEffect& effect, const std::vector<float>& input,
                              const std::vector<int32_t>& blockSizes = {512}, bool inPlace = false);
// A unit impulse at position, within a signal of length samples.
std::vector<float> Impulse(int32_t length, int32_t position = 0);
// Uniform noise in -0.5..0.5 from a fixed seed.
std::vector<float> Noise(int32_t length, uint32_t seed = 1);

// The DFT bins 0..L/2 of L samples from x (FFTW, double precision).
std::vector<Complex> Dft(const float* x, int32_t length);

// The largest |measured - expected| over the bins of a DFT of length L at rate fs, relative
// to the largest |expected|.
double RelativeResponseError(const std::vector<Complex>& dft, int32_t length, double fs,
                             const std::vector<Design>& designs);

} // namespace yeqtest
