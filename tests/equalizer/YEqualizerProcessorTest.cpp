// What every mode shares: the latency, rebuilds apart from the audio, the lock and the
// real-time rules of the audio thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tests/dsp/YAllocationCounter.h"
#include "tests/equalizer/EqualizerTestSupport.h"

using namespace yeqtest;

namespace
{

TEST(YEqualizerProcessor, LatencyIsTheFrameOnceTheChannelsAreReset)
{
    YEqualizerProcessor processor;
    EXPECT_EQ(processor.GetLatency(), 1024);
    processor.ResetAllChannels(2);
    EXPECT_EQ(processor.GetLatency(), N);
}

TEST(YEqualizerProcessor, EveryModeDelaysAnImpulseByTheLatency)
{
    for (int32_t mode : {0, 1, 2})
    {
        EqualizerEffect effect(44100.0, 2);
        effect.Prepare(mode);
        EXPECT_EQ(effect.GetLatency(), N);
        // All bands at 0 dB, no pass filter.
        for (int32_t i = 0; i < 8; ++i)
            effect.SetBand(i, MakeBand(FilterType::Peak, 50.0 * (i + 1), 0.0, 2.0));
        const std::vector<float> x = Impulse(N + 4000, 1234);
        std::vector<float> left(x.size()), right(x.size());
        for (size_t done = 0; done < x.size(); done += 500)
        {
            float* in[2] = {const_cast<float*>(x.data()) + done,
                            const_cast<float*>(x.data()) + done};
            float* out[2] = {left.data() + done, right.data() + done};
            effect.Process(nullptr, in, out,
                           static_cast<int32_t>(std::min<size_t>(500, x.size() - done)));
        }
        const double tolerance = mode == 2 ? 1e-5 : 1e-6;
        for (size_t t = 0; t < x.size(); ++t)
        {
            const float expected = t == 1234 + static_cast<size_t>(N) ? 1.0f : 0.0f;
            ASSERT_NEAR(left[t], expected, tolerance) << "mode " << mode << " at " << t;
            ASSERT_EQ(left[t], right[t]) << "mode " << mode << " at " << t;
        }
    }
}

TEST(YEqualizerProcessor, ChangesOnTheProcessingThreadTakeEffectAtTheNextBlock)
{
    EqualizerEffect effect(48000.0);
    effect.Prepare(0);
    effect.SetBand(1, MakeBand(FilterType::Peak, 1000.0, 6.0, 1.0));
    RunThrough(effect, Noise(512));
    const int32_t before = effect.equalizer.GetFilters().main.sections[0].changeCount;
    // As the host's automation does between sub-blocks: the model changes, nothing is built
    // on this thread until the block.
    effect.SetBand(1, MakeBand(FilterType::Peak, 1000.0, -6.0, 1.0));
    EXPECT_EQ(effect.equalizer.GetFilters().main.sections[0].changeCount, before);
    RunThrough(effect, Noise(32));
    EXPECT_NEAR(effect.equalizer.GetFilters().main.sections[0].gain, -6.0, 1e-12);
}

TEST(YEqualizerProcessor, TheFFTModeRebuildsOnItsThreadAtMostOncePerHop)
{
    EqualizerEffect effect(48000.0);
    effect.Prepare(2);
    effect.SetBand(1, MakeBand(FilterType::Peak, 1000.0, 6.0, 1.0));
    RunThrough(effect, Noise(512));
    const int32_t first = effect.equalizer.GetFilters().main.sections[0].changeCount;
    // Automation every 32 samples over ten hops.
    const int32_t hop = N / YEqualizerProcessor::FFTOverlap;
    for (int32_t block = 0; block < 10 * hop / 32; ++block)
    {
        effect.SetBand(1, MakeBand(FilterType::Peak, 1000.0, 6.0 + 0.01 * block, 1.0));
        RunThrough(effect, Noise(32, block));
    }
    // One section per rebuild: each rebuild gave it a new change count.
    const int32_t rebuilds = effect.equalizer.GetFilters().main.sections[0].changeCount - first;
    EXPECT_GE(rebuilds, 5);
    EXPECT_LE(rebuilds, 11);
}

TEST(YEqualizerProcessor, RebuildsElsewhereNeverWaitForTheProcessingLock)
{
    EqualizerEffect effect(48000.0);
    effect.Prepare(0);
    RunThrough(effect, Noise(512)); // this thread processes
    std::atomic<bool> held{false}, release{false};
    std::thread block(
        [&]
        {
            YSynchronizerLocker locked(effect.lock); // a long block of the audio thread
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // From this thread, which now is not the one processing: rebuilt at once.
    std::thread editor([&] { effect.SetBand(2, MakeBand(FilterType::Notch, 2000.0, 0.0, 3.0)); });
    editor.join();
    EXPECT_EQ(effect.equalizer.GetFilters().main.count, 2);
    // A block that meets the held lock is silent and does not wait.
    std::vector<float> out = RunThrough(effect, std::vector<float>(256, 1.0f));
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
    release = true;
    block.join();
}

TEST(YEqualizerProcessor, ProcessingAndRebuildingConcurrentlyStaysConsistent)
{
    EqualizerEffect effect(48000.0, 2);
    effect.Prepare(1);
    std::atomic<bool> stop{false};
    std::thread editor(
        [&]
        {
            for (int32_t i = 0; !stop; ++i)
            {
                effect.SetBand(i % 8, MakeBand(i % 2 ? FilterType::LowShelf : FilterType::Peak,
                                               100.0 + 37.0 * (i % 50), (i % 25) - 12.0, 1.0));
                if (i % 7 == 0)
                    effect.equalizer.UpdateFilters();
            }
        });
    const std::vector<float> x = Noise(3 * N);
    std::vector<float> left(x.size()), right(x.size());
    for (size_t done = 0; done < x.size(); done += 1000)
    {
        float* in[2] = {const_cast<float*>(x.data()) + done, const_cast<float*>(x.data()) + done};
        float* out[2] = {left.data() + done, right.data() + done};
        effect.Process(nullptr, in, out,
                       static_cast<int32_t>(std::min<size_t>(1000, x.size() - done)));
    }
    stop = true;
    editor.join();
    // Both channels always ran one set of filters.
    for (size_t t = 0; t < x.size(); ++t)
    {
        ASSERT_TRUE(std::isfinite(left[t])) << t;
        ASSERT_EQ(left[t], right[t]) << t;
    }
}

TEST(YEqualizerProcessor, AudioThreadAllocatesNothingAfterTheFirstLargestBlock)
{
    {
        // The counter sees what the C library and C++ hand out.
        YAllocationCounter counter;
        void* (*volatile allocate)(size_t) = std::malloc;
        std::free(allocate(16));
        delete new (std::nothrow) std::vector<int>(4);
        EXPECT_GE(counter.Count(), 2);
    }
    for (int32_t mode : {0, 1, 2})
    {
        EqualizerEffect effect(48000.0, 2);
        effect.Prepare(mode, 0.7, -3.0, 0.3);
        effect.SetBand(0, MakeBand(FilterType::LowShelf, 150.0, 5.0, 0.8));
        effect.SetBand(3, MakeBand(FilterType::Peak, 1500.0, -4.0, 2.0));
        {
            YSynchronizerLocker locked(effect.equalizer.modelLock);
            effect.equalizer.highPassX = std::log10(40.0);
            effect.equalizer.lowPassX = std::log10(15000.0);
        }
        effect.equalizer.UpdateFilters();
        const int32_t largest = 8192;
        std::vector<float> x = Noise(largest), left(largest), right(largest);
        float* in[2] = {x.data(), x.data()};
        float* out[2] = {left.data(), right.data()};
        // Room reserved at set-up serves the first largest block too.
        effect.equalizer.ReserveBlockSize(largest);
        // This thread's allocations only: the processor's table thread may make tables
        // meanwhile, and may allocate.
        {
            YThreadAllocationCounter first;
            effect.Process(nullptr, in, out, largest);
            EXPECT_EQ(first.Count(), 0) << "first block, mode " << mode;
        }

        YThreadAllocationCounter counter;
        const int32_t sizes[] = {1, 17, 512, 4096, 333, 2048, 64, 4000};
        for (int32_t block = 0; block < 200; ++block)
        {
            // Automation of a band (the rebuild waits for the block), of the band count and
            // of the dry/wet through a new set-up of an unchanged mode.
            effect.SetBand(3, MakeBand(FilterType::Peak, 1500.0, -4.0 + block % 9, 2.0));
            if (block % 50 == 10)
                effect.SetBand(5, MakeBand(FilterType::HighShelf, 7000.0, 3.0, 1.0));
            if (block % 50 == 30)
                effect.Prepare(mode, 0.4 + 0.001 * block, -3.0, 0.3);
            // The output gain ramps in every fourth block.
            effect.records[EqualizerEffect::Gain].floating.value = -3.0 + block / 4 % 3;
            // Whole largest blocks first, so that every buffer reaches its largest.
            effect.Process(nullptr, in, out, block < 8 ? largest : sizes[block % 8]);
        }
        EXPECT_EQ(counter.Count(), 0) << "mode " << mode;
    }
}

// A burst of NaN, infinities, float max, denormals, full-scale squares or DC, with bands
// boosting and cutting, then ordinary audio: in every mode the output comes back, once the
// latency and the filters' settling have passed, to that of a twin fed silence in place of the
// burst, in long blocks and in blocks of one sample through the burst and now and then after.
// Blocks of one sample through the first 300 samples, then one long block, in turn.
template <typename Length> std::vector<Length> OneSampleBlocks()
{
    std::vector<Length> blocks(300, 1);
    blocks.push_back(8192);
    return blocks;
}

TEST(YEqualizerProcessor, EveryModeRecoversFromOddInputBursts)
{
    struct Case
    {
        const char* what;
        float (*sample)(size_t);
    };
    static const Case cases[] = {
        {"NaN", [](size_t) { return std::nanf(""); }},
        {"+inf", [](size_t) { return std::numeric_limits<float>::infinity(); }},
        {"-inf", [](size_t) { return -std::numeric_limits<float>::infinity(); }},
        {"alternating infinities",
         [](size_t n)
         {
             return n % 2 == 0 ? std::numeric_limits<float>::infinity()
                               : -std::numeric_limits<float>::infinity();
         }},
        {"float max", [](size_t) { return std::numeric_limits<float>::max(); }},
        {"denormals", [](size_t n) { return n % 2 == 0 ? 1e-40f : -1e-41f; }},
        {"full-scale square", [](size_t n) { return (n / 32) % 2 == 0 ? 1.0f : -1.0f; }},
        {"DC", [](size_t) { return 1.0f; }},
    };
    auto make = [](int32_t mode)
    {
        auto effect = std::make_unique<EqualizerEffect>(44100.0, 1);
        effect->Prepare(mode);
        effect->SetBand(1, MakeBand(FilterType::Peak, 300.0, 12.0, 2.0));
        effect->SetBand(4, MakeBand(FilterType::HighShelf, 4000.0, -9.0, 0.7));
        effect->SetBand(7, MakeBand(FilterType::LowPass, 15000.0, 0.0, 1.2));
        return effect;
    };
    constexpr size_t Burst = 300;
    const size_t frames = static_cast<size_t>(2 * N + 4096);
    std::vector<float> quiet = Noise(static_cast<int32_t>(Burst + frames + 2048), 9);
    std::fill(quiet.begin(), quiet.begin() + Burst, 0.0f);
    for (int32_t mode : {0, 1, 2})
    {
        // The Normal mode's sections follow its delay: the audio after the burst comes out
        // once the burst has left the delay and the sections have settled.
        const size_t settle = mode == 0 ? static_cast<size_t>(N + 8192) : frames;
        for (const std::vector<int32_t>& blocks :
             {std::vector<int32_t>{512}, OneSampleBlocks<int32_t>()})
        {
            std::unique_ptr<EqualizerEffect> twin = make(mode);
            const std::vector<float> expected = RunThrough(*twin, quiet, blocks);
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode) +
                             ", first blocks of " + std::to_string(blocks[0]));
                std::vector<float> odd = quiet;
                for (size_t n = 0; n < Burst; ++n)
                    odd[n] = c.sample(n);
                std::unique_ptr<EqualizerEffect> effect = make(mode);
                const std::vector<float> output = RunThrough(*effect, odd, blocks);
                size_t wrong = 0, first = 0;
                for (size_t n = Burst + settle; n < odd.size(); ++n)
                {
                    if (!std::isfinite(output[n]) || std::fabs(output[n] - expected[n]) > 1e-3f)
                    {
                        if (wrong++ == 0)
                            first = n;
                    }
                }
                EXPECT_EQ(wrong, 0u) << "first at " << first << ": " << output[first];
            }
        }
    }
}

} // namespace
