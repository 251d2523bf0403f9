/*
 * Tests a lock that readers share and a writer holds alone, with re-entry and upgrades from read
 * to write. In the fixture tests, actors acquire and release one lock independently of each other,
 * and the counters from GetState show what is held or waiting. Acquire returns 0 when access is
 * granted and 1 when the timeout runs out, so a timeout of 0 asks whether access is free right
 * now. A final stress test runs random mixes on six threads and counts overlaps.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

#include "foundation/YERWLock.h"
#include "tests/foundation/ConcurrencySupport.h"

namespace
{

constexpr uint32_t Read = YERWLock::Read;
constexpr uint32_t Write = YERWLock::Write;

// The tests use this inside EXPECT_TRUE: EXPECT_EQ compares within gtest's own templates, where an
// operator from this unnamed namespace would not be found.
bool operator==(const YERWLock::State& a, const YERWLock::State& b)
{
    return a.readCount == b.readCount && a.writeCount == b.writeCount &&
           a.waitingWriters == b.waitingWriters &&
           a.readsOfWaitingWriters == b.readsOfWaitingWriters;
}

class YERWLockTest : public ::testing::Test
{
protected:
    std::future<uint32_t> StartAcquire(Actor& actor, uint32_t mode,
                                       int32_t timeout = YSynchronizationObject::Infinite)
    {
        // Mode and timeout are captured by value because the job may run after this call has
        // returned.
        return actor.Start([this, mode, timeout] { return lock.Acquire(mode, timeout); });
    }
    uint32_t Acquire(Actor& actor, uint32_t mode,
                     int32_t timeout = YSynchronizationObject::Infinite)
    {
        return StartAcquire(actor, mode, timeout).get();
    }
    void Release(Actor& actor, uint32_t mode)
    {
        actor.Run([this, mode] { lock.Release(mode); });
    }
    // StartAcquire returns before the request has necessarily reached the lock; tests call this
    // first so that later steps really meet a waiting writer.
    bool WaitForWriters(int32_t count)
    {
        return WaitUntil([&] { return lock.GetState().waitingWriters == count; });
    }

    // Declared before the actors, so it is destroyed after them.
    YERWLock lock;
    Actor a, b, c;
};

TEST_F(YERWLockTest, AReaderReentersAtOnceWhileAWriterWaits)
{
    ASSERT_EQ(Acquire(a, Read), 0u);
    auto writer = StartAcquire(b, Write);
    ASSERT_TRUE(WaitForWriters(1));
    // If a repeated read had to queue behind the writer, the two would block each other for good:
    // the writer waits for this actor's first read to end.
    EXPECT_EQ(Acquire(a, Read, 0), 0u);
    Release(a, Read);
    EXPECT_TRUE(StillWaiting(writer)) << "one read access is still held";
    Release(a, Read);
    EXPECT_EQ(writer.get(), 0u);
    Release(b, Write);
    EXPECT_TRUE(lock.GetState() == (YERWLock::State{0, 0, 0, 0}));
}

TEST_F(YERWLockTest, AWriterReentersInBothModesAndFreesAfterAsManyReleases)
{
    ASSERT_EQ(Acquire(a, Write), 0u);
    EXPECT_EQ(Acquire(a, Write, 0), 0u);
    EXPECT_EQ(Acquire(a, Read, 0), 0u);
    // The other actor tries before each release, so the lock is seen as taken with three, two and
    // one accesses left. The read taken under the write counts like the others.
    for (uint32_t mode : {Read, Write, Write})
    {
        EXPECT_EQ(Acquire(b, Read, 0), 1u);
        EXPECT_EQ(Acquire(b, Write, 0), 1u);
        Release(a, mode);
    }
    EXPECT_EQ(Acquire(b, Write, 0), 0u);
    Release(b, Write);
}

TEST_F(YERWLockTest, OfTwoUpgradingReadersOneWinsAndTheOtherFollowsWhenItHasLeft)
{
    ASSERT_EQ(Acquire(a, Read), 0u);
    ASSERT_EQ(Acquire(b, Read), 0u);
    // Both actors keep their read access while asking for write. One request must succeed although
    // the other actor still reads, or neither could ever go on.
    auto upgradeA = StartAcquire(a, Write);
    auto upgradeB = StartAcquire(b, Write);
    auto ready = [](std::future<uint32_t>& future)
    { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    ASSERT_TRUE(WaitUntil([&] { return ready(upgradeA) || ready(upgradeB); }));
    // Which upgrade succeeds depends on scheduling. The answer is stored because get() below
    // empties the winner's future, which can't be polled afterwards.
    const bool aWon = ready(upgradeA);
    Actor& winner = aWon ? a : b;
    Actor& loser = aWon ? b : a;
    auto& pending = aWon ? upgradeB : upgradeA;
    EXPECT_EQ((aWon ? upgradeA : upgradeB).get(), 0u);
    EXPECT_TRUE(StillWaiting(pending));

    Release(winner, Write);
    EXPECT_TRUE(StillWaiting(pending)) << "the winner still reads";
    Release(winner, Read);
    EXPECT_EQ(pending.get(), 0u);
    // The loser now holds its first read and the new write, and nobody is waiting.
    EXPECT_TRUE(lock.GetState() == (YERWLock::State{1, 1, 0, 0}));
    Release(loser, Write);
    Release(loser, Read);
    EXPECT_TRUE(lock.GetState() == (YERWLock::State{0, 0, 0, 0}));
}

TEST_F(YERWLockTest, ANewReaderWaitsUntilAWaitingWriterHasComeAndGone)
{
    ASSERT_EQ(Acquire(a, Read), 0u);
    auto writer = StartAcquire(b, Write);
    ASSERT_TRUE(WaitForWriters(1));
    auto reader = StartAcquire(c, Read);
    EXPECT_TRUE(StillWaiting(reader));
    Release(a, Read);
    EXPECT_EQ(writer.get(), 0u);
    EXPECT_TRUE(StillWaiting(reader)) << "the writer holds the lock";
    Release(b, Write);
    EXPECT_EQ(reader.get(), 0u);
    Release(c, Read);
}

TEST_F(YERWLockTest, ATimedOutLockerThrowsAndLeavesTheCountersAsTheyWere)
{
    ASSERT_EQ(Acquire(a, Write), 0u);
    const YERWLock::State before = lock.GetState();
    // Acquire reports a timeout by its result, but the locker has no result to give and throws.
    // Neither mode may leave a trace in the counters.
    for (uint32_t mode : {Read, Write})
    {
        std::u16string message = b.Run(
            [this, mode]
            { return MessageOf([this, mode] { YSynchronizationLocker locker(&lock, mode, 0); }); });
        EXPECT_EQ(message, u"Could not acquire emulated synchronization object.");
        EXPECT_TRUE(lock.GetState() == before);
    }
    long long waited = MillisecondsOf([&] { EXPECT_EQ(Acquire(b, Write, 100), 1u); });
    EXPECT_GE(waited, 99);
    EXPECT_TRUE(lock.GetState() == before);

    Release(a, Write);
    // Had the failed writer stayed counted as waiting, no new reader would get in.
    EXPECT_EQ(Acquire(c, Read, 0), 0u);
    Release(c, Read);
}

TEST_F(YERWLockTest, LockersHoldForTheirScope)
{
    {
        YSynchronizationLocker reading(&lock, Read);
        // Destroyed before the read locker, so the write access is given back first and the read
        // after it.
        YSynchronizationLocker writing(&lock, Write); // an upgrade of the only reader
        EXPECT_EQ(Acquire(b, Read, 0), 1u);
    }
    EXPECT_TRUE(lock.GetState() == (YERWLock::State{0, 0, 0, 0}));
    // A locker without a lock neither waits nor throws.
    YSynchronizationLocker nothing(nullptr, Write, 0);
}

TEST_F(YERWLockTest, KindsAreTheModeWordsLowBits)
{
    // The high four bits belong to the caller; 0x10000000 is still read access.
    ASSERT_EQ(Acquire(a, 0x10000000), 0u);
    EXPECT_EQ(Acquire(b, Read, 0), 0u) << "two readers share";
    Release(b, Read);
    Release(a, 0x10000000);
}

// Many threads read, write, re-enter and upgrade at random; a writer must always be alone.
TEST(YERWLockStress, WritersAreAloneAndEveryAccessIsReturned)
{
    YERWLock lock;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> violations{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back(
            [&, t]
            {
                // A fixed seed per thread repeats the same actions in each run; only their
                // interleaving differs.
                std::mt19937 random(static_cast<unsigned>(t));
                for (int i = 0; i < 1500; ++i)
                {
                    const int action = static_cast<int>(random() % 4);
                    if (action == 0)
                    {
                        YSynchronizationLocker writing(&lock, Write);
                        // fetch_add returns the earlier value, so anything but 0 means another
                        // writer is inside.
                        if (writers.fetch_add(1) != 0 || readers.load() != 0)
                            violations++;
                        YSynchronizationLocker again(&lock, random() % 2);
                        // Lowered while the lockers still hold the lock. After their release, the
                        // next writer could see the old count and report a false violation.
                        writers.fetch_sub(1);
                    }
                    else if (action == 3)
                    {
                        // Upgrades wait for each other only while they still read, so one of
                        // several upgraders wins and the rest follow.
                        YSynchronizationLocker reading(&lock, Read);
                        YSynchronizationLocker writing(&lock, Write);
                        if (writers.fetch_add(1) != 0 || readers.load() != 0)
                            violations++;
                        writers.fetch_sub(1);
                    }
                    else
                    {
                        YSynchronizationLocker reading(&lock, Read);
                        readers.fetch_add(1);
                        if (writers.load() != 0)
                            violations++;
                        // A writer may have queued since the first read was granted; this second
                        // one has to succeed at once all the same.
                        YSynchronizationLocker again(&lock, Read);
                        readers.fetch_sub(1);
                    }
                }
            });
    // The threads use this function's locals by reference, so they must end before those are
    // checked and destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(violations.load(), 0);
    EXPECT_TRUE(lock.GetState() == (YERWLock::State{0, 0, 0, 0}));
}

} // namespace
