/*
 * Checks that a YMessageLoopCounter lets its own thread nest calls but turns another thread away
 * until the count is back to 0, and that a failed lock is reported. A last test covers a flag that
 * one thread sets and another takes.
 */
#include <gtest/gtest.h>
#include <thread>

#include "foundation/YEventsPending.h"
#include "foundation/YMessageLoopCounter.h"
#include "tests/foundation/ConcurrencySupport.h"

namespace
{

std::u16string CheckElsewhere(YMessageLoopState& state)
{
    // MessageOf runs inside the thread because an exception leaving a thread function ends the
    // program. The join must come before message is read.
    std::u16string message;
    std::thread other([&]
                      { message = MessageOf([&] { YMessageLoopCounter check(state, true); }); });
    other.join();
    return message;
}

TEST(YMessageLoopCounter, AnotherThreadIsRefusedWhileCallsAreInProgress)
{
    YLock lock;
    YMessageLoopState state(lock);
    {
        YMessageLoopCounter outer(state, false);
        {
            YMessageLoopCounter inner(state, false);
            EXPECT_EQ(state.count, 2);
            EXPECT_EQ(MessageOf([&] { YMessageLoopCounter check(state, true); }),
                      u"(nothing thrown)")
                << "the owner thread passes";
            EXPECT_EQ(CheckElsewhere(state), u"MessageLoopCounter not available.");
        }
        EXPECT_EQ(CheckElsewhere(state), u"MessageLoopCounter not available.");
    }
    EXPECT_EQ(state.count, 0);
    EXPECT_EQ(CheckElsewhere(state), u"(nothing thrown)");
}

TEST(YMessageLoopCounter, ALockThatCannotBeTakenIsReported)
{
    struct Refusing : YSynchronizer
    {
        // The result 1 means the lock was not obtained; the count must then stay 0.
        uint32_t Acquire(uint32_t) override { return 1; }
        void Release() override {}
    } refusing;
    YMessageLoopState state(refusing);
    for (bool checkOnly : {false, true})
        EXPECT_EQ(MessageOf([&] { YMessageLoopCounter counter(state, checkOnly); }),
                  u"Could not acquire mutex.");
    EXPECT_EQ(state.count, 0);
}

TEST(YEventsPending, IsTakenOnceAfterBeingSetFromAnyThread)
{
    // Clears a flag that an earlier test may have left set.
    YTakeEventsPending();
    std::thread poster([] { YSetEventsPending(); });
    poster.join();
    EXPECT_TRUE(YTakeEventsPending());
    EXPECT_FALSE(YTakeEventsPending());
}

} // namespace
