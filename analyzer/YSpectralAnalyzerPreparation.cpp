#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "analyzer/YSpectralAnalyzerBlockProcessors.h"
#include "analyzer/YSpectralAnalyzerT.h"
#include "dsp/YVecStatusCheck.h"
#include "vector/iir/YIIRFilter.h"

// Preparation and the set-up of the channel analyses. Everything that allocates is made
// first into a staged record; the commit under the locks swaps it in, and the record,
// which then holds what was replaced, is destroyed after the locks are released.

namespace
{

constexpr double LargestInputRate = double(INT32_MAX);

// b0 b1 b2 a0 a1 a2 of a section for the IIR state (the design keeps -a1 and -a2).
void SectionTaps(const YAudioFilters::Filter<float>& section, float taps[6])
{
    taps[0] = section.b0;
    taps[1] = section.b1;
    taps[2] = section.b2;
    taps[3] = 1.0f;
    taps[4] = -section.c1;
    taps[5] = -section.c2;
}

// A one-section state with a zero delay line; throws YException when it cannot be made.
YIIRState* CreateSectionState(const YAudioFilters::Filter<float>& section)
{
    float taps[6];
    SectionTaps(section, taps);
    YIIRState* state = nullptr;
    YCheckVecStatus(YIIRFloatInitAllocBiquad(&state, taps, 1, nullptr));
    return state;
}

void FreeSectionState(YIIRState*& state) noexcept
{
    if (state != nullptr)
    {
        YIIRFloatFree(state);
        state = nullptr;
    }
}

// Takes a staged replacement (an empty one keeps the array's storage) and sizes the array
// for count values without allocating; an unused array gives its storage to the staged
// slot.
void TakeStaged(YAlignedArrayT<float>& array, YAlignedArrayT<float>& staged, bool used,
                int32_t count) noexcept
{
    if (!used || staged.Capacity() > 0)
    {
        array.Swap(staged);
    }
    if (used)
    {
        array.Resize(count);
    }
}

// Stages a replacement when the array cannot hold count values in its storage.
void StageArray(const YAlignedArrayT<float>& array, YAlignedArrayT<float>& staged, int32_t count)
{
    if (!array.Fits(count))
    {
        staged.Resize(count);
    }
}

// Puts a staged state into the holder and the holder's old one into the staged slot.
void SwapSectionState(YFilterSectionState& holder, YIIRState*& staged, int32_t changeCount) noexcept
{
    std::swap(holder.floatState, staged);
    holder.floatChangeCount = holder.floatState != nullptr ? changeCount : -1;
}

} // namespace

template <typename T, int32_t P> struct YSpectralAnalyzerT<T, P>::StagedPreparation
{
    double inputRate = 0.0;
    int32_t factor = 1;
    double analysisRate = 0.0;
    int32_t fftSize = 0;
    int32_t order = 0;
    int32_t topFrequency = 0;
    float gain = 1.0f;
    // Only made when the mappings change.
    std::unique_ptr<DisplayMappingSet> mappings;
    LowPassDesign inputLowPass;
    LowPassDesign halfBandLowPass;
    // Replacements; empty ones keep what the engine has.
    std::unique_ptr<YRealFFT> fft;
    std::unique_ptr<YSignalWindow> window;
    YAlignedArrayT<float> work;
    Spectrum magnitudes;
    YAlignedArrayT<float> mix;
    YAlignedArrayT<float> decimationScratch;
    YAlignedArrayT<float> handOverScratch;
    YIIRState* inputStates[2][SectionCount] = {};

    StagedPreparation() = default;
    StagedPreparation(const StagedPreparation&) = delete;
    StagedPreparation& operator=(const StagedPreparation&) = delete;
    ~StagedPreparation()
    {
        for (auto& channel : inputStates)
        {
            for (YIIRState*& state : channel)
            {
                FreeSectionState(state);
            }
        }
    }
};

