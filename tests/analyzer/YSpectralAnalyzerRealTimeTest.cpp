/*
 * Drives a spectral analyzer engine under the conditions of an audio callback and checks that
 * feeding it neither touches the heap nor waits for a channel lock. Further tests rebuild the
 * engine while allocations fail, while a settings lock is watched, and with unchanged settings.
 * Most checks compare block counts: samples go in through Feed, and each channel analysis reports
 * the blocks as analysed or lost. The allocation counter acts for as long as it is in scope, so
 * the order of setup, inner braces and expectations decides what is measured.
 */
#include "foundation/YException.h"
#include "tests/analyzer/YAnalyzerTestSupport.h"
#include "tests/dsp/YSpectralTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace yanalyzertest;

namespace
{

// A fixed seed gives the same noise on each run of one build, so a failure can be repeated. The
// deviation of 0.3 keeps most samples within -1 to 1, but nothing clips the rest.
std::vector<float> Noise(size_t length, unsigned seed)
{
    std::mt19937 engine(seed);
    std::normal_distribution<float> normal(0.0f, 0.3f);
    std::vector<float> x(length);
    for (float& v : x)
    {
        v = normal(engine);
    }
    return x;
}

// Feeds length samples of the channels in calls of 1 to 6000 samples (some longer than the
// engine's pieces of 4096), with a stretch of silence after every tenth call.
void FeedRandomly(Analyzer& analyzer, const std::vector<std::vector<float>>& channels,
                  size_t length, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int32_t> sizes(1, 6000);
    // Room for eight channels; a caller passing more would write past the array.
    const float* pointers[8] = {};
    int call = 0;
    for (size_t position = 0; position < length;)
    {
        // The remaining length caps the last call, so no pointer runs past its channel. The count
        // is at least 1, so the loop ends.
        const int32_t count = std::min(sizes(engine), int32_t(length - position));
        for (size_t c = 0; c < channels.size(); ++c)
        {
            pointers[c] = channels[c].data() + position;
        }
        analyzer.Feed(pointers, count, int32_t(channels.size()));
        if (++call % 10 == 0)
        {
            // The silence comes on top of length and does not move position: after a tenth call of
            // 3000 samples, 3000 silent ones follow and the noise resumes where it stopped.
            analyzer.FeedSilence(count);
        }
        position += size_t(count);
    }
}

TEST(YSpectralAnalyzerRealTime, FeedAllocatesNothingAfterPreparation)
{
    struct Case
    {
        int32_t mode;
        double rate;
        bool multiResolution;
        int32_t channels;
    };
    // Four modes, two rates and two resolutions give 16 stereo cases; the six-channel and mono
    // mixes below make 18.
    std::vector<Case> cases;
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        for (double rate : {48000.0, 192000.0})
        {
            for (bool multiResolution : {false, true})
            {
                cases.push_back({mode, rate, multiResolution, 2});
            }
        }
    }
    cases.push_back({YSpectralAnalyzerChannelMix, 48000.0, false, 6});
    cases.push_back({YSpectralAnalyzerChannelMix, 96000.0, true, 1});
    for (const Case& c : cases)
    {
        // Built ahead of the counter, because making the string may itself allocate.
        const std::string what = "mode " + std::to_string(c.mode) + " at " +
                                 std::to_string(c.rate) + (c.multiResolution ? ", levels" : "");
        EngineSetup setup;
        setup.sampleRate = c.rate;
        setup.fftSize = c.multiResolution ? 2048 : 4096;
        setup.channelMode = c.mode;
        setup.processors.multiResolution = c.multiResolution;
        auto analyzer = MakeAnalyzer(setup);
        Analyzer::Listener listener;
        analyzer->GetChannelAnalysis(0).AddListener(&listener);
        analyzer->SetPeakDetection(0.5, -40.0);
        std::vector<std::vector<float>> channels;
        // Two seconds: enough for the fifth level's first block.
        const size_t length = size_t(2 * c.rate);
        for (int32_t i = 0; i < c.channels; ++i)
        {
            channels.push_back(Noise(length, 100u + unsigned(i)));
        }
        int64_t allocations = 0;
        int64_t releases = 0;
        {
            // Counting starts once the engine, listener, peak detection and noise exist, so their
            // own allocations stay out. The totals are copied out before the scope ends, which
            // also keeps the expectations and their messages out of the measurement.
            AllocationCounter counter;
            FeedRandomly(*analyzer, channels, length, 5);
            allocations = counter.Allocations();
            releases = counter.Releases();
        }
        EXPECT_EQ(allocations, 0) << what;
        EXPECT_EQ(releases, 0) << what;
        // Guards against an empty success: an engine that ignored its input would allocate nothing
        // either.
        EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), 10) << what;
        if (c.multiResolution)
        {
            // Index 4 is the fifth level, so the zero counts above also cover work on the deeper
            // levels.
            EXPECT_GT(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(4), 0) << what;
        }
    }
}

