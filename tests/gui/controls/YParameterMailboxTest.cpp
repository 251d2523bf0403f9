/*
 * Checks the mailbox through which reported parameter indices reach a refresh. Report stores an
 * index, ClaimRefresh lets one caller queue the refresh, and Take hands out what has gathered and
 * makes the next claim possible. The first test does this on one thread; the second reports from
 * another thread, first with no refresh running and then with Take racing it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gui/controls/YParameterMailbox.h"

namespace
{
// Adds to alls without resetting it, so a caller that reuses its counter sees the total over
// several drains.
std::vector<int32_t> Drain(YParameterMailbox& mailbox, int32_t& alls)
{
    std::vector<int32_t> taken;
    mailbox.Take([&] { ++alls; }, [&](int32_t index) { taken.push_back(index); });
    return taken;
}

TEST(YParameterMailboxTest, ReportsOfOneParameterBetweenTwoRefreshesGiveOne)
{
    YParameterMailbox mailbox;
    EXPECT_FALSE(mailbox.ClaimRefresh()) << "nothing reported";
    for (int32_t index : {7, 7, 0, 4095, 64, 7})
        mailbox.Report(index);
    EXPECT_TRUE(mailbox.ClaimRefresh());
    EXPECT_FALSE(mailbox.ClaimRefresh()) << "one refresh is queued already";
    mailbox.Report(3);
    EXPECT_FALSE(mailbox.ClaimRefresh());
    int32_t alls = 0;
    // The seven reports come out as five indices, in ascending order and without repeats.
    EXPECT_EQ(Drain(mailbox, alls), (std::vector<int32_t>{0, 3, 7, 64, 4095}));
    EXPECT_EQ(alls, 0);
    EXPECT_FALSE(mailbox.ClaimRefresh()) << "all was taken";

    // "All" (and an index beyond the capacity) comes first, once.
    mailbox.Report(-1);
    mailbox.Report(5);
    mailbox.Report(YParameterMailbox::Capacity);
    EXPECT_TRUE(mailbox.ClaimRefresh());
    EXPECT_EQ(Drain(mailbox, alls), (std::vector<int32_t>{5}));
    EXPECT_EQ(alls, 1);
}

TEST(YParameterMailboxTest, AThreadReportingWhileNoRefreshRunsQueuesOneRefresh)
{
    YParameterMailbox mailbox;
    std::atomic<int32_t> claims{0};
    std::thread effect(
        [&]
        {
            for (int32_t i = 0; i < 100000; ++i)
            {
                mailbox.Report(i % 3 + 10);
                if (mailbox.ClaimRefresh())
                    ++claims;
            }
        });
    effect.join();
    // Nothing takes the reports during the loop, so the first claim stays the single successful
    // one.
    EXPECT_EQ(claims.load(), 1);
    int32_t alls = 0;
    EXPECT_EQ(Drain(mailbox, alls), (std::vector<int32_t>{10, 11, 12}));

    // Reports racing with refreshes: every report is seen by a refresh after it.
    std::atomic<bool> done{false};
    std::vector<int32_t> seen(3, 0);
    std::thread reporter(
        [&]
        {
            for (int32_t i = 0; i < 20000; ++i)
            {
                mailbox.Report(i % 3);
                mailbox.ClaimRefresh();
            }
            done = true;
        });
    while (!done)
        mailbox.Take([] {}, [&](int32_t index) { ++seen[index]; });
    reporter.join();
    // The loop can end with reports still waiting; this Take, after the join, collects them.
    mailbox.Take([] {}, [&](int32_t index) { ++seen[index]; });
    for (int32_t count : seen)
        EXPECT_GE(count, 1);
    EXPECT_FALSE(mailbox.HasReports());
}
} // namespace
