#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "dsp/filters/YFilterSectionList.h"
#include "dsp/filters/YFilterSectionState.h"
#include "dsp/spectral/YAlignedArrayT.h"
#include "dsp/spectral/YRealFFT.h"
#include "dsp/spectral/YSignalWindow.h"
#include "foundation/YEventTarget.h"
#include "foundation/YList.h"
#include "foundation/YNameTable.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YSynchronizer.h"

// Which channels Feed analyses, stored by the names of YSpectralAnalyzerChannelModeNames.
enum YSpectralAnalyzerChannelMode : int32_t
{
    YSpectralAnalyzerChannelLeft = 0,
    YSpectralAnalyzerChannelRight = 1,
    YSpectralAnalyzerChannelMix = 2,
    YSpectralAnalyzerChannelLeftAndRight = 3,
};

extern const YNameTable YSpectralAnalyzerChannelModeNames;
// An empty text, or one that is no name, gives 2 ("Mix").
int32_t YParseSpectralAnalyzerChannelMode(const YString& text);
// clang-format off
template <> struct YEnumNames<YSpectralAnalyzerChannelMode>
    : YEnumNamesOf<YSpectralAnalyzerChannelModeNames, YParseSpectralAnalyzerChannelMode, 4> {};
// clang-format on

// The analyzer's audio side. Feed takes the equalizer's channel buffers, mixes or selects
// them by the channel mode, brings rates above 100 kHz down to 50 kHz or more and cuts the
// result into overlapping blocks of N samples; each block is windowed, transformed, turned
// into N/2 natural-log magnitudes and handed to up to four block processors per level. In
// the multi-resolution mode five levels run, each fed by the one before through a
// half-band low pass and a decimation by 2. Spectra leave the engine as Points linear
// magnitudes on a logarithmic frequency axis from 20 Hz to the top display frequency
// (GetSpectrum); in the multi-resolution mode each level serves a range of those points
// and neighbouring levels cross-fade in the log domain. A sample that is not finite is
// read as 0, and a block whose magnitudes are not finite reaches no processor.
//
// Threads. Feed and FeedSilence run on the audio thread and, once the engine is prepared,
// allocate nothing, throw nothing and never wait: the channel analyses' locks are only
// tried, and a spectrum that misses its lock waits in its level's pending slot for the next
// block that gets it (a second miss overwrites it and counts a lost block). Prepare and
// CreateBlockProcessors run on set-up threads: they allocate before they lock and, under
// the settings lock (the equalizer's processing lock, held by the audio thread while it
// feeds) and the channel locks, only swap and set counters; what they replace is freed
// after the locks are released. They are serialised among themselves by the engine's
// preparation lock, which callers must not take while holding the settings lock: call them
// outside it. ResetChannel takes the settings and the channel lock. GetSpectrum, on a
// reading thread, holds a channel analysis's read-out lock (which the audio thread never
// takes) and the channel lock only while it copies the processors' results. Lock order:
// preparation, read-out, settings, channel.
template <typename T, int32_t Points> class YSpectralAnalyzerT : public YEventTarget
{
    static_assert(std::is_same_v<T, float>, "the analyzer runs on float samples");

public:
    static constexpr int32_t DisplayPoints = Points;
    static constexpr int32_t LevelCount = 5;
    static constexpr int32_t ProcessorKindCount = 4;
    static constexpr int32_t SectionCount = 4;
    // Feed works in pieces of at most this many samples, the size of its mix and
    // decimation buffers.
    static constexpr int32_t FeedChunk = 4096;
    static constexpr int32_t SmallestFFTSize = 16;
    static constexpr int32_t LargestFFTSize = 1 << 18;
    // At most this many points are transformed per second of level-0 input.
    static constexpr double PointsPerSecondBudget = 16777216.0;
    // ln 1e-10, the floor of the log magnitudes.
    static constexpr float LogFloor = -23.025850f;

    enum ProcessorKind : int32_t
    {
        ProcessorAverage = 0,
        ProcessorAverageInfinite = 1,
        ProcessorMaximum = 2,
        ProcessorMaximumInfinite = 3,
    };

    // A magnitude record: the N/2 values of one spectrum.
    using Spectrum = YAlignedArrayT<float>;
    // Four float biquad sections: an 8th-order Butterworth low pass.
    using LowPassDesign = YFilterSectionList<float, SectionCount>;

    class BlockProcessor;
    class BlockProcessorAverage;
    class BlockProcessorAverageInfinite;
    class BlockProcessorMaximum;
    class BlockProcessorMaximumInfinite;
    class ChannelAnalysis;
    // The display math of the graphs (YSpectralAnalyzerDisplayMath.h): the settings applied
    // to a spectrum, the value functions sampled by the curves, and one curve's values with
    // their release and levels.
    class PostProcessor;
    class Interpolator;
    class DisplayValues;

    // The display points each level serves in the multi-resolution mode: level L covers
    // LevelFrom(L) .. LevelTo(L), fades in over LevelFrom(L) .. LevelTo(L + 1) and out over
    // LevelFrom(L - 1) .. LevelTo(L). The boundaries are trunc(Points j / 5) - 1 (at least
    // 0) for j = 0 .. 5.
    static constexpr int32_t LevelBoundary(int32_t j) noexcept
    {
        const int32_t b = static_cast<int32_t>(int64_t{Points} * j / LevelCount) - 1;
        return b > 0 ? b : 0;
    }
    static constexpr int32_t LevelFrom(int32_t level) noexcept
    {
        return LevelBoundary(level < 3 ? 3 - level : 0);
    }
    static constexpr int32_t LevelTo(int32_t level) noexcept
    {
        return LevelBoundary(LevelCount - level);
    }
    // The lowest display frequency, Hz.
    static constexpr double LowestDisplayFrequency = 20.0;

    // Turns the N/2 bins of a spectrum into points spaced evenly on a logarithmic frequency
    // axis: point i of count lies at 10^(log low + (i + 0.5)(log high - log low) / count)
    // Hz, at the fractional bin min(f, (rate - 2) / 2)(2 / rate)(N / 2).
    class DisplayMapping
    {
    public:
        // Recomputes the point frequencies when the count (limited to 0 .. Points) or the
        // range changed.
        void SetFrequencies(int32_t count, double low, double high);
        // The frequencies, then the bin positions for N and the rate where anything changed.
        void Build(int32_t fftSize, double rate, double low, double high, int32_t count);
        // Whether Build with these arguments would change the mapping.
        bool Changes(int32_t fftSize, double rate, double low, double high,
                     int32_t count) const noexcept;
        // Writes GetCount() values: points closer than a bin interpolate geometrically
        // between their two bins; wider points take the largest (or with useMaximum off,
        // the mean) of the bins nearer to them than to either neighbour, from the midpoint
        // to the point below to the midpoint to the point above; points whose positions
        // stop rising read 0. No bin at or above binCount is read: the last bin is its own
        // upper neighbour.
        void Apply(const float* bins, int32_t binCount, float* out, bool useMaximum) const noexcept;

        // The frequency where point j - 1 ends and point j begins: low for 0, high for the
        // count.
        double GetEdge(int32_t j) const noexcept;
        int32_t GetCount() const noexcept { return m_count; }
        const float* GetFrequencies() const noexcept { return m_frequencies; }
        const float* GetPositions() const noexcept { return m_positions; }
        double GetLow() const noexcept { return m_low; }
        double GetHigh() const noexcept { return m_high; }
        double GetPointsPerDecade() const noexcept { return m_pointsPerDecade; }
        int32_t GetFFTSize() const noexcept { return m_fftSize; }
        double GetSampleRate() const noexcept { return m_sampleRate; }

    private:
        bool FrequenciesChange(int32_t count, double low, double high) const noexcept;

        float m_frequencies[Points] = {};
        int32_t m_count = 0;
        double m_low = 0.0;
        double m_high = 0.0;
        double m_logLow = 0.0;
        double m_logHigh = 0.0;
        double m_pointsPerDecade = 0.0;
        float m_positions[Points] = {};
        int32_t m_fftSize = 1;
        double m_sampleRate = 0.0;
    };

    // The main mapping (20 Hz to the top display frequency, Points points) and one per
    // level over the main mapping's frequencies of the points the level covers.
    struct DisplayMappingSet
    {
        DisplayMapping main;
        DisplayMapping levels[LevelCount];
    };

    // What CreateBlockProcessors sets up: the averaging time in seconds, the fraction of N
    // that consecutive blocks share (1 - 2^-k), the five levels, the log domain and which
    // processor kinds exist.
    struct ProcessorSettings
    {
        double averagingTime = 0.1;
        double overlap = 0.75;
        bool multiResolution = false;
        bool logDomain = true;
        bool enabled[ProcessorKindCount] = {true, false, false, false};
    };

    // Told after every level-0 block of the channel analyses it was added to, on the audio
    // thread with the channel analysis's lock held: keep it short and take no settings
    // lock. It is only called for blocks that got the lock and reached the processors.
    class Listener
    {
    public:
        Listener() = default;
        // Leaves every channel analysis it was added to.
        virtual ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

        virtual void OnBlock(ChannelAnalysis& analysis);
        // Leaves every channel analysis it was added to. A listener whose OnBlock reads its
        // own members calls it first in its destructor, before they go.
        void LeaveAnalyses();

    private:
        friend class ChannelAnalysis;
        YList<ChannelAnalysis*> m_analyses;
    };

    // Where a read-out collects processor results (one per level, N/2 values each) and the
    // copy Deharmonize works from. Sized when the channel analysis is set up, so reading
    // allocates nothing.
    struct ReadOutSet
    {
        Spectrum results[LevelCount];
        bool present[LevelCount] = {};
        Spectrum scratch;
        // What the results were collected for: N/2, the levels in use, the log domain.
        int32_t size = 0;
        int32_t levels = 0;
        bool logDomain = false;
    };

    // The samples of one level: the block being filled, the half-band states that feed the
    // next level, and the spectrum that missed its lock.
    struct AnalysisLevel
    {
        YAlignedArrayT<float> buffer; // capacity the next power of two of N
        int32_t blockSize = 0;
        int32_t fill = 0;
        YFilterSectionState halfBand[SectionCount];
        Spectrum pending;
        bool pendingFull = false;
        std::atomic<int64_t> analysed{0}; // spectra handed to the processors
        std::atomic<int64_t> lost{0};     // spectra overwritten in the pending slot
    };

    // One analysis stream (index 0: left, right or the mix; index 1: the right channel in
    // the "Left and right" mode). Its lock guards the processors and the listener list
    // between the audio thread and the read-out; the level buffers belong to the audio
    // thread and to the set-up under the settings lock.
    class ChannelAnalysis final : public YSynchronizer
    {
    public:
        ChannelAnalysis();
        ~ChannelAnalysis() override;
        ChannelAnalysis(const ChannelAnalysis&) = delete;
        ChannelAnalysis& operator=(const ChannelAnalysis&) = delete;

        uint32_t Acquire(uint32_t timeout) override { return m_lock.Acquire(timeout); }
        void Release() override { m_lock.Release(); }

        double GetAveragingTime() const noexcept { return m_averagingTime; }
        int32_t GetOverlapLength() const noexcept { return m_overlapLength; }
        bool IsMultiResolution() const noexcept { return m_multiResolution; }
        bool IsLogDomain() const noexcept { return m_logDomain; }
        // The FFT size the levels were set up for; 0 before the first set-up.
        int32_t GetPreparedSize() const noexcept { return m_preparedSize; }
        // The processor of a kind on a level; null when there is none.
        BlockProcessor* GetProcessor(int32_t level, int32_t kind) const noexcept;
        const AnalysisLevel& GetLevel(int32_t level) const noexcept { return m_levels[level]; }
        // The states of the input decimation's low-pass sections.
        const YFilterSectionState& GetInputState(int32_t section) const noexcept
        {
            return m_inputStates[section];
        }
        // Counts since the last set-up of the level.
        int64_t GetAnalysedBlocks(int32_t level) const noexcept;
        int64_t GetLostBlocks(int32_t level) const noexcept;

        // Listeners are told in the order they were added; adding one twice is ignored.
        void AddListener(Listener* listener);
        void RemoveListener(Listener* listener);
        int32_t GetListenerCount() const noexcept { return m_listeners.Count(); }

        // The set GetSpectrum reads into, guarded by the read-out lock; and the set the
        // listeners' GetBlockSpectrum reads into under the channel lock of the block.
        const ReadOutSet& GetReadOut() const noexcept { return m_readOut; }
        const ReadOutSet& GetBlockReadOut() const noexcept { return m_blockReadOut; }
        YSynchronizer& GetReadOutLock() noexcept { return m_readOutLock; }

    private:
        friend class YSpectralAnalyzerT;

        YLock m_lock;
        YLock m_readOutLock;
        ReadOutSet m_readOut;
        ReadOutSet m_blockReadOut;
        double m_averagingTime = 0.0;
        int32_t m_overlapLength = 0;
        bool m_multiResolution = false;
        bool m_logDomain = false;
        AnalysisLevel m_levels[LevelCount];
        std::unique_ptr<BlockProcessor> m_processors[LevelCount][ProcessorKindCount];
        YList<Listener*> m_listeners;
        YFilterSectionState m_inputStates[SectionCount];
        int32_t m_preparedSize = 0;
        // Index, within the next piece of input, of the next sample the input decimation
        // keeps: the analysis rate stays exactly r / d whatever the call sizes.
        int32_t m_decimationPhase = 0;
    };

    YSpectralAnalyzerT();
    ~YSpectralAnalyzerT() override;
    YSpectralAnalyzerT(const YSpectralAnalyzerT&) = delete;
    YSpectralAnalyzerT& operator=(const YSpectralAnalyzerT&) = delete;

    // Sets the engine up for the input rate r (Hz), the FFT size N (a power of two from
    // SmallestFFTSize to LargestFFTSize), the top display frequency and the time resolution
    // (0..1, which shortens the window toward 20 ms): the input decimation and its low pass,
    // the transform, the window and its gain, the work buffers and the half-band design.
    // What did not change stays, but for the samples the channel analyses hold: every
    // delay line and block buffer starts again from silence. On any failure (bad arguments,
    // no memory) the engine is left unprepared (N = 0, Feed ignores its input) and false is
    // returned.
    bool Prepare(double sampleRate, int32_t fftSize, int32_t topFrequency, double timeResolution);
    // Four Butterworth low-pass sections (Q from the 8th-order row) at the cutoff for the
    // rate; each section's change count grows by one.
    static void DesignLowPass(LowPassDesign& design, float cutoff, float rate);
    // Creates, keeps or deletes the processors of the channel analysis and sets its levels
    // up for the prepared N and analysis rate. Sizes that did not change keep their buffers
    // and what the processors accumulated; the samples held start again from silence, as
    // in Prepare. Does nothing before a successful Prepare; throws YException "Out of
    // memory." and then leaves the channel analysis as it was.
    void CreateBlockProcessors(ChannelAnalysis& analysis, const ProcessorSettings& settings);
    // Forgets what every processor of the channel analysis accumulated and the samples it
    // holds: every delay line starts from zero and every block buffer empty. Takes the
    // settings lock, then the channel lock.
    void ResetChannel(ChannelAnalysis& analysis);

    // Reading thread: the Points linear magnitudes of the channel analysis's processor of
    // the kind, after Deharmonize with the amount; zeros where the kind is not in use or
    // the channel analysis is not set up for the prepared size. Takes the analysis's
    // read-out lock, and its channel lock only to copy the processors' results. Throws
    // "Could not acquire mutex." when a lock cannot be taken.
    virtual void GetSpectrum(ChannelAnalysis& analysis, float* out, int32_t kind, double amount);
    // The same for a listener, only inside its OnBlock for that channel analysis (whose
    // lock the block holds), on the audio thread: it allocates nothing and takes no lock.
    void GetBlockSpectrum(ChannelAnalysis& analysis, float* out, int32_t kind,
                          double amount) noexcept;
    // Reading thread: the Points display-point frequencies (Hz), copied under the channel
    // analysis's read-out lock, which a preparation holds while it replaces them.
    void CopyDisplayFrequencies(ChannelAnalysis& analysis, float* out);
    // Multiplies Points display values by the prefilter gains; nothing here.
    virtual void ApplyPrefilter(float* values);
    // Weights each of n bins by the bins at about 2, 3 and 4 times its index (partner
    // 1 + (i - 1) h), by the amount 0..1, then restores the largest value. Works from a
    // copy in scratch, which must hold n values; with less room nothing happens.
    static void Deharmonize(float* spectrum, int32_t count, double amount,
                            Spectrum& scratch) noexcept;

    // Audio thread: count samples of channelCount channels; nothing for counts below 1,
    // null buffers or a closed gate.
    void Feed(const float* const* channels, int32_t count, int32_t channelCount) noexcept;
    // Audio thread: count samples of silence, through the same decimation as Feed.
    void FeedSilence(int32_t count) noexcept;

    // The gate of Feed and FeedSilence, flags read relaxed on the audio thread: they feed
    // while (enabled or sonogram) and a display is attached and not frozen. The applied
    // flags and the channel mode are the owner's copies of the settings it last applied.
    void SetAppliedEnabled(bool on) noexcept { m_appliedEnabled.store(on, Relaxed); }
    void SetAppliedSonogram(bool on) noexcept { m_appliedSonogram.store(on, Relaxed); }
    void SetFrozen(bool on) noexcept { m_frozen.store(on, Relaxed); }
    void SetDisplayAttached(bool on) noexcept { m_displayAttached.store(on, Relaxed); }
    void SetAppliedChannelMode(int32_t mode) noexcept { m_appliedChannelMode.store(mode, Relaxed); }
    bool IsAppliedEnabled() const noexcept { return m_appliedEnabled.load(Relaxed); }
    bool IsAppliedSonogram() const noexcept { return m_appliedSonogram.load(Relaxed); }
    bool IsFrozen() const noexcept { return m_frozen.load(Relaxed); }
    bool IsDisplayAttached() const noexcept { return m_displayAttached.load(Relaxed); }
    int32_t GetAppliedChannelMode() const noexcept { return m_appliedChannelMode.load(Relaxed); }

    // The lock the audio thread holds while it feeds (not owned; null locks nothing).
    // Set at each processing set-up while the GUI thread may take the lock.
    void SetSettingsLock(YSynchronizer* lock) noexcept { YRelaxedStore(m_settingsLock, lock); }
    YSynchronizer* GetSettingsLock() const noexcept { return YRelaxedLoad(m_settingsLock); }
    // Serialises the set-up operations; take it before the settings lock.
    YSynchronizer& GetPreparationLock() noexcept { return m_preparationLock; }

    // The window type the next Prepare generates (the window keeps its length).
    void SetWindowType(YSignalWindowType type) noexcept { m_windowType = type; }
    YSignalWindowType GetWindowType() const noexcept { return m_windowType; }
    // Peak detection: amount 0..1, threshold in dB below the block's maximum. Taken under
    // the settings lock, as the audio thread reads them.
    void SetPeakDetection(double amount, double thresholdDb);
    double GetPeakDetectionAmount() const noexcept { return m_peakDetectionAmount; }
    double GetPeakDetectionThreshold() const noexcept { return m_peakDetectionThreshold; }

    int32_t GetFFTSize() const noexcept { return m_fftSize; }
    int32_t GetFFTOrder() const noexcept { return m_fftOrder; }
    double GetAnalysisSampleRate() const noexcept { return m_analysisSampleRate; }
    double GetInputSampleRate() const noexcept { return m_inputSampleRate; }
    int32_t GetInputDecimationFactor() const noexcept { return m_inputDecimationFactor; }
    // min(top frequency, trunc(R) / 2) of the last preparation.
    int32_t GetTopDisplayFrequency() const noexcept { return m_topDisplayFrequency; }
    const YSignalWindow& GetWindow() const noexcept { return *m_window; }
    float GetNormalisationGain() const noexcept { return m_normalisationGain; }
    const LowPassDesign& GetInputLowPass() const noexcept { return m_inputLowPass; }
    const LowPassDesign& GetHalfBandLowPass() const noexcept { return m_halfBandLowPass; }
    const DisplayMapping& GetDisplayMapping() const noexcept { return m_mappings->main; }
    const DisplayMapping& GetLevelMapping(int32_t level) const noexcept
    {
        return m_mappings->levels[level];
    }
    // Bottom of the displayed dB range, read by the graphs.
    double GetDisplayFloor() const noexcept { return m_displayFloor.load(Relaxed); }
    void SetDisplayFloor(double decibels) noexcept { m_displayFloor.store(decibels, Relaxed); }
    ChannelAnalysis& GetChannelAnalysis(int32_t index) noexcept { return m_channels[index]; }

    // The input decimation factor for a rate: 1 up to 100 kHz, else trunc(r) / 50000 raised
    // to a power of two above 2 and halved when r / d falls below 50 kHz.
    static int32_t DecimationFactorFor(double sampleRate) noexcept;
    // The window length for N, the analysis rate and the time resolution.
    static int32_t WindowLengthFor(int32_t fftSize, double analysisRate,
                                   double timeResolution) noexcept;
    // The overlap length for N, the overlap fraction and the analysis rate: trunc(N x
    // overlap) to a multiple of 4, lowered so that the hop N - V transforms at most
    // PointsPerSecondBudget points per second.
    static int32_t OverlapLengthFor(int32_t fftSize, double overlap, double analysisRate) noexcept;

protected:
    void FeedChannel(ChannelAnalysis& analysis, const float* samples, int32_t count) noexcept;
    void FeedChannelSilence(ChannelAnalysis& analysis, int32_t count) noexcept;
    void AnalyzeBlock(ChannelAnalysis& analysis, int32_t level) noexcept;
    // Runs the design's sections over count samples (the first from src into dst, the rest
    // in place) and adds 1e-15 after each; a section without a state passes its input on.
    // An output that is not finite clears the sections' delay lines and reads as 0.
    static void FilterSections(const LowPassDesign& design, YFilterSectionState* states,
                               const float* src, float* dst, int32_t count) noexcept;

private:
    static constexpr std::memory_order Relaxed = std::memory_order_relaxed;
    struct StagedChannel;
    struct StagedPreparation;

    bool GateOpen() const noexcept;
    bool IsReady(const ChannelAnalysis& analysis) const noexcept;
    void Append(ChannelAnalysis& analysis, int32_t level, const float* samples,
                int32_t count) noexcept;
    void AppendSilence(ChannelAnalysis& analysis, int32_t count) noexcept;
    void Decimate(ChannelAnalysis& analysis, const float* samples, int32_t count) noexcept;
    void DetectPeaks() noexcept;
    // Peak detection and the log domain on the block's magnitudes, then the processors (or
    // the pending slot) and, for level 0, the listeners.
    void Deliver(ChannelAnalysis& analysis, int32_t level) noexcept;
    void HandToProcessors(ChannelAnalysis& analysis, int32_t level,
                          const Spectrum& spectrum) noexcept;
    // Zeros every delay line of the channel analysis (the input low pass, the half bands)
    // and empties its block buffers and pending slots. Under the settings and channel locks.
    static void ClearHistory(ChannelAnalysis& analysis) noexcept;
    bool StagePreparation(StagedPreparation& staged, double sampleRate, int32_t fftSize,
                          int32_t topFrequency, double timeResolution);
    void CommitPreparation(StagedPreparation& staged) noexcept;
    void StageChannel(StagedChannel& staged, const ChannelAnalysis& analysis,
                      const ProcessorSettings& settings) const;
    void SetupLevel(ChannelAnalysis& analysis, int32_t level, int32_t blockCount, int32_t fftSize,
                    const double* blockRate, StagedChannel& staged) noexcept;
    void CollectResults(ChannelAnalysis& analysis, ReadOutSet& set, int32_t kind) const;
    void MapResults(const ChannelAnalysis& analysis, ReadOutSet& set, float* out,
                    double amount) const noexcept;

    double m_analysisSampleRate = 44100.0;
    double m_peakDetectionAmount = 0.0;
    double m_peakDetectionThreshold = -40.0;
    int32_t m_fftSize = 0;
    int32_t m_fftOrder = 0;
    std::unique_ptr<YRealFFT> m_fft;
    std::unique_ptr<YSignalWindow> m_window;
    YSignalWindowType m_windowType = YSignalWindowHann;
    float m_normalisationGain = 1.0f;
    YAlignedArrayT<float> m_work;
    Spectrum m_magnitudes;
    double m_inputSampleRate = 44100.0;
    int32_t m_inputDecimationFactor = 1;
    int32_t m_topDisplayFrequency = 0;
    YAlignedArrayT<float> m_mix;
    YAlignedArrayT<float> m_decimationScratch;
    // Separate from the input's scratch: a level hand-over runs while decimated input
    // still waits in that one.
    YAlignedArrayT<float> m_handOverScratch;
    LowPassDesign m_inputLowPass;
    LowPassDesign m_halfBandLowPass;
    std::unique_ptr<DisplayMappingSet> m_mappings;
    std::atomic<double> m_displayFloor{-120.0};
    ChannelAnalysis m_channels[2];

    YSynchronizer* m_settingsLock = nullptr;
    YLock m_preparationLock;
    std::atomic<bool> m_appliedEnabled{false};
    std::atomic<bool> m_appliedSonogram{false};
    std::atomic<bool> m_frozen{false};
    std::atomic<bool> m_displayAttached{false};
    std::atomic<int32_t> m_appliedChannelMode{YSpectralAnalyzerChannelMix};
};

extern template class YSpectralAnalyzerT<float, 1024>;
