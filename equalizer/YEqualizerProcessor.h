#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/filters/YFilterSectionState.h"
#include "dsp/filters/YRingDelay.h"
#include "dsp/spectral/YAudioFFTProcessor.h"
#include "dsp/spectral/YAudioOverlapAdd.h"
#include "dsp/spectral/YSignalWindow.h"
#include "equalizer/YEqualizerBase.h"

// The audio processing of the model: up to 8 channels in one of three modes, each with a
// latency of N = 32768 samples.
//   0 Normal: the main list run forwards over the delayed input (minimum phase);
//   1 Linear-phase: the linear-phase list run backwards over overlapping windowed frames and
//     forwards over the result (zero phase);
//   2 Linear-phase FFT based: 32768-point frames multiplied by the main list's magnitude.
// The global high-pass and low-pass groups follow in every mode.
//
// Rebuilds are made outside the processing and handed over whole. On the thread that
// processes, UpdateFilters only marks the filters changed, and the next block rebuilds them
// (in the FFT mode at most once per hop, as the magnitude table is the costly part).
class YEqualizerProcessor : public YEqualizerBase
{
public:
    static constexpr int32_t MaxChannels = 8;
    static constexpr int32_t FrameSize = 32768; // N: the frame, the FFT size and the latency
    static constexpr int32_t BlockSize = 16384; // H: the Linear-phase block
    static constexpr int32_t FadeLength = 8192; // F: the Linear-phase fade
    static constexpr int32_t FFTOverlap = 16;   // hop N / 16 in the FFT mode

    class ChannelProcessor;

    YEqualizerProcessor();
    ~YEqualizerProcessor() override;

    void UpdateFilters() override;
    // Frees the section states of a channel (its main and pass-group states).
    virtual void ReleaseSectionStates(int32_t channel);
    // Returns a channel to silence for a new format: fresh section states, the FFT
    // processor at N, the overlap processor cleared and the delays silent at N samples.
    virtual void ResetChannel(int32_t channel);
    // Prepares a channel for the current mode; a mode change restarts its delays.
    virtual void PrepareChannel(int32_t channel);
    void ResetAllChannels(int32_t channelCount);
    // Gives the buffers room for blocks of up to count samples, so that no block of that
    // size allocates (set-up code; a larger block grows them at its first occurrence).
    void ReserveBlockSize(int32_t count);

    // The latency in samples: the FFT size of channel 0's FFT processor (N once the channels
    // were reset, 1024 before).
    int32_t GetLatency() const;

    ChannelProcessor& Channel(int32_t index) { return *m_channels[index]; }

protected:
    void CompleteFilterSet(YEqualizerFilterSet& set) override;
    // The start of a block on the processing thread: a pending rebuild when it may run, then
    // the newest filters.
    const YEqualizerFilterSet& BeginBlock(int32_t count);
    // One channel in the mode of the filters, then the pass groups.
    void ProcessChannel(int32_t channel, const YEqualizerFilterSet& filters, const float* input,
                        float* output, int32_t count);
    // The Linear-phase frame operation of the overlap processor.
    void ProcessFrame(const YEqualizerFilterSet& filters, float* frame, int32_t length);

private:
    friend class ChannelProcessor;

    void ProcessNormal(ChannelProcessor& channel, const YEqualizerFilterSet& filters,
                       const float* input, float* output, int32_t count);
    void ProcessLinearPhase(ChannelProcessor& channel, const YEqualizerFilterSet& filters,
                            const float* input, float* output, int32_t count);
    void ProcessFFT(ChannelProcessor& channel, const YEqualizerFilterSet& filters,
                    const float* input, float* output, int32_t count);

    std::unique_ptr<ChannelProcessor> m_channels[MaxChannels];
    // W: a 16384-point complementary Hann, W(i) + W(i + F) = 1.
    YSignalWindow m_fadeWindow;
    // cos w, sin w, cos 2w and sin 2w of w = 2 pi i / N for i = 0 .. N / 2, and the squared
    // magnitudes being built.
    std::vector<double> m_cosines;
    std::vector<double> m_sines;
    std::vector<double> m_cosines2;
    std::vector<double> m_sines2;
    std::vector<double> m_squaredMagnitudes;
    std::vector<float> m_magnitudeTables[FilterSetCount];
    std::vector<float> m_temporary; // the dry/wet mix, grown only
    // The thread that processes, and the samples it processed since the last rebuild it made.
    std::atomic<std::thread::id> m_processingThread{};
    int64_t m_samplesSinceRebuild = 0;
};

// One channel's state.
class YEqualizerProcessor::ChannelProcessor
{
public:
    explicit ChannelProcessor(YEqualizerProcessor& owner);
    ~ChannelProcessor();
    ChannelProcessor(const ChannelProcessor&) = delete;
    ChannelProcessor& operator=(const ChannelProcessor&) = delete;

    // Frees every section state.
    void DestroySections();
    // Gives every state its filter (with unit taps), so that processing never creates one.
    void CreateSections();
    // Zeros every section state's history, keeping the states.
    void ClearSections();

    // Calls f for every section state: the lists' and the pass groups'.
    template <typename F> void ForEachState(F f)
    {
        for (YFilterSectionState& state : sections)
            f(state);
        for (YFilterSectionState& state : highPass)
            f(state);
        for (YFilterSectionState& state : lowPass)
            f(state);
    }

    YFilterSectionState sections[YEqualizerMaxSections];
    YFilterSectionState highPass[YEqualizerPassGroupSections];
    YFilterSectionState lowPass[YEqualizerPassGroupSections];

    class FFTProcessorType : public YAudioFFTProcessor
    {
    public:
        void ProcessSpectrum(int32_t size, float* spectrum) override;
        const float* magnitudes = nullptr; // set for each block
    };
    class OverlapPhaseProcessorType : public YAudioOverlapAdd
    {
    public:
        explicit OverlapPhaseProcessorType(YEqualizerProcessor& owner) : m_owner(owner) {}
        void ProcessBlock(float* block, int32_t length) override;
        const YEqualizerFilterSet* filters = nullptr; // set for each block

    private:
        YEqualizerProcessor& m_owner;
    };

    bool prepared = false; // reset for a format: its states exist
    std::unique_ptr<FFTProcessorType> fft;
    OverlapPhaseProcessorType overlap;
    // The Linear-phase blocks: the input being gathered and the output of the block before,
    // being handed out, both at blockPosition; a full block is processed and the two swap.
    // The output is the input delayed by H, and the overlap adds the other H.
    std::vector<float> blockInput;
    std::vector<float> blockOutput;
    int32_t blockPosition = 0;
    // Silences both blocks and starts a new one.
    void ClearBlocks();
    YRingDelay dryDelay;   // the Linear-phase dry path, N samples
    YRingDelay inputDelay; // the Normal mode's input, N samples
};
