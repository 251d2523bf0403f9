/*
 * Fills a platform's message queue with posted messages, invalid areas, timers, keys and a quit,
 * then reads it back and compares order and content. Reading goes through PeekMessage, GetMessage
 * or the fixture's Next, and Take hands over what the window procedures have received since the
 * last Take. Most tests run on a virtual clock that moves when the backend is told to advance, so
 * a timer can be checked to the millisecond. The later tests post, advance the clock or lose the
 * display from a second thread while the first one reads. The tests at the end use a smaller
 * backend to wait on the real clock and to lose the display in the middle of a drain.
 */
#include <atomic>
#include <memory>
#include <poll.h>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/YMessageLoopCounter.h"
#include "foundation/YSynchronizationObject.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/platform/MinimalBackend.h"
#include "tests/platform/PlatformFixture.h"

using namespace ywin;

using MessagesTest = PlatformTest;

namespace
{

// The timeout of 0 makes poll look without waiting. It returns the number of entries with an
// event, so 1 means ready, while 0 (nothing there) and -1 (a failed call) both read as not
// readable. Errors and hang-ups are reported unasked and count as ready too.
bool Readable(int descriptor)
{
    pollfd entry{descriptor, POLLIN, 0};
    return poll(&entry, 1, 0) == 1;
}

} // namespace

