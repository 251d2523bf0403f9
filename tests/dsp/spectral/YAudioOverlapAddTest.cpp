#include "dsp/spectral/YAudioOverlapAdd.h"

#include "tests/dsp/YFilterTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

using Hook = std::function<void(float* block, int32_t length)>;

class HookedOverlapAdd : public YAudioOverlapAdd
{
public:
    Hook hook = [](float*, int32_t) {};
    std::vector<int32_t> lengths;
    void ProcessBlock(float* block, int32_t length) override
    {
        lengths.push_back(length);
        hook(block, length);
    }
};

struct Flags
{
    std::string name;
    bool padPre, padPost, addPre, addPost;
};

const Flags AllSet{"all set", true, true, true, true};
const Flags AllClear{"all clear", false, false, false, false};
// The equalizer's linear-phase configuration, and the older reading of it.
const Flags Equalizer{"equalizer", false, false, true, false};
const Flags EqualizerOlderReading{"only PadPre clear", false, true, true, true};

void Configure(YAudioOverlapAdd& p, const Flags& f, int32_t pre, int32_t post)
{
    p.SetPadPre(f.padPre);
    p.SetPadPost(f.padPost);
    p.SetAddPre(f.addPre);
    p.SetAddPost(f.addPost);
    p.SetPreLength(pre);
    p.SetPostLength(post);
}

// Runs the signal in blocks of random sizes lo..hi (the last one shorter blocks are not
// fed); in place writes over a copy of the input. Returns the samples processed.
std::vector<float> RunInBlocks(YAudioOverlapAdd& p, const std::vector<float>& in, int lo, int hi,
                               bool inPlace, unsigned seed, std::vector<int>* blocks = nullptr)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> size(lo, hi);
    std::vector<float> buffer(in);
    std::vector<float> out(in.size());
    size_t t = 0;
    while (in.size() - t >= size_t(hi))
    {
        const int count = size(engine);
        if (blocks)
        {
            blocks->push_back(int(t));
        }
        if (inPlace)
        {
            p.Process(buffer.data() + t, buffer.data() + t, count);
        }
        else
        {
            p.Process(out.data() + t, in.data() + t, count);
        }
        t += count;
    }
    std::vector<float>& result = inPlace ? buffer : out;
    result.resize(t);
    return result;
}

// With the block left unchanged each scheme is a pure delay, except that the equalizer's
// configuration counts the first L1 samples of each block twice (once from the history, once
// from the tail), a doubling its own hook takes care of.
TEST(YAudioOverlapAdd, UnchangedBlocksComeOutDelayed)
{
    struct Case
    {
        Flags flags;
        int32_t pre, post;
        int lo, hi;
        size_t delay;
        bool doubledPre;
    };
    const std::vector<Case> cases = {
        {AllSet, 7, 5, 40, 40, 7, false},
        {AllSet, 7, 5, 12, 61, 7, false},
        {AllClear, 7, 5, 40, 40, 12, false},
        {AllClear, 7, 5, 12, 61, 12, false},
        {AllSet, 0, 9, 9, 30, 0, false},
        {AllClear, 0, 9, 9, 30, 9, false},
        {Equalizer, 7, 0, 40, 40, 7, true},
        {Equalizer, 16, 0, 16, 50, 16, true},
        {EqualizerOlderReading, 7, 0, 40, 40, 7, true},
    };
    unsigned seed = 11;
    for (const Case& c : cases)
    {
        for (bool inPlace : {false, true})
        {
            SCOPED_TRACE(c.flags.name + " L1=" + std::to_string(c.pre) +
                         " L2=" + std::to_string(c.post) + " blocks " + std::to_string(c.lo) +
                         ".." + std::to_string(c.hi) + (inPlace ? " in place" : ""));
            HookedOverlapAdd p;
            Configure(p, c.flags, c.pre, c.post);
            const std::vector<float> in = ydsptest::Noise(2000);
            std::vector<int> starts;
            const std::vector<float> out = RunInBlocks(p, in, c.lo, c.hi, inPlace, seed, &starts);
            ++seed;
            std::vector<bool> doubled(out.size(), false);
            if (c.doubledPre)
            {
                for (size_t b = 1; b < starts.size(); ++b)
                {
                    for (int32_t i = 0; i < c.pre; ++i)
                    {
                        doubled[starts[b] + i] = true;
                    }
                }
            }
            for (size_t t = 0; t < out.size(); ++t)
            {
                const float want = t < c.delay ? 0.0f : in[t - c.delay] * (doubled[t] ? 2 : 1);
                ASSERT_EQ(out[t], want) << "t=" << t;
            }
        }
    }
}

// An FIR filter run over each work block gives the direct convolution: overlap-add needs the
// kernel's tail to fit in the L2 zeros, overlap-save its length to fit in the L1 history.
TEST(YAudioOverlapAdd, FirHookEqualsDirectConvolution)
{
    struct Case
    {
        Flags flags;
        int32_t pre, post;
        int taps;
        size_t delay;
    };
    const std::vector<Case> cases = {
        {AllClear, 7, 5, 8, 12},   // overlap-save
        {AllClear, 31, 0, 32, 31}, // overlap-save, no post part
        {AllSet, 3, 15, 16, 3},    // overlap-add
        {AllSet, 0, 15, 16, 0},    // overlap-add, no pre part
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags.name + " L1=" + std::to_string(c.pre) +
                     " L2=" + std::to_string(c.post) + " taps " + std::to_string(c.taps));
        const std::vector<float> noise = ydsptest::Noise(c.taps);
        const std::vector<double> h(noise.begin(), noise.end());
        HookedOverlapAdd p;
        Configure(p, c.flags, c.pre, c.post);
        p.hook = [&h](float* block, int32_t length)
        {
            const std::vector<float> x(block, block + length);
            const std::vector<double> y = yspectraltest::Convolve(x, h);
            for (int32_t i = 0; i < length; ++i)
            {
                block[i] = float(y[i]);
            }
        };
        const std::vector<float> in = ydsptest::Noise(3000);
        const std::vector<float> out = RunInBlocks(p, in, c.pre + c.post, 200, false, 21);
        const std::vector<double> want = yspectraltest::Convolve(in, h);
        for (size_t t = 0; t < out.size(); ++t)
        {
            const double expected = t < c.delay ? 0.0 : want[t - c.delay];
            ASSERT_NEAR(out[t], expected, 1e-5) << "t=" << t;
        }
    }
}

