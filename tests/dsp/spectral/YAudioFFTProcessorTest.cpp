#include "dsp/spectral/YAudioFFTProcessor.h"
#include "dsp/spectral/YRealFFT.h"
#include "foundation/YException.h"

#include "tests/dsp/YFilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{

// Multiplies the spectrum by a gain and counts the blocks.
class ScalingProcessor : public YAudioFFTProcessor
{
public:
    float gain = 1.0f;
    int blocks = 0;
    void ProcessSpectrum(int32_t size, float* spectrum) override
    {
        ++blocks;
        for (int32_t i = 0; i < size; ++i)
        {
            spectrum[i] *= gain;
        }
    }
};

std::unique_ptr<ScalingProcessor> MakeProcessor(int32_t size, int32_t overlap)
{
    auto p = std::make_unique<ScalingProcessor>();
    p->SetFFTSize(size);
    p->SetOverlap(overlap);
    p->UpdateWindow();
    p->Reset();
    return p;
}

// Runs the signal through in calls of random sizes lo..hi; in place writes the output over a
// copy of the input. Checks after every call that the read and write positions agree.
std::vector<float> RunInCalls(YAudioFFTProcessor& p, const std::vector<float>& in, int lo, int hi,
                              bool inPlace, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> size(lo, hi);
    std::vector<float> out(in.size());
    std::vector<float> buffer(in);
    size_t t = 0;
    while (t < in.size())
    {
        const int count = std::min<int>(size(engine), int(in.size() - t));
        if (inPlace)
        {
            p.Process(buffer.data() + t, buffer.data() + t, count);
        }
        else
        {
            p.Process(out.data() + t, in.data() + t, count);
        }
        EXPECT_EQ(p.OutputPosition(), p.InputFill());
        t += count;
    }
    return inPlace ? buffer : out;
}

// output[t] = gain x input[t - delay], and zeros before the delay.
void ExpectDelayed(const std::vector<float>& in, const std::vector<float>& out, size_t delay,
                   double gain, double tolerance)
{
    ASSERT_EQ(in.size(), out.size());
    for (size_t t = 0; t < out.size(); ++t)
    {
        const double want = t < delay ? 0.0 : gain * in[t - delay];
        ASSERT_NEAR(out[t], want, tolerance) << "t=" << t;
    }
}

struct StreamCase
{
    int32_t size;
    int32_t overlap;
    int lo, hi; // call sizes
    bool inPlace;
    float gain;
};

std::string Name(const StreamCase& c)
{
    return "N=" + std::to_string(c.size) + " overlap " + std::to_string(c.overlap) + " calls " +
           std::to_string(c.lo) + ".." + std::to_string(c.hi) + (c.inPlace ? " in place" : "") +
           " gain " + std::to_string(c.gain);
}

// With the spectrum scaled by g the output is g times the input delayed by exactly N, for any
// pattern of call sizes, in place or not.
TEST(YAudioFFTProcessor, ScaledSpectrumGivesTheScaledInputDelayedByN)
{
    std::vector<StreamCase> cases;
    for (int32_t overlap : {2, 4, 8, 16})
    {
        cases.push_back({32, overlap, 1, 50, false, 1.0f});
        cases.push_back({32, overlap, 1, 50, true, 1.0f});
        cases.push_back({1024, overlap, 1, 50, false, 1.0f});
    }
    cases.push_back({1024, 8, 1, 50, false, 0.5f});
    cases.push_back({256, 4, 1, 50, true, -2.0f});
    // Calls longer than a block, and longer than the piece an in-place call is copied in.
    cases.push_back({1024, 16, 2000, 9000, false, 1.0f});
    cases.push_back({1024, 16, 2000, 9000, true, 1.0f});
    cases.push_back({32768, 16, 100, 5000, true, 1.0f});
    unsigned seed = 1;
    for (const StreamCase& c : cases)
    {
        SCOPED_TRACE(Name(c));
        auto p = MakeProcessor(c.size, c.overlap);
        p->gain = c.gain;
        const std::vector<float> in = ydsptest::Noise(5 * c.size + 333);
        const std::vector<float> out = RunInCalls(*p, in, c.lo, c.hi, c.inPlace, seed++);
        ExpectDelayed(in, out, c.size, c.gain, 2e-5 * std::abs(c.gain));
    }
}

