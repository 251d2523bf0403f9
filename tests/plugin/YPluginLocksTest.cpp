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

} // namespace
