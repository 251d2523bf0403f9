/*
 * Checks the lock, mutex and semaphore behind the common Acquire and Release calls, and the scope
 * guard built on them. Acquire returns 0 when it obtained the object and 1 when it gave up. YLock
 * and YMutex let their owner in again, so whether one is free can only be asked from a second
 * thread, which AcquireElsewhere starts and joins.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "foundation/YSynchronizer.h"
#include "tests/foundation/ConcurrencySupport.h"

namespace
{

// Runs the call on another thread and answers what it returned.
uint32_t AcquireElsewhere(YSynchronizer& lock, uint32_t timeout, bool release = true)
{
    // 99 is neither of Acquire's results, so it marks a call that has not returned. The join makes
    // the plain variable safe to read afterwards.
    uint32_t result = 99;
    std::thread other(
        [&]
        {
            result = lock.Acquire(timeout);
            if (result == 0 && release)
                lock.Release();
        });
    other.join();
    return result;
}

TEST(YLock, TriesOnceForTimeoutZeroAndOtherwiseWaitsUntilFree)
{
    YLock lock;
    ASSERT_EQ(lock.Acquire(YSynchronizer::Infinite), 0u);
    EXPECT_EQ(AcquireElsewhere(lock, 0), 1u);

    // A finite timeout does not limit the wait: the other thread gets the lock once it is
    // released, long after its 50 ms.
    std::atomic<uint32_t> result{99};
    std::thread waiter(
        [&]
        {
            result = lock.Acquire(50);
            lock.Release();
        });
    // Sleeping for three times the waiter's 50 ms gives a lock that honoured the timeout the
    // chance to return early and fail the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(result.load(), 99u) << "the waiter returned while the lock was held";
    lock.Release();
    waiter.join();
    EXPECT_EQ(result.load(), 0u);
}

TEST(YLock, IsReentrantForItsOwner)
{
    YLock lock;
    ASSERT_EQ(lock.Acquire(0), 0u);
    ASSERT_EQ(lock.Acquire(0), 0u);
    // Each Acquire needs its own Release: after two and one, other threads are still kept out.
    lock.Release();
    EXPECT_EQ(AcquireElsewhere(lock, 0), 1u) << "one acquisition is still held";
    lock.Release();
    EXPECT_EQ(AcquireElsewhere(lock, 0), 0u);
}

TEST(YMutex, HonoursItsTimeoutAndIsReentrant)
{
    YMutex mutex;
    ASSERT_EQ(mutex.Acquire(YSynchronizer::Infinite), 0u);
    ASSERT_EQ(mutex.Acquire(0), 0u);
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 1u);
    long long waited = MillisecondsOf([&] { EXPECT_EQ(AcquireElsewhere(mutex, 120), 1u); });
    // The bound lies 5 ms below the requested 120, so slight timer differences do not fail the
    // test.
    EXPECT_GE(waited, 115);
    mutex.Release();
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 1u) << "still held once";
    mutex.Release();
    EXPECT_EQ(AcquireElsewhere(mutex, 100), 0u);
}

TEST(YMutex, OwnerThatEndedWithoutReleasingHandsItOver)
{
    YMutex mutex;
    // Passing false lets the thread end while it still owns the mutex.
    EXPECT_EQ(AcquireElsewhere(mutex, YSynchronizer::Infinite, false), 0u);
    // The owner is gone; the mutex counts as released to the next thread that asks.
    EXPECT_EQ(mutex.Acquire(1000), 0u);
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 1u) << "now owned by this thread";
    mutex.Release();
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 0u);
}

TEST(YSemaphore, CountsUnitsUpToItsMaximum)
{
    // Starts with 2 units of at most 3. Both are taken before the five releases, so the count
    // climbs from 0 and stops at 3.
    YSemaphore semaphore(2, 3);
    EXPECT_EQ(semaphore.Acquire(0), 0u);
    EXPECT_EQ(semaphore.Acquire(0), 0u);
    EXPECT_EQ(semaphore.Acquire(0), 1u);
    long long waited = MillisecondsOf([&] { EXPECT_EQ(semaphore.Acquire(80), 1u); });
    EXPECT_GE(waited, 75);

    for (int i = 0; i < 5; ++i)
        semaphore.Release();
    int units = 0;
    while (semaphore.Acquire(0) == 0)
        ++units;
    EXPECT_EQ(units, 3) << "releases beyond the maximum are dropped";
}

TEST(YSemaphore, ReleaseOnAnotherThreadWakesAWaiter)
{
    // A default semaphore starts with no units, so the waiter blocks. Unlike a mutex, it may be
    // released by a thread that never acquired it.
    YSemaphore semaphore;
    std::atomic<uint32_t> result{99};
    std::thread waiter([&] { result = semaphore.Acquire(YSynchronizer::Infinite); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(result.load(), 99u);
    semaphore.Release();
    waiter.join();
    EXPECT_EQ(result.load(), 0u);
}

TEST(YSynchronizerLocker, HoldsForItsScopeAndThrowsWhenNotAcquired)
{
    YMutex mutex;
    {
        YSynchronizerLocker locker(mutex);
        EXPECT_EQ(AcquireElsewhere(mutex, 0), 1u);
        std::u16string message;
        // The exception has to be caught inside the thread, since one leaving a thread function
        // ends the program.
        std::thread other([&]
                          { message = MessageOf([&] { YSynchronizerLocker again(mutex, 20); }); });
        other.join();
        EXPECT_EQ(message, u"Could not acquire mutex.");
    }
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 0u) << "released at the end of the scope";

    // An exception leaving the scope releases as well.
    try
    {
        YSynchronizerLocker locker(mutex);
        throw 1;
    }
    catch (int)
    {
    }
    EXPECT_EQ(AcquireElsewhere(mutex, 0), 0u);

    // A null pointer is accepted: construction and destruction must both pass without touching a
    // lock.
    YSynchronizerLocker nothing(static_cast<YSynchronizer*>(nullptr));
}

} // namespace
