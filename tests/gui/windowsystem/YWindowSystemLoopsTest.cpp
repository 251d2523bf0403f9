#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "foundation/YException.h"
#include "platform/YWinConstants.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using YWindowSystemLoopsTest = WindowSystemTest;

constexpr uint32_t Neutral = ywin::WM_USER + 100;

enum class Kind
{
    Paint,
    Timer,
    ForceExecute,
    Other,
};

struct PassCase
{
    const char* name;
    std::vector<std::pair<Kind, int32_t>> queued;
    int32_t firstPass;
};

// A pass dispatches at most 1024 messages and stops after the eleventh paint, timer or
// force-execute message in a row; what it leaves stays queued for the next pass.
const PassCase PassCases[] = {
    {"fifteen paints stop after the eleventh", {{Kind::Paint, 15}}, 11},
    {"eleven force-execute messages all run", {{Kind::ForceExecute, 11}}, 11},
    {"another message starts the run again",
     {{Kind::Paint, 10}, {Kind::Other, 1}, {Kind::Timer, 10}},
     21},
    {"paints, timers and force-execute messages count together",
     {{Kind::Paint, 5}, {Kind::Timer, 6}, {Kind::ForceExecute, 3}},
     11},
    {"2000 messages take two passes", {{Kind::Other, 2000}}, 1024},
};

TEST_F(YWindowSystemLoopsTest, APassStopsAtItsLimitsAndLosesNothing)
{
    for (const PassCase& c : PassCases)
    {
        SCOPED_TRACE(c.name);
        TestWindow window; // hidden, so nothing is painted of its own accord
        window.Create();
        const ywin::WindowHandle handle = window.Handle();
        int32_t total = 0;
        for (const auto& [kind, count] : c.queued)
        {
            total += count;
            if (kind == Kind::Paint)
                backend->QueuePaintMessages(handle, count);
            for (int32_t i = 0; kind != Kind::Paint && i < count; ++i)
                Platform().PostMessage(handle,
                                       kind == Kind::Timer          ? ywin::WM_TIMER
                                       : kind == Kind::ForceExecute ? 1025
                                                                    : Neutral,
                                       0, 0);
        }
        EXPECT_EQ(system->ProcessMessages(), c.firstPass);
        int32_t rest = 0;
        for (int32_t pass = 0; pass < 100; ++pass)
        {
            const int32_t dispatched = system->ProcessMessages();
            EXPECT_LE(dispatched, 1024);
            if (dispatched == 0)
                break;
            rest += dispatched;
        }
        EXPECT_EQ(rest, total - c.firstPass);
    }
}

TEST_F(YWindowSystemLoopsTest, TwoThousandKeyMessagesReachTheWindowInTwoPasses)
{
    TestWindow window;
    ShowAndSettle(window);
    for (int32_t i = 0; i < 1000; ++i)
    {
        backend->KeyDown('A');
        backend->KeyUp('A');
    }
    EXPECT_EQ(system->ProcessMessages(), 1024);
    EXPECT_EQ(window.events.size(), 1024u);
    EXPECT_EQ(system->ProcessMessages(), 976);
    ASSERT_EQ(window.events.size(), 2000u);
    for (size_t i = 0; i < window.events.size(); ++i)
    {
        EXPECT_EQ(window.events[i].type, i % 2 == 0 ? YSystemEvent::KeyDown : YSystemEvent::KeyUp);
        EXPECT_EQ(window.events[i].keyCode, uint32_t('A'));
    }
    EXPECT_EQ(system->ProcessMessages(), 0);
}

