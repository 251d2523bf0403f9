#include "equalizer/YEqualizerProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/filters/YSseKernels.h"
#include "vector/YVecMemory.h"

namespace
{

constexpr int32_t Hop = YEqualizerProcessor::FrameSize / YEqualizerProcessor::FFTOverlap;
constexpr int32_t Bins = YEqualizerProcessor::FrameSize / 2;
// The most sections a list can hold once orders and harmonic counts are limited: 8 shelf
// bands of 17 steps, two sections each. Only these states are ever used.
constexpr int32_t UsableSections = std::min<int32_t>(
    YEqualizerMaxSections, YEqualizerBase::BandCount * 2 * (YEqualizerBase::MaxHarmonicsCount + 1));

bool IsFinite(const float* samples, int32_t count)
{
    // Infinity and NaN turn the product into NaN; finite samples leave 0.
    float probe = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        probe += samples[i] * 0.0f;
    return probe == 0.0f;
}

// One section run backwards from a zero state in double precision (transposed direct form
// II). Its input carries the denormal offset, so that the ringing into the frame's silent
// start never decays into denormals; its output is rounded to a float sample.
struct BackwardSection
{
    explicit BackwardSection(const YAudioFilters::Filter<double>& section)
        : b0(section.b0), b1(section.b1), b2(section.b2), c1(section.c1), c2(section.c2)
    {
    }
    float Step(float input)
    {
        const double x = input + static_cast<double>(YAudioFilters::DenormalOffset);
        const double y = b0 * x + s1;
        s1 = b1 * x + c1 * y + s2;
        s2 = b2 * x + c2 * y;
        return static_cast<float>(y);
    }
    double b0, b1, b2, c1, c2;
    double s1 = 0.0, s2 = 0.0;
};

// Four sections over a frame from its last sample to its first, with the same result as
// running them one after the other. They run as a wavefront (each a sample behind the one
// before it), so that their recursions proceed side by side.
void RunFourBackwards(const YAudioFilters::Filter<double>* sections, float* frame, int32_t length)
{
    BackwardSection a(sections[0]), b(sections[1]), c(sections[2]), d(sections[3]);
    const int32_t last = length - 1;
    float ab = a.Step(frame[last]);
    float bc = b.Step(ab);
    ab = a.Step(frame[last - 1]);
    float cd = c.Step(bc);
    bc = b.Step(ab);
    ab = a.Step(frame[last - 2]);
    for (int32_t i = last - 3; i >= 0; --i)
    {
        const float out = d.Step(cd);
        cd = c.Step(bc);
        bc = b.Step(ab);
        ab = a.Step(frame[i]);
        frame[i + 3] = out;
    }
    frame[2] = d.Step(cd);
    cd = c.Step(bc);
    bc = b.Step(ab);
    frame[1] = d.Step(cd);
    cd = c.Step(bc);
    frame[0] = d.Step(cd);
}

void RunBackwards(const YAudioFilters::Filter<double>* sections, int32_t count, float* frame,
                  int32_t length)
{
    int32_t s = 0;
    if (length >= 4)
    {
        for (; s + 4 <= count; s += 4)
            RunFourBackwards(sections + s, frame, length);
    }
    for (; s < count; ++s)
    {
        BackwardSection section(sections[s]);
        for (int32_t i = length - 1; i >= 0; --i)
            frame[i] = section.Step(frame[i]);
    }
}

using SectionTaps = YEqualizerBase::SectionTaps;

// |H_a|^2 |H_b|^2 of two sections at one angle, with one division for both.
inline double PairFactor(const SectionTaps a, const SectionTaps b, double c1, double s1, double c2,
                         double s2)
{
    double na, da, nb, db;
    YEqualizerBase::SectionSquaredTerms(a, c1, s1, c2, s2, na, da);
    YEqualizerBase::SectionSquaredTerms(b, c1, s1, c2, s2, nb, db);
    return (na * nb) / (da * db);
}

// Multiplies the factors of two sections into the squared magnitudes of the bins 0 .. N/2.
// The taps are values and the pointers do not alias, and the loop runs a fixed count, so
// that it vectorises; the Nyquist bin follows on its own.
void MultiplyPair(double* __restrict squared, const double* __restrict c1,
                  const double* __restrict s1, const double* __restrict c2,
                  const double* __restrict s2, const SectionTaps a, const SectionTaps b)
{
    for (int32_t i = 0; i < Bins; ++i)
        squared[i] *= PairFactor(a, b, c1[i], s1[i], c2[i], s2[i]);
    squared[Bins] *= PairFactor(a, b, c1[Bins], s1[Bins], c2[Bins], s2[Bins]);
}

} // namespace

