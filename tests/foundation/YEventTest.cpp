#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YEvent.h"
#include "foundation/YEventLock.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "foundation/YKeyboardShortcut.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/plugin/TestLockHeldElsewhere.h"

namespace
{

using YClickEvent = YEvent<YOnClickParams>;
using Log = std::vector<std::string>;

YOnClickParams Click(int32_t x, YEventProcessor* processor = nullptr)
{
    YOnClickParams record;
    record.processor = processor;
    record.x = x;
    return record;
}

// A target that writes its name (and the click's x) into a shared log.
class Recorder : public YEventTarget
{
public:
    Recorder(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    void OnClick(const YOnClickParams& record)
    {
        m_log.push_back(m_name + ":" + std::to_string(record.x));
        lastProcessor = record.processor;
        if (then)
            then();
    }
    void OnNotify(const YOnNotifyParams&) { m_log.push_back(m_name); }

    YEventProcessor* lastProcessor = nullptr;
    std::function<void()> then; // runs inside the handler

private:
    std::string m_name;
    Log& m_log;
};

class YEventTest : public ::testing::Test
{
protected:
    Log log;
    YEventProcessor processor;
    Recorder one{"one", log}, two{"two", log}, three{"three", log};
};

TEST_F(YEventTest, PostedCallsRunInPostingOrderAcrossEvents)
{
    YClickEvent a, b;
    a.AddHandler(&one, &Recorder::OnClick);
    b.AddHandler(&two, &Recorder::OnClick);
    EXPECT_TRUE(a.Post(&processor, Click(1)));
    EXPECT_TRUE(b.Post(&processor, Click(2)));
    EXPECT_TRUE(a.Post(&processor, Click(3)));
    EXPECT_TRUE(a.Post(&processor, Click(4)));
    EXPECT_TRUE(log.empty()) << "posting calls nothing";
    EXPECT_EQ(processor.GetPendingCount(), 4);

    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:1", "two:2", "one:3", "one:4"}));
    EXPECT_EQ(one.lastProcessor, &processor) << "a dispatched record names its processor";
    EXPECT_EQ(processor.GetPendingCount(), 0);
    EXPECT_EQ(a.GetQueuedCount(), 0);
}

// A handler that posts again each time it runs stands for a thread that posts as fast as the
// records are run: a pass still ends, after what was pending at its start and a bounded number
// more, and the next pass goes on in order. Records taken and posted in turn come out in
// posting order however many wait.
TEST_F(YEventTest, APassEndsWhilePostsKeepComingAndKeepsTheirOrder)
{
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    // Posts stop at last, so that a pass that never ends fails here instead of running on.
    constexpr int32_t Last = 200000;
    int32_t next = 0;
    one.then = [&]
    {
        if (next < Last)
            a.Post(&processor, Click(next++));
    };
    for (int32_t i = 0; i < 3000; ++i)
        a.Post(&processor, Click(next++));
    processor.ProcessPendingEvents();
    const size_t first = log.size();
    EXPECT_GE(first, 3000u) << "everything pending at the start runs";
    EXPECT_LT(first, 3000u + 10000u) << "the pass ended";
    EXPECT_EQ(processor.GetPendingCount(), 3000);
    EXPECT_EQ(a.GetQueuedCount(), 3000);
    one.then = nullptr;
    processor.ProcessPendingEvents();
    EXPECT_EQ(processor.GetPendingCount(), 0);
    ASSERT_EQ(log.size(), static_cast<size_t>(next));
    for (int32_t i = 0; i < next; ++i)
        ASSERT_EQ(log[static_cast<size_t>(i)], "one:" + std::to_string(i));
}

// The GUI thread runs the global processor when it is woken; what a pass leaves behind when
// its allowance runs out must wake it again, or those records wait for an unrelated message
// (a thread that posted them all before the pass began sets the flag only once). A pass that
// runs everything, or one of another processor, asks for nothing.
TEST_F(YEventTest, APassOfTheGlobalProcessorThatLeavesRecordsAsksForAnotherPass)
{
    YEventProcessor& global = YEventProcessor::GetGlobal();
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    const struct
    {
        const char* what;
        YEventProcessor* to;
        int32_t reposts; // posts made by the handler while the pass runs
        bool asks;
    } cases[] = {
        {"the global processor runs everything", &global, 10, false},
        {"the global processor leaves records", &global, 5000, true},
        {"another processor leaves records", &processor, 5000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.clear();
        int32_t posts = 0;
        const auto post = [&]
        {
            a.Post(c.to, Click(0));
            ++posts;
        };
        one.then = [&]
        {
            if (posts <= c.reposts)
                post();
        };
        post();
        (void)YTakeEventsPending();
        c.to->ProcessPendingEvents();
        EXPECT_EQ(YTakeEventsPending(), c.asks);
        EXPECT_EQ(c.to->GetPendingCount() > 0, c.asks || c.to != &global);
        one.then = nullptr;
        while (c.to->GetPendingCount() > 0)
            c.to->ProcessPendingEvents();
        EXPECT_EQ(log.size(), static_cast<size_t>(posts)) << "nothing is lost";
    }
    (void)YTakeEventsPending();
}

TEST_F(YEventTest, ARecordEqualToTheNewestWaitingIsNotQueuedAgain)
{
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    a.ReserveQueue(8);
    processor.Reserve(8);
    const auto sameX = [](const YOnClickParams& waiting, const YOnClickParams& next)
    { return waiting.x == next.x; };
    // x of each post in turn; "|" runs the pending records.
    const std::string posts = "1 1 2 2 1 | 1 1 3";
    size_t pending = 0;
    for (char c : posts)
    {
        if (c == ' ')
            continue;
        if (c == '|')
        {
            processor.ProcessPendingEvents();
            continue;
        }
        EXPECT_EQ(a.TryPostUnlessWaiting(&processor, Click(c - '0'), sameX), YPostOutcome::Queued);
        ++pending;
    }
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:1", "one:2", "one:1", "one:1", "one:3"}));
    EXPECT_GT(pending, log.size());
    YClickEvent none;
    EXPECT_EQ(none.TryPostUnlessWaiting(&processor, Click(1), sameX), YPostOutcome::NoHandler);
}

TEST_F(YEventTest, APostWithoutHandlersQueuesNothingForLater)
{
    YClickEvent a;
    EXPECT_FALSE(a.Post(&processor, Click(1)));
    a.AddHandler(&one, &Recorder::OnClick);
    processor.ProcessPendingEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.GetQueuedCount(), 0);
}

TEST_F(YEventTest, FireCallsAtOnceWithoutProcessorAndPostsWithOne)
{
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    a.AddHandler(&two, &Recorder::OnClick);
    a.Fire(Click(5));
    EXPECT_EQ(log, (Log{"one:5", "two:5"}));
    EXPECT_EQ(one.lastProcessor, nullptr);

    a.Fire(Click(6, &processor));
    EXPECT_EQ(log.size(), 2u) << "queued, not called";
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:5", "two:5", "one:6", "two:6"}));
}

TEST_F(YEventTest, DestroyingOrCancellingAnEventDropsItsPendingRecords)
{
    YClickEvent other;
    other.AddHandler(&three, &Recorder::OnClick);
    auto doomed = std::make_unique<YClickEvent>();
    YClickEvent cancelled;
    doomed->AddHandler(&one, &Recorder::OnClick);
    cancelled.AddHandler(&two, &Recorder::OnClick);
    doomed->Post(&processor, Click(1));
    cancelled.Post(&processor, Click(2));
    other.Post(&processor, Click(3));
    doomed->Post(&processor, Click(4));
    cancelled.Post(&processor, Click(5));
    other.Post(&processor, Click(6));

    doomed.reset();
    cancelled.CancelPending();
    EXPECT_EQ(processor.GetPendingCount(), 2);
    EXPECT_EQ(cancelled.GetQueuedCount(), 0);
    EXPECT_TRUE(one.GetEvents().empty()) << "the destroyed event left its targets";
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"three:3", "three:6"}));
}