TEST_F(YWindowSystemLoopsTest, PostedCallsRunAfterEveryPassAlsoThoseTheyPost)
{
    std::vector<std::string> ran;
    Later(
        [&]
        {
            ran.push_back("first");
            Later([&] { ran.push_back("posted by the first"); });
        });
    EXPECT_EQ(system->ProcessMessages(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by the first"}));
}

// Messages the platform sends inside a guarded window-system call leave the posted calls for
// later; a message outside any guard runs them before its sender goes on.
TEST_F(YWindowSystemLoopsTest, PostedCallsWaitWhileAGuardedCallRuns)
{
    struct GuardCase
    {
        const char* name;
        std::function<void(YWindowSystemNative&, TestWindow&)> send;
        bool runsAtOnce;
    };
    const GuardCase cases[] = {
        {"a size set through the window system",
         [](YWindowSystemNative& system, TestWindow& window) {
             system.SetWindowSize(&window, YSize{300, 150});
         },
         false},
        {"a size message sent by the host",
         [](YWindowSystemNative& system, TestWindow& window)
         {
             system.GetPlatform().SendMessage(window.Handle(), ywin::WM_SIZE, ywin::SIZE_RESTORED,
                                              ywin::MakePointParam(300, 150));
         },
         true},
    };
    for (const GuardCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWindow window;
        window.Create();
        bool ran = false;
        Later([&] { ran = true; });
        c.send(*system, window);
        EXPECT_EQ(window.size, (YSize{300, 150}));
        EXPECT_EQ(ran, c.runsAtOnce);
        system->ProcessMessages();
        EXPECT_TRUE(ran);
    }
}

TEST_F(YWindowSystemLoopsTest, EndModalKeepsTheFirstResultButAZeroResultMayEndAgain)
{
    struct EndCase
    {
        int32_t first;
        int32_t second;
        int32_t stored;
        size_t posts;
        size_t logged;
    };
    const EndCase cases[] = {
        {3, 4, 3, 1, 1},
        // A result of 0 is no result: the loop ends by the message alone, and may again.
        {0, 0, 0, 2, 0},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.first);
        TestWindow window;
        window.Create();
        window.SetModal(true);
        system->EndModal(&window, c.first);
        system->EndModal(&window, c.second);
        EXPECT_EQ(window.GetModalResult(), c.stored);
        EXPECT_NE(system->RunModal(&window), 0);
        EXPECT_EQ(1 + TakeQueued(YWindowSystemNative::EndModalMessage).size(), c.posts);
        const std::vector<std::string> log = TakeLog();
        EXPECT_EQ(log.size(), c.logged);
        if (!log.empty())
        {
            EXPECT_EQ(log[0], "YWindowSystemNative::EndModal called more than once");
        }
    }
}

// A loop that ended on its result leaves its end message queued; the window's next loop runs
// all the same and ends on its own end.
TEST_F(YWindowSystemLoopsTest, AnEndMessageLeftByAnEarlierLoopDoesNotEndTheNextOne)
{
    TestWindow window;
    window.Create();
    window.SetModal(true);
    Later([&] { system->EndModal(&window, 3); });
    system->SendForceExecuteEvents();
    EXPECT_NE(system->RunModal(&window), 0);
    EXPECT_EQ(window.GetModalResult(), 3);
    window.SetModalResult(0);
    bool ranInside = false;
    Later(
        [&]
        {
            ranInside = true;
            system->EndModal(&window, 4);
        });
    system->SendForceExecuteEvents();
    EXPECT_NE(system->RunModal(&window), 0);
    EXPECT_TRUE(ranInside);
    EXPECT_EQ(window.GetModalResult(), 4);
    TakeQueued(YWindowSystemNative::EndModalMessage);
}

TEST_F(YWindowSystemLoopsTest, ANestedModalLoopEndsOnlyItsOwnWindowsLoop)
{
    TestWindow outer;
    TestWindow inner;
    outer.Create();
    inner.Create(YPoint{400, 100});
    int32_t innerResult = -1;
    bool innerRunning = false;
    bool endedInsideInner = false;
    Later(
        [&]
        {
            // The outer window's end message comes first; the inner loop must not end on it.
            system->EndModal(&outer, 5);
            Later(
                [&]
                {
                    endedInsideInner = innerRunning;
                    system->EndModal(&inner, 7);
                });
            inner.SetModal(true);
            innerRunning = true;
            innerResult = system->RunModal(&inner);
            innerRunning = false;
        });
    outer.SetModal(true);
    system->SendForceExecuteEvents();
    EXPECT_NE(system->RunModal(&outer), 0);
    EXPECT_NE(innerResult, 0);
    EXPECT_TRUE(endedInsideInner);
    EXPECT_EQ(outer.GetModalResult(), 5);
    EXPECT_EQ(inner.GetModalResult(), 7);
    // The outer window's end message was dispatched by the inner loop; the inner one's is
    // left over, as the inner loop ended on its result.
    const std::vector<ywin::Message> left = TakeQueued(YWindowSystemNative::EndModalMessage);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].lParam, reinterpret_cast<intptr_t>(&inner));
}

