#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dsp/filters/YRingDelay.h"
#include "dsp/spectral/YAudioFFTProcessor.h"
#include "dsp/spectral/YSignalWindow.h"
#include "equalizer/YEqualizerBase.h"
#include "equalizer/YLinearPhaseFrames.h"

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
// (in the FFT mode at most once per hop, as the magnitude table is the costly part). The
// Linear-phase frames' tables are never made on that thread: its rebuild shares those of the
// same list, or leaves them to a thread of the processor's own, which makes them once the
// bands have stopped changing; so do rebuilds elsewhere for lists whose tables are costly.
class YEqualizerProcessor : public YEqualizerBase
{
public:
    static constexpr int32_t MaxChannels = 8;
    static constexpr int32_t FrameSize = 32768; // N: the frame, the FFT size and the latency
    static constexpr int32_t BlockSize = 16384; // H: the Linear-phase block
    static constexpr int32_t FadeLength = 8192; // F: the Linear-phase fade
    static constexpr int32_t FFTOverlap = 16;   // hop N / 16 in the FFT mode
    // The filter states of a channel: the lists' sections, then the high-pass and the
    // low-pass group's.
    static constexpr int32_t HighPassStates = YEqualizerMaxSections;
    static constexpr int32_t LowPassStates = HighPassStates + YEqualizerPassGroupSections;
    static constexpr int32_t StateCount = LowPassStates + YEqualizerPassGroupSections;

    class ChannelProcessor;

    YEqualizerProcessor();
    ~YEqualizerProcessor() override;

    // Silences the filter states of a channel (its lists' and pass groups').
    virtual void ReleaseSectionStates(int32_t channel);
    // Returns a channel to silence for a new format: silent filter states, the FFT
    // processor at N, the Linear-phase frames cleared and the delays silent at N samples.
    virtual void ResetChannel(int32_t channel);
    // Prepares a channel for the current mode; a mode change restarts its delays.
    virtual void PrepareChannel(int32_t channel);
    // Resets channels 0 .. count - 1 and lays their filters out for that many channels; the
    // Linear-phase frames start from a new block, as a fresh processor's.
    void ResetAllChannels(int32_t channelCount);
    // The host's largest block (set-up code). No block allocates whatever its size; the
    // Linear-phase frames are spread over the blocks where a frame's whole pass would take a
    // large part of the largest one (or its size is unknown).
    void ReserveBlockSize(int32_t count);

    // The latency in samples: N once the channels were reset, 1024 before.
    int32_t GetLatency() const;

    // Whether the last published set holds its list's Linear-phase tables, once a rebuild under
    // way has ended (never on the processing thread: it may wait).
    bool PublishedFrameTables();

    ChannelProcessor& Channel(int32_t index) { return *m_channels[index]; }
    // The Linear-phase frames a channel runs in (after a block, on the processing thread).
    const YLinearPhaseFrames& LinearFrames(int32_t channel) const
    {
        return m_linear[channel / m_lanes];
    }

protected:
    void RequestFilters() override;
    void CompleteFilterSet(YEqualizerFilterSet& set) override;
    // The start of a block on the processing thread: a pending rebuild when it may run, then
    // the newest filters.
    const YEqualizerFilterSet& BeginBlock(int32_t count);
    // The channels in the mode of the filters, then the pass groups. A null input is
    // silence; a null output is not written.
    void ProcessChannels(const YEqualizerFilterSet& filters, const float* const* inputs,
                         float* const* outputs, int32_t count, int32_t channels);

private:
    friend class ChannelProcessor;

    // Up to this many samples of each channel are processed at a time, interleaved.
    static constexpr int32_t Chunk = 1024;
    // How long the bands stay unchanged before the tables of a list the processing thread
    // rebuilt are made.
    static constexpr int32_t TableSettleMilliseconds = 50;

    // Whether the Linear-phase frames of a list are spread over the host's blocks: where a
    // frame's whole pass would take a large part of the largest block's time. The whole pass
    // is cheaper in all.
    bool SpreadFrames(const YEqualizerFilterSet& filters) const;
    // A rebuild that makes no tables: those of the last published set when its list is the
    // same (true), else none.
    bool TakeLatestTables(YEqualizerFilterSet& set);
    // Under the rebuild lock: whether no set but `except` holds the tables and no frame uses
    // them.
    bool TablesFree(const YLinearPhaseTables& tables, const YEqualizerFilterSet* except);
    // A rebuild elsewhere: tables the set may fill, free of all else and, but on the table
    // thread, holding its list already; the set's own where they may, else those that hold the
    // least. On the table thread, the others that are free and grew for a long list give that
    // memory back.
    YLinearPhaseTables* TablesToFill(const YEqualizerFilterSet& set);
    // Room for a short list in the tables first .. first + count - 1 that are free (set-up code,
    // under the rebuild lock).
    void ReserveTables(int32_t first, int32_t count);
    // Asks the table thread for a rebuild with tables, without waiting (the processing thread).
    void RequestTables();
    // The table thread: a rebuild with tables once the bands have held still after a request.
    void MakeTablesApart();
    // That thread's completion of a set: this class's own, with no virtual call, since the
    // object may be in its destruction while the thread ends.
    static void CompleteApart(YEqualizerBase& model, YEqualizerFilterSet& set);
    void StartTableThread();
    void StopTableThread();