template <typename T, int32_t P> struct YSpectralAnalyzerT<T, P>::StagedChannel
{
    int32_t overlapLength = 0;
    int32_t levels = 1;
    int32_t blockCount[LevelCount] = {};
    double blockRate[LevelCount] = {};
    // Replacements where the capacity changes; empty ones keep the level's.
    YAlignedArrayT<float> buffers[LevelCount];
    Spectrum pending[LevelCount];
    Spectrum readOut[LevelCount];
    Spectrum blockReadOut[LevelCount];
    Spectrum readOutScratch;
    Spectrum blockReadOutScratch;
    // Where replace is set, the staged processor (null deletes) takes the slot.
    std::unique_ptr<BlockProcessor> processors[LevelCount][ProcessorKindCount];
    bool replace[LevelCount][ProcessorKindCount] = {};
    // Fresh half-band states (zero delay lines) for the levels that hand over; every other
    // level gives its states up.
    YIIRState* halfBand[LevelCount][SectionCount] = {};

    StagedChannel() = default;
    StagedChannel(const StagedChannel&) = delete;
    StagedChannel& operator=(const StagedChannel&) = delete;
    ~StagedChannel()
    {
        for (auto& level : halfBand)
        {
            for (YIIRState*& state : level)
            {
                FreeSectionState(state);
            }
        }
    }
};

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::DecimationFactorFor(double sampleRate) noexcept
{
    if (!(sampleRate > 100000.0) || !(sampleRate <= LargestInputRate))
    {
        return 1;
    }
    int64_t factor = static_cast<int64_t>(std::trunc(sampleRate)) / 50000;
    if (factor > 2)
    {
        factor = static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(factor)));
    }
    if (sampleRate / static_cast<double>(factor) < 50000.0)
    {
        factor /= 2;
    }
    return static_cast<int32_t>(std::max(factor, int64_t{1}));
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::WindowLengthFor(int32_t fftSize, double analysisRate,
                                                  double timeResolution) noexcept
{
    const double t = std::isfinite(timeResolution) ? std::clamp(timeResolution, 0.0, 1.0) : 0.0;
    const int64_t n = fftSize;
    const int64_t shortest = std::min(static_cast<int64_t>(std::trunc(analysisRate * 0.02)), n);
    const double q = (1.0 - t) * (1.0 - t);
    const int64_t length =
        static_cast<int64_t>(std::trunc(static_cast<double>(n - shortest) * q)) + shortest;
    return static_cast<int32_t>(std::clamp(length, int64_t{1}, n));
}

