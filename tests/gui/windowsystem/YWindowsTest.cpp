/*
 * Checks the window manager as a whole: the wake-up messages it sends, its list of top-level
 * windows, its global instance, and the order in which it sets up and deletes what it is given.
 * Two tests use the fixture's manager, while the others build one over a headless backend. Pending
 * calls and the global manager pointer are shared by the whole process, so tests that touch them
 * put them back before they end. The last test runs a real message loop, with a second thread
 * posting calls and repaints into it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "services/YWindowsModule.h"
#include "tests/gui/StyleTestSupport.h"
#include "tests/gui/WindowSystemTestSupport.h"

namespace
{

using Manager = WindowSystemTest;

// The tests call release() on the result, because YWindows takes a raw pointer and deletes the
// window system itself.
std::unique_ptr<YWindowSystemNative> HeadlessSystem()
{
    return std::make_unique<YWindowSystemNative>(std::make_unique<ywin::HeadlessBackend>());
}

TEST_F(Manager, ManyPendingPostsBeforeAPassMakeOneForceExecuteMessage)
{
    // With no window created the message carries an empty window handle, otherwise the handle of
    // the first window.
    for (const bool withWindow : {false, true})
    {
        SCOPED_TRACE(withWindow ? "to the first window" : "to the GUI thread");
        TestWindow window;
        if (withWindow)
            window.Create();
        for (int32_t i = 0; i < 1000; ++i)
            YWindows::SetEventsPending();
        manager->GetForceExecuteThread().Pass();
        // Nothing was posted since the first pass, so this one must add no second message.
        manager->GetForceExecuteThread().Pass();
        const std::vector<ywin::Message> sent = TakeQueued(1025);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].window, withWindow ? window.Handle() : ywin::WindowHandle());
    }
}

TEST_F(Manager, KeepsItsTopLevelWindowsInCreationOrder)
{
    TestWindow first;
    TestWindow second;
    // Constructing a TestWindow does not register it; Create() does.
    EXPECT_FALSE(manager->IsTopLevelWindow(&first));
    first.Create();
    second.Create();
    EXPECT_TRUE(manager->IsTopLevelWindow(&first));
    EXPECT_TRUE(manager->IsTopLevelWindow(&second));
    ywin::WindowHandle target;
    ASSERT_TRUE(manager->GetForceExecuteTarget(target));
    EXPECT_EQ(target, first.Handle());
    // The target is the oldest window still listed, so removing the first moves it on to the
    // second.
    manager->RemoveTopLevelWindow(&first);
    EXPECT_FALSE(manager->IsTopLevelWindow(&first));
    ASSERT_TRUE(manager->GetForceExecuteTarget(target));
    EXPECT_EQ(target, second.Handle());
    manager->RemoveTopLevelWindow(&second);
    EXPECT_FALSE(manager->GetForceExecuteTarget(target));
}

TEST(YWindows, CreatingTheGlobalManagerTwiceKeepsTheFirstAndTheModuleOwnsIt)
{
    // CreateGlobal keeps a manager that is already there, so one left behind by another test would
    // spoil this one.
    ASSERT_EQ(YWindowsInstance.load(), nullptr);
    {
        YWindowsModule module;
        YWindows::CreateGlobal(&module, nullptr, HeadlessSystem().release());
        YWindows* first = YWindows::GetGlobal();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(module.ownsWindows);
        EXPECT_EQ(first->GetModule(), &module);
        EXPECT_EQ(first->GetDefaultStyle(), nullptr);
        // Null is passed as the window system here, yet the existing manager stays in place.
        YWindows::CreateGlobal(&module, nullptr, nullptr);
        EXPECT_EQ(YWindows::GetGlobal(), first);
    }
    // The module deleted its manager, threads stopped and joined.
    EXPECT_EQ(YWindowsInstance.load(), nullptr);
    // The manager let windows keep state files; the other tests keep none.
    YControl::SetStateFileHooks(YControl::StateFileHooks{});
}

// A style that notes when the manager sets it up and when it goes.
class RecordingStyle : public NeutralStyle
{
public:
    // The log is held by reference and written in the destructor, so it has to outlive the manager
    // that deletes the style.
    explicit RecordingStyle(std::vector<std::string>& log) : m_log(log) {}
    ~RecordingStyle() override { m_log.push_back("style"); }

    void LoadDefinition(YWindows* manager) override
    {
        // The window system has to be reachable from the manager already while the style loads.
        m_log.push_back(manager->GetWindowSystem() != nullptr ? "loaded with a window system"
                                                              : "loaded");
    }

private:
    std::vector<std::string>& m_log;
};

class RecordingSystem : public YWindowSystemNative
{
public:
    explicit RecordingSystem(std::vector<std::string>& log)
        : YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), m_log(log)
    {
    }
    ~RecordingSystem() override { m_log.push_back("window system"); }

private:
    std::vector<std::string>& m_log;
};

TEST(YWindows, TheStyleIsSetUpAfterTheWindowSystemAndGoesBeforeIt)
{
    std::vector<std::string> log;
    auto* manager = new YWindows(nullptr, new RecordingStyle(log), new RecordingSystem(log));
    // Deletes the style and the window system too; both destructors write to the log.
    delete manager;
    EXPECT_EQ(log,
              (std::vector<std::string>{"loaded with a window system", "style", "window system"}));
}

TEST(YWindows, DestroyingTheManagerLeavesAQueuedCallQueued)
{
    auto* manager = new YWindows(nullptr, nullptr, HeadlessSystem().release());
    YWindowsInstance.store(manager);
    PostedCalls calls;
    bool ran = false;
    // Counted first because the queue is global: the check below is for one call more, not for
    // exactly one.
    const int32_t before = YEventProcessor::GetGlobal().GetPendingCount();
    calls.Post([&] { ran = true; });
    YWindows::SetEventsPending();
    // Cleared before the delete, so nobody can reach a dying manager through the global pointer.
    YWindowsInstance.store(nullptr);
    delete manager;
    EXPECT_EQ(YEventProcessor::GetGlobal().GetPendingCount(), before + 1);
    EXPECT_FALSE(ran);
    // Run here while the locals the queued call refers to are still alive.
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    EXPECT_TRUE(ran);
    YTakeEventsPending();
}

// The control the smoke test repaints from another thread.
class WatchedControl : public TestChild
{
public:
    explicit WatchedControl(std::function<void()> repainted)
        : TestChild(nullptr, YSize{64, 32}), m_repainted(std::move(repainted))
    {
    }
    void InvalidateRect(const YRectangle& rectangle) override
    {
        // The base records the rectangle first, since the callback may end the loop and the test
        // then reads that record.
        TestChild::InvalidateRect(rectangle);
        m_repainted();
    }

private:
    std::function<void()> m_repainted;
};

// The real threads: a call posted and a repaint asked for on another thread reach the GUI
// thread, which sits in its loop until both arrived; then the manager stops its threads.
TEST(YWindowsThreads, CallsAndRepaintsFromAnotherThreadReachTheGuiThread)
{
    auto* system = HeadlessSystem().release();
    auto* manager = new YWindows(nullptr, nullptr, system);
    YWindowsInstance.store(manager);
    std::atomic<bool> handled{false};
    std::atomic<bool> repainted{false};
    std::atomic<bool> quitting{false};
    // Calls still queued after the loop must not reach the window system any more.
    auto quitWhenBoth = [&]
    {
        // Both flags are tested before the exchange, so quitting is set only when both are true;
        // exchange returns the old value, so Quit() runs once.
        if (handled && repainted && !quitting.exchange(true))
            system->Quit();
    };
    {
        WatchedControl control(
            [&]
            {
                repainted = true;
                quitWhenBoth();
            });
        YControlInvalidator invalidator(&control);
        PostedCalls calls;
        std::thread poster(
            [&]
            {
                // Posts again each millisecond until one call has run, so several may be queued by
                // then. Repaints start only after that.
                while (!handled)
                {
                    calls.Post(
                        [&]
                        {
                            handled = true;
                            quitWhenBoth();
                        });
                    YWindows::SetEventsPending();
                    YSleep(1);
                }
                while (!repainted)
                {
                    invalidator.InvalidateAll();
                    YSleep(1);
                }
            });
        EXPECT_EQ(system->RunModalLoop(), 0);
        // The thread uses the control, the invalidator and the calls, so it must end before they
        // go.
        poster.join();
        EXPECT_TRUE(handled);
        EXPECT_TRUE(repainted);
        ASSERT_FALSE(control.rectangles.empty());
        // Right and bottom are inclusive: a control of 64 x 32 gives 63 and 31.
        EXPECT_EQ(control.rectangles[0], (YRectangle{0, 0, 63, 31}));
        YWindowsInstance.store(nullptr);
        delete manager;
        // Runs the leftover calls while their captures are alive. They find quitting set and leave
        // the deleted window system alone.
        YEventProcessor::GetGlobal().ProcessPendingEvents();
    }
    YTakeEventsPending();
}

} // namespace