YEqualizerProcessor::ChannelProcessor::ChannelProcessor(YEqualizerProcessor& owner)
    : fft(std::make_unique<FFTProcessorType>()), overlap(owner), blockInput(BlockSize),
      blockOutput(BlockSize)
{
}

void YEqualizerProcessor::ChannelProcessor::ClearBlocks()
{
    YVecZero(blockInput.data(), BlockSize);
    YVecZero(blockOutput.data(), BlockSize);
    blockPosition = 0;
}

YEqualizerProcessor::ChannelProcessor::~ChannelProcessor()
{
    DestroySections();
}

void YEqualizerProcessor::ChannelProcessor::DestroySections()
{
    ForEachState([](YFilterSectionState& state) { state.Reset(); });
}

void YEqualizerProcessor::ChannelProcessor::CreateSections()
{
    // Unit sections; the first block gives each state its section's taps.
    static const YEqualizerSectionList unit;
    YPrepareSections(unit.sections, UsableSections, sections);
    YPrepareSections(unit.sections, YEqualizerPassGroupSections, highPass);
    YPrepareSections(unit.sections, YEqualizerPassGroupSections, lowPass);
}

void YEqualizerProcessor::ChannelProcessor::ClearSections()
{
    ForEachState([](YFilterSectionState& state) { state.ClearHistory(); });
}

void YEqualizerProcessor::ChannelProcessor::FFTProcessorType::ProcessSpectrum(int32_t size,
                                                                              float* spectrum)
{
    if (magnitudes != nullptr)
        YMultiplyElements(spectrum, spectrum, magnitudes, size);
}

void YEqualizerProcessor::ChannelProcessor::OverlapPhaseProcessorType::ProcessBlock(float* block,
                                                                                    int32_t length)
{
    if (filters != nullptr)
        m_owner.ProcessFrame(*filters, block, length);
}

YEqualizerProcessor::YEqualizerProcessor()
    : m_cosines(Bins + 1), m_sines(Bins + 1), m_cosines2(Bins + 1), m_sines2(Bins + 1),
      m_squaredMagnitudes(Bins + 1), m_temporary(4096)
{
    for (std::unique_ptr<ChannelProcessor>& channel : m_channels)
        channel = std::make_unique<ChannelProcessor>(*this);
    m_fadeWindow.Generate(2 * FadeLength, YSignalWindowHann, true);
    for (int32_t i = 0; i <= Bins; ++i)
    {
        const double w = 2.0 * M_PI * i / FrameSize;
        m_cosines[i] = std::cos(w);
        m_sines[i] = std::sin(w);
        m_cosines2[i] = std::cos(2.0 * w);
        m_sines2[i] = std::sin(2.0 * w);
    }
    for (int32_t i = 0; i < FilterSetCount; ++i)
    {
        m_magnitudeTables[i].assign(FrameSize, 1.0f);
        FilterSets()[i].magnitudes = m_magnitudeTables[i].data();
    }
}

YEqualizerProcessor::~YEqualizerProcessor() = default;

void YEqualizerProcessor::UpdateFilters()
{
    m_filtersDirty = true;
    // The processing thread rebuilds at its next block; any other thread now.
    if (m_processingThread.load() == std::this_thread::get_id())
        return;
    RebuildFilters(true);
}

void YEqualizerProcessor::ReleaseSectionStates(int32_t channel)
{
    if (channel >= 0 && channel < MaxChannels)
    {
        m_channels[channel]->prepared = false;
        m_channels[channel]->DestroySections();
    }
}

void YEqualizerProcessor::ResetChannel(int32_t channel)
{
    if (channel < 0 || channel >= MaxChannels)
        return;
    ChannelProcessor& c = *m_channels[channel];
    ReleaseSectionStates(channel);
    c.CreateSections();
    c.prepared = true;
    c.fft->SetOverlap(FFTOverlap);
    c.fft->SetFFTSize(FrameSize);
    c.fft->UpdateWindow();
    c.fft->Reset();
    c.overlap.ClearBuffers();
    c.ClearBlocks();
    for (YRingDelay* delay : {&c.dryDelay, &c.inputDelay})
    {
        delay->SetLength(FrameSize);
        delay->Clear();
    }
}

void YEqualizerProcessor::ResetAllChannels(int32_t channelCount)
{
    const int32_t count = std::clamp<int32_t>(channelCount, 0, MaxChannels);
    for (int32_t i = 0; i < count; ++i)
        ResetChannel(i);
}