// Holds both channel locks on its own thread until told to let go.
class LockHolder
{
public:
    // Returns only after the thread has reported both locks as held, so a Feed that follows is
    // sure to meet them taken. The predicates on held_ and release_ make early or spurious
    // wake-ups harmless.
    explicit LockHolder(Analyzer& analyzer)
        : thread_(
              [this, &analyzer]
              {
                  YSynchronizerLocker first(analyzer.GetChannelAnalysis(0));
                  YSynchronizerLocker second(analyzer.GetChannelAnalysis(1));
                  std::unique_lock<std::mutex> lock(mutex_);
                  held_ = true;
                  changed_.notify_all();
                  changed_.wait(lock, [this] { return release_; });
              })
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~LockHolder() { Release(); }

    // Leaving the lambda gives up both channel locks, and the join makes sure of that before this
    // returns. A second call, as from the destructor after an explicit one, finds the thread no
    // longer joinable and skips the join.
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
        {
            thread_.join();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool release_ = false;
    // Must stay the last member: members are built in order of declaration, and the thread uses
    // the mutex, the condition and both flags as soon as it starts.
    std::thread thread_;
};

class ListenerCount : public Analyzer::Listener
{
public:
    void OnBlock(Analyzer::ChannelAnalysis&) override { ++blocks; }
    // A plain integer without synchronisation, so read it only when no other thread is feeding.
    int64_t blocks = 0;
};

TEST(YSpectralAnalyzerRealTime, FeedNeverWaitsForAChannelLock)
{
    EngineSetup setup;
    setup.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    auto analyzer = MakeAnalyzer(setup);
    ListenerCount heard;
    analyzer->GetChannelAnalysis(0).AddListener(&heard);
    // Ten seconds of audio: a block every 1024 samples after the first 4096.
    const int32_t length = 480256;
    // (480256 - 4096) / 1024 + 1 = 466 blocks. The length is also 938 calls of 512 samples
    // exactly, so the feeding loop stays within the noise.
    const int64_t expected = (length - 4096) / 1024 + 1;
    const std::vector<float> left = Noise(size_t(length), 1);
    const std::vector<float> right = Noise(size_t(length), 2);

    LockHolder holder(*analyzer);
    std::future<void> feeding =
        std::async(std::launch::async,
                   [&]
                   {
                       for (int32_t t = 0; t < length; t += 512)
                       {
                           const float* c[] = {left.data() + t, right.data() + t};
                           analyzer->Feed(c, 512, 2);
                       }
                   });
    const bool finished = feeding.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // The locks go before the result is asserted. If Feed were stuck on one, the wait below, or
    // the future's destructor on an early return, would otherwise block for good.
    holder.Release();
    feeding.wait();
    ASSERT_TRUE(finished) << "Feed waited for a lock another thread held";

    for (int32_t channel = 0; channel < 2; ++channel)
    {
        const Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(channel);
        EXPECT_EQ(analysis.GetAnalysedBlocks(0), 0) << channel;
        // The last spectrum still waits in the pending slot.
        EXPECT_EQ(analysis.GetLostBlocks(0), expected - 1) << channel;
        for (float value : Result(*analyzer, channel, 0, Analyzer::ProcessorMaximumInfinite))
        {
            ASSERT_EQ(value, -400.0f) << "no processor ran";
        }
    }
    EXPECT_EQ(heard.blocks, 0) << "listeners hear locked blocks only";

    // The next block that gets the lock takes the waiting spectrum along.
    const std::vector<float> more = Noise(1024, 3);
    const float* c[] = {more.data(), more.data()};
    analyzer->Feed(c, 1024, 2);
    for (int32_t channel = 0; channel < 2; ++channel)
    {
        const Analyzer::ChannelAnalysis& analysis = analyzer->GetChannelAnalysis(channel);
        // The waiting spectrum and the new one make 2 analysed; with the 465 lost that is 467, so
        // no block goes uncounted.
        EXPECT_EQ(analysis.GetAnalysedBlocks(0), 2) << channel;
        EXPECT_EQ(analysis.GetAnalysedBlocks(0) + analysis.GetLostBlocks(0), expected + 1)
            << channel;
        const auto* average = static_cast<const Analyzer::BlockProcessorAverageInfinite*>(
            analysis.GetProcessor(0, Analyzer::ProcessorAverageInfinite));
        EXPECT_EQ(average->GetBlockCount(), 2) << channel;
    }
    // One call for two analysed blocks: the listener is not called separately for the spectrum
    // that had waited.
    EXPECT_EQ(heard.blocks, 1);
}

TEST(YSpectralAnalyzerRealTime, FailedPreparationLeavesAnEngineThatIgnoresFeed)
{
    auto analyzer = MakeAnalyzer({});
    const std::vector<float> x = Noise(16384, 4);
    const float* channels[] = {x.data()};
    analyzer->Feed(channels, 8192, 1);
    // With 4096 samples per block and a hop of 1024, 8192 samples give 5 blocks. Later checks are
    // relative to this count, which a preparation does not reset.
    const int64_t blocks = analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0);
    {
        AllocationCounter failing(AllocationCounter::Scope::Always, true);
        // Prepare reports failed memory by returning false, whereas CreateBlockProcessors below
        // throws.
        EXPECT_FALSE(analyzer->Prepare(48000.0, 1 << 16, 20000, 0.0));
    }
    EXPECT_EQ(analyzer->GetFFTSize(), 0);
    analyzer->Feed(channels, 8192, 1);
    analyzer->FeedSilence(8192);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks);

    // A later preparation of the old size brings the old levels back, emptied as every
    // preparation leaves them: one block for N samples, then one per hop.
    ASSERT_TRUE(analyzer->Prepare(48000.0, 4096, 20000, 0.0));
    analyzer->Feed(channels, 4096, 1);
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks + 1);

    // Processors that cannot be made leave the channel analysis as it was.
    {
        AllocationCounter failing(AllocationCounter::Scope::Always, true);
        EngineSetup other;
        other.processors.averagingTime = 0.7;
        EXPECT_THROW(
            analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), other.processors),
            YException);
    }
    const auto* average = static_cast<const Analyzer::BlockProcessorAverage*>(
        analyzer->GetChannelAnalysis(0).GetProcessor(0, Analyzer::ProcessorAverage));
    EXPECT_EQ(average->GetBlockCount(), 4);
    analyzer->Feed(channels, 1024, 1);
    // One hop is enough for the next block, since the 4096 samples fed before the failed call are
    // still in the engine.
    EXPECT_EQ(analyzer->GetChannelAnalysis(0).GetAnalysedBlocks(0), blocks + 2);

    // A fresh engine whose first preparation fails.
    Analyzer fresh;
    {
        AllocationCounter failing(AllocationCounter::Scope::Always, true);
        EXPECT_FALSE(fresh.Prepare(48000.0, 4096, 20000, 0.0));
    }
    // Made outside the failing scope, so the processors can be created; the engine still has no
    // usable preparation and must ignore Feed.
    fresh.CreateBlockProcessors(fresh.GetChannelAnalysis(0), EngineSetup{}.processors);
    fresh.SetAppliedEnabled(true);
    fresh.SetDisplayAttached(true);
    fresh.Feed(channels, 8192, 1);
    EXPECT_EQ(fresh.GetChannelAnalysis(0).GetAnalysedBlocks(0), 0);
}