// The sources are filled nearly in the reverse of the expected order, so plain order of arrival
// cannot pass. The two posted messages, one to the window and one to the thread, keep their own
// order.
TEST_F(MessagesTest, PostedComeBeforeQuitBeforeInputBeforePaintBeforeTimers)
{
    const WindowHandle window = CreateShown(0, 0, 50, 50);
    platform->SetFocus(window);
    platform->SetTimer(window, 1, 10);
    // The timer is due before anything else has been queued, which makes it the oldest work, and
    // it is still expected last.
    backend->Advance(10);
    platform->InvalidateRect(window, nullptr, false);
    backend->KeyDown('A');
    platform->PostQuitMessage(3);
    platform->PostMessage(window, WM_USER, 1, 2);
    platform->PostThreadMessage(YGetCurrentThreadId(), WM_USER + 1, 0, 0);

    const std::vector<uint32_t> expected = {WM_USER, WM_USER + 1, WM_QUIT, WM_KEYDOWN, WM_PAINT,
                                            WM_TIMER};
    std::vector<uint32_t> order;
    Message message;
    while (platform->PeekMessage(message, true))
    {
        order.push_back(message.message);
        if (message.message == WM_QUIT)
        {
            EXPECT_EQ(message.wParam, 3u);
        }
        // Dispatching is what ends the loop: the default handling of WM_PAINT validates the
        // window, and without that the same paint would be offered for ever. Reading also goes on
        // past WM_QUIT, which PeekMessage returns like any other message.
        platform->DispatchMessage(message);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(MessagesTest, PeekingWithoutRemovingLeavesTheMessage)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    platform->PostMessage(window, WM_USER, 0, 0);
    // Next(false) leaves the message in the queue, so the following read finds it again. A read
    // that finds nothing is seen as WM_NULL.
    EXPECT_EQ(Next(false).message, WM_USER);
    EXPECT_EQ(Next(true).message, WM_USER);
    EXPECT_EQ(Next().message, WM_NULL);
}

TEST_F(MessagesTest, AWindowIsPaintedOnceUntilItValidates)
{
    // The second window is invalidated before the first, yet the first is offered first, so the
    // order of the invalidations does not decide.
    const WindowHandle first = CreateShown(0, 0, 50, 50);
    const WindowHandle second = CreateShown(60, 0, 50, 50);
    Rect part{5, 5, 9, 9};
    platform->InvalidateRect(second, &part, false);
    platform->InvalidateRect(first, nullptr, false);
    platform->InvalidateRect(first, &part, false);
    // Without validation the same window is offered again and again.
    EXPECT_EQ(Next().window, first);
    EXPECT_EQ(Next().window, first);
    PaintInfo paint;
    ASSERT_TRUE(platform->BeginPaint(first, paint));
    // Rectangles include their right and bottom edges, so a window of 50 by 50 is 0 to 49. Adding
    // the part from 5 to 9 to an area that is already whole leaves it whole.
    EXPECT_EQ(paint.area, (Rect{0, 0, 49, 49}));
    platform->EndPaint(first, paint);
    const Message next = Next();
    EXPECT_EQ(next.message, WM_PAINT);
    EXPECT_EQ(next.window, second);
    platform->DispatchMessage(next); // the default procedure validates
    EXPECT_EQ(Next().message, WM_NULL);
}

TEST_F(MessagesTest, InvalidationIsClippedCombinedAndErasedOnRequest)
{
    const WindowHandle window = CreateShown(0, 0, 20, 10);
    Rect first{-5, 2, 3, 4};
    Rect second{15, 8, 40, 40};
    Rect outside{30, 30, 35, 35};
    platform->InvalidateRect(window, &first, false);
    platform->InvalidateRect(window, &outside, true);
    Rect update;
    platform->GetUpdateRect(window, update);
    EXPECT_EQ(update, (Rect{0, 2, 3, 4})) << "an invalidation outside the window does nothing";
    platform->InvalidateRect(window, &second, true);
    platform->GetUpdateRect(window, update);
    // Second is clipped to the 20 by 10 window and becomes {15, 8, 19, 9}. The rectangle around it
    // and the earlier {0, 2, 3, 4} is {0, 2, 19, 9}, which also covers pixels that neither of them
    // named.
    EXPECT_EQ(update, (Rect{0, 2, 19, 9}));
    bool erased = false;
    // A value returned from the reaction is the answer to the message; nullopt leaves the message
    // to its usual handling.
    reaction = [&](const Received& record) -> std::optional<intptr_t>
    {
        if (record.message != WM_ERASEBKGND)
            return std::nullopt;
        erased = true;
        return 0; // leaves the background to the painting
    };
    PaintInfo paint;
    platform->BeginPaint(window, paint);
    EXPECT_TRUE(erased);
    // The answer 0 to WM_ERASEBKGND says that the background was not erased, so BeginPaint passes
    // that duty on to the painter in this flag.
    EXPECT_TRUE(paint.erase);
    // BeginPaint alone has emptied the update area; EndPaint has not been called yet.
    EXPECT_FALSE(platform->GetUpdateRect(window, update));
}

TEST_F(MessagesTest, HiddenWindowsKeepTheirUpdateUntilShown)
{
    const WindowHandle window = Create(0, 0, 10, 10);
    // The invalidation comes while the window is hidden, so the queue offers no WM_PAINT until
    // ShowWindow has been called.
    platform->InvalidateRect(window, nullptr, false);
    EXPECT_EQ(Next().message, WM_NULL);
    platform->ShowWindow(window, SW_SHOWNORMAL);
    EXPECT_EQ(Next().message, WM_PAINT);
}

TEST_F(MessagesTest, AWindowInAHiddenHostPaintsNothingAndWholeWhenTheHostShowsAgain)
{
    constexpr uint64_t HostId = 0x4C0001;
    backend->AddForeignWindow(HostId, Rect::FromSize(100, 100, 300, 200), "Host");
    // The host is not a window of this platform. Wrapping its id gives a handle that can serve as
    // a parent.
    const WindowHandle host = platform->WrapForeignWindow(HostId);
    ASSERT_TRUE(host);
    const WindowHandle window = Create(10, 10, 40, 30, host);
    platform->ShowWindow(window, SW_SHOWNORMAL);
    // Handles the first paint and drops the records of it, so that the checks below see just what
    // the hiding and showing of the host cause.
    Pump();
    Take();

    backend->SetForeignWindowShown(HostId, false);
    EXPECT_FALSE(platform->IsWindowVisible(window));
    Rect part{5, 5, 9, 9};
    platform->InvalidateRect(window, &part, false);
    platform->UpdateWindow(window);
    Pump();
    EXPECT_TRUE(TakeNumbers(window).empty()) << "no paint while the host is hidden";

    backend->SetForeignWindowShown(HostId, true);
    EXPECT_TRUE(platform->IsWindowVisible(window));
    Rect update;
    ASSERT_TRUE(platform->GetUpdateRect(window, update));
    // While the host was hidden just {5, 5, 9, 9} was invalidated, but the update area is now the
    // full 40 by 30.
    EXPECT_EQ(update, Rect::FromSize(0, 0, 40, 30)) << "the whole window paints";
    Pump();
    EXPECT_EQ(TakeNumbers(window), (std::vector<uint32_t>{WM_PAINT}));
}

TEST_F(MessagesTest, UpdateWindowPaintsInsideTheCall)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    platform->UpdateWindow(window);
    EXPECT_TRUE(Take().empty()) << "nothing to paint";
    platform->InvalidateRect(window, nullptr, false);
    platform->UpdateWindow(window);
    // There was no pump between the two calls, so the procedure must have run inside UpdateWindow.
    // The empty queue after it shows that no second paint is left behind.
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_PAINT}));
    EXPECT_EQ(Next().message, WM_NULL);
}

