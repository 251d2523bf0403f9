/*
 * Times how long a posted message takes to wake a thread blocked in GetMessage and be handled,
 * beside the same hand-over through a condition variable. In both benchmarks a second thread does
 * the handling and adds one to an atomic counter, while the benchmark thread notes the count,
 * posts and spins until it changes. One hand-over is therefore in flight at a time, and an
 * iteration spans the trip there and back.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/YMessageLoopCounter.h"
#include "platform/YWinPlatform.h"
#include "platform/headless/YWinHeadlessBackend.h"

namespace
{

std::atomic<uint64_t> g_handled{0};

intptr_t CountingProcedure(ywin::Platform& platform, ywin::WindowHandle window, uint32_t message,
                           uintptr_t wParam, intptr_t lParam)
{
    if (message == ywin::WM_USER)
    {
        g_handled.fetch_add(1, std::memory_order_release);
        return 0;
    }
    return platform.DefWindowProc(window, message, wParam, lParam);
}

// From a post on another thread to the procedure on the thread blocked in GetMessage, and
// back through an atomic the poster spins on: the wake-up of a blocked GUI thread.
void PostToBlockedGet(benchmark::State& state)
{
    ywin::Platform platform(std::make_unique<ywin::HeadlessBackend>());
    std::atomic<ywin::WindowHandle> window{ywin::WindowHandle()};
    std::atomic<ywin::ThreadId> guiThread{0};
    std::thread gui(
        [&]
        {
            platform.RegisterClass("Bench", 0, &CountingProcedure);
            // Stored before the window handle, so a poster that has seen the handle also has the
            // thread id it needs for WM_QUIT.
            guiThread = YGetCurrentThreadId();
            window = platform.CreateWindow(0, "Bench", "", ywin::WS_POPUP, 0, 0, 1, 1);
            ywin::Message message;
            while (platform.GetMessage(message) > 0)
                platform.DispatchMessage(message);
        });
    while (!window.load())
        std::this_thread::yield();
    for (auto _ : state)
    {
        // Read before the post: read afterwards, the count could already include this message and
        // the spin would never end.
        const uint64_t before = g_handled.load(std::memory_order_acquire);
        platform.PostMessage(window, ywin::WM_USER, 0, 0);
        while (g_handled.load(std::memory_order_acquire) == before)
        {
        }
    }
    platform.PostThreadMessage(guiThread, ywin::WM_QUIT, 0, 0);
    gui.join();
}
BENCHMARK(PostToBlockedGet)->UseRealTime();

// The reference: the same hand-over through a mutex and a condition variable.
void ConditionVariableHandOver(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable posted;
    bool pending = false;
    bool stop = false;
    std::atomic<uint64_t> handled{0};
    std::thread gui(
        [&]
        {
            std::unique_lock lock(mutex);
            for (;;)
            {
                // The predicate looks at the flags under the mutex, so a notification sent before
                // this thread waits is not lost and a spurious wake-up counts nothing.
                posted.wait(lock, [&] { return pending || stop; });
                if (stop)
                    return;
                pending = false;
                handled.fetch_add(1, std::memory_order_release);
            }
        });
    for (auto _ : state)
    {
        const uint64_t before = handled.load(std::memory_order_acquire);
        {
            std::lock_guard lock(mutex);
            pending = true;
        }
        posted.notify_one();
        while (handled.load(std::memory_order_acquire) == before)
        {
        }
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    posted.notify_one();
    gui.join();
}
BENCHMARK(ConditionVariableHandOver)->UseRealTime();

} // namespace