// The factors of the N values of the packed spectrum from those of its bins 0 .. N/2: DC and
// Nyquist first, then both parts of each bin between.
std::vector<float> ValueFactors(const std::vector<float>& bins)
{
    const size_t n = 2 * (bins.size() - 1);
    std::vector<float> values(n);
    values[0] = bins[0];
    values[1] = bins[n / 2];
    for (size_t k = 1; k < n / 2; ++k)
        values[2 * k] = values[2 * k + 1] = bins[k];
    return values;
}

// N/2 + 1 factors, one per bin, each drawn apart.
std::vector<float> DrawBinFactors(int32_t n, std::mt19937& engine)
{
    std::uniform_real_distribution<float> draw(0.0f, 2.0f);
    std::vector<float> factors(size_t(n / 2 + 1));
    for (float& f : factors)
        f = draw(engine);
    return factors;
}

// The same spectrum factors given as a table of bins and applied by a ProcessSpectrum of its
// own to each value.
class TableProcessor : public YAudioFFTProcessor
{
public:
    std::vector<float> factors;
    bool asTable = false;
    int blocks = 0;
    const float* SpectrumFactors(int32_t size) override
    {
        return asTable && size / 2 + 1 == int32_t(factors.size()) ? factors.data() : nullptr;
    }
    void ProcessSpectrum(int32_t size, float* spectrum) override
    {
        ++blocks;
        const std::vector<float> values = ValueFactors(factors);
        for (int32_t i = 0; i < size; ++i)
            spectrum[i] *= values[i];
    }
};

// The stream as the blocks define it, one frame at a time: frame j holds the input samples
// jH - (N - H) .. jH + H - 1 (silence before the start), windowed, transformed, offset by
// 1e-15, multiplied by the factors of its bins, transformed back, scaled, and added in frame
// order into the output N samples later.
std::vector<float> ReferenceStream(const YAudioFFTProcessor& p, const std::vector<float>& in,
                                   const std::vector<float>& binFactors)
{
    const std::vector<float> factors = ValueFactors(binFactors);
    const int32_t n = p.FFTSize();
    const int32_t hop = n / p.Overlap();
    const float* window = p.Window().Coefficients();
    YRealFFT fft;
    fft.scaledInverse = false;
    fft.Setup(n);
    fft.factor = 1.0f / (static_cast<float>(p.Overlap()) * p.Window().Sum());
    std::vector<float> out(in.size(), 0.0f);
    std::vector<float> frame(n);
    for (int64_t j = 0; j * hop + hop <= int64_t(in.size()); ++j)
    {
        const int64_t first = j * hop - (n - hop);
        for (int32_t i = 0; i < n; ++i)
        {
            const int64_t t = first + i;
            frame[i] = (t < 0 ? 0.0f : in[t]) * window[i];
        }
        fft.Forward(frame.data());
        for (int32_t i = 0; i < n; ++i)
            frame[i] = (frame[i] + 1e-15f) * factors[i];
        fft.InverseScaled(frame.data());
        for (int32_t i = 0; i < n; ++i)
        {
            const int64_t t = first + i + n;
            if (t >= 0 && t < int64_t(out.size()))
                out[t] = out[t] + frame[i];
        }
    }
    return out;
}

TEST(YAudioFFTProcessor, SpectrumFactorsAndTheirHookGiveTheStraightforwardStreamBitForBit)
{
    struct Case
    {
        int32_t size;
        int32_t overlap;
        int lo, hi;
        bool inPlace;
    };
    const Case cases[] = {
        {64, 4, 1, 40, false},         {1024, 8, 1, 700, true},  {4096, 16, 64, 64, false},
        {32768, 16, 200, 9000, false}, {2048, 2, 1, 3000, true},
    };
    std::mt19937 engine(99);
    std::uniform_real_distribution<float> draw(0.0f, 2.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("N=" + std::to_string(c.size) + " overlap " + std::to_string(c.overlap));
        const std::vector<float> factors = DrawBinFactors(c.size, engine);
        const std::vector<float> in = ydsptest::Noise(3 * c.size + 777);
        for (bool asTable : {false, true})
        {
            TableProcessor p;
            p.SetFFTSize(c.size);
            p.SetOverlap(c.overlap);
            p.UpdateWindow();
            p.Reset();
            p.factors = factors;
            p.asTable = asTable;
            const std::vector<float> got = RunInCalls(p, in, c.lo, c.hi, c.inPlace, 5);
            const std::vector<float> expected = ReferenceStream(p, in, factors);
            // The table replaces the call.
            EXPECT_EQ(p.blocks == 0, asTable);
            ASSERT_EQ(expected.size(), got.size());
            EXPECT_EQ(0, std::memcmp(expected.data(), got.data(), sizeof(float) * got.size()))
                << (asTable ? "table" : "hook");
        }
    }
}

