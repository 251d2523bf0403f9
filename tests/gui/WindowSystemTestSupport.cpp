/*
 * Gives window system tests a manager over a chosen backend, windows that record what they are
 * told, and a queue of calls run later. The fixture publishes its manager as the global one, and
 * the windows reach the native window system through that global, so they work only while it is
 * set. Posted calls travel through the global event processor and are drained before the manager
 * is deleted. The log is shared by all fixtures, so it is emptied at the start of each.
 */
#include "tests/gui/WindowSystemTestSupport.h"

#include <algorithm>
#include <cstring>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "gui/controls/YControl.h"
#include "gui/drawing/YDrawer.h"
#include "services/YWindowsModule.h"
#include "tests/foundation/TestStrings.h"

// --- TestWindow ---

TestWindow::TestWindow(YSize size, const char* caption)
    : YWindow("TestWindow"), size(size), caption(YString::FromAnsi(caption))
{
}

// A window that outlives the fixture finds no global manager and skips this, so it does not touch
// a deleted one. The window leaves the manager's list before its native window goes.
TestWindow::~TestWindow()
{
    if (YWindows* manager = YWindows::GetGlobal())
    {
        manager->RemoveTopLevelWindow(this);
        if (manager->GetWindowSystem() != nullptr)
            manager->GetWindowSystem()->DestroyWindow(this);
    }
}

// Needs a global manager whose window system really is a YWindowSystemNative; neither is checked
// here.
YWindowSystemNative& TestWindow::System()
{
    return *static_cast<YWindowSystemNative*>(YWindows::GetGlobal()->GetWindowSystem());
}

void TestWindow::Create(YPoint at, bool appWindow)
{
    position = at;
    System().CreateWindow(this, caption, appWindow, at, size);
    // Invalidate, InvalidateRect and UpdateWindow do nothing until this flag is set, so repaint
    // requests made while the native window is being created are dropped.
    SetNativeWindowCreated(true);
    YWindows::GetGlobal()->AddTopLevelWindow(this);
}

ywin::WindowHandle TestWindow::Handle()
{
    return System().GetWindowHandle(this);
}

void TestWindow::Invalidate()
{
    if (IsNativeWindowCreated())
        System().InvalidateWindow(this, nullptr, true);
}

void TestWindow::InvalidateRect(const YRectangle& rectangle)
{
    if (IsNativeWindowCreated())
        System().InvalidateWindow(this, &rectangle, true);
}

void TestWindow::OnTimer()
{
    ++timers;
    if (onTimer)
        onTimer();
    Invalidate();
}

void TestWindow::Resize(int32_t width, int32_t height)
{
    // Only the minimum is applied, not the maximum: with the default limits, 5 x 2000 becomes 10 x
    // 2000. The list holds the sizes after this step.
    size = YSize{std::max(width, minimal.width), std::max(height, minimal.height)};
    resizes.push_back(size);
}

int32_t TestWindow::DispatchEvent(const YSystemEvent& event)
{
    events.push_back(event);
    // The active state changes before the test's handler runs, so the handler already sees the new
    // one.
    if (event.type == YSystemEvent::Focus)
        SetWindowActive(event.gained);
    return onEvent ? onEvent(event) : 0;
}

void TestWindow::ActivateWindow()
{
    ++activations;
    System().Activate(this);
}

YPoint TestWindow::GetMousePosition()
{
    YPoint point;
    System().GetCursorPositionInWindow(this, point);
    return point;
}

YControl* TestWindow::FindControlAt(int32_t, int32_t)
{
    return under != nullptr ? under : this;
}

YRectangle TestWindow::GetScreenWorkArea()
{
    const YRectangle rectangle = System().GetWindowRectangle(this);
    const YPoint centre{(rectangle.left + rectangle.right) / 2,
                        (rectangle.top + rectangle.bottom) / 2};
    return System().GetWorkArea(&centre);
}

bool TestWindow::DispatchDropFiles(const YList<YString>& files)
{
    // A blocked window refuses the files without recording them; otherwise they are recorded even
    // if takesFiles makes the answer false.
    if (blocking != nullptr)
        return false;
    for (const YString& file : files)
        dropped.push_back(Chars(file));
    return takesFiles;
}

void TestWindow::UpdateWindow()
{
    if (IsNativeWindowCreated())
        System().UpdateWindow(this);
}

void TestWindow::PaintDirtyControls()
{
    // Counted before the drawer is looked up, so a paint without a back buffer counts too.
    ++paints;
    YDrawer* drawer = System().GetDescriptor(this);
    if (drawer == nullptr)
        return;
    for (int32_t y = 0; y < drawer->GetHeight(); ++y)
        for (int32_t x = 0; x < drawer->GetWidth(); ++x)
            drawer->SetPixel(YPoint{x, y}, background);
    // Later marks cover earlier ones. A mark at (10, 10) fills 8 to 12 both ways.
    for (const auto& [centre, colour] : marks)
        for (int32_t y = centre.y - 2; y <= centre.y + 2; ++y)
            for (int32_t x = centre.x - 2; x <= centre.x + 2; ++x)
                drawer->SetPixel(YPoint{x, y}, colour);
    // Runs last, so the picture is complete even if this throws.
    if (afterPaint)
        afterPaint();
}

// --- PostedCalls ---

PostedCalls::PostedCalls()
{
    m_event.AddHandler(this, &PostedCalls::Run);
}

