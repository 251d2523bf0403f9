// The processor runs its channels side by side in vector lanes and hands the Linear-phase
// frames out as they are needed; each mode must give what one channel at a time through one
// section at a time gives: the straightforward form below, driven by the sections of the same
// rebuilds, over random bands, channel counts, block sizes and band changes in the middle of
// the stream. The Normal and FFT modes match it bit for bit; the Linear-phase mode, whose
// sections hand their outputs on in double, bit for bit where its frames take whole passes and
// within rounding where they are spread over the blocks, or where the vector library runs such
// lists in fused multiply-adds (vector/iir/YIIRLanes.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dsp/spectral/YAudioFFTProcessor.h"
#include "dsp/spectral/YSignalWindow.h"
#include "tests/equalizer/EqualizerTestSupport.h"
#include "vector/iir/YIIRLanes.h"

using namespace yeqtest;

namespace
{

constexpr int32_t H = YEqualizerProcessor::BlockSize;
constexpr int32_t F = YEqualizerProcessor::FadeLength;
constexpr float Offset = YAudioFilters::DenormalOffset;

// The states of one list for one channel: s1 and s2 per section.
using States = std::vector<double>;

// One list over samples with its states, forwards, 1e-15 added to each section's rounded
// output; or backwards from zero, 1e-15 added to each section's input.
void RunList(const YAudioFilters::Filter<double>* sections, int32_t count, States* states, float* x,
             int32_t n, bool backward)
{
    for (int32_t s = 0; s < count; ++s)
    {
        const YAudioFilters::Filter<double>& t = sections[s];
        double s1 = states ? (*states)[2 * s] : 0.0;
        double s2 = states ? (*states)[2 * s + 1] : 0.0;
        for (int32_t k = 0; k < n; ++k)
        {
            float& sample = x[backward ? n - 1 - k : k];
            const double in = backward ? sample + static_cast<double>(Offset) : sample;
            const double y = t.b0 * in + s1;
            s1 = (t.b1 * in + t.c1 * y) + s2;
            s2 = t.b2 * in + t.c2 * y;
            sample = backward ? static_cast<float>(y) : static_cast<float>(y) + Offset;
        }
        if (states)
        {
            (*states)[2 * s] = s1;
            (*states)[2 * s + 1] = s2;
        }
    }
}

// One list over samples forwards with its states or backwards from zero, 1e-15 added to each
// section's input, the samples in double from the first section to the last and rounded to
// float once, at the end.
void RunListInDouble(const YAudioFilters::Filter<double>* sections, int32_t count, States* states,
                     float* samples, int32_t n, bool backward)
{
    std::vector<double> x(samples, samples + n);
    for (int32_t s = 0; s < count; ++s)
    {
        const YAudioFilters::Filter<double>& t = sections[s];
        double s1 = states ? (*states)[2 * s] : 0.0;
        double s2 = states ? (*states)[2 * s + 1] : 0.0;
        for (int32_t k = 0; k < n; ++k)
        {
            double& sample = x[backward ? n - 1 - k : k];
            const double in = sample + static_cast<double>(Offset);
            const double y = t.b0 * in + s1;
            s1 = (t.b1 * in + t.c1 * y) + s2;
            s2 = t.b2 * in + t.c2 * y;
            sample = y;
        }
        if (states)
        {
            (*states)[2 * s] = s1;
            (*states)[2 * s + 1] = s2;
        }
    }
    std::copy(x.begin(), x.end(), samples);
}

// One channel of the processor written plainly; the Linear-phase mode's passes in double
// between the sections.
class ReferenceChannel
{
public:
    explicit ReferenceChannel(int32_t mode) : m_mode(mode)
    {
        m_window.Generate(2 * F, YSignalWindowHann, true);
    }

