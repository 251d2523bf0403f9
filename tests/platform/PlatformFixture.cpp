/*
 * Sets up a platform over a headless backend for one test and collects what its windows receive
 * into a single list. The registered classes share one static procedure, which reaches the running
 * test through s_current, so two fixtures must not be alive at once. Messages pass through the
 * record first, then the test's reaction, then the default procedure; the Take helpers empty the
 * record between steps.
 */
#include "tests/platform/PlatformFixture.h"

using namespace ywin;

PlatformTest* PlatformTest::s_current = nullptr;

PlatformTest::PlatformTest()
{
    auto headless = std::make_unique<HeadlessBackend>();
    // The platform takes ownership of the backend on the next line, so this plain pointer is valid
    // only while the platform lives.
    backend = headless.get();
    platform = std::make_unique<Platform>(std::move(headless));
    s_current = this;
    platform->RegisterClass("Test", CS_DBLCLKS, &Procedure);
    platform->RegisterClass("Plain", 0, &Procedure);
    platform->RegisterClass("Redraw", CS_HREDRAW | CS_VREDRAW, &Procedure);
}

PlatformTest::~PlatformTest()
{
    // The platform goes first: a message sent while it shuts down still finds the test through
    // s_current.
    platform.reset();
    s_current = nullptr;
}

intptr_t PlatformTest::Procedure(Platform& platform, WindowHandle window, uint32_t message,
                                 uintptr_t wParam, intptr_t lParam)
{
    PlatformTest& test = *s_current;
    const Received record{window, message, wParam, lParam};
    // Recorded before the reaction runs, so messages that the reaction itself causes come later in
    // the list.
    test.received.push_back(record);
    if (test.reaction)
        if (const std::optional<intptr_t> answer = test.reaction(record))
            return *answer;
    return platform.DefWindowProc(window, message, wParam, lParam);
}

WindowHandle PlatformTest::Create(int32_t x, int32_t y, int32_t width, int32_t height,
                                  WindowHandle parent, const YString& className)
{
    return platform->CreateWindow(0, className, "window", WS_POPUP, x, y, width, height, parent);
}

WindowHandle PlatformTest::CreateShown(int32_t x, int32_t y, int32_t width, int32_t height,
                                       uint32_t exStyle)
{
    const WindowHandle window =
        platform->CreateWindow(exStyle, "Test", "window", WS_POPUP | WS_VISIBLE, x, y, width,
                               height);
    // Dispatches what creating and showing the window queued, so that the clear below leaves the
    // test an empty record.
    Pump();
    received.clear();
    return window;
}

std::vector<Received> PlatformTest::Take()
{
    std::vector<Received> taken;
    taken.swap(received);
    return taken;
}

std::vector<uint32_t> PlatformTest::TakeNumbers(WindowHandle only)
{
    std::vector<uint32_t> numbers;
    for (const Received& record : Take())
        if (!only || record.window == only)
            numbers.push_back(record.message);
    return numbers;
}

Message PlatformTest::Next(bool remove)
{
    Message message;
    if (!platform->PeekMessage(message, remove))
        return Message();
    return message;
}