TEST_F(YEventTest, AnEventMayOutliveAProcessorThatHasRunItsRecords)
{
    YClickEvent event;
    event.AddHandler(&one, &Recorder::OnClick);
    {
        YEventProcessor shortLived;
        event.Post(&shortLived, Click(1));
        shortLived.ProcessPendingEvents();
    }
    EXPECT_EQ(log, (Log{"one:1"}));
}

TEST_F(YEventTest, DispatchOnAnEmptyQueueFailsAndChangesNothing)
{
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    EXPECT_EQ(MessageOf([&] { a.DispatchNext(); }), u"Index out of range.");
    EXPECT_EQ(a.GetHandlerCount(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(YEventTest, AHandlerAddedTwiceRunsTwiceAndLeavesOnce)
{
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    a.AddHandler(&two, &Recorder::OnClick);
    a.AddHandler(&one, &Recorder::OnClick);
    EXPECT_EQ(one.GetEvents(), (std::vector<YEventBase*>{&a})) << "listed once";
    a.Fire(Click(1));
    EXPECT_EQ(log, (Log{"one:1", "two:1", "one:1"}));

    a.DisconnectTarget(&one);
    EXPECT_EQ(a.GetHandlerCount(), 1);
    EXPECT_TRUE(a.HasHandlers());
    EXPECT_TRUE(one.GetEvents().empty());
    EXPECT_EQ(two.GetEvents().size(), 1u);
    a.DisconnectTarget(&two);
    EXPECT_FALSE(a.HasHandlers()) << "the count read without the lock follows the list";
}

TEST_F(YEventTest, ADyingTargetLeavesEveryEventAndOthersStay)
{
    YClickEvent a, b, c;
    auto dying = std::make_unique<Recorder>("dying", log);
    for (YClickEvent* event : {&a, &b, &c})
    {
        event->AddHandler(dying.get(), &Recorder::OnClick);
        event->AddHandler(&one, &Recorder::OnClick);
        event->AddHandler(dying.get(), &Recorder::OnClick);
    }
    a.Post(&processor, Click(1)); // queued before the target dies
    dying.reset();
    for (YClickEvent* event : {&a, &b, &c})
        EXPECT_EQ(event->GetHandlerCount(), 1);
    EXPECT_EQ(one.GetEvents().size(), 3u);
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:1"})) << "the queued record reaches the remaining handlers only";
}

TEST_F(YEventTest, AHandlerThatDestroysTheNextTargetSkipsItButNotTheRest)
{
    YClickEvent a;
    auto next = std::make_unique<Recorder>("next", log);
    a.AddHandler(&one, &Recorder::OnClick);
    a.AddHandler(next.get(), &Recorder::OnClick);
    a.AddHandler(&two, &Recorder::OnClick);
    one.then = [&] { next.reset(); };
    a.Fire(Click(1));
    EXPECT_EQ(log, (Log{"one:1", "two:1"}));
}

TEST_F(YEventTest, RemovalsDuringAWalkFollowIndexIteration)
{
    // When the current entry leaves, the entry that moves into its place is skipped.
    YClickEvent a;
    a.AddHandler(&one, &Recorder::OnClick);
    a.AddHandler(&two, &Recorder::OnClick);
    a.AddHandler(&three, &Recorder::OnClick);
    one.then = [&] { a.DisconnectTarget(&one); };
    a.Fire(Click(1));
    EXPECT_EQ(log, (Log{"one:1", "three:1"}));
    log.clear();
    a.Fire(Click(2));
    EXPECT_EQ(log, (Log{"two:2", "three:2"}));
}

TEST_F(YEventTest, AnEventDestroyedByItsOwnHandlerStopsItsWalk)
{
    auto a = std::make_unique<YClickEvent>();
    a->AddHandler(&one, &Recorder::OnClick);
    a->AddHandler(&two, &Recorder::OnClick);
    a->Post(&processor, Click(1));
    a->Post(&processor, Click(2));
    one.then = [&] { a.reset(); };
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:1"}));
    EXPECT_TRUE(one.GetEvents().empty());
    EXPECT_EQ(processor.GetPendingCount(), 0);
}

TEST_F(YEventTest, ForwardedCallsArriveAtOnceOrQueueAgainBehindPendingOnes)
{
    YClickEvent a, b, c;
    a.ForwardTo(b);
    b.AddHandlerPlainMethod(&two, YHandlerMethodOf<YOnClickParams>(&Recorder::OnClick));
    c.AddHandler(&three, &Recorder::OnClick);
    EXPECT_EQ(b.GetEvents(), (std::vector<YEventBase*>{&a})) << "the forwarding event is a target";

    a.Fire(Click(1));
    EXPECT_EQ(log, (Log{"two:1"}));

    a.Post(&processor, Click(2));
    c.Post(&processor, Click(3));
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"two:1", "three:3", "two:2"}));
}