TEST_F(MessagesTest, ThreadMessagesReachNoProcedure)
{
    CreateShown(0, 0, 10, 10);
    ASSERT_TRUE(platform->PostThreadMessage(YGetCurrentThreadId(), WM_USER + 1, 5, 6));
    const Message message = Next();
    EXPECT_EQ(message.message, WM_USER + 1u);
    EXPECT_FALSE(message.window);
    // A thread message carries an empty window handle, so there is no procedure to call and
    // dispatching answers 0. A loop has to look at such messages itself before it dispatches them.
    EXPECT_EQ(platform->DispatchMessage(message), 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MessagesTest, AThreadWithoutQueueTakesNoThreadMessage)
{
    std::atomic<ThreadId> other{0};
    // This thread tells its id and ends without calling the platform, so no queue was made for it
    // and the post is refused instead of being kept.
    std::thread thread([&] { other = YGetCurrentThreadId(); });
    thread.join();
    EXPECT_FALSE(platform->PostThreadMessage(other, WM_USER, 0, 0));
}

TEST_F(MessagesTest, TimersFireEachIntervalWithOnePendingAtMost)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    const uintptr_t control = 0x7F00DEADBEEFu; // timers are named by a control's address
    ASSERT_TRUE(platform->SetTimer(window, control, 100));
    backend->Advance(99);
    EXPECT_EQ(Next().message, WM_NULL);
    backend->Advance(1);
    EXPECT_EQ(Next(false).message, WM_TIMER) << "peeking does not restart it";
    const Message timer = Next();
    EXPECT_EQ(timer.message, WM_TIMER);
    EXPECT_EQ(timer.window, window);
    EXPECT_EQ(timer.wParam, control);
    EXPECT_EQ(Next().message, WM_NULL);
    backend->Advance(1000); // ten intervals late: still one message
    EXPECT_EQ(Next().message, WM_TIMER);
    EXPECT_EQ(Next().message, WM_NULL);
    // The late read left no debt. After 1000 ms and one message the timer needs a full interval of
    // 100 again.
    backend->Advance(100);
    EXPECT_EQ(Next().message, WM_TIMER);

    // The window and the id together name a timer, so this call replaces the running one instead
    // of adding a second. It is silent at 49 ms and fires at 50.
    ASSERT_TRUE(platform->SetTimer(window, control, 50)); // again: restarts with the new interval
    backend->Advance(49);
    EXPECT_EQ(Next().message, WM_NULL);
    backend->Advance(1);
    EXPECT_EQ(Next().message, WM_TIMER);
    EXPECT_TRUE(platform->KillTimer(window, control));
    EXPECT_FALSE(platform->KillTimer(window, control));
    backend->Advance(1000);
    EXPECT_EQ(Next().message, WM_NULL);
}