TEST_F(YWindowSystemLoopsTest, ALostDisplayEndsTheLoopsAsTheQuitMessageDoesAndIsLoggedOnce)
{
    TestWindow window;
    window.Create();
    window.SetModal(true);
    backend->LoseDisplay();
    EXPECT_EQ(system->RunModal(&window), 0);
    EXPECT_EQ(system->RunModalLoop(), 0);
    EXPECT_EQ(system->RunModal(&window), 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                             "YWindowSystemNative: the display is lost; message loops end."}));
}

TEST_F(YWindowSystemLoopsTest, QuitEndsTheModalLoopAfterWhatWasPostedBefore)
{
    TestWindow window;
    ShowAndSettle(window);
    bool ran = false;
    Later([&] { ran = true; });
    system->SendForceExecuteEvents();
    system->Quit();
    EXPECT_EQ(system->RunModalLoop(), 0);
    EXPECT_TRUE(ran);
}

// Every loop contains what posted calls throw: a YException silently, anything else logged
// under the loop's name; the calls behind it still run.
TEST_F(YWindowSystemLoopsTest, EveryLoopContainsWhatAPostedCallThrowsAndRunsTheNextCall)
{
    struct LoopCase
    {
        const char* where;
        std::function<void(YWindowSystemLoopsTest&, TestWindow&)> run;
        std::function<void(YWindowSystemLoopsTest&, TestWindow&)> end;
    };
    const auto nothing = [](YWindowSystemLoopsTest&, TestWindow&) {};
    const LoopCase cases[] = {
        {"YWindowSystemNative::ProcessMessages",
         [](YWindowSystemLoopsTest& test, TestWindow&) { test.system->ProcessMessages(); },
         nothing},
        {"YWindowSystemNative::ProcessMessages",
         [](YWindowSystemLoopsTest& test, TestWindow&) { test.system->HostPump(); }, nothing},
        {"YWindowSystemNative::RunModal",
         [](YWindowSystemLoopsTest& test, TestWindow& window)
         {
             // A thread message reaches no procedure: the loop's own run does the calls.
             test.Platform().PostThreadMessage(test.system->GetGuiThread(), 1025, 0, 0);
             window.SetModal(true);
             test.system->RunModal(&window);
         },
         [](YWindowSystemLoopsTest& test, TestWindow& window)
         { test.system->EndModal(&window, 1); }},
        {"YWindowSystemNative::RunModalLoop",
         [](YWindowSystemLoopsTest& test, TestWindow&)
         {
             test.system->SendForceExecuteEvents();
             test.system->RunModalLoop();
         },
         [](YWindowSystemLoopsTest& test, TestWindow&) { test.system->Quit(); }},
        {"YWindowProc (posted calls)",
         [](YWindowSystemLoopsTest& test, TestWindow& window)
         { test.Platform().SendMessage(window.Handle(), 1025, 0, 0); },
         nothing},
    };
    for (const LoopCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        TestWindow window;
        window.Create();
        bool ran = false;
        Later([] { throw std::runtime_error("boom"); });
        Later([] { throw YException("Quiet failure."); });
        Later(
            [&]
            {
                ran = true;
                c.end(*this, window);
            });
        c.run(*this, window);
        EXPECT_TRUE(ran);
        EXPECT_EQ(TakeLog(),
                  (std::vector<std::string>{std::string("SYSTEM EXCEPTION! boom ") + c.where}));
        TakeQueued(0);
    }
}

TEST_F(YWindowSystemLoopsTest, TheHostPumpRunsWhatAnotherThreadPostedOnceItsDescriptorWakes)
{
    TestWindow window;
    window.Create();
    bool ran = false;
    std::thread poster(
        [&]
        {
            calls.Post([&] { ran = true; });
            YWindows::SetEventsPending();
        });
    poster.join();
    const std::vector<int> descriptors = Platform().GetWaitDescriptors();
    ASSERT_FALSE(descriptors.empty());
    pollfd watched{descriptors[0], POLLIN, 0};
    ywin::Message none;
    EXPECT_FALSE(Platform().PeekMessage(none, false)); // reading the queue quiets it
    EXPECT_EQ(poll(&watched, 1, 0), 0);
    manager->GetForceExecuteThread().Pass();
    EXPECT_EQ(poll(&watched, 1, 0), 1);
    EXPECT_EQ(system->HostPump(), 1);
    EXPECT_TRUE(ran);
}