TEST_F(YEventTest, ADestroyedForwardTargetLeavesTheForwardingEvent)
{
    YClickEvent a;
    auto b = std::make_unique<YClickEvent>();
    a.ForwardTo(*b);
    b.reset();
    EXPECT_EQ(a.GetHandlerCount(), 0);
    EXPECT_FALSE(a.HasHandlers());
}

TEST_F(YEventTest, NotifyHandlersOfDifferentRecordTypesShareATarget)
{
    YEvent<YOnNotifyParams> changed;
    YClickEvent clicked;
    changed.AddHandler(&one, &Recorder::OnNotify);
    clicked.AddHandler(&one, &Recorder::OnClick);
    changed.Fire(YOnNotifyParams{});
    clicked.Fire(Click(7));
    EXPECT_EQ(log, (Log{"one", "one:7"}));
    EXPECT_EQ(one.GetEvents().size(), 2u);
}

// The target's own list of events, with its duplicates as AddEvent makes them.
TEST_F(YEventTest, TargetListsKeepOrderWhenEntriesLeave)
{
    YClickEvent e1, e2, e3;
    YEventTarget target;
    for (YEventBase* event : {&e1, &e2, &e1, &e1, &e3})
        target.AddEvent(event);
    target.RemoveEvent(&e2);
    target.RemoveEvent(&e2); // no longer there: nothing happens
    EXPECT_EQ(target.GetEvents(), (std::vector<YEventBase*>{&e1, &e1, &e1, &e3}));
    target.AddEventOnce(&e1);
    target.AddEventOnce(&e2);
    target.RemoveEventAll(&e1);
    EXPECT_EQ(target.GetEvents(), (std::vector<YEventBase*>{&e3, &e2}));
}

