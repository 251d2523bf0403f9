// What the analyzer's display costs the host's GUI thread: the product's editor at its default
// size, its analyzer switched on with its button (default settings) while an audio thread feeds
// the effect noise at 48 kHz, the host making its idle call every 16 ms for some seconds of real
// time; the Vst3 cases serve the VST 3 view instead from a run loop that calls the view at once
// for each readable descriptor it registered and its timer every 16 ms (the same goal, and
// how often each call came). "gui_core_percent" is the GUI thread's CPU time over the wall time of those seconds
// (goal: at most 8 % of a core, "goal_met" 1); "repaints_per_second" how often the graph editor
// painted meanwhile. Measured afterwards beside it: "frame_ms" the median full frame of the
// editor, "graph_frame_ms" the median frame with only the analyzer's graph editor dirty and
// "plot_frame_ms" with only its plot's frame dirty, what the analyzer's repaint takes. Then the
// same seconds with the host's window hidden (unmapped, as hosts hide a closed plug-in window
// and keep the editor): "hidden_gui_core_percent" and "hidden_repaints_per_second" (goal: no
// repaint at all), and the repaints of the first idles after it shows again.
// On the X display when there is one, and headless (its clock moved with the real one).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/editor/ProductEditorBench.h"
#include "bench/gui/BenchReference.h"
#include "gui/graphs/YGraphEditor.h"
#include "tests/gui/graphs/PaintCountingGraph.h"

namespace
{
using editorbench::NoiseFeeder;
using editorbench::ProductEditor;

constexpr double GoalPercent = 8.0;
constexpr double MeasuredSeconds = 4.0;
constexpr auto HostPeriod = std::chrono::milliseconds(16);

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Measured
{
    double percent = 0.0;
    int64_t painted = 0;
    double wall = 0.0;
};

// The host's idle call every 16 ms for the measured seconds.
Measured IdleFor(ProductEditor& editor, const PaintCountingGraph& paints)
{
    Measured measured;
    const int64_t paintsBefore = paints.paints;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    auto next = start;
    while (std::chrono::steady_clock::now() - start <
           std::chrono::duration<double>(MeasuredSeconds))
    {
        next += HostPeriod;
        editor.ServeUntil(next);
    }
    const double cpu = ThreadSeconds() - cpuStart;
    measured.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.percent = 100.0 * cpu / measured.wall;
    measured.painted = paints.paints - paintsBefore;
    return measured;
}

void AnalyzerIdle(benchmark::State& state, ProductEditor::Backend backend,
                  ProductEditor::Entry entry)
{
    // Before the editor: it outlives the graph editor it counts the paints of.
    PaintCountingGraph paints;
    ProductEditor editor(backend, YSize{0, 0}, entry);
    YGraphEditor* graph = editorbench::ShownGraphEditor(state, editor);
    if (graph == nullptr)
        return;
    graph->AddGraph(&paints, false);
    NoiseFeeder noise(editor);
    editor.Click("Analyzer");
    editor.Settle();

    Measured shown;
    Measured hidden;
    int64_t reshown = 0;
    int64_t descriptorCalls = 0;
    int64_t timerCalls = 0;
    int64_t descriptorPaints = 0;
    int64_t timerPaints = 0;
    editor.CountPaints(&paints.paints);
    for (auto _ : state)
    {
        const int64_t descriptorsBefore = editor.DescriptorCalls();
        const int64_t timersBefore = editor.TimerCalls();
        const int64_t descriptorPaintsBefore = editor.DescriptorPaints();
        const int64_t timerPaintsBefore = editor.TimerPaints();
        shown = IdleFor(editor, paints);
        descriptorCalls = editor.DescriptorCalls() - descriptorsBefore;
        timerCalls = editor.TimerCalls() - timersBefore;
        descriptorPaints = editor.DescriptorPaints() - descriptorPaintsBefore;
        timerPaints = editor.TimerPaints() - timerPaintsBefore;
        editor.ShowHost(false);
        hidden = IdleFor(editor, paints);
        const int64_t before = paints.paints;
        editor.ShowHost(true);
        reshown = paints.paints - before;
    }
    const double percent = shown.percent;
    const double wall = shown.wall;
    const int64_t painted = shown.painted;
    const double frame = MedianSeconds([&] { editor.Repaint(editor.Window()); });
    const double graphFrame = MedianSeconds([&] { editor.Repaint(*graph); });
    const double plotFrame = MedianSeconds(
        [&]
        {
            graph->InvalidateRect(graph->GetFrameRect());
            graph->UpdateWindow();
        });
    const YSize size = editor.Window().GetCurrentSize();
    const bool met = percent <= GoalPercent;
    double load[3] = {};
    const int loads = getloadavg(load, 3);
    const bool hiddenMet = hidden.painted == 0;
    std::printf("AnalyzerIdle/%s%s: GUI thread %.2f %% of a core (goal <= %.0f %%: %s), %.1f graph "
                "repaints a second, full frame %.3f ms, graph frame %.3f ms, plot frame %.3f ms, "
                "%d x %d, machine load %.2f; host window hidden: %.2f %% of a core, %.1f graph "
                "repaints a second (goal 0: %s), %lld in the idles after it shows again; run loop "
                "calls a second: %.1f for descriptors (%.1f graph repaints), %.1f for the timer "
                "(%.1f graph repaints)\n",
                entry == ProductEditor::Entry::Vst3 ? "Vst3" : "",
                backend == ProductEditor::Backend::Display ? "Display" : "Headless", percent,
                GoalPercent, met ? "met" : "NOT MET", double(painted) / wall, frame * 1e3,
                graphFrame * 1e3, plotFrame * 1e3, size.width, size.height,
                loads > 0 ? load[0] : -1.0, hidden.percent, double(hidden.painted) / hidden.wall,
                hiddenMet ? "met" : "NOT MET", static_cast<long long>(reshown),
                double(descriptorCalls) / wall, double(descriptorPaints) / wall,
                double(timerCalls) / wall, double(timerPaints) / wall);
    state.counters["gui_core_percent"] = percent;
    state.counters["goal_met"] = met ? 1.0 : 0.0;
    state.counters["repaints_per_second"] = double(painted) / wall;
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["graph_frame_ms"] = graphFrame * 1e3;
    state.counters["plot_frame_ms"] = plotFrame * 1e3;
    state.counters["hidden_gui_core_percent"] = hidden.percent;
    state.counters["hidden_repaints_per_second"] = double(hidden.painted) / hidden.wall;
    state.counters["hidden_goal_met"] = hiddenMet ? 1.0 : 0.0;
    state.counters["repaints_after_showing"] = static_cast<double>(reshown);
    state.counters["descriptor_calls_per_second"] = double(descriptorCalls) / wall;
    state.counters["timer_calls_per_second"] = double(timerCalls) / wall;
    state.counters["descriptor_repaints_per_second"] = double(descriptorPaints) / wall;
    state.counters["timer_repaints_per_second"] = double(timerPaints) / wall;
    state.counters["blocks_fed"] = static_cast<double>(noise.Blocks());
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
}
} // namespace

BENCHMARK_CAPTURE(AnalyzerIdle, Display, ProductEditor::Backend::Display,
                  ProductEditor::Entry::Vst2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyzerIdle, Headless, ProductEditor::Backend::Headless,
                  ProductEditor::Entry::Vst2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyzerIdle, Vst3Display, ProductEditor::Backend::Display,
                  ProductEditor::Entry::Vst3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnalyzerIdle, Vst3Headless, ProductEditor::Backend::Headless,
                  ProductEditor::Entry::Vst3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
