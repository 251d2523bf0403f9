#pragma once

// A host's threads at once on one effect, for the library tests of each entry: an audio thread
// runs blocks, a GUI thread works the effect one step at a time and stops the audio thread
// around set-up changes as hosts do, a third thread saves the state. Seeded:
// VELLUMBRA_STRESS_SEEDS="first-last" and VELLUMBRA_STRESS_MS (per seed) make a long run of what
// the suite runs briefly; a watchdog ends a run whose threads stop moving
// (VELLUMBRA_STRESS_STALL_S, 60 s).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/dsp/YAllocationCounter.h"

namespace HostThreads
{
using Clock = std::chrono::steady_clock;

inline int64_t EnvironmentNumber(const char* name, int64_t otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoll(text, nullptr, 10) : otherwise;
}

// The seeds of the run: "first-last" or one number; two in the suite.
inline std::vector<uint32_t> Seeds()
{
    const char* text = std::getenv("VELLUMBRA_STRESS_SEEDS");
    uint32_t first = 1, last = 2;
    if (text != nullptr && *text != '\0')
    {
        char* end = nullptr;
        first = static_cast<uint32_t>(std::strtoul(text, &end, 10));
        last = *end == '-' ? static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 10)) : first;
    }
    std::vector<uint32_t> seeds;
    for (uint32_t seed = first; seed <= last; ++seed)
        seeds.push_back(seed);
    return seeds;
}

// Values a host may send for a normalised parameter, the unsound ones among them.
inline double HostValue(std::mt19937& random)
{
    static constexpr double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     -1.0,
                                     2.0,
                                     1e30,
                                     0.0,
                                     1.0};
    if (random() % 8 == 0)
        return odd[random() % std::size(odd)];
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// What the threads of one run share: their progress, the audio thread's figures, and the gate
// the GUI thread closes to suspend and set up between blocks.
struct ThreadRun
{
    std::atomic<bool> done{false};
    std::atomic<bool> stopWanted{false};
    std::atomic<bool> stopped{false};
    std::atomic<int64_t> blocks{0};
    std::atomic<int64_t> guiSteps{0};
    std::atomic<int64_t> saves{0};
    std::atomic<int64_t> loads{0};
    int64_t allocations = 0;
    int64_t unsound = 0;
    int64_t longestBlockNs = 0;
    int64_t longestBlockSamples = 0;
    std::mutex faultLock;
    std::string fault;