// With the synthesis window the table's factors are applied before the inverse as the hook
// applies them, once: the same samples, whether the calls end on frames or not.
TEST(YAudioFFTProcessor, WithTheSynthesisWindowTheTableGivesTheHooksSamples)
{
    struct Case
    {
        const char* name;
        int32_t size;
        int32_t overlap;
        int lo, hi; // call sizes
    };
    const Case cases[] = {
        {"calls of 1 to 700", 1024, 8, 1, 700},
        {"calls ending on every frame", 4096, 16, 64, 64},
        {"long calls", 32768, 16, 3000, 9000},
    };
    std::mt19937 engine(31);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<float> factors = DrawBinFactors(c.size, engine);
        const std::vector<float> in = ydsptest::Noise(3 * c.size + 123);
        std::vector<float> streams[2];
        for (bool asTable : {false, true})
        {
            TableProcessor p;
            p.SetFFTSize(c.size);
            p.SetOverlap(c.overlap);
            p.UpdateWindow();
            p.SetSynthesisWindow(true);
            p.factors = factors;
            p.asTable = asTable;
            streams[asTable] = RunInCalls(p, in, c.lo, c.hi, false, 9);
            EXPECT_EQ(p.blocks == 0, asTable);
        }
        EXPECT_GT(*std::max_element(streams[0].begin(), streams[0].end()), 0.01f);
        EXPECT_EQ(0, std::memcmp(streams[0].data(), streams[1].data(),
                                 sizeof(float) * streams[0].size()));
    }
}

// Factors that hold only during the call that asked for them, as an owner's table rebuilt
// between calls: the table of the previous call is overwritten before the next call.
class FleetingTableProcessor : public YAudioFFTProcessor
{
public:
    std::vector<float> factors;
    bool asTable = true;
    const float* SpectrumFactors(int32_t) override
    {
        return asTable ? m_tables[m_current].data() : nullptr;
    }
    void ProcessSpectrum(int32_t size, float* spectrum) override
    {
        const std::vector<float> values = ValueFactors(factors);
        for (int32_t i = 0; i < size; ++i)
            spectrum[i] *= values[i];
    }
    // A bin of the previous call's table is spoilt, which shows in every later frame that
    // still reads it.
    void Call(float* output, const float* input, int32_t count)
    {
        if (m_tables[0].size() != factors.size())
            m_tables[0] = m_tables[1] = factors;
        m_current = 1 - m_current;
        m_tables[m_current][Spoilt] = factors[Spoilt];
        m_tables[1 - m_current][Spoilt] = -7.0f;
        Process(output, input, count);
    }

private:
    static constexpr int32_t Spoilt = 5;
    std::vector<float> m_tables[2];
    int m_current = 0;
};