void PostedCalls::Post(std::function<void()> call)
{
    {
        // The call must be queued before its event is posted, because Run takes the front entry
        // without testing for an empty queue. Each event stands for one call, though not
        // necessarily the one queued with it when several threads post.
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    YOnNotifyParams params;
    params.sender = this;
    m_event.Post(&YEventProcessor::GetGlobal(), params);
}

void PostedCalls::Run(const YOnNotifyParams&)
{
    std::function<void()> call;
    {
        // The lock covers only the removal. The call runs unlocked, so it may itself call Post,
        // which would otherwise lock the same mutex again; and a call that throws has already left
        // the queue.
        std::lock_guard lock(m_mutex);
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    call();
}

// --- WindowSystemTest ---

std::mutex WindowSystemTest::s_logMutex;
std::vector<std::string> WindowSystemTest::s_log;

WindowSystemTest::WindowSystemTest(uint32_t clockStart)
    : WindowSystemTest(std::make_unique<ywin::HeadlessBackend>(clockStart))
{
}

WindowSystemTest::WindowSystemTest(std::unique_ptr<ywin::Backend> given)
{
    // The plain pointer is taken before ownership moves on in the next line. It is null for any
    // other kind of backend.
    backend = dynamic_cast<ywin::HeadlessBackend*>(given.get());
    system = new YWindowSystemNative(std::move(given));
    manager = new YWindows(nullptr, nullptr, system, false);
    YWindowsInstance.store(manager);
    // The windows of a test read and write state files only when the test installs the
    // hooks itself, and then in a data folder of its own; without this, windows named alike
    // in later tests would take their size from the user's data folder, which every process
    // on the machine shares.
    YControl::SetStateFileHooks(YControl::StateFileHooks{});
    m_previousHook = YSetDebugLogHook(&WindowSystemTest::Log);
    // The lines are static and may remain from an earlier test, so they are dropped.
    TakeLog();
    YTakeEventsPending();
}

WindowSystemTest::~WindowSystemTest()
{
    // State-file hooks a test installed end with it, before the windows still open are
    // closed: the test's own data folder may be gone already.
    YControl::SetStateFileHooks(YControl::StateFileHooks{});
    YSetDebugLogHook(m_previousHook);
    // Calls a test left queued do not reach the next test.
    try
    {
        // Done while the manager is still alive and global, since a leftover call may use it. An
        // exception leaving a destructor would end the whole run, so it is turned into a test
        // failure.
        YEventProcessor::GetGlobal().ProcessPendingEvents();
    }
    catch (...)
    {
        ADD_FAILURE() << "a call left queued threw";
    }
    // Cleared only if it is still this manager, so another one that a test stored stays. It
    // happens before the delete, so window destructors running later find null.
    if (YWindowsInstance.load() == manager)
        YWindowsInstance.store(nullptr);
    delete manager;
}

void WindowSystemTest::ShowAndSettle(TestWindow& window)
{
    if (!window.IsNativeWindowCreated())
        window.Create();
    system->Show(&window);
    // Handling a message can queue more, so this repeats until a pass handles none. Only the event
    // list is cleared afterwards; counters such as paints and activations keep what showing the
    // window added.
    while (system->ProcessMessages() > 0)
    {
    }
    window.events.clear();
}

void WindowSystemTest::Log(const YString& text)
{
    // The hook may be called from several threads, hence the lock here and in TakeLog.
    std::lock_guard lock(s_logMutex);
    s_log.push_back(Ascii(text));
}

std::vector<std::string> WindowSystemTest::TakeLog()
{
    std::lock_guard lock(s_logMutex);
    return std::exchange(s_log, {});
}

std::vector<ywin::Message> WindowSystemTest::TakeQueued(uint32_t number)
{
    std::vector<ywin::Message> found;
    ywin::Message message;
    while (Platform().PeekMessage(message, true))
    {
        // Messages with other numbers are removed and lost, so a test interested in two kinds
        // cannot get the second from a later call.
        if (message.message == number)
            found.push_back(message);
        // A paint message is made while the window has something to paint: taking it
        // empties that.
        ywin::PaintInfo paint;
        if (message.message == ywin::WM_PAINT && Platform().BeginPaint(message.window, paint))
            Platform().EndPaint(message.window, paint);
    }
    return found;
}

void ImageToBitmap(const ywin::Image& image, YBitmap& bitmap)
{
    bitmap.Free();
    bitmap.Create(YSize{image.width, image.height});
    // Copies row by row, since the source finds its rows through its view while the bitmap's are
    // packed. At width 3, row 2 starts at pixel 6 and takes 12 bytes.
    for (int32_t y = 0; y < image.height; ++y)
        std::memcpy(static_cast<void*>(bitmap.GetPixels() + static_cast<size_t>(y) * image.width),
                    image.View().Row(y), static_cast<size_t>(image.width) * 4);
}

void FillMask(YAlphaMask& mask, int32_t width, int32_t height, CoverageAt coverage)
{
    mask.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            mask.SetCoverage(x, y, coverage(x, y));
}

void ExpectShapeRule(const std::vector<uint8_t>& inside, int32_t width, int32_t height,
                     CoverageAt coverage)
{
    // Stops before the loops could index past the end. It leaves only this function, so the
    // calling test continues.
    ASSERT_EQ(inside.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            EXPECT_EQ(inside[static_cast<size_t>(y * width + x)] != 0, coverage(x, y) >= 100)
                << x << "," << y;
}
