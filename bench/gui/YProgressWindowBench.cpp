// Progress updates of a long operation on the GUI thread: SetProgress on level 0 with the
// virtual clock one millisecond on per update (so the window paints every 100
// updates), beside a loop that only stores the values ("ratio" = ours / the store;
// "update_us" the time of one update).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/gui/BenchReference.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/headless/YWinHeadlessBackend.h"
#include "services/YWindowsModule.h"

namespace
{
void ProgressUpdates(benchmark::State& state)
{
    auto owned = std::make_unique<ywin::HeadlessBackend>(1000);
    ywin::HeadlessBackend* backend = owned.get();
    auto* system = new YWindowSystemNative(std::move(owned));
    auto* manager = new YWindows(nullptr, nullptr, system, false);
    YWindowsInstance.store(manager);
    {
        YProgressWindow window(YContent::FromText(YString("Processing presets"), 24), nullptr, 0.0,
                               1e6, 0.0, true, 1, YString());
        window.ShowModeless(YControl::KeepOwner);
        constexpr int Batch = 1000;
        double stored[4] = {};
        const double reference = MedianSeconds(
                                     [&]
                                     {
                                         for (int i = 0; i < Batch; ++i)
                                         {
                                             stored[i & 3] = double(i);
                                             benchmark::DoNotOptimize(stored);
                                         }
                                     }) /
                                 Batch;
        double value = 0.0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
        {
            backend->Advance(1);
            value = value >= 1e6 ? 1.0 : value + 1.0;
            window.SetProgress(value);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double perUpdate = elapsed.count() / double(std::max<int64_t>(state.iterations(), 1));
        state.counters["ratio"] = perUpdate / reference;
        state.counters["update_us"] = perUpdate * 1e6;
    }
    YWindowsInstance.store(nullptr);
    delete manager;
}
BENCHMARK(ProgressUpdates)->Iterations(1000000);
} // namespace