struct ShortcutCase
{
    const char* name;
    uint8_t mask;
    bool minimum;
    uint32_t key;
    uint32_t modifiers;
    uint8_t keyDown;
    bool fires;
};

constexpr uint32_t KeyK = 'K';
constexpr uint8_t Shift = 0x08, Ctrl = 0x10;

void PrintTo(const ShortcutCase& test, std::ostream* os)
{
    *os << test.name;
}

class Shortcuts : public ::testing::TestWithParam<ShortcutCase>
{
};

TEST_P(Shortcuts, MatchKeyPhaseAndModifiers)
{
    const ShortcutCase& test = GetParam();
    struct Target : YEventTarget
    {
        void OnShortcut(const YOnKeyboardShortcutParams& record)
        {
            command = record.command;
            modifiers = record.modifiers;
            ++calls;
        }
        YShortcutCommand command;
        uint32_t modifiers = 0;
        int calls = 0;
    } target;

    YOnKeyboardShortcut shortcuts;
    YKeyboardShortcut entry;
    entry.keyCode = KeyK;
    entry.modifierMask = test.mask;
    entry.minimum = test.minimum;
    entry.keyDown = 1;
    entry.command = {3, 0x123456789};
    entry.target = &target;
    entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&Target::OnShortcut);
    entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
    shortcuts.AddHandlerEntry(entry);

    YOnKeyboardShortcutParams record;
    record.keyCode = test.key;
    record.modifiers = test.modifiers;
    record.keyDown = test.keyDown;
    shortcuts.Fire(record);
    EXPECT_EQ(target.calls, test.fires ? 1 : 0);
    if (test.fires)
    {
        EXPECT_EQ(target.command.type, 3u);
        EXPECT_EQ(target.command.value, 0x123456789u);
        EXPECT_EQ(target.modifiers & 7u, 0u) << "the three lowest bits are cleared";
    }
}

INSTANTIATE_TEST_SUITE_P(
    YOnKeyboardShortcut, Shortcuts,
    ::testing::Values(ShortcutCase{"CtrlK", Ctrl, true, KeyK, Ctrl, 1, true},
                      ShortcutCase{"CtrlShiftKWithMinimum", Ctrl, true, KeyK, Ctrl | Shift, 1,
                                   true},
                      ShortcutCase{"CtrlShiftKExact", Ctrl, false, KeyK, Ctrl | Shift, 1, false},
                      ShortcutCase{"CtrlKExact", Ctrl, false, KeyK, Ctrl, 1, true},
                      ShortcutCase{"LowBitsIgnored", Ctrl, false, KeyK, Ctrl | 0x07, 1, true},
                      ShortcutCase{"KOnlyWithMinimum", Ctrl, true, KeyK, 0, 1, false},
                      ShortcutCase{"OtherKey", Ctrl, true, 'L', Ctrl, 1, false},
                      ShortcutCase{"KeyUp", Ctrl, true, KeyK, Ctrl, 0, false},
                      ShortcutCase{"KeyUpExact", Ctrl, false, KeyK, Ctrl, 0, false}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info)
    { return std::string(info.param.name); });