    // A frame that completes in the block runs backwards through the list the processor's frame
    // ran with (its taps: b0, b1, b2, c1, c2 a section), which may be older than the set's.
    void Process(const YEqualizerFilterSet& filters, const YLinearPhaseFrames& frames,
                 const float* input, float* output, int32_t n)
    {
        std::vector<float> dry(n);
        for (int32_t i = 0; i < n; ++i)
        {
            dry[i] = m_delay[m_delayPosition];
            m_delay[m_delayPosition] = input[i];
            m_delayPosition = (m_delayPosition + 1) % N;
        }
        if (m_mode == 0)
        {
            std::copy(dry.begin(), dry.end(), output);
            if (!filters.bypassSections)
                RunList(filters.main.sections, filters.main.count, &m_main, output, n, false);
        }
        else if (m_mode == 1)
        {
            for (int32_t i = 0; i < n; ++i)
            {
                m_blocks[1][m_position] = input[i];
                output[i] = m_frame[m_position];
                if (++m_position == H)
                {
                    ProcessFrame(frames.FrameTaps(), frames.FrameSections());
                    m_position = 0;
                }
            }
            RunListInDouble(filters.linear.sections, filters.linear.count, &m_main, output, n,
                            false);
            if (filters.mix < 1.0)
            {
                const float m = static_cast<float>(filters.mix);
                for (int32_t i = 0; i < n; ++i)
                    output[i] = output[i] * m + dry[i] * (1.0f - m);
            }
        }
        else
        {
            m_fft->magnitudes = filters.magnitudesValid ? filters.magnitudes : nullptr;
            m_fft->Process(output, input, n);
        }
        if (filters.highPassActive)
            RunList(filters.highPass.sections, filters.highPass.count, &m_highPass, output, n,
                    false);
        if (filters.lowPassActive)
            RunList(filters.lowPass.sections, filters.lowPass.count, &m_lowPass, output, n, false);
    }

private:
    void ProcessFrame(const double* taps, int32_t count)
    {
        std::vector<YAudioFilters::Filter<double>> sections(count);
        for (int32_t s = 0; s < count; ++s)
        {
            sections[s].b0 = taps[5 * s];
            sections[s].b1 = taps[5 * s + 1];
            sections[s].b2 = taps[5 * s + 2];
            sections[s].c1 = taps[5 * s + 3];
            sections[s].c2 = taps[5 * s + 4];
        }
        const float* w = m_window.Coefficients();
        std::vector<float> frame(N, 0.0f);
        for (int32_t i = F; i < H; ++i)
            frame[i] = m_blocks[0][i] * w[i - F];
        for (int32_t i = 0; i < H; ++i)
            frame[H + i] = m_blocks[1][i];
        for (int32_t i = N - F; i < N; ++i)
            frame[i] *= w[F + i - (N - F)];
        RunListInDouble(sections.data(), count, nullptr, frame.data(), N, true);
        for (int32_t i = 0; i < F; ++i)
            frame[i] *= w[i];
        for (int32_t i = 0; i < H; ++i)
        {
            m_frame[i] = m_tail[i] + frame[i];
            m_tail[i] = frame[H + i];
        }
        m_blocks[0].swap(m_blocks[1]);
    }

    // The unchanged FFT processor with the magnitudes of the set.
    struct TableFFT : YAudioFFTProcessor
    {
        TableFFT()
        {
            SetOverlap(YEqualizerProcessor::FFTOverlap);
            SetFFTSize(N);
            UpdateWindow();
            Reset();
        }
        void ProcessSpectrum(int32_t size, float* spectrum) override
        {
            // DC and Nyquist first, then both parts of each bin between.
            if (magnitudes != nullptr)
            {
                spectrum[0] *= magnitudes[0];
                spectrum[1] *= magnitudes[size / 2];
                for (int32_t k = 1; k < size / 2; ++k)
                {
                    spectrum[2 * k] *= magnitudes[k];
                    spectrum[2 * k + 1] *= magnitudes[k];
                }
            }
        }
        const float* magnitudes = nullptr;
    };

