/*
 * Cuts incoming audio into overlapping blocks, transforms them and hands the magnitudes to a
 * channel's block processors. Feed and FeedSilence check the gate and pick the channels; samples
 * then pass through cleaning and optional decimation into the level 0 buffer. A full buffer goes
 * to AnalyzeBlock, which first passes half-rate samples to the next level, calling itself when
 * that one fills, and then transforms its own block for Deliver. The work, magnitude and scratch
 * buffers are shared by all channels and levels, so feeding has to stay on one thread at a time.
 * Deliver does not wait for a busy analysis but parks the newest spectrum for later.
 */
#include "analyzer/YSpectralAnalyzerT.h"

#include <algorithm>
#include <cmath>

#include "analyzer/YSpectralAnalyzerBlockProcessors.h"
#include "foundation/YDebugLog.h"
#include "vector/YVecArithmetic.h"
#include "vector/YVecComplexMagnitude.h"
#include "vector/YVecDotProduct.h"
#include "vector/YVecExtremes.h"
#include "vector/YVecLn.h"
#include "vector/YVecMemory.h"
#include "vector/YVecScaleMix.h"
#include "vector/YVecThreshold.h"
#include "vector/iir/YIIRFilter.h"

namespace
{

// Keeps denormal numbers out of the filter states and the logarithm.
constexpr float DenormalOffset = YAudioFilters::DenormalOffset;
// Smallest magnitude given to the logarithm, where it becomes about -23.03; a zero bin would
// otherwise have no finite logarithm.
constexpr float MagnitudeFloor = 1e-10f;

// What a stretch of samples holds: only values whose sum of squares is finite, values beyond
// that but all finite, or an infinity or a NaN. The sum of squares is one vector pass; only
// when it overflows does a look at each value tell the last two apart.
enum class SampleRange
{
    Ordinary,
    Loud,
    NonFinite
};

SampleRange RangeOf(const float* values, int32_t count) noexcept
{
    float energy = 0.0f;
    YVecDotProduct(values, values, count, &energy);
    if (std::isfinite(energy))
    {
        return SampleRange::Ordinary;
    }
    // One finite sample of 2e19 is enough to get here, its square of 4e38 being above the float
    // limit of about 3.4e38.
    for (int32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(values[i]))
        {
            return SampleRange::NonFinite;
        }
    }
    return SampleRange::Loud;
}

// Whether any value is an infinity or a NaN.
bool HasNonFinite(const float* values, int32_t count) noexcept
{
    return RangeOf(values, count) == SampleRange::NonFinite;
}

float FiniteOrZero(float value) noexcept
{
    return std::isfinite(value) ? value : 0.0f;
}

void CopyReadingNonFiniteAsZero(const float* src, float* dst, int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
    {
        dst[i] = FiniteOrZero(src[i]);
    }
}

// The sum of loud channels can pass the float limit where their mean does not: where the
// mix of the finite (or zeroed) samples came out infinite, it becomes their mean taken in
// double, which no float input overflows. Every other sample keeps the float form. Channels
// whose sums of squares are finite hold values below 2^64, whose mix cannot overflow.
void MendOverflowedMix(float* mix, const float* const* channels, int32_t channelCount,
                       int32_t offset, int32_t count) noexcept
{
    if (!HasNonFinite(mix, count))
    {
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (std::isfinite(mix[i]))
        {
            continue;
        }
        // Two channels at 3e38 overflow as a float sum, but in double they add to 6e38 and give a
        // mean of 3e38. A non-finite sample adds 0 yet still counts in the divisor.
        double sum = 0.0;
        for (int32_t c = 0; c < channelCount; ++c)
        {
            sum += FiniteOrZero(channels[c][offset + i]);
        }
        mix[i] = static_cast<float>(sum / channelCount);
    }
}

} // namespace

// Listener.

template <typename T, int32_t P> YSpectralAnalyzerT<T, P>::Listener::~Listener()
{
    // A derived listener's own part is already destroyed here, so one that may still receive
    // blocks has to leave its analyses before its own destructor ends.
    LeaveAnalyses();
}