std::vector<pollfd> Watched(YWindowSystemNative& system)
{
    std::vector<pollfd> watched;
    for (const int descriptor : system.GetHostPumpDescriptors())
        watched.push_back(pollfd{descriptor, POLLIN, 0});
    return watched;
}

// A host's run loop: it waits on the pump's descriptors with a long time-out and pumps when
// one is readable, until done says so. False when a wait ran out first: to the user, an
// editor that stopped answering while the host idles.
bool HostLoopGetsThrough(YWindowSystemNative& system, const std::function<bool(int32_t)>& done)
{
    int32_t dispatched = 0;
    while (!done(dispatched))
    {
        std::vector<pollfd> watched = Watched(system);
        if (poll(watched.data(), watched.size(), 2000) <= 0)
            return false;
        dispatched += system.HostPump();
    }
    return true;
}

bool Quiet(YWindowSystemNative& system)
{
    std::vector<pollfd> watched = Watched(system);
    return poll(watched.data(), watched.size(), 0) == 0;
}

struct HostLoopCase
{
    const char* name;
    int32_t total;
    std::function<void(YWindowSystemLoopsTest&, ywin::WindowHandle)> queue;
};

// Each of these fills the queue past what one pass takes.
const HostLoopCase HostLoopCases[] = {
    {"2000 posted messages", 2000,
     [](YWindowSystemLoopsTest& test, ywin::WindowHandle handle)
     {
         for (int32_t i = 0; i < 2000; ++i)
             test.Platform().PostMessage(handle, Neutral, 0, 0);
     }},
    {"fifteen paints in a row", 15,
     [](YWindowSystemLoopsTest& test, ywin::WindowHandle handle)
     { test.backend->QueuePaintMessages(handle, 15); }},
    {"forty timer messages in a row", 40,
     [](YWindowSystemLoopsTest& test, ywin::WindowHandle handle)
     {
         for (int32_t i = 0; i < 40; ++i)
             test.Platform().PostMessage(handle, ywin::WM_TIMER, 0, 0);
     }},
    {"2000 key messages", 2000,
     [](YWindowSystemLoopsTest& test, ywin::WindowHandle)
     {
         for (int32_t i = 0; i < 1000; ++i)
         {
             test.backend->KeyDown('A');
             test.backend->KeyUp('A');
         }
     }},
};

TEST_F(YWindowSystemLoopsTest, AHostLoopWaitingOnTheDescriptorsGetsThroughWhatAPassLeft)
{
    for (const HostLoopCase& c : HostLoopCases)
    {
        SCOPED_TRACE(c.name);
        TestWindow window;
        ShowAndSettle(window);
        c.queue(*this, window.Handle());
        int32_t reached = 0;
        EXPECT_TRUE(HostLoopGetsThrough(*system,
                                        [&](int32_t dispatched)
                                        {
                                            reached = dispatched;
                                            return dispatched >= c.total;
                                        }))
            << "the loop waited with " << c.total - reached << " messages queued";
        EXPECT_EQ(reached, c.total);
        EXPECT_TRUE(Quiet(*system)) << "an empty queue must not keep the host's loop busy";
    }
}

// Posted calls past one run's allowance wake the force-execute thread, which wakes the host.
TEST_F(YWindowSystemLoopsTest, AHostLoopWaitingOnTheDescriptorsGetsThroughAFloodOfPostedCalls)
{
    TestWindow window;
    ShowAndSettle(window);
    constexpr int32_t Total = 3000;
    int32_t ran = 0;
    std::function<void()> next = [&]
    {
        if (++ran < Total)
            Later(next);
    };
    Later(next);
    YWindows::SetEventsPending();
    std::atomic<bool> stop{false};
    // What the force-execute thread does while the manager's threads are not started.
    std::thread forceExecute(
        [&]
        {
            while (!stop.load())
            {
                manager->GetForceExecuteThread().Pass();
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(YWindows::ForceExecutePeriod));
            }
        });
    EXPECT_TRUE(HostLoopGetsThrough(*system, [&](int32_t) { return ran >= Total; }))
        << "the loop waited with " << Total - ran << " calls posted";
    stop.store(true);
    forceExecute.join();
    EXPECT_EQ(ran, Total);
}

} // namespace
