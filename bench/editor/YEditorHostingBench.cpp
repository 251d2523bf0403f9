// The product's editor inside a host's window. EditIdle: the host's idle call with nothing
// pending beside a bare poll() of the descriptors a host watches for the editor (hosts call it
// every 16 ms; goal below 0.1 ms), on the display when there is one (the X queue and the
// GUI thread's queue) and on the headless backend (the queue alone). EditorPaint560: one full
// paint of the editor at 560 x 560 into its back buffer, presented, beside pixman writing as
// many pixels once (goal within 16 ms; "frame_ms" is the median paint).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <vector>

#include "bench/editor/ProductEditorBench.h"
#include "bench/gui/BenchReference.h"

namespace
{
using editorbench::PixmanFloor;
using editorbench::ProductEditor;

void EditIdle(benchmark::State& state, ProductEditor::Backend backend)
{
    ProductEditor editor(backend, YSize{560, 560});
    if (!editor.Ready())
    {
        state.SkipWithError(editor.Why().c_str());
        return;
    }
    std::vector<pollfd> watched;
    for (int descriptor : editor.System().GetHostPumpDescriptors())
        watched.push_back(pollfd{descriptor, POLLIN, 0});
    const auto bare = [&] { benchmark::DoNotOptimize(poll(watched.data(), watched.size(), 0)); };
    MeasureBesideReference(
        state, [&] { editor.Idle(); }, bare, 1, "poll_ms");
    state.counters["descriptors"] = static_cast<double>(watched.size());
    state.counters["idle_median_us"] = MedianSeconds([&] { editor.Idle(); }) * 1e6;
}

void EditorPaint560(benchmark::State& state)
{
    ProductEditor editor(ProductEditor::Backend::Headless, YSize{560, 560});
    if (!editor.Ready())
    {
        state.SkipWithError(editor.Why().c_str());
        return;
    }
    const YSize size = editor.Window().GetCurrentSize();
    PixmanFloor floor(size);
    const auto paint = [&] { editor.Repaint(editor.Window()); };
    MeasureBesidePixman(
        state, paint, [&] { floor.Composite(); }, int64_t(size.width) * size.height);
    state.counters["frame_ms"] = MedianSeconds(paint) * 1e3;
    state.counters["colours"] = editor.ShownColours();
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
}
} // namespace

BENCHMARK_CAPTURE(EditIdle, Display, ProductEditor::Backend::Display)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditIdle, Headless, ProductEditor::Backend::Headless)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorPaint560)->Unit(benchmark::kMillisecond);
