/*
 * Matches the loudness of processed audio to that of the audio that went in, block by block.
 * Measure reduces a block of either side to one weighted mean-square signal and adds it to that
 * side's window; ProcessOutput compares the two window means and ramps the gain. Init comes first,
 * since without a channel count nothing is measured, and MeasureInput should precede ProcessOutput
 * so that both windows cover the same block. The sides have separate filter states and windows but
 * share the coefficients and both scratch buffers, so their measurements must not overlap.
 */
#include "dsp/filters/YAGCProcessor.h"

#include <algorithm>
#include <cmath>

#include "dsp/filters/YGainRamp.h"
#include "vector/YVecAddProduct.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecSquare.h"

namespace
{

constexpr double TwoPi = 6.283185307179586;

// Sets a section's fields and cos w and alpha from them, as the designs of the section list
// do, and computes its coefficients with the amplitude a.
void DesignSection(YAudioFilters::Filter<double>& section, int32_t type, double gainDb,
                   double frequency, double sampleRate, double q, double a)
{
    // Limiting comes first so that the stored fields and the coefficients rest on the same values.
    YAudioFilters::Filter<double>::LimitDesign(frequency, sampleRate, q);
    section.type = type;
    section.gain = gainDb;
    section.frequency = frequency;
    section.sampleRate = sampleRate;
    section.q = q;
    // For 1501.5 Hz at 48000 Hz and q 0.7072, w is about 0.1966, cosW 0.981 and alpha 0.138.
    const double w = TwoPi * frequency / sampleRate;
    section.cosW = std::cos(w);
    section.alpha = std::sin(w) / (2.0 * q);
    section.ComputeCoefficients(a);
}

} // namespace

YAGCProcessor::YAGCProcessor()
{
    m_inputWindow.SetLength(1.0);
    m_outputWindow.SetLength(1.0);
    m_kWeighting.count = 2;
}

void YAGCProcessor::DesignKWeighting(double sampleRate)
{
    // The amplitude is 10^(4/40), about 1.259, the square root of the 4 dB gain, so the two
    // arguments must change together.
    DesignSection(m_kWeighting.sections[0], FilterType::HighShelf, 4.0, 1501.5, sampleRate, 0.7072,
                  std::pow(10.0, 0.1));
    YAudioFilters::Filter<double>& highPass = m_kWeighting.sections[1];
    DesignSection(highPass, FilterType::HighPass, 0.0, 38.05, sampleRate, 0.5, 1.0);
    // A factor of about 1.005. Scaling only the b coefficients raises the level without altering
    // the filter's shape, and it must follow DesignSection, which computes them afresh.
    const double offset = std::pow(10.0, 0.00216);
    highPass.b0 *= offset;
    highPass.b1 *= offset;
    highPass.b2 *= offset;
    m_kWeighting.count = 2;
}

int32_t YAGCProcessor::Init(double sampleRate, int32_t channels, int32_t maximumBlockLength)
{
    // The negated test also catches NaN, which a plain comparison with zero would let through.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
    {
        sampleRate = YAudioFilters::FallbackSampleRate;
    }
    m_sampleRate = sampleRate;
    m_channelCount = std::clamp(channels, int32_t{0}, MaximumChannels);
    m_inputWindow.SetLength(sampleRate * WindowTime);
    m_outputWindow.SetLength(sampleRate * WindowTime);
    DesignKWeighting(sampleRate);
    // The states are prepared from the section list, so this has to follow DesignKWeighting.
    for (int32_t c = 0; c < m_channelCount; ++c)
    {
        m_inputStates[c].Reset();
        m_outputStates[c].Reset();
        m_kWeighting.Prepare(m_inputStates[c].states);
        m_kWeighting.Prepare(m_outputStates[c].states);
        if (m_delayLength > 0)
        {
            m_delays[c].SetLength(m_delayLength);
        }
    }
    m_sumBuffer.Reserve(maximumBlockLength);
    m_channelBuffer.Reserve(maximumBlockLength);
    m_lastGain = 0.0;
    // 96000 samples at 48000 Hz; the cap keeps the conversion to int32_t in range at extreme
    // rates.
    m_warmUp = static_cast<int32_t>(std::min(sampleRate * WarmUpTime, 2147483647.0));
    return m_warmUp;
}

void YAGCProcessor::Measure(const float* const* channels, int32_t len, int32_t channelCount,
                            YFilterSectionStatePair* states, YAudioFilters::Delay<float>* delays,
                            YRunningSum& window)
{
    const int32_t count = std::min({channelCount, m_channelCount, MaximumChannels});
    if (len < 1 || count < 1)
    {
        return;
    }
    // Longer blocks than Init reserved for still work; only they allocate.
    m_sumBuffer.Reserve(len);
    m_channelBuffer.Reserve(len);
    float* sum = m_sumBuffer.Data();
    float* weighted = m_channelBuffer.Data();
    for (int32_t c = 0; c < count; ++c)
    {
        const float* x = channels[c];
        if (delays != nullptr)
        {
            delays[c].Process(x, weighted, len);
            // From here the filter works in place on the delayed copy, leaving the caller's
            // samples untouched.
            x = weighted;
        }
        m_kWeighting.Process(states[c].states, x, weighted, len);
        // The first channel overwrites what the last call left in the sum; the others add to it.
        if (c == 0)
        {
            YVecSquare(weighted, sum, len);
        }
        else
        {
            YVecAddProduct(weighted, weighted, sum, len);
        }
    }
    // Divides by the channels measured, not those passed in: with 10 given and 8 measured the
    // factor is 1/8.
    YVecScaleInPlace(static_cast<float>(1.0 / count), sum, len);
    window.Add(sum, len);
}

void YAGCProcessor::MeasureInput(const float* const* channels, int32_t len, int32_t channelCount)
{
    Measure(channels, len, channelCount, m_inputStates, m_delayLength > 0 ? m_delays : nullptr,
            m_inputWindow);
}

void YAGCProcessor::ProcessOutput(float* const* channels, int32_t len, int32_t channelCount)
{
    if (len < 1 || channelCount < 1)
    {
        return;
    }
    // Measured before the gain is applied, so the gain does not feed back into its own
    // calculation.
    Measure(channels, len, channelCount, m_outputStates, nullptr, m_outputWindow);
    const double out = m_outputWindow.Mean();
    double g = 1.0;
    // Negated so that a NaN mean enters the branch and reaches the check below. Input mean 0.04
    // against output mean 0.01 gives gain 2; a silent input gives 0, raised to MinimumGain.
    if (!(out < SilenceLevel))
    {
        g = std::clamp(std::sqrt(m_inputWindow.Mean() / out), MinimumGain, MaximumGain);
    }
    // A NaN level (a NaN sample in a window) keeps the gain where it was.
    if (!std::isfinite(g))
    {
        g = m_lastGain;
    }
    // The limit holds for the whole block in which the count runs out: with 100 samples left, a
    // block of 512 is still limited and leaves -412, which ends the warm-up.
    if (m_warmUp > 0)
    {
        g = std::min(g, 1.0);
        m_warmUp -= len;
    }
    // From gain 1 to 0.5 over 100 samples the step is -0.005. Channels beyond the measured ones
    // get the same ramp, which keeps their balance.
    const double step = (g - m_lastGain) / len;
    for (int32_t c = 0; c < channelCount; ++c)
    {
        YApplyGainRamp(channels[c], channels[c], len, static_cast<float>(m_lastGain),
                       static_cast<float>(step));
    }
    // Updated only after the loop, because each channel's ramp starts from the old value.
    m_lastGain = g;
}