template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::Listener::LeaveAnalyses()
{
    // Ends because RemoveListener also takes the analysis out of m_analyses, which shortens the
    // list on each pass.
    while (m_analyses.Count() > 0)
    {
        m_analyses[m_analyses.Count() - 1]->RemoveListener(this);
    }
}

template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::Listener::OnBlock(ChannelAnalysis&)
{
}

// Channel analysis.

template <typename T, int32_t P>
YSpectralAnalyzerT<T, P>::ChannelAnalysis::ChannelAnalysis() = default;

// Unlinks this analysis from its listeners, so that a listener destroyed later does not call
// RemoveListener on an analysis that is gone.
template <typename T, int32_t P> YSpectralAnalyzerT<T, P>::ChannelAnalysis::~ChannelAnalysis()
{
    YSynchronizerLocker locker(m_lock);
    for (Listener* listener : m_listeners)
    {
        YList<ChannelAnalysis*>& analyses = listener->m_analyses;
        // Walks backwards because removing an entry shifts those after it.
        for (int32_t i = analyses.Count() - 1; i >= 0; --i)
        {
            if (analyses[i] == this)
            {
                analyses.RemoveAt(i);
            }
        }
    }
}

// The analysis keeps ownership of the returned processor. Null means an index out of range or a
// kind that is not set up.
template <typename T, int32_t P>
typename YSpectralAnalyzerT<T, P>::BlockProcessor*
YSpectralAnalyzerT<T, P>::ChannelAnalysis::GetProcessor(int32_t level, int32_t kind) const noexcept
{
    if (level < 0 || level >= LevelCount || kind < 0 || kind >= ProcessorKindCount)
    {
        return nullptr;
    }
    return m_processors[level][kind].get();
}

// Counts spectra handed to the processors, including those delivered late from the pending slot.
// It is an atomic counter, so it can be read without the lock.
template <typename T, int32_t P>
int64_t YSpectralAnalyzerT<T, P>::ChannelAnalysis::GetAnalysedBlocks(int32_t level) const noexcept
{
    return level >= 0 && level < LevelCount ? m_levels[level].analysed.load(Relaxed) : 0;
}

// Counts spectra that were overwritten in the pending slot before the processors could take them.
template <typename T, int32_t P>
int64_t YSpectralAnalyzerT<T, P>::ChannelAnalysis::GetLostBlocks(int32_t level) const noexcept
{
    return level >= 0 && level < LevelCount ? m_levels[level].lost.load(Relaxed) : 0;
}

// Links both sides, the analysis to the listener and back, which the two destructors rely on to
// undo it. Null is ignored, and so is a listener already present, which keeps it from being called
// twice per block.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::ChannelAnalysis::AddListener(Listener* listener)
{
    if (listener == nullptr)
    {
        return;
    }
    YSynchronizerLocker locker(m_lock);
    for (Listener* present : m_listeners)
    {
        if (present == listener)
        {
            return;
        }
    }
    m_listeners.Add(listener);
    listener->m_analyses.Add(this);
}

// Undoes both links of AddListener. The listener must not be null, as its own list is edited too;
// one that was never added is left unchanged.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::ChannelAnalysis::RemoveListener(Listener* listener)
{
    YSynchronizerLocker locker(m_lock);
    for (int32_t i = m_listeners.Count() - 1; i >= 0; --i)
    {
        if (m_listeners[i] == listener)
        {
            m_listeners.RemoveAt(i);
        }
    }
    YList<ChannelAnalysis*>& analyses = listener->m_analyses;
    for (int32_t i = analyses.Count() - 1; i >= 0; --i)
    {
        if (analyses[i] == this)
        {
            analyses.RemoveAt(i);
        }
    }
}

// Engine.

template <typename T, int32_t P>
YSpectralAnalyzerT<T, P>::YSpectralAnalyzerT()
    : m_fft(std::make_unique<YRealFFT>()), m_window(std::make_unique<YSignalWindow>()),
      m_mappings(std::make_unique<DisplayMappingSet>())
{
}

template <typename T, int32_t P> YSpectralAnalyzerT<T, P>::~YSpectralAnalyzerT() = default;

