// The product's editor at 560 x 560 on the headless backend while an audio thread feeds the
// effect noise at 48 kHz, its analyzer switched on with its button: a full frame (the whole
// window invalidated, painted into its back buffer and presented) and the usual frame (only
// the graph editor dirty), each beside pixman compositing one opaque 560 x 560 image in the
// same run, the floor of writing every pixel once ("ratio", "best_ratio"). Goal: a full frame
// within 16 ms ("frame_ms" is the median). The usual frame is skipped while the editor shows
// no graph editor.
#include <benchmark/benchmark.h>

#include "bench/editor/ProductEditorBench.h"
#include "bench/gui/BenchReference.h"
#include "gui/graphs/YGraphEditor.h"

namespace
{
using editorbench::NoiseFeeder;
using editorbench::PixmanFloor;
using editorbench::ProductEditor;

// Switches the analyzer on (it starts off) with its button and lets it take in the noise.
void ShowAnalyzer(ProductEditor& editor)
{
    editor.Click("Analyzer");
    editor.Settle();
}

void Frame(benchmark::State& state, YControl& dirty, ProductEditor& editor,
           const NoiseFeeder& noise)
{
    PixmanFloor floor(YSize{560, 560});
    const auto frame = [&] { editor.Repaint(dirty); };
    MeasureBesidePixman(
        state, frame, [&] { floor.Composite(); }, 560 * 560);
    state.counters["frame_ms"] = MedianSeconds(frame) * 1e3;
    const YSize size = dirty.GetCurrentSize();
    state.counters["dirty_width"] = size.width;
    state.counters["dirty_height"] = size.height;
    state.counters["blocks_fed"] = static_cast<double>(noise.Blocks());
    state.counters["colours"] = editor.ShownColours();
}

void FullFrame560(benchmark::State& state)
{
    ProductEditor editor(ProductEditor::Backend::Headless, YSize{560, 560});
    if (!editor.Ready())
    {
        state.SkipWithError(editor.Why().c_str());
        return;
    }
    NoiseFeeder noise(editor);
    ShowAnalyzer(editor);
    Frame(state, editor.Window(), editor, noise);
}

void UsualFrame560(benchmark::State& state)
{
    ProductEditor editor(ProductEditor::Backend::Headless, YSize{560, 560});
    YGraphEditor* graph = editorbench::ShownGraphEditor(state, editor);
    if (graph == nullptr)
        return;
    NoiseFeeder noise(editor);
    ShowAnalyzer(editor);
    Frame(state, *graph, editor, noise);
}
} // namespace

BENCHMARK(FullFrame560)->Unit(benchmark::kMillisecond);
BENCHMARK(UsualFrame560)->Unit(benchmark::kMillisecond);