// Without a phase a key and its modifiers match an entry of either key-down flag, by the
// entry's modifier rule; the key's release is then the shortcut's.
TEST(YOnKeyboardShortcutAnyPhase, MatchesKeyAndModifiersWhateverThePhase)
{
    struct Target : YEventTarget
    {
        void OnShortcut(const YOnKeyboardShortcutParams&) {}
    } target;
    YOnKeyboardShortcut shortcuts;
    const auto add = [&](uint32_t key, uint8_t mask, bool minimum, uint8_t keyDown)
    {
        YKeyboardShortcut entry;
        entry.keyCode = key;
        entry.modifierMask = mask;
        entry.minimum = minimum ? 1 : 0;
        entry.keyDown = keyDown;
        entry.target = &target;
        entry.method = YHandlerMethodOf<YOnKeyboardShortcutParams>(&Target::OnShortcut);
        entry.invoker = &YInvokeHandler<YOnKeyboardShortcutParams>;
        shortcuts.AddHandlerEntry(entry);
    };
    EXPECT_FALSE(shortcuts.HasShortcut(KeyK, Ctrl));
    add(KeyK, Ctrl, false, 0);
    add('L', Ctrl, true, 1);
    struct Case
    {
        uint32_t key;
        uint32_t modifiers;
        bool matches;
    };
    for (const Case& c :
         {Case{KeyK, Ctrl, true}, Case{KeyK, Ctrl | 0x07, true}, Case{KeyK, Ctrl | Shift, false},
          Case{KeyK, 0, false}, Case{'L', Ctrl | Shift, true}, Case{'L', Shift, false},
          Case{'M', Ctrl, false}})
        EXPECT_EQ(shortcuts.HasShortcut(c.key, c.modifiers), c.matches)
            << char(c.key) << " " << c.modifiers;
}

// Several threads post while the GUI thread runs the processor: every record runs once, and
// each poster's records run in the order it posted them.
TEST(YEventThreads, PostsFromSeveralThreadsRunOnceAndInOrder)
{
    constexpr int Posters = 4;
    constexpr int PostsEach = 2000;
    struct Counter : YEventTarget
    {
        void OnClick(const YOnClickParams& record)
        {
            if (record.y != next[record.x])
                outOfOrder++;
            next[record.x] = record.y + 1;
            received++;
        }
        int next[Posters] = {};
        int outOfOrder = 0;
        int received = 0;
    } counter;
    YEventProcessor processor;
    YClickEvent shared;
    YClickEvent own[Posters];
    shared.AddHandler(&counter, &Counter::OnClick);
    for (YClickEvent& event : own)
        event.AddHandler(&counter, &Counter::OnClick);

    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < Posters; ++t)
        posters.emplace_back(
            [&, t]
            {
                for (int i = 0; i < PostsEach; ++i)
                {
                    YOnClickParams record;
                    record.x = t;
                    record.y = i;
                    // Half of them share one event, so its queue is filled from all threads.
                    (i % 2 == 0 ? shared : own[t]).Post(&processor, record);
                }
                finished++;
            });
    while (finished.load() < Posters)
        processor.ProcessPendingEvents();
    for (std::thread& poster : posters)
        poster.join();
    processor.ProcessPendingEvents();
    EXPECT_EQ(counter.received, Posters * PostsEach);
    EXPECT_EQ(counter.outOfOrder, 0);
}