    int32_t m_mode;
    YSignalWindow m_window;
    std::unique_ptr<TableFFT> m_fft = std::make_unique<TableFFT>();
    std::vector<float> m_delay = std::vector<float>(N, 0.0f);
    int32_t m_delayPosition = 0;
    States m_main = States(2 * YEqualizerMaxSections, 0.0);
    States m_highPass = States(2 * YEqualizerPassGroupSections, 0.0);
    States m_lowPass = States(2 * YEqualizerPassGroupSections, 0.0);
    std::vector<float> m_blocks[2] = {std::vector<float>(H, 0.0f), std::vector<float>(H, 0.0f)};
    std::vector<float> m_frame = std::vector<float>(H, 0.0f);
    std::vector<float> m_tail = std::vector<float>(H, 0.0f);
    int32_t m_position = 0;
};

// A random band of any kind the band window offers.
Band RandomBand(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int32_t types[] = {FilterType::Peak,    FilterType::LowShelf, FilterType::HighShelf,
                             FilterType::LowPass, FilterType::HighPass, FilterType::BandPass,
                             FilterType::Notch};
    const int32_t type = types[random() % 7];
    Band band = MakeBand(type, 40.0 * std::pow(400.0, unit(random)), unit(random) * 24.0 - 12.0,
                         0.3 + 4.0 * unit(random), static_cast<int32_t>(random() % 2));
    if (unit(random) < 0.3)
        band.harmonicsDepth = 0.5;
    return band;
}

struct Case
{
    int32_t mode;
    int32_t channels;
    int32_t samples;
    int32_t largestBlock;
    bool changes; // bands change between blocks
    bool passes;  // the high-pass and low-pass groups are on
    double dryWet;
    int32_t hostBlock = 0; // the host's largest block, 0 for none given
    bool inPlace = false;  // the output buffers hold the input
    bool peaks = false;    // eight Peak bands an octave apart from 80 Hz, +6 dB, Q 1, at first
    // Or eight shelves with 17 harmonics each, at first: 136 sections in the linear-phase list.
    bool harmonics = false;
    // The first band's frequency moved every 768 samples (a drag at the screen's rate), from the
    // thread that processes: no set then has tables for the frames, which make their own, and
    // none may take its whole pass.
    bool drag = false;
    // The processing upsampled by this factor: the anti-alias section ends the linear-phase
    // list, so that with the harmonics it is the longest list the mode builds (137 sections).
    int32_t upsampling = 1;
};

void RunCase(const Case& c, uint32_t seed)
{
    std::mt19937 random(seed);
    EqualizerEffect effect(48000.0, c.channels);
    effect.equalizer.ReserveBlockSize(c.hostBlock);
    effect.Prepare(c.mode, c.dryWet);
    for (int32_t b = 0; b < 8; ++b)
    {
        if (c.peaks)
        {
            effect.SetBand(b, MakeBand(FilterType::Peak, 80.0 * (1 << b), 6.0, 1.0));
        }
        else if (c.harmonics)
        {
            Band band = MakeBand(b < 4 ? FilterType::LowShelf : FilterType::HighShelf,
                                 60.0 + 90.0 * b, b % 2 ? -4.0 : 4.0, 1.0);
            band.harmonicsDepth = 0.9;
            band.harmonicsLinear = true;
            effect.SetBand(b, band);
        }
        else if (random() % 4 != 0)
            effect.SetBand(b, RandomBand(random));
    }
    if (c.upsampling > 1)
    {
        {
            YSynchronizerLocker locked(effect.equalizer.modelLock);
            effect.equalizer.upsamplingFactor = c.upsampling;
        }
        effect.equalizer.UpdateFilters();
        if (c.harmonics)
        {
            ASSERT_EQ(effect.equalizer.GetFilters().linear.count, 8 * 17 + 1);
        }
    }
    if (c.passes)
    {
        {
            YSynchronizerLocker locked(effect.equalizer.modelLock);
            effect.equalizer.highPassX = std::log10(35.0);
            effect.equalizer.highPassSlope = 2;
            effect.equalizer.lowPassX = std::log10(12000.0);
            effect.equalizer.lowPassSlope = 0;
        }
        effect.equalizer.UpdateFilters();
    }
    std::vector<std::vector<float>> input(c.channels), output(c.channels), expected(c.channels);
    std::vector<std::unique_ptr<ReferenceChannel>> reference;
    for (int32_t ch = 0; ch < c.channels; ++ch)
    {
        input[ch] = Noise(c.samples, seed * 16 + ch);
        output[ch].resize(c.samples);
        expected[ch].resize(c.samples);
        reference.push_back(std::make_unique<ReferenceChannel>(c.mode));
    }
    std::uniform_int_distribution<int32_t> size(1, c.largestBlock);
    for (int32_t done = 0; done < c.samples;)
    {
        const int32_t n = std::min(size(random), c.samples - done);
        std::vector<float*> in(c.channels), out(c.channels);
        for (int32_t ch = 0; ch < c.channels; ++ch)
        {
            in[ch] = input[ch].data() + done;
            out[ch] = output[ch].data() + done;
            if (c.inPlace)
                std::copy(in[ch], in[ch] + n, out[ch]);
        }
        effect.Process(nullptr, c.inPlace ? out.data() : in.data(), out.data(), n);
        // The set this block ran. The latest set may be newer: the processor's own thread
        // rebuilds to make its tables, and a block that finds it rebuilding runs the set before.
        const YEqualizerFilterSet& filters = effect.equalizer.ProcessedFilters();
        for (int32_t ch = 0; ch < c.channels; ++ch)
            reference[ch]->Process(filters, effect.equalizer.LinearFrames(ch), in[ch],
                                   expected[ch].data() + done, n);
        done += n;
        if (c.drag && done / 768 != (done - n) / 768)
        {
            {
                YSynchronizerLocker locked(effect.equalizer.modelLock);
                effect.equalizer.bands[0]->x += done / 768 % 8 < 4 ? 0.004 : -0.004;
            }
            effect.equalizer.UpdateFilters();
        }
        if (c.changes && random() % 3 == 0)
        {
            const int32_t b = static_cast<int32_t>(random() % 8);
            if (random() % 4 == 0)
            {
                YSynchronizerLocker locked(effect.equalizer.modelLock);
                effect.equalizer.bands[b]->enabled = !effect.equalizer.bands[b]->enabled;
            }
            else
            {
                YSynchronizerLocker locked(effect.equalizer.modelLock);
                *effect.equalizer.bands[b] = RandomBand(random);
            }
            effect.equalizer.UpdateFilters();
        }
    }
    // The Linear-phase mode spreads its frames over the blocks as sums of partial passes, kept
    // in float: the first half's pass from a zero state, whose values near the boundary of the
    // halves can be larger than the output's (a resonance's, or the input's where a deep cut
    // leaves the output far smaller), and the boundary state's effect added to it. So within
    // 1e-5 of the channel's largest input or output sample, whichever is larger, as the frames'
    // own tests hold spread frames to their whole passes. Its frames take
    // their whole passes at their completion for a host of blocks over 256 samples, and so keep
    // every operation, as the other modes do, unless the library's level runs the lists fused.
    // (A long list's frames spread too once the table thread has made its tables, which may
    // come at any point of the run.)
    const bool fused = YVecSlots(YIIRLanesCascadeFamily()).buildLevel[YVecLevel] == 5;
    const bool whole = !fused && c.hostBlock > 256;
    if (c.drag)
    {
        for (int32_t ch = 0; ch < c.channels; ch += 2)
            EXPECT_EQ(effect.equalizer.LinearFrames(ch).WholePasses(), 0) << "channel " << ch;
    }
    for (int32_t ch = 0; ch < c.channels; ++ch)
    {
        float largest = 0.0f;
        for (const std::vector<float>* samples : {&expected[ch], &input[ch]})
        {
            for (float v : *samples)
                largest = std::max(largest, std::abs(v));
        }
        const float tolerance = c.mode == 1 && !whole ? 1e-5f * largest : 0.0f;
        for (int32_t t = 0; t < c.samples; ++t)
        {
            ASSERT_LE(std::abs(output[ch][t] - expected[ch][t]), tolerance)
                << "channel " << ch << " at " << t << " of " << c.samples << ": " << output[ch][t]
                << " for " << expected[ch][t];
        }
    }
}

void RunCases(std::initializer_list<Case> cases, uint32_t seed)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << ", " << c.channels << " channels, blocks up to "
                     << c.largestBlock << (c.changes ? ", changes" : "")
                     << (c.passes ? ", pass groups" : "") << ", dry/wet " << c.dryWet
                     << (c.inPlace ? ", in place" : "") << (c.peaks ? ", eight peaks" : "")
                     << (c.harmonics ? ", harmonics" : "") << (c.drag ? ", dragged" : "")
                     << (c.upsampling > 1 ? ", with the anti-alias section" : ""));
        RunCase(c, seed++);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Channel counts 1 to 8, blocks up to 8192, changes, pass groups, the dry/wet folded into the
