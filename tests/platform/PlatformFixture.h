#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/YWinPlatform.h"
#include "platform/headless/YWinHeadlessBackend.h"

// One message as a window procedure received it.
struct Received
{
    ywin::WindowHandle window;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A platform over the headless backend with one class, "Test" (CS_DBLCLKS), whose procedure
// records every message and then lets the test's reaction answer it, or the default procedure
// when the reaction has no answer.
class PlatformTest : public ::testing::Test
{
public:
    using Reaction = std::function<std::optional<intptr_t>(const Received&)>;

protected:
    PlatformTest();
    ~PlatformTest() override;

    // A visible top-level test window of that place and size, with nothing left to paint.
    ywin::WindowHandle CreateShown(int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t exStyle = 0);
    // A hidden one.
    ywin::WindowHandle Create(int32_t x, int32_t y, int32_t width, int32_t height,
                              ywin::WindowHandle parent = ywin::WindowHandle(),
                              const YString& className = "Test");

    // The messages received so far, then forgets them.
    std::vector<Received> Take();
    // The numbers of the messages received so far (optionally only those for one window),
    // then forgets them all.
    std::vector<uint32_t> TakeNumbers(ywin::WindowHandle only = ywin::WindowHandle());
    // Reads and dispatches every message now in the queue.
    int32_t Pump() { return backend->PumpUntilIdle(); }
    // The next message without dispatching it; WM_NULL when there is none.
    ywin::Message Next(bool remove = true);

    ywin::HeadlessBackend* backend = nullptr;
    std::unique_ptr<ywin::Platform> platform;
    std::vector<Received> received;
    Reaction reaction;

private:
    static intptr_t Procedure(ywin::Platform& platform, ywin::WindowHandle window,
                              uint32_t message, uintptr_t wParam, intptr_t lParam);
    static PlatformTest* s_current;
};
