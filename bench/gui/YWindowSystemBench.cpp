// The window system's two roads from other threads to the GUI thread.
//
// InvalidateAllRequest: the request side of a control invalidator, called on a thread that
// is not the GUI thread (as the audio thread does), beside a bare std::mutex lock and
// rectangle store in the same run ("ratio" = ours / the mutex; "allocations" per request).
//
// PostToHandler: a call posted on another thread until its handler ran on the GUI thread,
// which waits in its message loop: through the force-execute thread (a pass every 10 ms, so
// about 5 ms on average), and with the poster waking the GUI thread itself.
#include <benchmark/benchmark.h>

// The counting operator new below hands out malloc blocks that its operator delete frees;
// the compiler cannot see that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "bench/gui/BenchReference.h"
#include "foundation/YEvent.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventTarget.h"
#include "gui/controls/YControl.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"

namespace
{

// Allocations counted on the thread that asks for it.
thread_local bool t_counting = false;
std::atomic<uint64_t> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace
{

class Meter : public YControl
{
public:
    Meter() : YControl(nullptr, "Meter") {}
    YPoint GetPositionInWindow() const override { return YPoint{}; }
    YSize GetCurrentSize() const override { return YSize{200, 40}; }
    YWindow* GetWindow() const override { return nullptr; }
    void Invalidate() override {}
    void InvalidateRect(const YRectangle&) override {}
    void OnTimer() override {}
};

// A manager whose GUI thread is another thread than the benchmark's.
YWindows* MakeManagerElsewhere(bool startThreads)
{
    YWindows* manager = nullptr;
    std::thread gui(
        [&]
        {
            manager = new YWindows(
                nullptr, nullptr,
                new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()), startThreads);
        });
    gui.join();
    return manager;
}

void InvalidateAllRequest(benchmark::State& state)
{
    YWindows* manager = MakeManagerElsewhere(false);
    YWindowsInstance.store(manager);
    {
        Meter meter;
        YControlInvalidator invalidator(&meter);
        std::mutex mutex;
        YRectangle stored;
        constexpr int Batch = 1000;
        const double reference = MedianSeconds(
                                     [&]
                                     {
                                         for (int i = 0; i < Batch; ++i)
                                         {
                                             std::lock_guard lock(mutex);
                                             stored = YRectangle{0, 0, 199 - (i & 1), 39};
                                             benchmark::DoNotOptimize(stored);
                                         }
                                     }) /
                                 Batch;
        g_allocations = 0;
        t_counting = true;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            invalidator.InvalidateAll();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        t_counting = false;
        state.counters["ratio"] = elapsed.count() / double(state.iterations()) / reference;
        state.counters["allocations"] =
            double(g_allocations.load()) / double(std::max<int64_t>(state.iterations(), 1));
        state.counters["mutex_ns"] = reference * 1e9;
    }
    YWindowsInstance.store(nullptr);
    delete manager;
}
BENCHMARK(InvalidateAllRequest);

// The GUI thread's side: a manager with its threads, a loop that runs until told to quit.
class GuiThread
{
public:
    explicit GuiThread(bool startThreads)
    {
        m_thread = std::thread(
            [this, startThreads]
            {
                m_manager =
                    new YWindows(nullptr, nullptr,
                                 new YWindowSystemNative(std::make_unique<ywin::HeadlessBackend>()),
                                 startThreads);
                YWindowsInstance.store(m_manager);
                m_calls = std::make_unique<Calls>(*this);
                m_ready = true;
                m_manager->GetWindowSystem()->RunModalLoop();
                m_calls.reset();
                YWindowsInstance.store(nullptr);
                delete m_manager;
            });
        while (!m_ready)
            std::this_thread::yield();
    }
    ~GuiThread()
    {
        m_quit = true;
        Post();
        System().SendForceExecuteEvents();
        m_thread.join();
    }

    // Posts the call as code on another thread does.
    void Post()
    {
        YOnNotifyParams params;
        m_calls->event.Post(&YEventProcessor::GetGlobal(), params);
    }
    YWindowSystem& System() { return *m_manager->GetWindowSystem(); }
    std::atomic<uint64_t> handled{0};

private:
    struct Calls : YEventTarget
    {
        explicit Calls(GuiThread& owner) : owner(owner) { event.AddHandler(this, &Calls::Run); }
        void Run(const YOnNotifyParams&)
        {
            owner.handled.fetch_add(1, std::memory_order_release);
            if (owner.m_quit)
                owner.System().Quit();
        }
        GuiThread& owner;
        YEvent<YOnNotifyParams> event;
    };

    std::thread m_thread;
    YWindows* m_manager = nullptr;
    std::unique_ptr<Calls> m_calls;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_quit{false};
    friend struct Calls;
};

void PostToHandler(benchmark::State& state, bool throughThread)
{
    GuiThread gui(throughThread);
    for (auto _ : state)
    {
        const uint64_t before = gui.handled.load(std::memory_order_acquire);
        gui.Post();
        if (throughThread)
            YWindows::SetEventsPending();
        else
            gui.System().SendForceExecuteEvents();
        while (gui.handled.load(std::memory_order_acquire) == before)
            std::this_thread::yield();
    }
}
BENCHMARK_CAPTURE(PostToHandler, through_the_force_execute_thread, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PostToHandler, waking_the_gui_thread_directly, false)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