void YEqualizerProcessor::PrepareChannel(int32_t channel)
{
    if (channel < 0 || channel >= MaxChannels)
        return;
    ChannelProcessor& c = *m_channels[channel];
    switch (mode)
    {
    case 0:
        if (modeChanged)
            c.inputDelay.Clear();
        break;
    case 1:
        if (c.overlap.PreLength() != BlockSize)
            c.overlap.SetPreLength(BlockSize);
        if (c.overlap.PostLength() != 0)
            c.overlap.SetPostLength(0);
        if (c.overlap.PadPre())
            c.overlap.SetPadPre(false);
        if (c.overlap.PadPost())
            c.overlap.SetPadPost(false);
        c.overlap.SetAddPre(true);
        c.overlap.SetAddPost(false);
        if (modeChanged)
        {
            c.dryDelay.Clear();
            // One silent block without filters sizes the overlap's buffers here, not at the
            // first full block of the audio.
            c.overlap.filters = nullptr;
            c.ClearBlocks();
            c.overlap.Process(c.blockOutput.data(), c.blockInput.data(), BlockSize);
            c.overlap.ClearBuffers();
            c.ClearBlocks();
        }
        break;
    case 2:
        c.fft->UpdateWindow();
        // Entering the mode must not replay what the processor held from before.
        if (modeChanged)
            c.fft->Reset();
        break;
    default:
        break;
    }
    // A new mode starts every filter from silence; the sections of the new lists take their
    // taps at the first block.
    if (modeChanged)
        c.ClearSections();
}

int32_t YEqualizerProcessor::GetLatency() const
{
    return m_channels[0]->fft->FFTSize();
}

void YEqualizerProcessor::CompleteFilterSet(YEqualizerFilterSet& set)
{
    if (set.mode != 2 || set.magnitudes == nullptr)
        return;
    double* __restrict const squared = m_squaredMagnitudes.data();
    const double* __restrict const c1 = m_cosines.data();
    const double* __restrict const s1 = m_sines.data();
    const double* __restrict const c2 = m_cosines2.data();
    const double* __restrict const s2 = m_sines2.data();
    std::fill(m_squaredMagnitudes.begin(), m_squaredMagnitudes.end(), 1.0);
    // Two sections per pass over the bins, with one division for both.
    const auto tapsOf = [&](int32_t s)
    {
        if (s >= set.main.count)
            return SectionTaps{1.0, 0.0, 0.0, 0.0, 0.0};
        return SectionTaps::Of(set.main.sections[s]);
    };
    for (int32_t s = 0; s < set.main.count; s += 2)
        MultiplyPair(squared, c1, s1, c2, s2, tapsOf(s), tapsOf(s + 1));
    const double m = set.dryWet;
    float* const table = set.magnitudes;
    // Pair 0 holds DC and Nyquist.
    table[0] = static_cast<float>(m * std::sqrt(squared[0]) + (1.0 - m));
    table[1] = static_cast<float>(m * std::sqrt(squared[Bins]) + (1.0 - m));
    for (int32_t i = 1; i < Bins; ++i)
    {
        const float factor = static_cast<float>(m * std::sqrt(squared[i]) + (1.0 - m));
        table[2 * i] = factor;
        table[2 * i + 1] = factor;
    }
    set.magnitudesValid = true;
}

const YEqualizerFilterSet& YEqualizerProcessor::BeginBlock(int32_t count)
{
    m_processingThread = std::this_thread::get_id();
    if (m_filtersDirty.load())
    {
        // The magnitude table is rebuilt on this thread at most once per hop, while one
        // made for the mode and the rate is in use.
        const YEqualizerFilterSet& current = TakePublishedFilters();
        const bool tableInUse =
            current.mode == 2 && current.magnitudesValid && current.sampleRate == sampleRate;
        if (!(mode == 2 && tableInUse && m_samplesSinceRebuild < Hop) && RebuildFilters(false))
            m_samplesSinceRebuild = 0;
    }
    const YEqualizerFilterSet& filters = TakePublishedFilters();
    if (filters.mode != mode || filters.sampleRate != sampleRate)
        m_filtersDirty = true;
    m_samplesSinceRebuild += std::max<int32_t>(count, 0);
    return filters;
}