// A call whose last input completes a frame leaves the frame's inverse to the next call.
// Whatever the call sizes, the samples are those of the whole stream in one call, where
// every frame's inverse runs at once.
TEST(YAudioFFTProcessor, CallsEndingOnAFrameGiveTheSamplesOfTheWholeStreamInOneCall)
{
    struct Case
    {
        std::string name;
        int32_t size;
        bool asTable;
        bool synthesisWindow;
        std::vector<int32_t> calls; // repeated; one entry of 0 draws sizes from 1 to 3000
    };
    const Case cases[] = {
        {"single samples", 32768, true, false, {1}},
        {"17", 32768, true, false, {17}},
        {"64", 32768, true, false, {64}},
        {"256", 32768, true, false, {256}},
        {"1024", 32768, true, false, {1024}},
        {"changing sizes", 32768, true, false, {64, 64, 1, 2047, 2048, 256, 4096, 33, 31}},
        {"hook, 64", 4096, false, false, {64}},
        {"random sizes", 4096, true, false, {0}},
        {"hook, changing sizes", 4096, false, false, {128, 1, 127, 512, 300, 724}},
        {"synthesis window, 64", 4096, true, true, {64}},
        {"synthesis window, hook, 256", 4096, false, true, {256, 256, 512}},
    };
    constexpr int32_t Overlap = 16;
    std::mt19937 engine(17);
    // Each size's factors and input, and each set-up's whole stream, are made once.
    std::map<int32_t, std::pair<std::vector<float>, std::vector<float>>> signals;
    std::map<std::tuple<int32_t, bool, bool>, std::vector<float>> wholeStreams;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Named references, not a structured binding: the lambda below captures them.
        auto& signal = signals[c.size];
        std::vector<float>& factors = signal.first;
        std::vector<float>& in = signal.second;
        if (factors.empty())
        {
            factors = DrawBinFactors(c.size, engine);
            // Eight frames: with random factors each frame spreads over the whole of its span.
            in = ydsptest::Noise(8 * c.size / Overlap + 100);
        }
        auto make = [&]
        {
            auto p = std::make_unique<FleetingTableProcessor>();
            p->SetFFTSize(c.size);
            p->SetOverlap(Overlap);
            p->UpdateWindow();
            p->SetSynthesisWindow(c.synthesisWindow);
            p->factors = factors;
            p->asTable = c.asTable;
            return p;
        };
        std::vector<float>& expected = wholeStreams[{c.size, c.asTable, c.synthesisWindow}];
        if (expected.empty())
        {
            expected.resize(in.size());
            make()->Call(expected.data(), in.data(), int32_t(in.size()));
        }

        auto spread = make();
        std::vector<float> got(in.size());
        std::uniform_int_distribution<int32_t> size(1, 3000);
        for (size_t t = 0, k = 0; t < in.size(); ++k)
        {
            const int32_t wanted = c.calls[k % c.calls.size()];
            const int32_t count =
                std::min<int32_t>(wanted == 0 ? size(engine) : wanted, int32_t(in.size() - t));
            spread->Call(got.data() + t, in.data() + t, count);
            t += count;
        }
        EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.01f);
        EXPECT_EQ(0, std::memcmp(expected.data(), got.data(), sizeof(float) * got.size()));
    }
}

// An inverse left for the next call belongs to the stream a reset clears.
TEST(YAudioFFTProcessor, AResetDropsTheInverseLeftForTheNextCall)
{
    auto p = MakeProcessor(1024, 16);
    const std::vector<float> in = ydsptest::Noise(2048);
    std::vector<float> out(in.size());
    // 64-sample calls end on every frame.
    for (int32_t t = 0; t < 2048; t += 64)
        p->Process(out.data() + t, in.data() + t, 64);
    p->Reset();
    // The stream continues as a new processor's would.
    auto fresh = MakeProcessor(1024, 16);
    std::vector<float> after(in.size()), expected(in.size());
    p->Process(after.data(), in.data(), int32_t(in.size()));
    fresh->Process(expected.data(), in.data(), int32_t(in.size()));
    EXPECT_EQ(after, expected);
}

TEST(YAudioFFTProcessor, InPlaceCallsGiveTheSameSamplesAsSeparateBuffers)
{
    const std::vector<float> in = ydsptest::Noise(20000);
    auto apart = MakeProcessor(512, 8);
    auto inPlace = MakeProcessor(512, 8);
    const std::vector<float> a = RunInCalls(*apart, in, 1, 7000, false, 7);
    const std::vector<float> b = RunInCalls(*inPlace, in, 1, 7000, true, 7);
    EXPECT_EQ(a, b);
}

// An output that starts inside the input, before its read position, is still correct.
TEST(YAudioFFTProcessor, OutputStartingBeforeTheInputInTheSameBuffer)
{
    const std::vector<float> in = ydsptest::Noise(12000);
    auto p = MakeProcessor(256, 4);
    std::vector<float> buffer(in.size() + 10);
    std::copy(in.begin(), in.end(), buffer.begin() + 10);
    // Calls that start within a hop, where outputs run ahead of the input.
    std::mt19937 engine(5);
    std::uniform_int_distribution<int> size(1, 300);
    for (size_t t = 0; t < in.size();)
    {
        const int count = std::min<int>(size(engine), int(in.size() - t));
        p->Process(buffer.data() + t, buffer.data() + 10 + t, count);
        t += count;
    }
    ExpectDelayed(in, std::vector<float>(buffer.begin(), buffer.begin() + in.size()), 256, 1.0,
                  2e-5);
}