// bands and the sections bypassed at 0, and the input in the output buffers; stereo and mono
// in blocks of the lengths whose main list runs on into the samples ahead, with and without
// changes.
TEST(YEqualizerLanes, NormalModeMatchesEachChannelThroughEachSectionInTurn)
{
    RunCases({{0, 1, N + 9000, 8192, true, false, 1.0},
              {0, 2, N + 6000, 255, false, false, 1.0},
              {0, 2, N + 6000, 200, true, false, 1.0, 0, true},
              {0, 1, N + 4000, 255, true, true, 1.0},
              {0, 2, N + 3000, 64, true, true, 0.0},
              {0, 2, N + 6000, 64, true, true, 1.0},
              {0, 3, N + 4000, 1000, false, true, 0.6},
              {0, 5, N + 4000, 4000, true, false, 1.0},
              {0, 8, N + 2000, 300, true, true, 1.0},
              {0, 2, N + 3000, 100, true, true, 1.0, 0, true},
              {0, 3, N + 2000, 500, false, false, 1.0, 0, true}},
             1);
}

// Frames completed at every position within a block, changes between the frames and within
// them, the dry path mixed in; frames spread over the blocks, and whole at their completion
// for a host of long blocks; blocks shorter than the spread work's chunks, with changes, in
// two and four lanes; the eight peaks of the reference list, lists of many sections (the
// stress list's 136, the random bands' harmonics), and three to eight channels; the stress
// list dragged by the thread that processes, in two and four lanes.
TEST(YEqualizerLanes, LinearPhaseModeMatchesEachChannelThroughEachSectionInTurn)
{
    RunCases({{1, 1, 2 * N + 3000, 8192, true, false, 1.0},
              {1, 2, 2 * N + 1000, 700, true, true, 1.0},
              {1, 2, N + H + 3000, 64, false, false, 1.0, 64},
              {1, 2, N + H + 3000, 64, true, false, 1.0, 64},
              {1, 4, N + H + 1000, 100, true, false, 1.0, 100},
              {1, 2, N + H + 3000, 2048, true, false, 1.0, 2048},
              {1, 4, N + H + 2000, 8192, false, false, 0.5},
              {1, 6, N + H + 100, 5000, true, true, 1.0},
              {1, 2, 2 * N + 2000, 512, false, false, 1.0, 512, false, true},
              {1, 2, N + H + 3000, 64, true, false, 1.0, 64, false, true},
              {1, 3, N + H + 1000, 3000, true, false, 0.8},
              {1, 8, N + H + 500, 1000, false, false, 1.0, 0, false, true},
              {1, 7, N + H + 200, 8192, true, false, 1.0},
              {1, 2, N + H + 3000, 700, false, false, 1.0, 0, false, false, true},
              {1, 4, N + H + 2000, 2048, true, true, 1.0, 2048, false, false, true},
              {1, 2, 3 * N, 64, false, false, 1.0, 64, false, false, true, true},
              {1, 3, 2 * N + H, 100, false, false, 1.0, 128, false, false, true, true},
              {1, 2, 3 * N, 64, false, false, 1.0, 64, false, false, true, true, 2}},
             11);
}