TEST_F(MessagesTest, TheTimerDueLongestComesFirstAndIntervalsHaveAFloor)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    platform->SetTimer(window, 1, 30);
    platform->SetTimer(window, 2, 20);
    platform->SetTimer(window, 3, 1);
    backend->Advance(TIMER_MINIMUM - 1);
    EXPECT_EQ(Next().message, WM_NULL) << "an interval of 1 waits the minimum";
    // The two steps add up to 30, so by now all three timers are due: number 3 since
    // TIMER_MINIMUM, number 2 since 20 and number 1 since 30. They were set in the opposite order.
    backend->Advance(30 - TIMER_MINIMUM + 1);
    std::vector<uintptr_t> order;
    // Reading a timer restarts it, and the clock stands still here, so each one comes once and the
    // loop ends.
    for (Message message = Next(); message.message == WM_TIMER; message = Next())
        order.push_back(message.wParam);
    EXPECT_EQ(order, (std::vector<uintptr_t>{3, 2, 1}));
}

TEST_F(MessagesTest, TimersWorkAcrossTheClocksWrap)
{
    // The clock starts 16 ms before its 32-bit wrap, so a timer of 100 is due at tick 84.
    // Comparing the two numbers directly would call it due at once; the check at 99 ms would catch
    // that.
    backend->SetClock(0xFFFFFFF0u);
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    platform->SetTimer(window, 1, 100);
    backend->Advance(99);
    EXPECT_EQ(Next().message, WM_NULL);
    backend->Advance(1);
    EXPECT_EQ(Next().message, WM_TIMER);
}

TEST_F(MessagesTest, TheDefaultProcedureClosesByDestroying)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    backend->RequestClose(window);
    Pump();
    EXPECT_EQ(TakeNumbers(), (std::vector<uint32_t>{WM_CLOSE, WM_KILLFOCUS, WM_DESTROY,
                                                    WM_NCDESTROY}));
    EXPECT_FALSE(platform->IsWindow(window));
    const WindowHandle refusing = CreateShown(0, 0, 10, 10);
    // Answering WM_CLOSE with 0 keeps it from the default procedure, which is the one that
    // destroys, so this window outlives the request.
    reaction = [](const Received& record) -> std::optional<intptr_t>
    {
        if (record.message == WM_CLOSE)
            return 0;
        return std::nullopt;
    };
    backend->RequestClose(refusing);
    Pump();
    EXPECT_TRUE(platform->IsWindow(refusing));
}

TEST_F(MessagesTest, ThePumpStopsAtItsLimit)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    backend->QueuePaintMessages(window, 15);
    // The limit counts handled messages: 11 of the 15 now and the other 4 in the next call.
    // Without a limit a window that does not validate could keep a pump busy for ever.
    EXPECT_EQ(backend->PumpUntilIdle(11), 11);
    EXPECT_EQ(backend->PumpUntilIdle(), 4);
    EXPECT_EQ(TakeNumbers(), std::vector<uint32_t>(15, WM_PAINT));
}

TEST_F(MessagesTest, TheQueueDescriptorIsReadableWhileWorkWaits)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    const std::vector<int> descriptors = platform->GetWaitDescriptors();
    ASSERT_EQ(descriptors.size(), 1u) << "the headless backend has no descriptor of its own";
    // Reads the queue once first, so that a signal left from creating the window cannot be taken
    // for work.
    Next();
    EXPECT_FALSE(Readable(descriptors[0]));
    platform->PostMessage(window, WM_USER, 0, 0);
    EXPECT_TRUE(Readable(descriptors[0]));
    Next();
    EXPECT_EQ(Next().message, WM_NULL);
    EXPECT_FALSE(Readable(descriptors[0])) << "reading the queue clears it";
}

