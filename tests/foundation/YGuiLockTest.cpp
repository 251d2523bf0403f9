// The GUI lock that host threads take turns through: who is the GUI thread, and what a thread
// that cannot have the lock in time hands over to its holder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YGuiLock.h"

namespace
{

using namespace std::chrono_literals;

// Names this thread the GUI thread for a test, as a window system does, and clears it after.
struct NamedGuiThread
{
    NamedGuiThread() { YSetGUIThread(); }
    ~NamedGuiThread() { YClearGUIThread(); }
};

// What another thread, outside the lock, is.
bool IsGuiThreadElsewhere()
{
    return std::async(std::launch::async, [] { return YIsGUIThread(); }).get();
}

TEST(YGuiLock, TheHolderIsTheGuiThreadAndOnceAnotherThreadHeldItNoThreadIsOutsideIt)
{
    NamedGuiThread named;
    EXPECT_TRUE(YIsGUIThread());
    EXPECT_FALSE(IsGuiThreadElsewhere());
    {
        // The named thread's own turns change nothing.
        YGuiLocker locker(0);
        ASSERT_TRUE(locker.Held());
        EXPECT_TRUE(YHoldsGuiLock());
    }
    EXPECT_TRUE(YIsGUIThread());
    std::atomic<bool> inside{false};
    std::atomic<bool> leave{false};
    std::atomic<bool> wasGuiThread{false};
    std::thread host(
        [&]
        {
            YGuiLocker locker(YGuiLocker::OpenWait);
            YGuiLocker again(0); // re-entrant
            wasGuiThread = locker.Held() && again.Held() && YIsGUIThread();
            inside = true;
            while (!leave)
                std::this_thread::sleep_for(1ms);
        });
    while (!inside)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(wasGuiThread.load());
    EXPECT_FALSE(YIsGUIThread()) << "the named thread while another holds the lock";
    EXPECT_FALSE(YGuiLocker(0).Held());
    leave = true;
    host.join();
    EXPECT_EQ(YGuiLockHolder(), std::thread::id());
    EXPECT_FALSE(YIsGUIThread()) << "threads take turns now: outside the lock nobody";
    EXPECT_FALSE(IsGuiThreadElsewhere());
    {
        YGuiLocker locker(0);
        EXPECT_TRUE(YIsGUIThread());
    }
}

// A closing thread whose holder waits for it: the close is handed over after the wait and
// returns, and the holder runs it as it lets go.
TEST(YGuiLock, WorkThatCannotHaveTheLockInTimeRunsWhenItsHolderLetsGo)
{
    std::vector<std::string> order;
    std::promise<void> closeReturned;
    std::atomic<bool> holding{false};
    std::thread holder(
        [&]
        {
            YGuiLocker locker(YGuiLocker::OpenWait);
            holding = true;
            // As a host callback that waits for the host's main thread.
            closeReturned.get_future().wait_for(60s);
            order.push_back("holder's own work");
        });
    while (!holding)
        std::this_thread::sleep_for(1ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(YRunWithGuiLock([&] { order.push_back("close"); }, 50));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(order.empty()) << "nothing runs beside the holder";
    closeReturned.set_value();
    holder.join();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "holder's own work");
    EXPECT_EQ(order[1], "close");
    // With the lock free, the work runs at once.
    EXPECT_TRUE(YRunWithGuiLock([&] { order.push_back("at once"); }, 0));
    EXPECT_EQ(order.back(), "at once");
}

} // namespace