// The pass groups after the transforms.
TEST(YEqualizerLanes, FFTModePassGroupsMatchEachChannelThroughEachSectionInTurn)
{
    RunCases({{2, 1, N + 1500, 3000, false, true, 1.0}, {2, 3, N + 2000, 8192, true, true, 0.7}},
             21);
}

// A block without one channel's output leaves that channel's delay behind its partner's, so
// that the two rings wrap at different samples from then on. A stereo pair reads its rings
// in place and three channels go through the output buffers: channels 0 and 1 must agree bit
// for bit, across the wraps and a band change.
TEST(YEqualizerLanes, APairWhoseDelaysStandApartGivesWhatThreeChannelsGive)
{
    EqualizerEffect two(48000.0, 2), three(48000.0, 3);
    for (EqualizerEffect* effect : {&two, &three})
    {
        effect->Prepare(0);
        for (int32_t b = 0; b < 8; ++b)
            effect->SetBand(b, MakeBand(FilterType::Peak, 80.0 * (1 << b), 6.0, 1.0));
    }
    constexpr int32_t Samples = 2 * N + 3000;
    std::vector<std::vector<float>> input, outputs[2];
    for (int32_t c = 0; c < 3; ++c)
    {
        input.push_back(Noise(Samples, 40 + c));
        outputs[0].emplace_back(Samples, 0.0f);
        outputs[1].emplace_back(Samples, 0.0f);
    }
    std::mt19937 random(9);
    std::uniform_int_distribution<int32_t> size(1, 300);
    bool changed = false;
    for (int32_t done = 0; done < Samples;)
    {
        const int32_t n = std::min(size(random), Samples - done);
        // Channel 1 has no output for the first 777 samples or so.
        const bool missing = done < 777;
        for (int32_t e = 0; e < 2; ++e)
        {
            float* in[3];
            float* out[3];
            for (int32_t c = 0; c < 3; ++c)
            {
                in[c] = input[c].data() + done;
                out[c] = c == 1 && missing ? nullptr : outputs[e][c].data() + done;
            }
            (e == 0 ? two : three).Process(nullptr, in, out, n);
        }
        done += n;
        if (!changed && done > N + 1000)
        {
            changed = true;
            for (EqualizerEffect* effect : {&two, &three})
                effect->SetBand(3, MakeBand(FilterType::LowShelf, 300.0, -9.0, 0.7));
        }
    }
    for (int32_t c = 0; c < 2; ++c)
    {
        float largest = 0.0f;
        for (float v : outputs[0][c])
            largest = std::max(largest, std::abs(v));
        EXPECT_GT(largest, 0.01f) << "channel " << c;
        for (int32_t t = 0; t < Samples; ++t)
        {
            ASSERT_EQ(outputs[1][c][t], outputs[0][c][t]) << "channel " << c << " at " << t;
        }
    }
}