TEST_F(MessagesTest, APumpThatStopsEarlyKeepsTheDescriptorReadable)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    const std::vector<int> descriptors = platform->GetWaitDescriptors();
    Next();
    EXPECT_FALSE(platform->KeepAwakeWhileWorkWaits());
    EXPECT_FALSE(Readable(descriptors[0])) << "nothing waits";
    platform->PostMessage(window, WM_USER, 0, 0);
    platform->PostMessage(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(Next().message, WM_USER);
    // The descriptor is a signal, not a count: reading one message has cleared it although WM_USER
    // + 1 is still queued. A loop that went to wait now would sleep on waiting work.
    EXPECT_FALSE(Readable(descriptors[0])) << "reading the queue clears it";
    // The call returns whether work waits and, if so, raises the signal again without taking the
    // message out.
    EXPECT_TRUE(platform->KeepAwakeWhileWorkWaits());
    EXPECT_TRUE(Readable(descriptors[0]));
    EXPECT_EQ(Next().message, WM_USER + 1) << "and the message stays queued";
    EXPECT_EQ(Next().message, WM_NULL);
    EXPECT_FALSE(platform->KeepAwakeWhileWorkWaits());
    EXPECT_FALSE(Readable(descriptors[0]));
}

TEST_F(MessagesTest, APostFromAnotherThreadWakesABlockedGet)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    std::atomic<bool> waiting{false};
    std::thread poster(
        [&]
        {
            WaitUntil([&] { return waiting.load(); });
            platform->PostMessage(window, WM_USER + 7, 0, 0);
        });
    // The flag is set just before the call, so the post may arrive before GetMessage blocks or
    // after it. Both orders have to end with the same message.
    waiting = true;
    Message message;
    EXPECT_EQ(platform->GetMessage(message), 1);
    EXPECT_EQ(message.message, WM_USER + 7u);
    poster.join();
}

TEST_F(MessagesTest, PostsFromManyThreadsAllArriveInEachThreadsOrder)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    constexpr int32_t threads = 4;
    constexpr int32_t posts = 500;
    std::vector<std::thread> posters;
    for (int32_t t = 0; t < threads; ++t)
        posters.emplace_back(
            [&, t]
            {
                for (int32_t i = 0; i < posts; ++i)
                    platform->PostMessage(window, WM_USER, static_cast<uintptr_t>(t),
                                          static_cast<intptr_t>(i));
            });
    // The last number seen from each poster, indexed by its wParam. Starting at -1 makes 0 the
    // first one expected, so a lost, doubled or swapped message breaks the step of 1.
    std::vector<intptr_t> last(threads, -1);
    int32_t received = 0;
    Message message;
    // The count ends the loop after 4 * 500 = 2000 messages; one more GetMessage on the empty
    // queue would block.
    while (received < threads * posts && platform->GetMessage(message) == 1)
    {
        ASSERT_EQ(message.message, WM_USER);
        EXPECT_EQ(message.lParam, last[message.wParam] + 1);
        last[message.wParam] = message.lParam;
        ++received;
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_EQ(received, threads * posts);
    EXPECT_EQ(Next().message, WM_NULL);
}

TEST_F(MessagesTest, MovingTheVirtualClockWakesAGetWaitingForATimer)
{
    const WindowHandle window = CreateShown(0, 0, 10, 10);
    platform->SetTimer(window, 9, 40);
    std::atomic<bool> waiting{false};
    std::thread clock(
        [&]
        {
            WaitUntil([&] { return waiting.load(); });
            // No message is posted here. Moving the virtual clock has to wake the blocked reader
            // by itself, because no real time passes for the timer.
            backend->Advance(40);
        });
    waiting = true;
    Message message;
    EXPECT_EQ(platform->GetMessage(message), 1);
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.wParam, 9u);
    clock.join();
}

TEST_F(MessagesTest, ALostDisplayEndsEveryGetAndWakesABlockedOne)
{
    CreateShown(0, 0, 10, 10);
    std::atomic<bool> waiting{false};
    std::thread display(
        [&]
        {
            WaitUntil([&] { return waiting.load(); });
            backend->LoseDisplay();
        });
    waiting = true;
    Message message;
    EXPECT_EQ(platform->GetMessage(message), -1);
    display.join();
    platform->PostMessage(platform->GetFocus(), WM_USER, 0, 0);
    // The loss goes before the message just posted, so GetMessage answers -1 although work is
    // queued. PeekMessage still hands that work out.
    EXPECT_EQ(platform->GetMessage(message), -1) << "nothing more will come from the display";
    EXPECT_TRUE(platform->PeekMessage(message, true)) << "posted work can still be read";
}

