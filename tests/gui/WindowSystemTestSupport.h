#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEvent.h"
#include "foundation/YEventTarget.h"
#include "gui/controls/YWindow.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/windowsystem/YSystemEvent.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"
#include "tests/foundation/TestStrings.h"

// A control inside a test window: it records its timers and repaint requests.
class TestChild : public YControl
{
public:
    TestChild(YWindow* window, YSize size)
        : YControl(nullptr, "Child"), size(size), m_window(window)
    {
    }

    YPoint GetPositionInWindow() const override { return YPoint{}; }
    YSize GetCurrentSize() const override { return size; }
    YWindow* GetWindow() const override { return m_window; }
    void Invalidate() override { ++invalidations; }
    void InvalidateRect(const YRectangle& rectangle) override { rectangles.push_back(rectangle); }
    void OnTimer() override { ++timers; }

    YSize size;
    int32_t invalidations = 0;
    int32_t timers = 0;
    std::vector<YRectangle> rectangles;

private:
    YWindow* m_window;
};

// The window the window system's tests run: it records what the window system calls, answers
// events as the test says, and paints a background with square marks into its back buffer.
class TestWindow : public YWindow
{
public:
    explicit TestWindow(YSize size = YSize{200, 100}, const char* caption = "Test window");
    // Leaves the manager's list and destroys the native window, as a window's destruction does.
    ~TestWindow() override;

    // Makes the native window as the window creation does: the native window, the flag, the
    // manager's list.
    void Create(YPoint position = YPoint{100, 100}, bool appWindow = false);
    ywin::WindowHandle Handle();

    YPoint GetPositionInWindow() const override { return YPoint{}; }
    YSize GetCurrentSize() const override { return size; }
    YWindow* GetWindow() const override { return const_cast<TestWindow*>(this); }
    void Invalidate() override;
    void InvalidateRect(const YRectangle& rectangle) override;
    void OnTimer() override;

    void Resize(int32_t width, int32_t height) override;
    void SetPosition(YPoint point) override { position = point; }
    YSize GetMinimalSize() const override { return minimal; }
    YSize GetMaximalSize() const override { return maximal; }
    uint8_t GetStretchFlags() const override { return stretch; }
    YString GetCaption() const override { return caption; }
    int32_t DispatchEvent(const YSystemEvent& event) override;
    void ActivateWindow() override;
    void CancelWindow() override { ++cancels; }
    void UpdateMouseCursor() override { ++cursorUpdates; }
    YPoint GetMousePosition() override;
    YControl* FindControlAt(int32_t x, int32_t y) override;
    YRectangle GetScreenWorkArea() override;
    YWindow* GetBlockingModalWindow() override { return blocking; }
    bool DispatchDropFiles(const YList<YString>& files) override;
    void OnMouseLeave() override { ++captureEnds; }
    void OnMouseLeaveWindow() override { ++windowLeaves; }
    void UpdateWindow() override;
    void MarkWholeDirty() override { ++wholeDirty; }
    void PreparePaintRegions(const YRectangle*) override {}
    void PaintDirtyControls() override;

    YSize size;
    YSize minimal{10, 10};
    YSize maximal{1000, 1000};
    uint8_t stretch = 3;
    YPoint position;
    YString caption;
    // The answer of DispatchEvent; none answers 0 (nothing handled the event).
    std::function<int32_t(const YSystemEvent&)> onEvent;
    // Called when the window's own timer fires, after the count went up.
    std::function<void()> onTimer;
    std::vector<YSystemEvent> events;
    std::vector<YSize> resizes;
    YControl* under = nullptr; // FindControlAt's answer; null for the window
    YWindow* blocking = nullptr;
    bool takesFiles = false;
    std::vector<std::u16string> dropped;
    int32_t cancels = 0;
    int32_t cursorUpdates = 0;
    int32_t activations = 0;
    int32_t captureEnds = 0;
    int32_t windowLeaves = 0;
    int32_t timers = 0;
    int32_t wholeDirty = 0;
    int32_t paints = 0;
    // What painting draws: the background, then a 5 x 5 square centred on each mark.
    YColor background{40, 30, 20, 0};
    std::vector<std::pair<YPoint, YColor>> marks;
    // Painting throws this once it has drawn.
    std::function<void()> afterPaint;

private:
    YWindowSystemNative& System();
};

// Calls run later by the global event processor on the GUI thread, posted from any thread.
class PostedCalls : public YEventTarget
{
public:
    PostedCalls();
    void Post(std::function<void()> call);

private:
    void Run(const YOnNotifyParams&);

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_calls;
    YEvent<YOnNotifyParams> m_event;
};

// A GUI manager (threads not started) over the headless backend, made global for the test,
// and the texts the debug log received.
class WindowSystemTest : public ::testing::Test
{
public:
    explicit WindowSystemTest(uint32_t clockStart = 1000);
    // Over another backend; "backend" is then null.
    explicit WindowSystemTest(std::unique_ptr<ywin::Backend> given);
    ~WindowSystemTest() override;

    ywin::Platform& Platform() { return system->GetPlatform(); }
    // Runs the call later on the GUI thread (by the next run of the posted calls).
    void Later(std::function<void()> call) { calls.Post(std::move(call)); }
    // Posts a check that fails the test when the window's modal loop still runs with no
    // result, and then ends that loop with the cancel result: a loop that nothing else would
    // end fails the test instead of hanging it.
    void EndLoopLeftRunning(YWindow& window)
    {
        const YLivenessToken alive = window.GetLivenessToken();
        Later(
            [this, alive, &window]
            {
                if (!alive.IsAlive() || window.GetModalResult() != 0)
                    return;
                ADD_FAILURE() << "the modal loop of \"" << Ascii(window.GetName())
                              << "\" still runs";
                system->EndModal(&window, 2);
            });
    }
    // A shown, focused test window with nothing left to paint.
    void ShowAndSettle(TestWindow& window);
    // The log lines so far, then forgets them.
    static std::vector<std::string> TakeLog();
    // Removes every message now in the GUI thread's queue without dispatching it; the
    // messages of that number.
    std::vector<ywin::Message> TakeQueued(uint32_t message);

    ywin::HeadlessBackend* backend = nullptr;
    YWindowSystemNative* system = nullptr;
    YWindows* manager = nullptr;
    PostedCalls calls;

private:
    static void Log(const YString& text);
    YDebugLogHook m_previousHook;
    static std::mutex s_logMutex;
    static std::vector<std::string> s_log;
};

// Window shapes: a mask of that size with the function's coverage, and the check that the
// pixels (rows packed) are non-zero exactly where the coverage is at least 100.
using CoverageAt = uint8_t (*)(int32_t x, int32_t y);
void FillMask(YAlphaMask& mask, int32_t width, int32_t height, CoverageAt coverage);
void ExpectShapeRule(const std::vector<uint8_t>& inside, int32_t width, int32_t height,
                     CoverageAt coverage);

// The pixels a headless screenshot holds, wrapped into a bitmap.
void ImageToBitmap(const ywin::Image& image, YBitmap& bitmap);