    void Fault(const std::string& what)
    {
        std::lock_guard<std::mutex> guard(faultLock);
        if (fault.empty())
            fault = what;
    }
    // On the audio thread before every block: waits while the GUI thread has it stopped.
    void Gate()
    {
        if (!stopWanted.load())
            return;
        stopped = true;
        while (stopWanted.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        stopped = false;
    }
    // On the GUI thread: the set-up runs with no block under way.
    void BetweenBlocks(const std::function<void()>& setUp)
    {
        stopWanted = true;
        while (!stopped.load() && !done.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        setUp();
        stopWanted = false;
        // Until the audio thread has left the gate, so that the next stop finds it anew.
        while (stopped.load() && !done.load())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // One block timed and its allocations counted; the samples written must be finite.
    template <typename Process> void Block(int64_t samples, Process process)
    {
        YThreadAllocationCounter counter;
        const Clock::time_point start = Clock::now();
        process();
        const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               Clock::now() - start)
                               .count();
        allocations += counter.Count();
        if (ns > longestBlockNs)
        {
            longestBlockNs = ns;
            longestBlockSamples = samples;
        }
        ++blocks;
    }
    void Check(const float* samples, int64_t count)
    {
        for (int64_t n = 0; n < count; ++n)
            if (!std::isfinite(samples[n]))
            {
                ++unsound;
                return;
            }
    }
};

// Ends the program when a thread of the run stops moving for the stall limit (a deadlock or a
// block that never returns), saying which.
class Watchdog
{
public:
    explicit Watchdog(ThreadRun& run) : m_run(run), m_thread([this] { Watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_finished = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Watch()
    {
        const auto stall = std::chrono::seconds(EnvironmentNumber("VELLUMBRA_STRESS_STALL_S", 60));
        struct Counter
        {
            const char* name;
            const std::atomic<int64_t>* value;
            int64_t seen;
            Clock::time_point since;
        } counters[] = {{"audio", &m_run.blocks, -1, Clock::now()},
                        {"GUI", &m_run.guiSteps, -1, Clock::now()},
                        {"saver", &m_run.saves, -1, Clock::now()}};
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_finished; }))
        {
            for (Counter& c : counters)
            {
                const int64_t now = c.value->load();
                // A stopped audio thread waits for the GUI thread, which the GUI's counter shows.
                if (now != c.seen || (c.value == &m_run.blocks && m_run.stopped.load()) ||
                    m_run.done.load())
                {
                    c.seen = now;
                    c.since = Clock::now();
                }
                else if (Clock::now() - c.since > stall)
                {
                    std::fprintf(stderr, "watchdog: the %s thread has not moved for %lld s\n",
                                 c.name, static_cast<long long>(stall.count()));
                    std::abort();
                }
            }
        }
    }

    ThreadRun& m_run;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_thread;
};

// Runs the three threads of a run for its time: audio(run), gui(run, random) (one step per
// call, on this thread) and save(run) (one save per call).
inline void RunThreads(ThreadRun& run, uint32_t seed, const std::function<void(std::mt19937&)>& audio,
                const std::function<void(std::mt19937&)>& gui, const std::function<void()>& save)
{
    const auto length = std::chrono::milliseconds(EnvironmentNumber("VELLUMBRA_STRESS_MS", 1000));
    Watchdog watchdog(run);
    std::thread audioThread(
        [&]
        {
            std::mt19937 random(seed * 3u + 1u);
            while (!run.done)
            {
                run.Gate();
                audio(random);
            }
        });
    std::thread saver(
        [&]
        {
            while (!run.done)
            {
                save();
                ++run.saves;
            }
        });
    std::mt19937 random(seed * 3u + 2u);
    const Clock::time_point until = Clock::now() + length;
    while (Clock::now() < until || run.blocks.load() < 20 || run.saves.load() < 2)
    {
        gui(random);
        ++run.guiSteps;
    }
    run.done = true;
    audioThread.join();
    saver.join();
}

inline void Report(const char* entry, uint32_t seed, const ThreadRun& run)
{
    std::printf("%s seed %u: %lld blocks (longest %.3f ms, %lld samples), %lld GUI steps, "
                "%lld saves, %lld loads\n",
                entry, seed, static_cast<long long>(run.blocks.load()),
                static_cast<double>(run.longestBlockNs) / 1e6,
                static_cast<long long>(run.longestBlockSamples),
                static_cast<long long>(run.guiSteps.load()), static_cast<long long>(run.saves.load()),
                static_cast<long long>(run.loads.load()));
}

// The audio thread's checks of a run, and the longest block it saw.
inline void ExpectSoundRun(const char* entry, uint32_t seed, const ThreadRun& run)
{
    Report(entry, seed, run);
    EXPECT_EQ(run.fault, "");
    EXPECT_EQ(run.unsound, 0) << "blocks with samples that are not finite";
    EXPECT_EQ(run.allocations, 0) << "allocations on the audio thread";
}

// A fresh instance that loaded the state has the source's values of the parameters every
// state holds: the effect's own, before the multiparameters (which a state leaves out while
// they have no targets, as it leaves out the controllers switched off).
template <typename Value>
void ExpectTheStoredValues(const std::vector<Value>& loaded, const std::vector<Value>& source,
                           size_t stored)
{
    ASSERT_EQ(loaded.size(), source.size());
    ASSERT_GT(stored, 0u);
    ASSERT_LE(stored, source.size());
    // Within rounding: a state holds the plain values, which VST 3 normalises again.
    for (size_t i = 0; i < stored; ++i)
        EXPECT_NEAR(loaded[i], source[i], 1e-12) << "parameter " << i;
}
} // namespace HostThreads