// The threshold is relative to the largest magnitude of a block, so -40 means a hundredth of it;
// an amount of 0 turns detection off. Both change under one lock so that they take effect
// together.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::SetPeakDetection(double amount, double thresholdDb)
{
    YSynchronizerLocker locker(GetSettingsLock());
    m_peakDetectionAmount = amount;
    m_peakDetectionThreshold = thresholdDb;
}

// Needs the spectrum or the sonogram enabled, a display attached and no freeze. While it is
// closed, fed samples are dropped and the partly filled buffers stay as they are.
template <typename T, int32_t P> bool YSpectralAnalyzerT<T, P>::GateOpen() const noexcept
{
    return (m_appliedEnabled.load(Relaxed) || m_appliedSonogram.load(Relaxed)) &&
           m_displayAttached.load(Relaxed) && !m_frozen.load(Relaxed);
}

// The engine's size, the prepared size and the block size must agree; after a change of size, this
// keeps an analysis from being fed or read until it has been prepared again.
template <typename T, int32_t P>
bool YSpectralAnalyzerT<T, P>::IsReady(const ChannelAnalysis& analysis) const noexcept
{
    return m_fftSize > 0 && analysis.m_preparedSize == m_fftSize &&
           analysis.m_levels[0].blockSize == m_fftSize;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::Feed(const float* const* channels, int32_t count,
                                    int32_t channelCount) noexcept
{
    if (channels == nullptr || count < 1 || channelCount < 1 || m_fftSize == 0 || !GateOpen())
    {
        return;
    }
    // One missing channel drops the whole call, before anything has been appended.
    for (int32_t c = 0; c < channelCount; ++c)
    {
        if (channels[c] == nullptr)
        {
            return;
        }
    }
    ChannelAnalysis& first = m_channels[0];
    // A single channel goes to the first analysis whatever the mode, since there is no second one
    // to select.
    if (channelCount < 2)
    {
        FeedChannel(first, channels[0], count);
        return;
    }
    switch (m_appliedChannelMode.load(Relaxed))
    {
    case YSpectralAnalyzerChannelLeft:
        FeedChannel(first, channels[0], count);
        return;
    case YSpectralAnalyzerChannelRight:
        FeedChannel(first, channels[1], count);
        return;
    case YSpectralAnalyzerChannelLeftAndRight:
        FeedChannel(first, channels[0], count);
        FeedChannel(m_channels[1], channels[1], count);
        return;
    default:
        break;
    }
    // The mix, and any mode number the settings do not know.
    float* const mix = m_mix.Data();
    // Mixing in pieces bounds the use of the mix buffer by FeedChunk, however many samples arrive.
    for (int32_t offset = 0; offset < count; offset += FeedChunk)
    {
        const int32_t piece = std::min(FeedChunk, count - offset);
        bool finite = true;
        bool loud = false;
        // Stops at the first channel with a non-finite value, so loud may be missing a later loud
        // channel. The test before mending therefore accepts either condition.
        for (int32_t c = 0; c < channelCount && finite; ++c)
        {
            const SampleRange range = RangeOf(channels[c] + offset, piece);
            finite = range != SampleRange::NonFinite;
            loud = loud || range == SampleRange::Loud;
        }
        if (!finite)
        {
            // A bad sample of one channel is read as 0, the others' samples stay; the
            // same sums in the same order as below.
            const float scale = channelCount == 2 ? 0.5f : 1.0f / static_cast<float>(channelCount);
            for (int32_t i = 0; i < piece; ++i)
            {
                float sum = FiniteOrZero(channels[0][offset + i]);
                for (int32_t c = 1; c < channelCount; ++c)
                {
                    sum += FiniteOrZero(channels[c][offset + i]);
                }
                // With NaN on the left and 0.5 on the right the mix is 0.25: the zeroed channel
                // still counts in the scale.
                mix[i] = sum * scale;
            }
        }
        else if (channelCount == 2)
        {
            // (a + b) x 0.5 is 0.5 a + 0.5 b, halving being exact, unless the sum passes
            // the float limit: that is mended below.
            YVecAdd(channels[0] + offset, channels[1] + offset, mix, piece);
            YVecMulConstInPlace(0.5f, mix, piece);
        }
        else
        {
            YVecCopy(channels[0] + offset, mix, piece);
            for (int32_t c = 1; c < channelCount; ++c)
            {
                YVecAddInPlace(channels[c] + offset, mix, piece);
            }
            YVecMulConstInPlace(1.0f / static_cast<float>(channelCount), mix, piece);
        }
        if (loud || !finite)
        {
            MendOverflowedMix(mix, channels, channelCount, offset, piece);
        }
        FeedChannel(first, mix, piece);
    }
}

// Moves the analysis on as if count zeros had been fed, so blocks keep coming and the processors
// keep receiving spectra while no audio arrives.
template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::FeedSilence(int32_t count) noexcept
{
    if (count < 1 || m_fftSize == 0 || !GateOpen())
    {
        return;
    }
    FeedChannelSilence(m_channels[0], count);
    if (m_appliedChannelMode.load(Relaxed) == YSpectralAnalyzerChannelLeftAndRight)
    {
        FeedChannelSilence(m_channels[1], count);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::FeedChannel(ChannelAnalysis& analysis, const float* samples,
                                           int32_t count) noexcept
{
    if (!IsReady(analysis))
    {
        return;
    }
    while (count > 0)
    {
        const int32_t piece = std::min(count, FeedChunk);
        const float* input = samples;
        if (HasNonFinite(samples, piece))
        {
            // An infinity or a NaN would stay in the filters' delay lines and the block
            // buffers and spoil every later transform: it is read as silence. The input's
            // scratch is free here; the decimation filters it in place.
            float* const clean = m_decimationScratch.Data();
            CopyReadingNonFiniteAsZero(samples, clean, piece);
            input = clean;
        }
        if (m_inputDecimationFactor > 1)
        {
            Decimate(analysis, input, piece);
        }
        else
        {
            Append(analysis, 0, input, piece);
        }
        samples += piece;
        count -= piece;
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::Decimate(ChannelAnalysis& analysis, const float* samples,
                                        int32_t count) noexcept
{
    const int32_t factor = m_inputDecimationFactor;
    float* const scratch = m_decimationScratch.Data();
    // The low-pass runs over all samples before any are dropped, since content above the new half
    // rate would fold back into the spectrum. Source and scratch may be the same buffer when the
    // input had to be cleaned.
    FilterSections(m_inputLowPass, analysis.m_inputStates, samples, scratch, count);
    int32_t kept = 0;
    int32_t i = analysis.m_decimationPhase;
    for (; i < count; i += factor)
    {
        scratch[kept++] = scratch[i];
    }
    // The phase is the index of the next kept sample, counted from the start of the next call.
    // With factor 4, phase 1 and 10 samples, indices 1, 5 and 9 are kept, i ends at 13 and the
    // phase becomes 3, so the spacing holds across calls.
    analysis.m_decimationPhase = i - count;
    Append(analysis, 0, scratch, kept);
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::FeedChannelSilence(ChannelAnalysis& analysis, int32_t count) noexcept
{
    if (!IsReady(analysis))
    {
        return;
    }
    int64_t samples = count;
    const int64_t factor = m_inputDecimationFactor;
    if (factor > 1)
    {
        // The same samples Feed would keep of count input samples.
        const int64_t phase = analysis.m_decimationPhase;
        // Counts in one step what the loop in Decimate would keep: with phase 1, factor 4 and 10
        // samples, (10 - 1 - 1) / 4 + 1 = 3, and the phase becomes 1 + 12 - 10 = 3. The input
        // filter is not run.
        const int64_t kept = samples > phase ? (samples - phase - 1) / factor + 1 : 0;
        analysis.m_decimationPhase = static_cast<int32_t>(phase + kept * factor - samples);
        samples = kept;
    }
    AppendSilence(analysis, static_cast<int32_t>(samples));
}

// Splits the samples at block boundaries and analyses a buffer as soon as it is full. AnalyzeBlock
// sets the fill back to the overlap, which has to be smaller than the block or this loop would
// never end.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::Append(ChannelAnalysis& analysis, int32_t level,
                                      const float* samples, int32_t count) noexcept
{
    AnalysisLevel& target = analysis.m_levels[level];
    const int32_t size = target.blockSize;
    while (count > 0)
    {
        if (target.fill >= size)
        {
            AnalyzeBlock(analysis, level);
            continue;
        }
        const int32_t take = std::min(count, size - target.fill);
        YVecCopy(samples, target.buffer.Data() + target.fill, take);
        target.fill += take;
        samples += take;
        count -= take;
        if (target.fill >= size)
        {
            AnalyzeBlock(analysis, level);
        }
    }
}

// Writes to level 0 alone; the lower levels get their silence through the hand-over in
// AnalyzeBlock.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::AppendSilence(ChannelAnalysis& analysis, int32_t count) noexcept
{
    AnalysisLevel& target = analysis.m_levels[0];
    const int32_t size = target.blockSize;
    while (count > 0)
    {
        const int32_t take = std::min(count, size - target.fill);
        if (take > 0)
        {
            YVecZero(target.buffer.Data() + target.fill, take);
            target.fill += take;
            count -= take;
        }
        if (target.fill >= size)
        {
            AnalyzeBlock(analysis, 0);
        }
    }
}

// Runs the sections in series, the first from src to dst and the later ones in place on dst.
// Source and destination may be the same buffer.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::FilterSections(const LowPassDesign& design,
                                              YFilterSectionState* states, const float* src,
                                              float* dst, int32_t count) noexcept
{
    if (count < 1)
    {
        return;
    }
    const float* in = src;
    const int32_t sections = std::clamp(design.count, int32_t{0}, SectionCount);
    for (int32_t i = 0; i < sections; ++i)
    {
        YIIRState* const state = states[i].floatState;
        // A section without a state, or one whose filter reports an error, is passed over and the
        // next takes the same input.
        if (state != nullptr && YIIRFloatFilter(in, dst, count, state) == YVecOk)
        {
            YVecAddConstInPlace(DenormalOffset, dst, count);
            in = dst;
        }
    }
    // No section ran, so the samples still have to reach dst unfiltered.
    if (in != dst)
    {
        YVecMove(src, dst, count);
    }
    // Finite samples near the float limit can overflow the delay lines, and an infinity or
    // a NaN there would spoil every later output: the sections start again from silence and
    // what came out spoilt is read as silence.
    if (HasNonFinite(dst, count))
    {
        for (int32_t i = 0; i < sections; ++i)
        {
            states[i].ClearHistory();
        }
        for (int32_t i = 0; i < count; ++i)
        {
            dst[i] = FiniteOrZero(dst[i]);
        }
    }
}

// Handles one full buffer in a fixed order: hand-over to the next level, transform, delivery, then
// keeping the overlap for the next block.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::AnalyzeBlock(ChannelAnalysis& analysis, int32_t level) noexcept
{
    AnalysisLevel& current = analysis.m_levels[level];
    const int32_t size = m_fftSize;
    const int32_t half = size / 2;
    const int32_t overlap = analysis.m_overlapLength;

    // The newest N - V samples go on, halved in rate, to the next level.
    if (analysis.m_multiResolution && level < LevelCount - 1)
    {
        // This has to finish before the transform below, because a nested AnalyzeBlock uses the
        // same m_work and m_magnitudes.
        AnalysisLevel& next = analysis.m_levels[level + 1];
        const float* source = current.buffer.Data() + overlap;
        float* const scratch = m_handOverScratch.Data();
        // With 4096 samples and an overlap of 2048, the newest 2048 give 1024 at half rate, so the
        // next level fills half as fast as this one.
        int32_t remaining = (size - overlap) / 2;
        while (remaining > 0)
        {
            const int32_t take = std::min(remaining, size - next.fill);
            if (take <= 0)
            {
                AnalyzeBlock(analysis, level + 1);
                continue;
            }
            // Two input samples are filtered for each one kept, and a piece is cut to the room
            // left in the next buffer. The filter state belongs to this level and carries on
            // across pieces and blocks.
            FilterSections(m_halfBandLowPass, current.halfBand, source, scratch, 2 * take);
            float* const out = next.buffer.Data() + next.fill;
            for (int32_t j = 0; j < take; ++j)
            {
                out[j] = scratch[2 * j];
            }
            source += 2 * take;
            next.fill += take;
            remaining -= take;
            if (next.fill >= size)
            {
                // The nested call may overwrite the hand-over scratch, which is fine at this point
                // as the kept samples are already in the next buffer. Lower levels thus deliver
                // before this one.
                AnalyzeBlock(analysis, level + 1);
            }
        }
    }

    float* const work = m_work.Data();
    const int32_t windowLength = std::min(m_window->Length(), size);
    YVecMul(current.buffer.Data(), m_window->Coefficients(), work, windowLength);
    // A window shorter than the transform is padded with zeros, which also clears what the
    // previous block left in the work buffer.
    if (windowLength < size)
    {
        YVecZero(work + windowLength, size - windowLength);
    }
    m_fft->Forward(work);
    YVecAddConstInPlace(DenormalOffset, work, size);
    work[1] = 0.0f; // the Nyquist bin is not shown

    float* const magnitudes = m_magnitudes.Data();
    magnitudes[0] = std::fabs(work[0]);
    // After the first two values the transform holds real and imaginary pairs: with size 8, the
    // pairs at 2, 4 and 6 become bins 1, 2 and 3, and bin 0 comes from work[0] alone.
    YVecComplexMagnitude(work + 2, magnitudes + 1, half - 1);
    YVecMulConstInPlace(m_normalisationGain, magnitudes, half);
    // Finite samples near the limits of float can still overflow in the filters or the
    // transform; such a block would pull every accumulation toward the floor (the floor
    // takes NaN) or make it infinite, so it goes nowhere.
    if (!HasNonFinite(magnitudes, half))
    {
        Deliver(analysis, level);
    }

    if (overlap > 0)
    {
        // A move rather than a copy, since the two ranges intersect when the overlap is more than
        // half the block. It also happens for a block that was not delivered, which keeps the
        // block timing intact.
        YVecMove(current.buffer.Data() + size - overlap, current.buffer.Data(), overlap);
    }
    current.fill = overlap;
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::Deliver(ChannelAnalysis& analysis, int32_t level) noexcept
{
    AnalysisLevel& current = analysis.m_levels[level];
    float* const magnitudes = m_magnitudes.Data();
    const int32_t half = m_fftSize / 2;
    // Comes before the logarithm because DetectPeaks scales linear magnitudes and measures them
    // against a fraction of the largest.
    if (m_peakDetectionAmount - 1e-20 > 0.0)
    {
        DetectPeaks();
    }
    if (analysis.m_logDomain)
    {
        YVecThresholdLowerInPlace(magnitudes, half, MagnitudeFloor);
        YVecLn(magnitudes, magnitudes, half);
    }

    // Tries the lock without waiting, so a reader holding the analysis cannot stall the feeding
    // thread.
    if (analysis.Acquire(0) == 0)
    {
        // The parked spectrum is older and goes first, so the processors see blocks in order of
        // time.
        if (current.pendingFull)
        {
            HandToProcessors(analysis, level, current.pending);
            current.pendingFull = false;
        }
        HandToProcessors(analysis, level, m_magnitudes);
        // Listeners are told once per level 0 block. The lower levels have had their turn by then,
        // since AnalyzeBlock hands over before it delivers.
        if (level == 0)
        {
            // By index: a listener may leave the list from inside OnBlock.
            for (int32_t i = 0; i < analysis.m_listeners.Count(); ++i)
            {
                // This method is noexcept, so an exception escaping from it would end the program;
                // hence the guarded call.
                Listener* const listener = analysis.m_listeners[i];
                YRunGuarded("YSpectralAnalyzerT::AnalyzeBlock",
                            [&] { listener->OnBlock(analysis); });
            }
        }
        analysis.Release();
    }
    else
    {
        // There is one slot and the newest spectrum wins: if three blocks arrive while the
        // analysis is busy, the third stays pending and the lost count rises by 2.
        if (current.pendingFull)
        {
            current.lost.fetch_add(1, Relaxed);
        }
        YVecCopy(magnitudes, current.pending.Data(), half);
        current.pendingFull = true;
    }
}

// The caller must hold the analysis. The count goes up once per spectrum, not once per processor.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::HandToProcessors(ChannelAnalysis& analysis, int32_t level,
                                                const Spectrum& spectrum) noexcept
{
    for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
    {
        BlockProcessor* const processor = analysis.m_processors[level][kind].get();
        if (processor != nullptr)
        {
            processor->Process(spectrum);
        }
    }
    analysis.m_levels[level].analysed.fetch_add(1, Relaxed);
}

// Leaves local peaks above the threshold unchanged and lowers all other bins by a common factor,
// so peaks stand out without being raised.
template <typename T, int32_t P> void YSpectralAnalyzerT<T, P>::DetectPeaks() noexcept
{
    float* const magnitudes = m_magnitudes.Data();
    const int32_t half = m_fftSize / 2;
    float largest = 0.0f;
    YVecMax(magnitudes, half, &largest);
    const double threshold = std::pow(10.0, m_peakDetectionThreshold * 0.05) * largest;
    // An amount of 0.5 multiplies by 0.001 and an amount of 1 by 0.000001.
    const float lowering = static_cast<float>(std::pow(1e-6, m_peakDetectionAmount));
    int32_t start = 0;
    // The limits leave room for the two neighbours read on either side. With fewer than 5 bins
    // nothing can qualify, and the whole spectrum is lowered.
    for (int32_t i = 2; i <= half - 3; ++i)
    {
        const float v = magnitudes[i];
        // Lowering the bins before a peak changes no later test: those read bins i - 2 and
        // up of a candidate above the peak, and the peak itself keeps its value.
        if (v > threshold && v > magnitudes[i - 1] && magnitudes[i - 1] > magnitudes[i - 2] &&
            v > magnitudes[i + 1] && magnitudes[i + 1] > magnitudes[i + 2])
        {
            if (i > start)
            {
                YVecMulConstInPlace(lowering, magnitudes + start, i - start);
            }
            // Marks the first bin not yet dealt with. Peaks at 5 and 9 lower bins 0 to 4, then 6
            // to 8, and the step after the loop lowers 10 to the end.
            start = i + 1;
        }
    }
    if (half > start)
    {
        YVecMulConstInPlace(lowering, magnitudes + start, half - start);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::ResetChannel(ChannelAnalysis& analysis)
{
    // The settings lock keeps the audio thread out of the delay lines and the block buffers.
    YSynchronizerLocker settings(GetSettingsLock());
    // Second in the order, after the settings lock; it keeps readers from collecting results while
    // the processors are being reset.
    YSynchronizerLocker locker(analysis);
    const int32_t levels = analysis.m_multiResolution ? LevelCount : 1;
    for (int32_t level = 0; level < levels; ++level)
    {
        for (int32_t kind = 0; kind < ProcessorKindCount; ++kind)
        {
            if (BlockProcessor* const processor = analysis.m_processors[level][kind].get())
            {
                processor->Reset();
            }
        }
    }
    ClearHistory(analysis);
}

// Forgets past samples without touching the processors or the block counters. The caller has to
// keep the feeding thread out, as ResetChannel does.
template <typename T, int32_t P>
void YSpectralAnalyzerT<T, P>::ClearHistory(ChannelAnalysis& analysis) noexcept
{
    for (YFilterSectionState& state : analysis.m_inputStates)
    {
        state.ClearHistory();
    }
    for (AnalysisLevel& level : analysis.m_levels)
    {
        for (YFilterSectionState& state : level.halfBand)
        {
            state.ClearHistory();
        }
        // Starts at 0 rather than at the overlap, so the next block waits for a full size of new
        // samples and the old buffer contents need no clearing.
        level.fill = 0;
        level.pendingFull = false;
    }
}

template class YSpectralAnalyzerT<float, 1024>;

namespace
{
// Indexed by the mode number, so the order must follow the mode values. The array is also a
// template argument of YParseName, which requires static storage.
const char* const s_spectralAnalyzerChannelModes[4] = {
    "Left",
    "Right",
    "Mix",
    "Left and right",
};
} // namespace

const YNameTable YSpectralAnalyzerChannelModeNames = YNameTable::Of(s_spectralAnalyzerChannelModes);

int32_t YParseSpectralAnalyzerChannelMode(const YString& text)
{
    // The 2 is the index of "Mix", the same choice Feed makes for a mode number it does not know.
    return YParseName<s_spectralAnalyzerChannelModes>(text, 2);
}