// The audio thread's post of a stream with repeats while the GUI thread runs passes: a record
// is folded only into an equal one still waiting, so every change of value arrives, in order,
// and a post refused for a busy lock is tried again by the poster.
TEST(YEventThreads, PostsUnlessWaitingFromAnotherThreadLoseNoChangeOfValue)
{
    constexpr int Values = 3000;
    struct Collector : YEventTarget
    {
        void OnClick(const YOnClickParams& record) { seen.push_back(record.x); }
        std::vector<int32_t> seen;
    } collector;
    YEventProcessor processor;
    YClickEvent event;
    event.AddHandler(&collector, &Collector::OnClick);
    // The audio thread posts into room made ahead: room for every value, so that none is
    // dropped however slowly the passes run.
    event.ReserveQueue(Values);
    processor.Reserve(Values);
    const auto same = [](const YOnClickParams& waiting, const YOnClickParams& next)
    { return waiting.x == next.x; };

    std::atomic<bool> finished{false};
    std::thread audio(
        [&]
        {
            for (int32_t value = 0; value < Values; ++value)
            {
                // Each value comes a few times in a row, as a controller held still does.
                for (int repeat = 0; repeat < 1 + value % 4; ++repeat)
                {
                    while (event.TryPostUnlessWaiting(&processor, Click(value), same) ==
                           YPostOutcome::LockBusy)
                        std::this_thread::yield();
                }
            }
            finished = true;
        });
    while (!finished.load())
        processor.ProcessPendingEvents();
    audio.join();
    processor.ProcessPendingEvents();

    // Repeats may arrive when the first one was run before the next came; fold them.
    std::vector<int32_t> changes;
    for (int32_t value : collector.seen)
        if (changes.empty() || changes.back() != value)
            changes.push_back(value);
    ASSERT_EQ(changes.size(), size_t{Values});
    for (int32_t value = 0; value < Values; ++value)
        ASSERT_EQ(changes[static_cast<size_t>(value)], value);
    EXPECT_EQ(event.GetQueuedCount(), 0);
    EXPECT_EQ(processor.GetPendingCount(), 0);
}

// A dispatch runs on the GUI thread while another thread destroys what it calls: the
// destruction waits until the dispatch has finished with the object.
class YEventCrossThread : public ::testing::Test
{
protected:
    struct Blocking : YEventTarget
    {
        void OnClick(const YOnClickParams&)
        {
            running = true;
            WaitUntil([this] { return release.load(); });
            running = false;
            finished = true;
        }
        std::atomic<bool> running{false}, release{false}, finished{false};
    };

    // Runs the processor on its own thread until the handler has returned.
    std::future<void> DispatchElsewhere(YEventProcessor& processor)
    {
        return std::async(std::launch::async, [&processor] { processor.ProcessPendingEvents(); });
    }
};

// The audio thread's post: it never waits, queues nothing while another thread holds the
// event lock, and behaves as Post otherwise (also under a lock this thread holds already).
TEST(YEventTryPost, QueuesNothingWhileAnotherThreadHoldsTheEventLock)
{
    Log log;
    YEventProcessor processor;
    Recorder one{"one", log};
    YClickEvent a;
    EXPECT_EQ(a.TryPost(&processor, Click(1)), YPostOutcome::NoHandler);
    a.AddHandler(&one, &Recorder::OnClick);
    a.ReserveQueue(4);
    processor.Reserve(4);

    {
        TestLockHeldElsewhere gui([] { return YEventLock(); });
        EXPECT_FALSE(YEventLock(std::try_to_lock).OwnsLock());
        EXPECT_EQ(a.TryPost(&processor, Click(2)), YPostOutcome::LockBusy);
        EXPECT_TRUE(gui.StillHeld()) << "the post waited for the event lock";
    }
    EXPECT_EQ(a.GetQueuedCount(), 0);
    EXPECT_EQ(processor.GetPendingCount(), 0);

    EXPECT_EQ(a.TryPost(&processor, Click(3)), YPostOutcome::Queued);
    {
        YEventLock own;
        EXPECT_EQ(a.TryPost(&processor, Click(4)), YPostOutcome::Queued);
    }
    processor.ProcessPendingEvents();
    EXPECT_EQ(log, (Log{"one:3", "one:4"}));
}

TEST_F(YEventCrossThread, DestroyingAnEventWaitsForItsDispatchOnAnotherThread)
{
    YEventProcessor processor;
    Blocking target;
    auto event = std::make_unique<YClickEvent>();
    event->AddHandler(&target, &Blocking::OnClick);
    event->Post(&processor, Click(1));
    auto dispatch = DispatchElsewhere(processor);
    ASSERT_TRUE(WaitUntil([&] { return target.running.load(); }));

    auto destroy = std::async(std::launch::async, [&] { event.reset(); });
    EXPECT_TRUE(StillWaiting(destroy));
    target.release = true;
    destroy.get();
    EXPECT_TRUE(target.finished.load());
    dispatch.get();
    EXPECT_TRUE(target.GetEvents().empty());
}