namespace
{

// Leaves each message to the default procedure. A class cannot do without a procedure, as
// RegisterClass refuses a null one.
intptr_t Ignore(Platform& platform, WindowHandle window, uint32_t message, uintptr_t wParam,
                intptr_t lParam)
{
    return platform.DefWindowProc(window, message, wParam, lParam);
}

} // namespace

TEST(RealClockMessagesTest, ABlockedGetWakesForItsTimer)
{
    // Unlike the headless one it has no virtual clock: the wait is by time.
    Platform platform(std::make_unique<MinimalBackend>());
    platform.RegisterClass("Test", 0, &Ignore);
    // The window stays hidden, so no WM_PAINT can come in before the timer.
    const WindowHandle window = platform.CreateWindow(0, "Test", "", WS_POPUP, 0, 0, 10, 10);
    // The start is read before the timer is set, so that a millisecond tick
    // between the two cannot make the wait look short.
    const uint32_t start = YGetTickCount();
    platform.SetTimer(window, 1, 20);
    Message message;
    ASSERT_EQ(platform.GetMessage(message), 1);
    EXPECT_EQ(message.message, WM_TIMER);
    // The unsigned difference stays right even if the tick count wraps during the wait.
    EXPECT_GE(YGetTickCount() - start, 20u) << "not before it is due";
}

namespace
{

// A platform over a backend whose display goes away once, inside a drain that has just found
// it well: the loss is told while the reading thread is between its look at the queue and its
// wait.
class LateLossTest : public ::testing::Test
{
protected:
    // The raw pointer is taken before the move, because afterwards the platform owns the backend
    // and the test can still reach its hook.
    LateLossTest()
    {
        auto owned = std::make_unique<MinimalBackend>();
        backend = owned.get();
        platform = std::make_unique<Platform>(std::move(owned));
        backend->duringDrain = [this]
        {
            // The exchange sets the flag and returns its old value in one step, so the first drain
            // alone reports the loss, whichever thread runs it.
            if (!lost.exchange(true))
                platform->NativeFailed();
        };
    }

    MinimalBackend* backend = nullptr;
    std::unique_ptr<Platform> platform;
    std::atomic<bool> lost{false};
};

} // namespace

TEST_F(LateLossTest, ABlockedGetStillEnds)
{
    // A value that GetMessage does not return, so any change of the result means that the call has
    // ended.
    constexpr int32_t pending = 2;
    std::atomic<int32_t> result{pending};
    std::thread getter(
        [&]
        {
            Message message;
            result = platform->GetMessage(message);
        });
    const bool ended = WaitUntil([&] { return result.load() != pending; });
    // If the getter did sleep through the loss, it is woken here; otherwise the join would hang
    // and the failure would not be reported.
    if (!ended)
        platform->WakeAll(); // so that the getter can be joined
    getter.join();
    EXPECT_TRUE(ended) << "the getter slept through the loss";
    EXPECT_EQ(result.load(), -1);
}

TEST_F(LateLossTest, APeekLeavesTheLossForTheRunLoopToSee)
{
    // A host's run loop peeks until nothing is left, then waits on the descriptors.
    Message message;
    EXPECT_FALSE(platform->PeekMessage(message, true));
    // Makes sure that the loss really came during this peek, since the checks below would prove
    // nothing without it.
    ASSERT_TRUE(lost.load());
    const std::vector<int> descriptors = platform->GetWaitDescriptors();
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_TRUE(Readable(descriptors[0])) << "the loop would sleep through the loss";
    EXPECT_EQ(platform->GetMessage(message), -1);
}