TEST(YSpectralAnalyzerRealTime, RebuildHoldsTheSettingsLockOnlyToSwap)
{
    EngineSetup setup;
    setup.channelMode = YSpectralAnalyzerChannelLeftAndRight;
    auto analyzer = MakeAnalyzer(setup);
    WatchedLock lock;
    analyzer->SetSettingsLock(&lock);
    const std::vector<float> x = Noise(8192, 6);
    const float* channels[] = {x.data(), x.data()};
    analyzer->Feed(channels, 8192, 2);

    Analyzer::ProcessorSettings settings = setup.processors;
    // At a size of 2^18 this overlap means a hop of 2^18 / 4096 = 64 samples. It is set on a copy,
    // so setup.processors keeps the old values for the way back.
    settings.overlap = 1.0 - 1.0 / 4096;
    {
        // Counts only what happens while marked, so the rebuild may allocate and release freely
        // outside the lock. The later checks of this counter include the first rebuild.
        AllocationCounter whileHeld(AllocationCounter::Scope::WhileMarked);
        ASSERT_TRUE(analyzer->Prepare(96000.0, 1 << 18, 20000, 0.3));
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), settings);
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(1), settings);
        EXPECT_EQ(whileHeld.Allocations(), 0);
        EXPECT_EQ(whileHeld.Releases(), 0);
        // And back: the large buffers go, after the lock.
        ASSERT_TRUE(analyzer->Prepare(48000.0, 4096, 20000, 0.0));
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), setup.processors);
        EXPECT_EQ(whileHeld.Allocations(), 0);
        EXPECT_EQ(whileHeld.Releases(), 0);
    }
    // Two calls of Prepare and three of CreateBlockProcessors, each taking the lock once.
    EXPECT_EQ(lock.acquisitions, 5);
    EXPECT_EQ(analyzer->GetFFTSize(), 4096);
    // Channel 1 got no new processors after the return to 4096, so it keeps those made for 2^18,
    // with half that size: 131072.
    EXPECT_EQ(analyzer->GetChannelAnalysis(1).GetProcessor(0, 0)->GetSize(), 1 << 17);
    // The lock is declared after the analyzer and so is destroyed first; the analyzer must not
    // keep a pointer to it.
    analyzer->SetSettingsLock(nullptr);
}