// A target whose handler keeps its state outside the object, so that the call may go on while
// the object is being destroyed around it.
struct Gate : YEventTarget
{
    void OnClick(const YOnClickParams&)
    {
        calls++;
        running = true;
        WaitUntil([] { return release.load(); });
        running = false;
    }
    static inline std::atomic<int> calls{0};
    static inline std::atomic<bool> running{false}, release{false};
};

TEST_F(YEventCrossThread, ATargetDyingOnAnotherThreadWaitsForTheCallInProgress)
{
    Gate::calls = 0;
    Gate::release = false;
    YEventProcessor processor;
    Log log;
    Recorder recorder("recorder", log);
    auto dying = std::make_unique<Gate>();
    YClickEvent event;
    event.AddHandler(dying.get(), &Gate::OnClick);
    event.AddHandler(&recorder, &Recorder::OnClick);
    event.Post(&processor, Click(1));
    auto dispatch = DispatchElsewhere(processor);
    ASSERT_TRUE(WaitUntil([&] { return Gate::running.load(); }));

    auto destroy = std::async(std::launch::async, [&] { dying.reset(); });
    // It leaves the handler list at once and then waits, with the event lock let go.
    ASSERT_TRUE(WaitUntil([&] { return event.GetHandlerCount() == 1; }));
    EXPECT_TRUE(StillWaiting(destroy));
    EXPECT_TRUE(event.Post(&processor, Click(2)));
    Gate::release = true;
    destroy.get();
    dispatch.get();
    processor.ProcessPendingEvents();
    EXPECT_EQ(Gate::calls.load(), 1) << "no new call reached the dying target";
    // The recorder moved into the dying target's place during the first walk.
    EXPECT_EQ(log, (Log{"recorder:2"}));
}

TEST_F(YEventCrossThread, DisconnectingUnderAnOuterEventLockWaitsWithoutDeadlock)
{
    YEventProcessor processor;
    Blocking blocking, other;
    other.release = true;
    YClickEvent event;
    event.AddHandler(&blocking, &Blocking::OnClick);
    event.AddHandler(&other, &Blocking::OnClick);
    event.Post(&processor, Click(1));
    auto dispatch = DispatchElsewhere(processor);
    ASSERT_TRUE(WaitUntil([&] { return blocking.running.load(); }));

    auto disconnect = std::async(std::launch::async,
                                 [&]
                                 {
                                     YEventLock outer;
                                     YEventLock inner;
                                     event.DisconnectTarget(&blocking);
                                 });
    ASSERT_TRUE(WaitUntil([&] { return event.GetHandlerCount() == 1; }));
    EXPECT_TRUE(StillWaiting(disconnect)) << "the call of the target is still running";
    blocking.release = true;
    disconnect.get();
    dispatch.get();
    EXPECT_TRUE(blocking.finished.load());
    EXPECT_FALSE(other.finished.load()) << "it moved into the removed entry's place";
}

TEST(YEventTarget, DebugBuildsRefuseToDestroyARegisteredTargetOffTheGUIThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(
        {
            YSetGUIThread();
            Log log;
            YClickEvent event;
            auto target = std::make_unique<Recorder>("target", log);
            event.AddHandler(target.get(), &Recorder::OnClick);
            std::thread([&] { target.reset(); }).join();
            YClearGUIThread();
        },
        "GUIThread");
}

TEST(YEventLock, AnotherLockIsAdoptedOnlyBeforeTheOwnOneWasUsed)
{
    {
        YEventLock used;
    }
    YLock other;
    EXPECT_FALSE(YEventLock::Adopt(&other));
    EXPECT_NE(YEventLock::GetLock(), &other);
}

TEST(YEventLock, ALoadedLibraryAdoptsItsLoadersLock)
{
    // In a fresh process, so that nothing has used the event lock yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static YLock loaders;
            bool adopted = YEventLock::Adopt(&loaders);
            bool second = YEventLock::Adopt(&loaders);
            YClickEvent event;
            bool shared = YEventLock::GetLock() == &loaders;
            // The loader's lock is the one events take now.
            bool held;
            {
                YEventLock lock;
                held = loaders.Acquire(0) == 0; // re-entrant for this thread
                if (held)
                    loaders.Release();
            }
            std::exit(adopted && !second && shared && held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
