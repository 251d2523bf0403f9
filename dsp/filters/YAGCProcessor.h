#pragma once

#include <cstdint>

#include "dsp/filters/YAudioFiltersDelay.h"
#include "dsp/filters/YFilterSectionList.h"
#include "dsp/filters/YFilterSectionState.h"
#include "dsp/filters/YGrowableFloatBuffer.h"
#include "dsp/filters/YRunningSum.h"

// The kernel states of one channel's two K-weighting sections.
struct YFilterSectionStatePair
{
    YFilterSectionState states[2];

    void Reset()
    {
        states[0].Reset();
        states[1].Reset();
    }
};

// Automatic gain compensation: scales the effect's output so that its loudness follows the
// input's. Both sides are K-weighted, squared, averaged over the channels and summed over a
// 0.4 s window; the gain sqrt(input mean / output mean), limited to 0.01..100, is ramped
// across each output block from the previous block's gain. The input is delayed by the
// plug-in's latency so that both windows see the same moment. During the first two seconds
// after Init the gain may lower the output but not raise it.
//
// Called on the audio thread under the owner's processing lock; Init is set-up code and
// allocates, MeasureInput and ProcessOutput do not once Init reserved the block length.
class YAGCProcessor
{
public:
    static constexpr int32_t MaximumChannels = 8;
    static constexpr double WindowTime = 0.4; // seconds
    static constexpr double WarmUpTime = 2.0; // seconds
    static constexpr double MinimumGain = 0.01;
    static constexpr double MaximumGain = 100.0;
    // An output mean square below this counts as silence and gets gain 1.
    static constexpr double SilenceLevel = 1e-10;

    YAGCProcessor();

    // The input delay in samples (the plug-in's latency); takes effect at the next Init.
    void SetDelayLength(int32_t samples) noexcept { m_delayLength = samples > 0 ? samples : 0; }
    int32_t DelayLength() const noexcept { return m_delayLength; }

    // Prepares for a sample rate (not positive or not finite: 44100) and channels (limited to
    // 0..8): empties both windows, designs the K-weighting and creates its kernel states,
    // sets the input delays and reserves the buffers for blocks of maximumBlockLength
    // samples. The next output fades in from silence. Returns the warm-up length in samples.
    int32_t Init(double sampleRate, int32_t channels, int32_t maximumBlockLength);
    // Designs the two K-weighting sections: a +4 dB high shelf at 1501.5 Hz and a high pass
    // at 38.05 Hz, with the published 48 kHz response's small gain offset.
    void DesignKWeighting(double sampleRate);

    // Measures len samples of each input channel (the buffers are not changed). Channels
    // beyond those of Init (and beyond 8) are not measured; 0 channels measure nothing.
    void MeasureInput(const float* const* channels, int32_t len, int32_t channelCount);
    // Measures len samples of each output channel and scales all channelCount channels in
    // place by the gain ramp.
    void ProcessOutput(float* const* channels, int32_t len, int32_t channelCount);

    YRunningSum& InputWindow() noexcept { return m_inputWindow; }
    YRunningSum& OutputWindow() noexcept { return m_outputWindow; }
    const YFilterSectionList<double, 2>& KWeighting() const noexcept { return m_kWeighting; }
    // The gain at the end of the last output block.
    double LastGain() const noexcept { return m_lastGain; }
    int32_t WarmUp() const noexcept { return m_warmUp; }
    double SampleRate() const noexcept { return m_sampleRate; }
    int32_t ChannelCount() const noexcept { return m_channelCount; }

private:
    void Measure(const float* const* channels, int32_t len, int32_t channelCount,
                 YFilterSectionStatePair* states, YAudioFilters::Delay<float>* delays,
                 YRunningSum& window);

    YRunningSum m_inputWindow;
    YRunningSum m_outputWindow;
    YFilterSectionList<double, 2> m_kWeighting;
    YFilterSectionStatePair m_inputStates[MaximumChannels];
    YFilterSectionStatePair m_outputStates[MaximumChannels];
    YGrowableFloatBuffer m_sumBuffer;
    YGrowableFloatBuffer m_channelBuffer;
    YAudioFilters::Delay<float> m_delays[MaximumChannels];
    int32_t m_warmUp = 0;
    double m_sampleRate = 0.0;
    int32_t m_channelCount = 0;
    double m_lastGain = 0.0;
    int32_t m_delayLength = 0;
};