template <typename T, int32_t P>
int32_t YSpectralAnalyzerT<T, P>::OverlapLengthFor(int32_t fftSize, double overlap,
                                                   double analysisRate) noexcept
{
    const double fraction = std::isfinite(overlap) ? std::clamp(overlap, 0.0, 1.0) : 0.0;
    // At least one hop of 4: a full overlap would never move on.
    int32_t length = std::min(static_cast<int32_t>(std::trunc(fftSize * fraction)) & ~3,
                              std::max(fftSize - 4, int32_t{0}));
    const double budgetHop = std::ceil(fftSize * analysisRate / PointsPerSecondBudget);
    if (budgetHop > fftSize - length)
    {
        const int64_t hop = (static_cast<int64_t>(budgetHop) + 3) & ~int64_t{3};
        length = static_cast<int32_t>(std::max(int64_t{fftSize} - hop, int64_t{0}));
    }
    return length;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::DesignLowPass(LowPassDesign& design, float cutoff, float rate)
{
    // The 8th-order row of the Butterworth table: four sections.
    const YButterworthQRow& row = YButterworthQTable[SectionCount - 1];
    for (int32_t i = 0; i < SectionCount; ++i)
    {
        // Setup stores type, frequency, rate and Q, forms cos w and alpha = sin w / (2 Q) and
        // computes the coefficients with the gain 10^0.
        design.sections[i].Setup(FilterType::LowPass, 0.0, cutoff, rate, row.q[i]);
    }
    design.count = SectionCount;
}

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::Prepare(double sampleRate, int32_t fftSize, int32_t topFrequency,
                                       double timeResolution)
{
    YSynchronizerLocker preparation(m_preparationLock);
    StagedPreparation staged;
    bool prepared = false;
    if (sampleRate > 0.0 && sampleRate <= LargestInputRate && fftSize >= SmallestFFTSize &&
        fftSize <= LargestFFTSize && std::has_single_bit(static_cast<uint32_t>(fftSize)))
    {
        try
        {
            prepared = StagePreparation(staged, sampleRate, fftSize, topFrequency, timeResolution);
        }
        catch (...)
        {
            // No memory for the new set-up: reported by the result, as the engine below
            // stays unprepared.
        }
    }
    {
        // The read-out locks first: a reader maps outside the channel lock, with the
        // mappings and the size this commit replaces.
        YSynchronizerLocker firstReadOut(m_channels[0].m_readOutLock);
        YSynchronizerLocker secondReadOut(m_channels[1].m_readOutLock);
        YSynchronizerLocker settings(GetSettingsLock());
        YSynchronizerLocker first(m_channels[0]);
        YSynchronizerLocker second(m_channels[1]);
        if (prepared)
        {
            CommitPreparation(staged);
        }
        else
        {
            m_fftSize = 0;
        }
    }
    // What the commit replaced is freed here, with staged.
    return prepared;
}

template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::StagePreparation(StagedPreparation& staged, double sampleRate,
                                                int32_t fftSize, int32_t topFrequency,
                                                double timeResolution)
{
    staged.inputRate = sampleRate;
    staged.factor = DecimationFactorFor(sampleRate);
    staged.analysisRate = sampleRate / staged.factor;
    staged.fftSize = fftSize;
    staged.order = std::countr_zero(static_cast<uint32_t>(fftSize));

    staged.inputLowPass = m_inputLowPass;
    DesignLowPass(staged.inputLowPass, 25000.0f, static_cast<float>(sampleRate));
    if (staged.factor > 1)
    {
        for (int32_t c = 0; c < 2; ++c)
        {
            for (int32_t i = 0; i < SectionCount; ++i)
            {
                if (m_channels[c].m_inputStates[i].floatState == nullptr)
                {
                    staged.inputStates[c][i] = CreateSectionState(staged.inputLowPass.sections[i]);
                }
            }
        }
    }

    if (m_fft->size != fftSize)
    {
        staged.fft = std::make_unique<YRealFFT>();
        staged.fft->Setup(fftSize);
    }

    const int32_t length = WindowLengthFor(fftSize, staged.analysisRate, timeResolution);
    const YSignalWindow* window = m_window.get();
    if (window->Length() != length || window->Type() != m_windowType)
    {
        staged.window = std::make_unique<YSignalWindow>();
        staged.window->Generate(length, m_windowType, false);
        window = staged.window.get();
    }
    const double sum = window->Sum();
    if (!(sum > 0.0) || !std::isfinite(sum))
    {
        return false;
    }
    staged.gain = static_cast<float>(1.0 / sum);

    const auto stage =
        [](const YAlignedArrayT<float>& current, YAlignedArrayT<float>& replacement, int32_t count)
    {
        if (!current.Fits(count) || current.Count() != count)
        {
            replacement.Resize(count);
        }
    };
    stage(m_work, staged.work, fftSize);
    stage(m_magnitudes, staged.magnitudes, fftSize / 2);
    stage(m_mix, staged.mix, FeedChunk);
    stage(m_decimationScratch, staged.decimationScratch, FeedChunk);
    stage(m_handOverScratch, staged.handOverScratch, fftSize);

    staged.halfBandLowPass = m_halfBandLowPass;
    DesignLowPass(staged.halfBandLowPass, 1.0f, 4.0f);

    const int64_t nyquist = static_cast<int64_t>(std::trunc(staged.analysisRate)) / 2;
    staged.topFrequency = static_cast<int32_t>(std::min<int64_t>(topFrequency, nyquist));
    const double top = staged.topFrequency;
    if (m_mappings->main.Changes(fftSize, staged.analysisRate, LowestDisplayFrequency, top, P))
    {
        staged.mappings = std::make_unique<DisplayMappingSet>();
        DisplayMapping& main = staged.mappings->main;
        main.Build(fftSize, staged.analysisRate, LowestDisplayFrequency, top, P);
        // Each level spans the edges of the main points it serves, so that its points fall
        // on theirs: levels that cross-fade then read a tone at the same points.
        for (int32_t level = 0; level < LevelCount; ++level)
        {
            const int32_t from = LevelFrom(level);
            const int32_t to = LevelTo(level);
            staged.mappings->levels[level].Build(
                fftSize, staged.analysisRate / static_cast<double>(1 << level), main.GetEdge(from),
                main.GetEdge(to + 1), to - from + 1);
        }
    }
    return true;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::CommitPreparation(StagedPreparation& staged) noexcept
{
    if (staged.factor != m_inputDecimationFactor)
    {
        for (ChannelAnalysis& analysis : m_channels)
        {
            analysis.m_decimationPhase = 0;
        }
    }
    m_inputSampleRate = staged.inputRate;
    m_inputDecimationFactor = staged.factor;
    m_analysisSampleRate = staged.analysisRate;
    m_inputLowPass = staged.inputLowPass;
    m_halfBandLowPass = staged.halfBandLowPass;
    for (int32_t c = 0; c < 2; ++c)
    {
        for (int32_t i = 0; i < SectionCount; ++i)
        {
            const YAudioFilters::Filter<float>& section = m_inputLowPass.sections[i];
            YFilterSectionState& holder = m_channels[c].m_inputStates[i];
            if (staged.inputStates[c][i] != nullptr)
            {
                SwapSectionState(holder, staged.inputStates[c][i], section.changeCount);
            }
            else if (holder.floatState != nullptr && holder.floatChangeCount != section.changeCount)
            {
                // New taps for the same state; its delay line is cleared below.
                float taps[6];
                SectionTaps(section, taps);
                if (YIIRFloatSetTaps(taps, holder.floatState) >= 0)
                {
                    holder.floatChangeCount = section.changeCount;
                }
            }
        }
    }
    // Whatever the samples left in the filters and the block buffers (a rate of the past
    // or values that overflowed), the new set-up starts from silence.
    for (ChannelAnalysis& analysis : m_channels)
    {
        ClearHistory(analysis);
    }
    if (staged.fft)
    {
        m_fft.swap(staged.fft);
    }
    if (staged.window)
    {
        m_window.swap(staged.window);
    }
    if (staged.mappings)
    {
        m_mappings.swap(staged.mappings);
    }
    m_normalisationGain = staged.gain;
    const auto take = [](YAlignedArrayT<float>& current, YAlignedArrayT<float>& replacement)
    {
        if (replacement.Capacity() > 0)
        {
            current.Swap(replacement);
        }
    };
    take(m_work, staged.work);
    take(m_magnitudes, staged.magnitudes);
    take(m_mix, staged.mix);
    take(m_decimationScratch, staged.decimationScratch);
    take(m_handOverScratch, staged.handOverScratch);
    m_fftOrder = staged.order;
    m_fftSize = staged.fftSize;
    m_topDisplayFrequency = staged.topFrequency;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::CreateBlockProcessors(ChannelAnalysis& analysis,
                                                     const ProcessorSettings& settings)
{
    YSynchronizerLocker preparation(m_preparationLock);
    if (m_fftSize == 0)
    {
        return;
    }
    const int32_t size = m_fftSize;
    StagedChannel staged;
    StageChannel(staged, analysis, settings);

    YSynchronizerLocker readOut(analysis.m_readOutLock);
    YSynchronizerLocker locked(GetSettingsLock());
    YSynchronizerLocker channel(analysis);
    analysis.m_averagingTime = settings.averagingTime;
    analysis.m_overlapLength = staged.overlapLength;
    analysis.m_multiResolution = settings.multiResolution;
    analysis.m_logDomain = settings.logDomain;
    for (int32_t level = 0; level < LevelCount; ++level)
    {
        SetupLevel(analysis, level, staged.blockCount[level], size, &staged.blockRate[level],
                   staged);
    }
    TakeStaged(analysis.m_readOut.scratch, staged.readOutScratch, true, size / 2);
    TakeStaged(analysis.m_blockReadOut.scratch, staged.blockReadOutScratch, true, size / 2);
    ClearHistory(analysis);
    analysis.m_preparedSize = size;
    // The staged record, now holding what was replaced, goes after the locks.
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::StageChannel(StagedChannel& staged, const ChannelAnalysis& analysis,
                                            const ProcessorSettings& settings) const
{
    const int32_t size = m_fftSize;
    const int32_t half = size / 2;
    staged.overlapLength = OverlapLengthFor(size, settings.overlap, m_analysisSampleRate);
    const int32_t hop = size - staged.overlapLength;
    staged.levels = settings.multiResolution ? LevelCount : 1;
    StageArray(analysis.m_readOut.scratch, staged.readOutScratch, half);
    StageArray(analysis.m_blockReadOut.scratch, staged.blockReadOutScratch, half);
    for (int32_t level = 0; level < LevelCount; ++level)
    {
        const AnalysisLevel& current = analysis.m_levels[level];
        if (level >= staged.levels)
        {
            // Unused levels give up their buffers, states and processors.
            for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
            {
                staged.replace[level][kind] = analysis.m_processors[level][kind] != nullptr;
            }
            continue;
        }
        // The rate of the blocks actually cut: one per hop of this level's samples.
        const double rate = m_analysisSampleRate / static_cast<double>(1 << level);
        const double blockRate = rate / hop;
        const double blocks = blockRate * settings.averagingTime;
        const int32_t blockCount =
            blocks >= 2.0 ? static_cast<int32_t>(std::min(std::trunc(blocks), double(INT32_MAX)))
                          : 1;
        staged.blockRate[level] = blockRate;
        staged.blockCount[level] = blockCount;
        StageArray(current.buffer, staged.buffers[level], size);
        StageArray(current.pending, staged.pending[level], half);
        StageArray(analysis.m_readOut.results[level], staged.readOut[level], half);
        StageArray(analysis.m_blockReadOut.results[level], staged.blockReadOut[level], half);
        for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
        {
            const BlockProcessor* existing = analysis.m_processors[level][kind].get();
            if (!settings.enabled[kind])
            {
                staged.replace[level][kind] = existing != nullptr;
            }
            else if (existing == nullptr || !existing->KeepsSizes(blockCount, size))
            {
                std::unique_ptr<BlockProcessor> fresh = BlockProcessor::Create(kind);
                fresh->Setup(blockCount, size, &staged.blockRate[level]);
                staged.processors[level][kind] = std::move(fresh);
                staged.replace[level][kind] = true;
            }
        }
        if (staged.levels > 1 && level < LevelCount - 1)
        {
            for (int32_t i = 0; i < SectionCount; ++i)
            {
                staged.halfBand[level][i] = CreateSectionState(m_halfBandLowPass.sections[i]);
            }
        }
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::SetupLevel(ChannelAnalysis& analysis, int32_t level,
                                          int32_t blockCount, int32_t fftSize,
                                          const double* blockRate, StagedChannel& staged) noexcept
{
    AnalysisLevel& target = analysis.m_levels[level];
    const bool used = level < staged.levels;
    // An unused level swaps its buffers with the staged empty ones.
    const int32_t half = fftSize / 2;
    TakeStaged(target.buffer, staged.buffers[level], used, fftSize);
    TakeStaged(target.pending, staged.pending[level], used, half);
    TakeStaged(analysis.m_readOut.results[level], staged.readOut[level], used, half);
    TakeStaged(analysis.m_blockReadOut.results[level], staged.blockReadOut[level], used, half);
    analysis.m_readOut.present[level] = false;
    analysis.m_blockReadOut.present[level] = false;
    target.blockSize = used ? fftSize : 0;
    target.fill = 0;
    target.pendingFull = false;
    for (int32_t i = 0; i < SectionCount; ++i)
    {
        SwapSectionState(target.halfBand[i], staged.halfBand[level][i],
                         m_halfBandLowPass.sections[i].changeCount);
    }
    for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
    {
        std::unique_ptr<BlockProcessor>& slot = analysis.m_processors[level][kind];
        if (staged.replace[level][kind])
        {
            slot.swap(staged.processors[level][kind]);
        }
        else if (slot != nullptr)
        {
            // Unchanged sizes: only the fall per block changes.
            slot->Setup(blockCount, fftSize, blockRate);
        }
    }
    target.analysed.store(0, Relaxed);
    target.lost.store(0, Relaxed);
}

template bool YSpectralAnalyzerT<float, 1024>::Prepare(double, int32_t, int32_t, double);
template void YSpectralAnalyzerT<float, 1024>::DesignLowPass(LowPassDesign&, float, float);
template void YSpectralAnalyzerT<float, 1024>::CreateBlockProcessors(ChannelAnalysis&,
                                                                     const ProcessorSettings&);
template int32_t YSpectralAnalyzerT<float, 1024>::DecimationFactorFor(double) noexcept;
template int32_t YSpectralAnalyzerT<float, 1024>::WindowLengthFor(int32_t, double, double) noexcept;
template int32_t YSpectralAnalyzerT<float, 1024>::OverlapLengthFor(int32_t, double,
                                                                   double) noexcept;
template bool YSpectralAnalyzerT<float, 1024>::StagePreparation(StagedPreparation&, double, int32_t,
                                                                int32_t, double);
template void YSpectralAnalyzerT<float, 1024>::CommitPreparation(StagedPreparation&) noexcept;
template void YSpectralAnalyzerT<float, 1024>::StageChannel(StagedChannel&, const ChannelAnalysis&,
                                                            const ProcessorSettings&) const;
template void YSpectralAnalyzerT<float, 1024>::SetupLevel(ChannelAnalysis&, int32_t, int32_t,
                                                          int32_t, const double*,
                                                          StagedChannel&) noexcept;