// The stream starts with N - H zeros in the input block, so that its first samples pass
// through Overlap blocks like every other sample: a block is due after every hop.
TEST(YAudioFFTProcessor, OneLongCallProcessesABlockPerHop)
{
    for (int32_t overlap : {1, 2, 8, 16})
    {
        SCOPED_TRACE(overlap);
        auto p = MakeProcessor(64, overlap);
        const std::vector<float> in = ydsptest::Noise(10 * 64);
        std::vector<float> out(in.size());
        p->Process(out.data(), in.data(), int32_t(in.size()));
        EXPECT_EQ(p->blocks, 10 * overlap);
    }
}

TEST(YAudioFFTProcessor, SynthesisWindowNormalisesBySumOfSquares)
{
    // The complementary Hann window squared adds up to a constant for Overlap 4 or more only
    // up to the difference between the N - 1 and the N divisor, about 1 / N.
    for (int32_t overlap : {4, 8, 16})
    {
        SCOPED_TRACE(overlap);
        auto p = MakeProcessor(1024, overlap);
        p->SetSynthesisWindow(true);
        const std::vector<float> in = ydsptest::Noise(6000);
        const std::vector<float> out = RunInCalls(*p, in, 1, 600, false, 3);
        ExpectDelayed(in, out, 1024, 1.0, 5e-3);
    }
}

TEST(YAudioFFTProcessor, SettersRefuseSizesTheBuffersCannotServe)
{
    struct Case
    {
        std::string name;
        int32_t size;
        int32_t overlap;
        int32_t wantSize;
        int32_t wantOverlap;
    };
    const std::vector<Case> cases = {
        {"largest", 32768, 16, 32768, 16},        {"smallest", 2, 2, 2, 2},
        {"one block per FFT", 64, 1, 64, 1},      {"above the buffers", 65536, 8, 1024, 8},
        {"not a power of two", 1000, 8, 1024, 8}, {"zero", 0, 8, 1024, 8},
        {"negative", -1024, 8, 1024, 8},          {"one", 1, 1, 1024, 1},
        {"overlap zero", 1024, 0, 1024, 8},       {"overlap negative", 1024, -4, 1024, 8},
        {"overlap above N", 1024, 2048, 1024, 8}, {"size below overlap", 4, 8, 1024, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto p = std::make_unique<YAudioFFTProcessor>();
        // Overlap must stay within 1..N, so the order of the two calls matters; try both.
        p->SetOverlap(c.overlap);
        p->SetFFTSize(c.size);
        p->SetOverlap(c.overlap);
        EXPECT_EQ(p->FFTSize(), c.wantSize);
        EXPECT_EQ(p->Overlap(), c.wantOverlap);
        // Whatever was refused, the processor stays usable with a delay of its N.
        const std::vector<float> in = ydsptest::Noise(3 * p->FFTSize() + 100);
        std::vector<float> out(in.size());
        p->Process(out.data(), in.data(), int32_t(in.size()));
        EXPECT_EQ(p->Window().Length(), p->FFTSize());
        if (p->Overlap() >= 2)
        {
            ExpectDelayed(in, out, p->FFTSize(), 1.0, 2e-5);
        }
    }
}

// An owner that changes FFTSize without UpdateWindow gets a regenerated window and a stream
// restarted at the new size instead of reads past the window.
TEST(YAudioFFTProcessor, ProcessCatchesUpOnAMissedUpdateWindow)
{
    auto p = MakeProcessor(1024, 8);
    const std::vector<float> first = ydsptest::Noise(3000);
    std::vector<float> out(first.size());
    p->Process(out.data(), first.data(), int32_t(first.size()));

    p->SetFFTSize(64);
    const std::vector<float> second = ydsptest::Noise(1000);
    out.assign(second.size(), 0.0f);
    p->Process(out.data(), second.data(), int32_t(second.size()));
    EXPECT_EQ(p->Window().RequestedLength(), 64);
    EXPECT_EQ(p->FFT().size, 64);
    ExpectDelayed(second, out, 64, 1.0, 2e-5);
}

TEST(YAudioFFTProcessor, UpdateWindowClearsTheStreamOnlyWhenTheSizeChanged)
{
    const std::vector<float> in = ydsptest::Noise(400);
    auto p = MakeProcessor(128, 4);
    std::vector<float> out(in.size());
    p->Process(out.data(), in.data(), 300);
    const int32_t fill = p->InputFill();
    p->UpdateWindow();
    EXPECT_EQ(p->InputFill(), fill);
    p->Process(out.data() + 300, in.data() + 300, 100);
    ExpectDelayed(in, out, 128, 1.0, 2e-5);

    p->SetFFTSize(64);
    p->UpdateWindow();
    EXPECT_EQ(p->InputFill(), 64 - 64 / 4);
    EXPECT_EQ(p->Window().Length(), 64);
    std::vector<float> after(200);
    p->Process(after.data(), in.data(), 200);
    ExpectDelayed(std::vector<float>(in.begin(), in.begin() + 200), after, 64, 1.0, 2e-5);
}

TEST(YAudioFFTProcessor, AChangeOfOverlapRestartsTheStream)
{
    const std::vector<float> in = ydsptest::Noise(1000);
    auto p = MakeProcessor(128, 4);
    std::vector<float> out(in.size());
    p->Process(out.data(), in.data(), 333);
    p->SetOverlap(16);
    EXPECT_EQ(p->InputFill(), 128 - 128 / 16);
    std::vector<float> after(in.size());
    p->Process(after.data(), in.data(), int32_t(in.size()));
    ExpectDelayed(in, after, 128, 1.0, 2e-5);
}

TEST(YAudioFFTProcessor, EmptyCallsChangeNothing)
{
    const std::vector<float> in = ydsptest::Noise(700);
    auto p = MakeProcessor(128, 8);
    std::vector<float> out(in.size());
    p->Process(out.data(), in.data(), 250);
    const int32_t fill = p->InputFill();
    for (int32_t count : {0, -5})
    {
        p->Process(out.data(), in.data(), count);
        EXPECT_EQ(p->InputFill(), fill);
    }
    p->Process(out.data() + 250, in.data() + 250, 450);
    ExpectDelayed(in, out, 128, 1.0, 2e-5);
}

} // namespace