TEST(YSpectralAnalyzerRealTime, RepeatedPreparationWithTheSameSettingsKeepsEverything)
{
    EngineSetup setup;
    setup.sampleRate = 192000.0;
    setup.processors.multiResolution = true;
    setup.fftSize = 2048;
    auto analyzer = MakeAnalyzer(setup);
    const std::vector<float> x = Noise(40000, 7);
    const float* channels[] = {x.data()};
    analyzer->Feed(channels, 40000, 1);
    // Copied before the counter starts, and compared exactly afterwards: the same preparation must
    // not change a single value.
    std::vector<std::vector<float>> before;
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        before.push_back(Result(*analyzer, 0, 0, kind));
    }
    int64_t allocations = 0;
    {
        AllocationCounter counter;
        ASSERT_TRUE(analyzer->Prepare(192000.0, 2048, 20000, 0.0));
        analyzer->CreateBlockProcessors(analyzer->GetChannelAnalysis(0), setup.processors);
        allocations = counter.Allocations();
    }
    // Only the half-band states of levels 0 to 3 start again from zero delay lines.
    EXPECT_EQ(allocations, 4 * 4);
    for (int32_t kind = 0; kind < Analyzer::ProcessorKindCount; ++kind)
    {
        EXPECT_EQ(Result(*analyzer, 0, 0, kind), before[size_t(kind)]) << kind;
    }
}

} // namespace
