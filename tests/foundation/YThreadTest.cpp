/*
 * Runs real threads derived from YThread through start, stop, wait, priority change, restart,
 * self-deletion and unloading, and checks what can be seen from outside. The bodies publish their
 * progress through atomics, and the test thread polls these with WaitUntil instead of relying on
 * fixed sleeps. End events take a second path: the ending thread posts them to a YEventProcessor,
 * and handlers run when the test calls ProcessPendingEvents. The unload flag and the debug log
 * hook are process-wide, so the tests that set them put them back.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <cerrno>
#include <mutex>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YThread.h"
#include "foundation/YUnloading.h"
#include "tests/foundation/ConcurrencySupport.h"

namespace
{

// A thread by the framework's body convention: a pass of work, a sleep on the wake-up
// semaphore, a look at the stop flag. It stops its thread first thing in its destructor.
class PeriodicThread final : public YThread
{
public:
    explicit PeriodicThread(uint32_t period = 10) : m_period(period) {}
    ~PeriodicThread() override
    {
        // This must happen here and not in a base destructor: the running body still uses m_period
        // and the counters, which are gone once this destructor has finished.
        RequestStop();
        Wait();
    }

    std::atomic<int> runs{0}, passes{0}, ends{0};
    // Neither start value can match an expected one: nice values lie in -20..19 and no expected
    // policy is -1, so a body that has not reported yet cannot satisfy a check.
    std::atomic<int> policy{-1}, nice{-100};

protected:
    int32_t Thread() override
    {
        // Counted before the stop check, so that a run which ends at once with 0 still shows as a
        // run. A stop seen later returns 7.
        runs++;
        if (IsStopRequested())
            return 0;
        for (;;)
        {
            // On Linux an id of 0 means the calling thread for both calls. Reading them again in
            // each pass lets a priority set from outside show up after at most one period.
            policy = sched_getscheduler(0);
            nice = getpriority(PRIO_PROCESS, 0);
            passes++;
            WaitWakeUp(m_period);
            if (IsStopRequested())
                return 7;
        }
    }
    void OnThreadEnd() override { ends++; }

private:
    uint32_t m_period;
};

TEST(YThread, AStopRequestedBeforeStartIsCleared)
{
    // A stop flag that survived Start would make the body return before its first pass. Two passes
    // show that the flag was down both on entry and after the first sleep.
    PeriodicThread thread;
    thread.RequestStop();
    thread.Start();
    EXPECT_TRUE(WaitUntil([&] { return thread.passes.load() >= 2; }));
}

TEST(YThread, RunsAgainAfterItEndedAndWasWaitedFor)
{
    PeriodicThread thread;
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.passes.load() > 0; }));
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait());
    // The body returned 7, but the wait has already put the result back to -2, so a result has to
    // be read before waiting.
    EXPECT_EQ(thread.GetResult(), -2) << "a wait forgets the result";
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.ends.load(), 1);

    thread.Start();
    // The counters add up over both runs, so runs reaching 2 is what proves that the body was
    // entered again.
    EXPECT_TRUE(WaitUntil([&] { return thread.runs.load() == 2 && thread.passes.load() > 1; }));
}

TEST(YThread, AWaitThatTimesOutKeepsTheThread)
{
    PeriodicThread thread;
    thread.Start();
    // The body loops until it is asked to stop, so both the poll with 0 and the 30 ms wait must
    // time out, and the thread must stay usable for the real wait below.
    EXPECT_FALSE(thread.Wait(0));
    EXPECT_FALSE(thread.Wait(30));
    thread.RequestStop();
    EXPECT_TRUE(thread.Wait());
    EXPECT_TRUE(thread.Wait(0)) << "nothing left to wait for";
}

TEST(YThread, DestroyingWakesABodyThatSleepsLong)
{
    // With a period of 60000 ms, finishing within 5000 ms can only come from the wake-up that the
    // stop request gives. passes goes up just before the sleep, so the stop may arrive first, and
    // the wake-up must then still be pending when the body starts to wait.
    auto thread = std::make_unique<PeriodicThread>(60000);
    thread->Start();
    ASSERT_TRUE(WaitUntil([&] { return thread->passes.load() == 1; }));
    EXPECT_LT(MillisecondsOf([&] { thread.reset(); }), 5000);
}

TEST(YThread, AThreadCreatedButNeverStartedEndsWithoutItsBody)
{
    // Setting a priority is enough to create the thread, which is then held until Start. The
    // counter is read before the reset because the pointer leads into the thread object.
    auto thread = std::make_unique<PeriodicThread>();
    thread->SetPriority(YThread::Low);
    std::atomic<int>* runs = &thread->runs;
    EXPECT_FALSE(thread->Wait(20)) << "held before its body";
    EXPECT_EQ(runs->load(), 0);
    thread.reset();
}

struct PriorityCase
{
    int32_t priority;
    int policy;
    std::optional<int> nice; // the level's nice value; none for the idle class, which keeps it
};

void PrintTo(const PriorityCase& test, std::ostream* os)
{
    *os << "priority " << test.priority;
}

// The nice value a level promises a thread of this process, which may itself run niced (a
// test command under nice): the idle class leaves the value the thread inherited; the other
// levels take their own, but lowering a nice value needs a privilege the process may lack, and
// without it the thread keeps the value it inherited.
int PromisedNice(const PriorityCase& test)
{
    // getpriority may return -1 as a valid nice value, so only errno, cleared beforehand, tells an
    // error from a result.
    errno = 0;
    const int inherited = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(errno, 0);
    // With an inherited value of 0, Low promises 5 and needs no privilege. With an inherited 10,
    // Low would have to lower it to 5, so the probe below decides between 5 and 10.
    if (!test.nice || *test.nice >= inherited)
        return test.nice.value_or(inherited);
    bool lowered = false;
    // Linux applies setpriority with id 0 to the calling thread alone, so trying it on a
    // short-lived thread leaves the test thread's value, which later threads inherit, untouched.
    std::thread probe([&]
                      { lowered = setpriority(PRIO_PROCESS, 0, *test.nice) == 0; });
    probe.join();
    return lowered ? *test.nice : inherited;
}

class Priorities : public ::testing::TestWithParam<PriorityCase>
{
};

TEST_P(Priorities, AreAppliedBeforeTheBodyAndWhileItRuns)
{
    const PriorityCase& test = GetParam();
    const int nice = PromisedNice(test);
    // First the level is set before Start, then on a second thread whose body is known to be
    // running.
    PeriodicThread before;
    before.SetPriority(test.priority);
    before.Start();
    EXPECT_TRUE(WaitUntil(
        [&] { return before.policy.load() == test.policy && before.nice.load() == nice; }))
        << "policy " << before.policy.load() << ", nice " << before.nice.load() << ", expected "
        << nice;

    PeriodicThread running;
    running.Start();
    ASSERT_TRUE(WaitUntil([&] { return running.passes.load() > 0; }));
    running.SetPriority(test.priority);
    EXPECT_TRUE(WaitUntil(
        [&] { return running.policy.load() == test.policy && running.nice.load() == nice; }))
        << "policy " << running.policy.load() << ", nice " << running.nice.load()
        << ", expected " << nice;
}

// The levels the system uses; raising above Normal needs privileges and may be refused.
INSTANTIATE_TEST_SUITE_P(YThread, Priorities,
                         ::testing::Values(PriorityCase{YThread::Idle, SCHED_IDLE, std::nullopt},
                                           PriorityCase{YThread::Lowest, SCHED_OTHER, 10},
                                           PriorityCase{YThread::Low, SCHED_OTHER, 5},
                                           PriorityCase{YThread::Normal, SCHED_OTHER, 0}));

TEST(YThread, APriorityOutsideTheTableFails)
{
    PeriodicThread thread;
    for (int32_t priority : {-1, 7})
        EXPECT_EQ(MessageOf([&] { thread.SetPriority(priority); }),
                  u"Could not set thread priority.");
}

// How a body run ends and what the thread procedure makes of it.
struct EndingCase
{
    const char* name;
    int kind; // 0 returns 42, 1 throws YException, 2 throws another exception
    // The value GetResult gives before the wait; it is compared only for cases that post an end
    // event, since that event is the signal to read it.
    int32_t result;
    int ends;
    int posts;
    bool logged;
};

void PrintTo(const EndingCase& test, std::ostream* os)
{
    *os << test.name;
}

// The hook is a plain function without a context argument, so its log is global, and it is locked
// because the thread under test may write while the test reads.
std::mutex g_logMutex;
std::vector<std::u16string> g_log;

void Capture(const YString& text)
{
    std::lock_guard lock(g_logMutex);
    g_log.push_back(Chars(text));
}

class Endings : public ::testing::TestWithParam<EndingCase>
{
};

TEST_P(Endings, AreReportedByResultEndHookAndEndEvent)
{
    const EndingCase& test = GetParam();
    // The processor and the listener outlive the thread, whose event knows them.
    struct Listener : YEventTarget
    {
        void OnEnd(const YOnThreadNotifyParams& record)
        {
            sender = record.sender;
            ++posts;
        }
        YObject* sender = nullptr;
        int posts = 0;
    } listener;
    struct Processor : YEventProcessor
    {
        // Atomic because the ending thread posts while the test thread polls. The listener's
        // fields can be plain, as its handler runs inside ProcessPendingEvents on the test thread.
        void NotifyPosted() override { ++notified; }
        std::atomic<int> notified{0};
    } processor;

    struct Ending final : YThread
    {
        explicit Ending(int kind) : kind(kind) {}
        ~Ending() override
        {
            RequestStop();
            Wait();
        }
        int32_t Thread() override
        {
            if (kind == 1)
                throw YException("Failed.");
            if (kind == 2)
                throw std::runtime_error("broken");
            return 42;
        }
        void OnThreadEnd() override { ends++; }
        int kind;
        std::atomic<int> ends{0};
    } thread(test.kind);

    thread.GetEndEvent().AddHandler(&listener, &Listener::OnEnd);
    thread.SetEndProcessor(&processor);
    {
        std::lock_guard lock(g_logMutex);
        g_log.clear();
    }
    YDebugLogHook previous = YSetDebugLogHook(&Capture);
    thread.Start();
    if (test.posts > 0)
    {
        ASSERT_TRUE(WaitUntil([&] { return processor.notified.load() == 1; }));
        processor.ProcessPendingEvents();
        EXPECT_EQ(listener.sender, &thread);
        EXPECT_EQ(thread.GetResult(), test.result) << "read before the wait forgets it";
    }
    EXPECT_TRUE(thread.Wait());
    // Restored only after the wait, because the thread can still log until it has ended.
    YSetDebugLogHook(previous);
    // Processing once more would deliver a surplus event, which makes the count below exact,
    // including the 0 for a case that posts none.
    processor.ProcessPendingEvents();
    EXPECT_EQ(listener.posts, test.posts);
    EXPECT_EQ(thread.ends.load(), test.ends);
    std::lock_guard lock(g_logMutex);
    ASSERT_EQ(g_log.size(), test.logged ? 1u : 0u);
    if (test.logged)
    {
        EXPECT_EQ(g_log[0].find(u"SYSTEM EXCEPTION! "), 0u);
        EXPECT_NE(g_log[0].find(u"broken"), std::u16string::npos);
        EXPECT_NE(g_log[0].find(u"YThreadProc"), std::u16string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(YThread, Endings,
                         ::testing::Values(EndingCase{"Returns", 0, 42, 1, 1, false},
                                           EndingCase{"ThrowsYException", 1, -2, 1, 1, false},
                                           EndingCase{"ThrowsSomethingElse", 2, -2, 0, 0, true}),
                         [](const ::testing::TestParamInfo<EndingCase>& info)
                         { return std::string(info.param.name); });

// The single stop request answers the first of three waits. With auto-reset that wait uses the
// signal up and the other two time out, giving true, false, false; without it the signal stays and
// all three return true.
struct WakeCase
{
    int32_t autoReset;
    std::vector<bool> woken;
};

void PrintTo(const WakeCase& test, std::ostream* os)
{
    *os << "autoReset " << test.autoReset;
}

class WakeUps : public ::testing::TestWithParam<WakeCase>
{
};

TEST_P(WakeUps, PersistOnlyWithoutAutoReset)
{
    struct Sleeper final : YThread
    {
        ~Sleeper() override
        {
            RequestStop();
            Wait();
        }
        int32_t Thread() override
        {
            started = true;
            woken.push_back(WaitWakeUp(10000)); // until the stop request
            for (int i = 0; i < 2; ++i)
                woken.push_back(WaitWakeUp(100));
            return 0;
        }
        std::vector<bool> woken;
        std::atomic<bool> started{false};
    } sleeper;
    sleeper.SetAutoReset(GetParam().autoReset);
    sleeper.Start();
    // A stop requested before the body begins would skip it.
    ASSERT_TRUE(WaitUntil([&] { return sleeper.started.load(); }));
    sleeper.RequestStop();
    ASSERT_TRUE(sleeper.Wait());
    EXPECT_EQ(sleeper.woken, GetParam().woken);
}

INSTANTIATE_TEST_SUITE_P(YThread, WakeUps,
                         ::testing::Values(WakeCase{1, {true, false, false}},
                                           WakeCase{0, {true, true, true}}));

TEST(YThread, AnAutoDeleteThreadDeletesItselfOnItsOwnThread)
{
    // Static because a local class cannot use its function's automatic variables, and because the
    // flag must outlive the object. It is cleared by hand since a static keeps its value when the
    // test is repeated.
    static std::atomic<bool> deleted;
    deleted = false;
    struct SelfDeleting final : YThread
    {
        ~SelfDeleting() override
        {
            RequestStop();
            Wait(); // on its own thread: it lets go instead of joining itself
            deleted = true;
        }
        int32_t Thread() override { return 0; }
    };
    auto* thread = new SelfDeleting();
    thread->SetAutoDelete(true);
    // The object may be gone as soon as Start has been called, so nothing below touches the
    // pointer.
    thread->Start();
    EXPECT_TRUE(WaitUntil([] { return deleted.load(); }));
}

// During an unload a thread is never killed: it is asked to stop and given a bounded time.
TEST(YThread, WaitingDuringUnloadStopsTheThreadWithinABound)
{
    PeriodicThread thread(50);
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.passes.load() > 0; }));
    YSetUnloading(true);
    bool ended = false;
    // No RequestStop comes before this: while unloading, Wait itself has to ask the body to stop.
    long long waited = MillisecondsOf([&] { ended = thread.Wait(); });
    YSetUnloading(false);
    EXPECT_TRUE(ended);
    EXPECT_LT(waited, 1000);
    EXPECT_EQ(thread.ends.load(), 1) << "the body ended normally";
}

TEST(YThread, AThreadThatOutlastsTheUnloadBoundIsLeftRunning)
{
    static std::atomic<bool> release;
    release = false;
    struct Straggler final : YThread
    {
        ~Straggler() override
        {
            RequestStop();
            Wait();
        }
        int32_t Thread() override
        {
            started = true;
            // The body looks only at release and ignores the stop flag, so the bounded wait must
            // run out and return false.
            WaitUntil([] { return release.load(); });
            return 0;
        }
        std::atomic<bool> started{false};
    } thread;
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return thread.started.load(); }));
    YSetUnloading(true);
    bool ended = true;
    long long waited = MillisecondsOf([&] { ended = thread.Wait(); });
    YSetUnloading(false);
    EXPECT_FALSE(ended);
    // The 5 ms allow for clock rounding.
    EXPECT_GE(waited, YThread::UnloadWaitLimit - 5);
    // Must come before the last wait, since nothing else ends this body; the destructor also needs
    // it ended.
    release = true;
    EXPECT_TRUE(thread.Wait());
}

// Many threads end at once and post their end events to one processor.
TEST(YThread, EndEventsOfManyThreadsArriveOncePerRun)
{
    struct Counter : YEventTarget
    {
        void OnEnd(const YOnThreadNotifyParams&) { ++ends; }
        int ends = 0;
    } counter;
    struct Quick final : YThread
    {
        ~Quick() override
        {
            RequestStop();
            Wait();
        }
        int32_t Thread() override { return 1; }
    };
    // Declared before the threads, so it is destroyed after them and outlives every post.
    YEventProcessor processor;
    std::vector<std::unique_ptr<Quick>> threads;
    for (int i = 0; i < 8; ++i)
    {
        threads.push_back(std::make_unique<Quick>());
        threads.back()->GetEndEvent().AddHandler(&counter, &Counter::OnEnd);
        threads.back()->SetEndProcessor(&processor);
    }
    for (int round = 0; round < 3; ++round)
    {
        for (auto& thread : threads)
            thread->Start();
        // Each thread must be waited for before the next round can start it again. The waits also
        // ensure that all 8 * 3 = 24 events are posted before they are processed.
        for (auto& thread : threads)
            EXPECT_TRUE(thread->Wait());
    }
    processor.ProcessPendingEvents();
    EXPECT_EQ(counter.ends, 24);
}

TEST(YSleep, SuspendsForAboutTheTime)
{
    EXPECT_GE(MillisecondsOf([] { YSleep(30); }), 29);
}

} // namespace