// Every processor of one size reads one window, made as a window of its own would be; a
// new size gets a window of that size, and going back finds the first one again. Processors
// set up on several threads at once still end with one window per size.
TEST(YAudioFFTProcessor, ProcessorsOfOneSizeShareOneWindow)
{
    auto a = MakeProcessor(2048, 8);
    auto b = MakeProcessor(2048, 4);
    const float* shared = a->Window().Coefficients();
    EXPECT_EQ(b->Window().Coefficients(), shared);

    YSignalWindow own;
    own.Generate(2048, YSignalWindowHann, true);
    ASSERT_EQ(a->Window().Length(), own.Length());
    EXPECT_EQ(std::memcmp(shared, own.Coefficients(), sizeof(float) * 2048), 0);
    EXPECT_EQ(a->Window().Sum(), own.Sum());
    EXPECT_EQ(a->Window().SumOfSquares(), own.SumOfSquares());

    b->SetFFTSize(512);
    b->UpdateWindow();
    EXPECT_NE(b->Window().Coefficients(), shared);
    EXPECT_EQ(b->Window().Length(), 512);
    EXPECT_EQ(a->Window().Coefficients(), shared);
    EXPECT_EQ(a->Window().Length(), 2048);
    b->SetFFTSize(2048);
    b->UpdateWindow();
    EXPECT_EQ(b->Window().Coefficients(), shared);

    std::vector<std::unique_ptr<YAudioFFTProcessor>> made(4);
    std::vector<std::thread> threads;
    for (auto& p : made)
        threads.emplace_back(
            [&p]
            {
                p = std::make_unique<YAudioFFTProcessor>();
                p->SetFFTSize(8192);
                p->UpdateWindow();
            });
    for (std::thread& t : threads)
        t.join();
    for (const auto& p : made)
    {
        EXPECT_EQ(p->Window().Coefficients(), made[0]->Window().Coefficients());
        EXPECT_EQ(p->Window().Length(), 8192);
    }
}

// A size no processor takes has no window of its own to share: asked for one, the shared
// table refuses rather than reading past its slots or handing out a window of another size,
// and the windows of the sizes processors take are left as they were.
TEST(YAudioFFTProcessor, TheSharedWindowRefusesSizesNoProcessorTakes)
{
    const YSignalWindow& before = YAudioFFTProcessor::SharedWindow(512);
    for (const int32_t size : {0, -4, 1, 1536, 3 * 1024, 65536, 1 << 30})
        EXPECT_THROW(YAudioFFTProcessor::SharedWindow(size), YException) << size;
    const YSignalWindow& after = YAudioFFTProcessor::SharedWindow(512);
    EXPECT_EQ(&after, &before);
    EXPECT_EQ(after.RequestedLength(), 512);
    EXPECT_EQ(YAudioFFTProcessor::SharedWindow(1024).RequestedLength(), 1024);
}