// With PostLength 0 the two readings of the equalizer's flags agree for any hook.
TEST(YAudioOverlapAdd, EqualizerReadingsAgreeWithoutPostLength)
{
    const Hook hook = [](float* block, int32_t length)
    {
        for (int32_t i = 0; i < length; ++i)
        {
            block[i] = block[i] * float(i % 5) - 0.25f * block[length - 1 - i];
        }
    };
    HookedOverlapAdd a, b;
    a.hook = b.hook = hook;
    Configure(a, Equalizer, 16, 0);
    Configure(b, EqualizerOlderReading, 16, 0);
    const std::vector<float> in = ydsptest::Noise(3000);
    EXPECT_EQ(RunInBlocks(a, in, 16, 100, false, 4), RunInBlocks(b, in, 16, 100, false, 4));
}

// A block shorter than T comes out as zeros and leaves the stream as if it had not come.
TEST(YAudioOverlapAdd, ShortBlockIsSilentAndChangesNothing)
{
    for (const Flags& flags : {AllSet, AllClear, Equalizer})
    {
        SCOPED_TRACE(flags.name);
        HookedOverlapAdd plain, interrupted;
        Configure(plain, flags, 7, 5);
        Configure(interrupted, flags, 7, 5);
        const std::vector<float> in = ydsptest::Noise(120);
        std::vector<float> a(120), b(120);
        plain.Process(a.data(), in.data(), 40);
        interrupted.Process(b.data(), in.data(), 40);
        std::vector<float> shortOut(11, 9.0f);
        interrupted.Process(shortOut.data(), in.data(), 11);
        EXPECT_EQ(shortOut, std::vector<float>(11, 0.0f));
        EXPECT_EQ(interrupted.lengths.size(), 1u);
        plain.Process(a.data() + 40, in.data() + 40, 80);
        interrupted.Process(b.data() + 40, in.data() + 40, 80);
        EXPECT_EQ(a, b);
    }
}

// A block of exactly T samples yields only the pre and post parts and carries the whole work
// block's end over.
TEST(YAudioOverlapAdd, BlockOfExactlyTSamples)
{
    HookedOverlapAdd p;
    Configure(p, AllSet, 7, 5);
    const std::vector<float> in = ydsptest::Noise(52);
    std::vector<float> out(52);
    p.Process(out.data(), in.data(), 40);
    p.Process(out.data() + 40, in.data() + 40, 12);
    ASSERT_EQ(p.lengths.back(), 24);
    for (size_t t = 7; t < 52; ++t)
    {
        ASSERT_EQ(out[t], in[t - 7]) << "t=" << t;
    }
    for (int32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(p.Tail()[i], in[45 + i]);
    }
}

TEST(YAudioOverlapAdd, ChangingALengthRestartsTailAndHistoryFromSilence)
{
    HookedOverlapAdd p;
    Configure(p, AllClear, 7, 5);
    const std::vector<float> in = ydsptest::Noise(200);
    std::vector<float> out(200);
    p.Process(out.data(), in.data(), 100);
    p.SetPostLength(3);
    EXPECT_EQ(p.Tail().Count(), 10);
    EXPECT_EQ(p.History().Count(), 10);
    for (int32_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(p.Tail()[i], 0.0f);
        EXPECT_EQ(p.History()[i], 0.0f);
    }
    p.Process(out.data() + 100, in.data() + 100, 100);
    for (size_t t = 100; t < 200; ++t)
    {
        const float want = t < 110 ? 0.0f : in[t - 10];
        ASSERT_EQ(out[t], want) << "t=" << t;
    }
}

TEST(YAudioOverlapAdd, BuffersAreSizedBySetUpAndCleared)
{
    HookedOverlapAdd p;
    Configure(p, Equalizer, 100, 0);
    // The carried-over parts are sized before the first block; capacities follow the sizing
    // rule of the growable arrays.
    EXPECT_EQ(p.Tail().Count(), 100);
    EXPECT_EQ(p.Tail().Capacity(), 128);
    EXPECT_EQ(p.History().Count(), 100);
    p.SetPreLength(-1);
    EXPECT_EQ(p.PreLength(), 100);

    const std::vector<float> in = ydsptest::Noise(300);
    std::vector<float> out(300);
    p.Process(out.data(), in.data(), 300);
    EXPECT_EQ(p.Work().Count(), 400);
    EXPECT_EQ(p.Work().Capacity(), 512);

    p.ClearBuffers();
    EXPECT_EQ(p.Tail().Count(), 100);
    p.Process(out.data(), in.data(), 300);
    for (size_t t = 0; t < 100; ++t)
    {
        ASSERT_EQ(out[t], 0.0f);
    }

    p.FreeBuffers();
    EXPECT_EQ(p.Tail().Capacity(), 0);
    EXPECT_EQ(p.Work().Capacity(), 0);
    p.Process(out.data(), in.data(), 300);
    EXPECT_EQ(p.Tail().Count(), 100);
    EXPECT_EQ(out[150], in[50]);
}

} // namespace