void YEqualizerProcessor::ProcessChannel(int32_t channel, const YEqualizerFilterSet& filters,
                                         const float* input, float* output, int32_t count)
{
    if (count < 1)
        return;
    if (channel < 0 || channel >= MaxChannels || !m_channels[channel]->prepared ||
        filters.mode != mode)
    {
        YVecZero(output, count);
        return;
    }
    ChannelProcessor& c = *m_channels[channel];
    switch (mode)
    {
    case 0:
        ProcessNormal(c, filters, input, output, count);
        break;
    case 1:
        ProcessLinearPhase(c, filters, input, output, count);
        break;
    case 2:
        ProcessFFT(c, filters, input, output, count);
        break;
    default:
        YVecZero(output, count);
        return;
    }
    if (filters.highPassActive)
        YProcessSections(filters.highPass.sections, filters.highPass.count, c.highPass, output,
                         output, count);
    if (filters.lowPassActive)
        YProcessSections(filters.lowPass.sections, filters.lowPass.count, c.lowPass, output, output,
                         count);
    // Infinity or NaN would stay in the filter memories for good: restart the channel from
    // silence, keeping its latency, and let no such block out.
    if (!IsFinite(output, count))
    {
        c.ClearSections();
        c.fft->Reset();
        c.overlap.ClearBuffers();
        c.ClearBlocks();
        c.dryDelay.Clear();
        c.inputDelay.Clear();
        YVecZero(output, count);
    }
}

void YEqualizerProcessor::ProcessNormal(ChannelProcessor& channel,
                                        const YEqualizerFilterSet& filters, const float* input,
                                        float* output, int32_t count)
{
    channel.inputDelay.Process(input, output, count);
    if (!filters.bypassSections)
        YProcessSections(filters.main.sections, filters.main.count, channel.sections, output,
                         output, count);
}

void YEqualizerProcessor::ProcessLinearPhase(ChannelProcessor& channel,
                                             const YEqualizerFilterSet& filters, const float* input,
                                             float* output, int32_t count)
{
    // The dry path takes the input before the output, which may be the same buffer, is
    // written; at a dry/wet of 1 it only keeps its delay for a later change.
    ReserveBlockSize(count);
    float* const temporary = m_temporary.data();
    channel.dryDelay.Process(input, temporary, count);
    channel.overlap.filters = &filters;
    for (int32_t done = 0; done < count;)
    {
        const int32_t n = std::min(count - done, BlockSize - channel.blockPosition);
        YVecCopy(input + done, channel.blockInput.data() + channel.blockPosition, n);
        YVecCopy(channel.blockOutput.data() + channel.blockPosition, output + done, n);
        done += n;
        channel.blockPosition += n;
        if (channel.blockPosition == BlockSize)
        {
            float* const block = channel.blockInput.data();
            channel.overlap.Process(block, block, BlockSize);
            YProcessSections(filters.linear.sections, filters.linear.count, channel.sections,
                             block, block, BlockSize);
            channel.blockInput.swap(channel.blockOutput);
            channel.blockPosition = 0;
        }
    }
    channel.overlap.filters = nullptr;
    if (filters.mix < 1.0)
    {
        const float m = static_cast<float>(filters.mix);
        YMultiplyByConstant(output, output, count, m);
        YAddMultipliedByConstant(output, temporary, count, 1.0f - m);
    }
}

void YEqualizerProcessor::ProcessFFT(ChannelProcessor& channel, const YEqualizerFilterSet& filters,
                                     const float* input, float* output, int32_t count)
{
    channel.fft->magnitudes = filters.magnitudesValid ? filters.magnitudes : nullptr;
    channel.fft->Process(output, input, count);
    channel.fft->magnitudes = nullptr;
}

void YEqualizerProcessor::ProcessFrame(const YEqualizerFilterSet& filters, float* frame,
                                       int32_t length)
{
    const float* const window = m_fadeWindow.Coefficients();
    if (length < 2 * FadeLength || window == nullptr)
        return;
    // The frame holds the previous block and this one. The part before the rising fade is
    // left for the backward filters' ringing, which the last step fades in.
    YVecZero(frame, FadeLength);
    YMultiplyElements(frame + FadeLength, frame + FadeLength, window, FadeLength);
    YMultiplyElements(frame + length - FadeLength, frame + length - FadeLength, window + FadeLength,
                      FadeLength);
    RunBackwards(filters.linear.sections, filters.linear.count, frame, length);
    YMultiplyElements(frame, frame, window, FadeLength);
}

void YEqualizerProcessor::ReserveBlockSize(int32_t count)
{
    if (static_cast<int32_t>(m_temporary.size()) < count)
        m_temporary.resize(YListCapacityFor(count));
}
