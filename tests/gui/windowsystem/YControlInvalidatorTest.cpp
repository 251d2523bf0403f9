#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using YControlInvalidatorTest = WindowSystemTest;

int32_t Queued()
{
    return YEventProcessor::GetGlobal().GetPendingCount();
}

void RunQueued()
{
    YEventProcessor::GetGlobal().ProcessPendingEvents();
}

void ThreadPass()
{
    YControlInvalidatorThread::GetGlobal().Pass();
}

TEST_F(YControlInvalidatorTest, ManyRequestsBeforeAPassRepaintTheWholeControlOnce)
{
    TestChild control(nullptr, YSize{30, 20});
    YControlInvalidator invalidator(&control);
    EXPECT_TRUE(invalidator.IsActive());
    // Requests come from a thread that is not the GUI thread.
    std::thread audio(
        [&]
        {
            for (int32_t i = 0; i < 100; ++i)
                invalidator.InvalidateAll();
        });
    audio.join();
    EXPECT_EQ(invalidator.GetPendingRectangle(), (YRectangle{0, 0, 29, 19}));
    EXPECT_EQ(Queued(), 0); // a request posts nothing itself
    ThreadPass();
    EXPECT_EQ(Queued(), 1);
    EXPECT_TRUE(YTakeEventsPending());
    RunQueued();
    EXPECT_EQ(control.rectangles, (std::vector<YRectangle>{{0, 0, 29, 19}}));
    EXPECT_TRUE(invalidator.GetPendingRectangle().IsEmpty());
    // Nothing pending: the next pass posts nothing.
    ThreadPass();
    EXPECT_EQ(Queued(), 0);
    // The size of the moment of the request counts.
    control.size = YSize{8, 4};
    invalidator.InvalidateAll();
    ThreadPass();
    RunQueued();
    EXPECT_EQ(control.rectangles.back(), (YRectangle{0, 0, 7, 3}));
}

// While the GUI thread does not run, each invalidator keeps one queued repaint, however many
// passes go by.
TEST_F(YControlInvalidatorTest, PassesWithoutTheGuiThreadQueueOneRepaintPerInvalidator)
{
    TestChild first(nullptr, YSize{10, 10});
    TestChild second(nullptr, YSize{12, 6});
    YControlInvalidator firstInvalidator(&first);
    YControlInvalidator secondInvalidator(&second);
    for (int32_t pass = 0; pass < 40; ++pass)
    {
        firstInvalidator.InvalidateAll();
        secondInvalidator.InvalidateAll();
        ThreadPass();
    }
    EXPECT_EQ(Queued(), 2);
    RunQueued();
    EXPECT_EQ(first.rectangles.size(), 1u);
    EXPECT_EQ(second.rectangles.size(), 1u);
    // Once the repaint ran, the next request gets a post of its own.
    firstInvalidator.InvalidateAll();
    ThreadPass();
    EXPECT_EQ(Queued(), 1);
    RunQueued();
    EXPECT_EQ(first.rectangles.size(), 2u);
}

TEST_F(YControlInvalidatorTest, AnInvalidatorGoneBeforeThePassIsNeverProcessed)
{
    TestChild control(nullptr, YSize{10, 10});
    {
        YControlInvalidator invalidator(&control);
        invalidator.InvalidateAll();
    }
    ThreadPass();
    EXPECT_EQ(Queued(), 0);
    EXPECT_FALSE(YTakeEventsPending());
    // Gone with a repaint queued: the repaint goes with it.
    {
        YControlInvalidator invalidator(&control);
        invalidator.InvalidateAll();
        ThreadPass();
        EXPECT_EQ(Queued(), 1);
    }
    EXPECT_EQ(Queued(), 0);
    RunQueued();
    EXPECT_TRUE(control.rectangles.empty());
}

// Parts asked for before a pass are repainted as one rectangle around them all; the whole
// control asked for covers any part.
TEST_F(YControlInvalidatorTest, PartsBeforeAPassRepaintTheSmallestRectangleAroundThem)
{
    struct Case
    {
        const char* name;
        std::vector<YRectangle> parts;
        bool whole;
        YRectangle repainted;
    };
    const Case cases[] = {
        {"one part", {{3, 4, 10, 12}}, false, {3, 4, 10, 12}},
        {"the same part again", {{3, 4, 10, 12}, {3, 4, 10, 12}}, false, {3, 4, 10, 12}},
        {"two apart", {{1, 2, 3, 4}, {20, 10, 25, 15}}, false, {1, 2, 25, 15}},
        {"one inside the other", {{0, 0, 20, 15}, {5, 5, 6, 6}}, false, {0, 0, 20, 15}},
        {"an empty part adds nothing", {{4, 4, 8, 8}, {}}, false, {4, 4, 8, 8}},
        {"a part and the whole control", {{4, 4, 8, 8}}, true, {0, 0, 29, 19}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestChild control(nullptr, YSize{30, 20});
        YControlInvalidator invalidator(&control);
        for (const YRectangle& part : c.parts)
            invalidator.InvalidateRect(part);
        if (c.whole)
            invalidator.InvalidateAll();
        ThreadPass();
        EXPECT_EQ(Queued(), 1);
        RunQueued();
        EXPECT_EQ(control.rectangles, (std::vector<YRectangle>{c.repainted}));
        EXPECT_TRUE(invalidator.GetPendingRectangle().IsEmpty());
    }
    // Nothing but an empty part: no repaint.
    TestChild control(nullptr, YSize{30, 20});
    YControlInvalidator invalidator(&control);
    invalidator.InvalidateRect(YRectangle{});
    ThreadPass();
    EXPECT_EQ(Queued(), 0);
}

TEST_F(YControlInvalidatorTest, WithoutAManagerOrAControlRequestsAreIgnored)
{
    TestChild control(nullptr, YSize{10, 10});
    YControlInvalidator bound(&control);
    YControlInvalidator unbound(nullptr);
    EXPECT_FALSE(unbound.IsActive());
    unbound.InvalidateAll();
    EXPECT_TRUE(unbound.GetPendingRectangle().IsEmpty());
    YWindowsInstance.store(nullptr);
    EXPECT_FALSE(bound.IsActive());
    bound.InvalidateAll();
    YWindowsInstance.store(manager);
    EXPECT_TRUE(bound.GetPendingRectangle().IsEmpty());
    ThreadPass();
    EXPECT_EQ(Queued(), 0);
}

} // namespace
