#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "plugin/YPluginLocks.h"
#include "tests/foundation/ConcurrencySupport.h"

namespace
{

// Whether another thread finds the lock free.
bool FreeElsewhere(YLock& lock)
{
    bool free = false;
    std::thread(
        [&]
        {
            free = lock.Acquire(0) == 0;
            if (free)
                lock.Release();
        })
        .join();
    return free;
}

TEST(PluginLocks, TheGlobalLockIsOneReentrantLockForTheProcess)
{
    YLock& lock = YGlobalPluginLock();
    EXPECT_EQ(&lock, &YGlobalPluginLock());
    ASSERT_EQ(lock.Acquire(YSynchronizer::Infinite), 0u);
    EXPECT_EQ(lock.Acquire(0), 0u) << "re-entrant for its holder";
    EXPECT_FALSE(FreeElsewhere(lock));
    lock.Release();
    lock.Release();
    EXPECT_TRUE(FreeElsewhere(lock));
}

TEST(PluginLocks, TheInstanceLocksAreTakenSetUpEditorProcessing)
{
    YPluginInstanceLocks locks;
    // Another thread holds the editor lock: a full locker takes the set-up lock, then waits.
    ASSERT_EQ(locks.EditorLock().Acquire(YSynchronizer::Infinite), 0u);
    std::atomic<bool> holding{false};
    std::thread setUp(
        [&]
        {
            YPluginInstanceLocker all(locks);
            holding = true;
        });
    ASSERT_TRUE(WaitUntil([&] { return !FreeElsewhere(locks.SetUpLock()); }));
    EXPECT_TRUE(FreeElsewhere(locks.ProcessingLock())) << "the processing lock comes after";
    EXPECT_FALSE(holding.load());
    locks.EditorLock().Release();
    setUp.join();
    EXPECT_TRUE(holding.load());
    for (YLock& lock : locks.locks)
        EXPECT_TRUE(FreeElsewhere(lock)) << "all released";

    {
        YPluginInstanceLocker some(locks, YPluginInstanceLocks::Editor,
                                   YPluginInstanceLocks::Processing);
        EXPECT_TRUE(FreeElsewhere(locks.SetUpLock()));
        EXPECT_FALSE(FreeElsewhere(locks.EditorLock()));
        EXPECT_FALSE(FreeElsewhere(locks.ProcessingLock()));
    }
    EXPECT_TRUE(FreeElsewhere(locks.EditorLock()));
}

// A call that must not run under the instance locks: it records whether they were free.
struct UnlockedCall
{
    YPluginInstanceLocks* locks;
    int32_t runs = 0;
    bool freeEachTime = true;

    static void Run(void* context)
    {
        auto& self = *static_cast<UnlockedCall*>(context);
        ++self.runs;
        for (YLock& lock : self.locks->locks)
            self.freeEachTime = self.freeEachTime && FreeElsewhere(lock);
    }
};

TEST(PluginLocks, AnUnlockedCallWaitsForTheOutermostLockerOfItsThread)
{
    YPluginInstanceLocks locks;
    UnlockedCall call{&locks};
    YPluginInstanceLocker::RunUnlocked(&UnlockedCall::Run, &call);
    EXPECT_EQ(call.runs, 1) << "no locker: at once";
    {
        YPluginInstanceLocker outer(locks);
        {
            YPluginInstanceLocker inner(locks);
            YPluginInstanceLocker::RunUnlocked(&UnlockedCall::Run, &call);
            YPluginInstanceLocker::RunUnlocked(&UnlockedCall::Run, &call); // waits once
        }
        EXPECT_EQ(call.runs, 1) << "the outer locker still holds the locks";
        // Another thread's lockers do not hold this one's calls back, nor run them.
        std::thread(
            []
            {
                YPluginInstanceLocks others;
                YPluginInstanceLocker other(others);
            })
            .join();
        EXPECT_EQ(call.runs, 1);
    }
    EXPECT_EQ(call.runs, 2);
    EXPECT_TRUE(call.freeEachTime);
}

} // namespace