// A new format with more channels lays the lanes out again: every channel, fed the same
// input, gives the same output, and nothing is written outside the buffers of the new layout.
TEST(YEqualizerLanes, ANewChannelCountLaysTheLanesOutAgainInEveryMode)
{
    for (int32_t mode : {0, 1, 2})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        EqualizerEffect effect(48000.0, 1);
        effect.Prepare(mode);
        effect.SetBand(1, MakeBand(FilterType::Peak, 900.0, 6.0, 1.0));
        const std::vector<float> x = Noise(H + 3000, 5);
        RunThrough(effect, x, {1000});
        for (int32_t channels : {5, 2, 4})
        {
            effect.SetProcessingFormat(channels, 48000.0);
            effect.equalizer.ResetAllChannels(channels);
            effect.Prepare(mode);
            std::vector<std::vector<float>> out(channels, std::vector<float>(N + H));
            const std::vector<float> input = Noise(N + H, 6);
            for (int32_t done = 0; done < N + H; done += 4096)
            {
                const int32_t n = std::min(4096, N + H - done);
                std::vector<float*> in(channels), outputs(channels);
                for (int32_t c = 0; c < channels; ++c)
                {
                    in[c] = const_cast<float*>(input.data()) + done;
                    outputs[c] = out[c].data() + done;
                }
                effect.Process(nullptr, in.data(), outputs.data(), n);
            }
            float largest = 0.0f;
            for (float v : out[0])
                largest = std::max(largest, std::abs(v));
            EXPECT_GT(largest, 0.01f) << channels << " channels";
            for (int32_t c = 1; c < channels; ++c)
                ASSERT_TRUE(out[c] == out[0]) << "channel " << c << " of " << channels;
        }
    }
}

} // namespace