    // Channels in vector lanes: groups of m_lanes channels (2 for up to two channels, else 4).
    int32_t Groups(int32_t channels) const { return (channels + m_lanes - 1) / m_lanes; }
    double* States(int32_t group, int32_t first)
    {
        return m_states.data() + (group * StateCount + first) * 2 * m_lanes;
    }
    float* Work(int32_t group) { return m_work.data() + group * Chunk * m_lanes; }
    // Whether channel c takes part in a block: prepared and inside the processed count.
    bool Usable(int32_t c, int32_t channels) const;
    void ClearChannelStates(int32_t channel);
    // A channel back to silence, keeping its latency.
    void RestartChannel(int32_t channel);
    // Gives a group its Linear-phase buffers, and frees those of a mode not in use (set-up
    // code).
    void SizeLinearPhaseGroup(int32_t group);
    void FreeLinearPhaseGroups();
    // Makes the buffers of the current mode for a channel and frees the others' (set-up code).
    void MakeModeBuffers(int32_t channel);
    // Makes the tables of the FFT mode, or frees them; lets the Linear-phase tables be made, or
    // frees those no frame uses (set-up code).
    void MakeMagnitudeTables(bool inUse);
    void MakeSpreadTables(bool inUse);
    uint32_t TableLockTimeout() const;

    // Copies n samples of a group's channels, from position at of each source, into their
    // lanes of data (a missing source or channel gives silence), and back to the targets.
    void Interleave(const float* const* sources, int32_t at, int32_t n, int32_t group,
                    int32_t channels, float* data);
    void Deinterleave(const float* data, int32_t n, int32_t group, int32_t channels,
                      float* const* targets, int32_t at);
    // The pass groups over a group's interleaved samples.
    void RunPassGroups(const YEqualizerFilterSet& filters, float* data, int32_t n, int32_t group);

    void ProcessNormal(const YEqualizerFilterSet& filters, const float* const* inputs,
                       float* const* outputs, int32_t count, int32_t channels);
    void ProcessLinearPhase(const YEqualizerFilterSet& filters, const float* const* inputs,
                            float* const* outputs, int32_t count, int32_t channels);
    void ProcessFFT(const YEqualizerFilterSet& filters, const float* const* inputs,
                    float* const* outputs, int32_t count, int32_t channels);
    // The Linear-phase buffers silent and a new block started.
    void ClearBlocks();

    std::unique_ptr<ChannelProcessor> m_channels[MaxChannels];
    // W: a 16384-point complementary Hann, W(i) + W(i + F) = 1; one table for the process.
    const YSignalWindow& m_fadeWindow;
    // The FFT mode's tables, while it is set up.
    std::vector<float> m_magnitudeTables[FilterSetCount];
    std::vector<float> m_temporary; // the dry path of each channel for one chunk
    // The lanes: the filter states of every group (s1 of each lane, then s2, per state), the
    // interleaved work of a chunk per group.
    int32_t m_lanes = 2;
    bool m_reset = false;
    int32_t m_largestBlock = 0; // the host's, 0 while unknown
    std::vector<double> m_states;
    std::vector<float> m_work;
    // The Linear-phase frames of each group, and the tables the sets and frames share: as many
    // as they can hold at once, each set one and each group's frames two, so that a rebuild
    // always finds one to fill.
    YLinearPhaseFrames m_linear[MaxChannels / 2];
    static constexpr int32_t TableCount = FilterSetCount + 2 * (MaxChannels / 2);
    YLinearPhaseTables m_tables[TableCount];
    bool m_spreadInUse = false; // while the mode is set up
    std::vector<float> m_input; // a chunk of the input, interleaved
    // The thread that processes, and the samples it processed since the last rebuild it made.
    std::atomic<std::thread::id> m_processingThread{};
    int64_t m_samplesSinceRebuild = 0;
    // The table thread, made with the Linear-phase tables and kept until the end; its
    // requests (counted, and a flag set while one waits) and its stop.
    std::thread m_tableThread;
    std::atomic<uint32_t> m_tableRequests{0};
    std::atomic<bool> m_tablesRequested{false};
    std::mutex m_tableMutex;
    std::condition_variable m_tableStopped;
    bool m_tableStop = false;
};

// One channel's state.
class YEqualizerProcessor::ChannelProcessor
{
public:
    ChannelProcessor();
    ChannelProcessor(const ChannelProcessor&) = delete;
    ChannelProcessor& operator=(const ChannelProcessor&) = delete;

    class FFTProcessorType : public YAudioFFTProcessor
    {
    public:
        // The transforms' own passes apply the table; without one the spectrum stays as it is.
        const float* SpectrumFactors(int32_t) override { return magnitudes; }
        const float* magnitudes = nullptr; // set for each block
    };

    bool prepared = false; // reset for a format
    // Each mode's own, made while the mode is set up: the FFT processor, the Linear-phase dry
    // path and the Normal mode's input delay, N samples each.
    std::unique_ptr<FFTProcessorType> fft;
    std::unique_ptr<YRingDelay> dryDelay;
    std::unique_ptr<YRingDelay> inputDelay;
};
