// One paint of a 560 x 300 graph editor with a log frequency axis and a +-24 dB axis, the
// full major and minor grid, and no graphs, into a bitmap, with DejaVu Sans at 11 pixels
// for the labels. "frame_ms" is the median paint.
//
// Goal: within 2 ms of the 16 ms frame, so that the graphs keep the rest.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphEditor.h"

namespace
{
void GraphEditorPaint560(benchmark::State& state)
{
    GraphBenchStyle style;
    YGraphEditor editor(nullptr, "Editor");
    editor.SetStyle(&style);
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YAxisRendererFrequencyLog frequencies(low, high);
    YAxisRendererVolumedBValues decibels;
    decibels.SetRange(-24, 24, 6, true);
    editor.bottomRenderer = &frequencies;
    editor.leftRenderer = &decibels;
    editor.StoreSize(YSize{560, 300});
    editor.UpdateVisibleRect();
    YBitmap target;
    target.Create(YSize{560, 300});
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    drawer.SetTarget(&resources);
    const auto frame = [&]
    {
        drawer.SetClipRectangle(YRectangle{0, 0, 559, 299});
        drawer.FillRectangle(YRectangle{0, 0, 559, 299}, YColor{64, 0, 0, 255}, YColorOp::Copy);
        editor.Paint(drawer);
    };
    for (auto _ : state)
        frame();
    state.counters["frame_ms"] = MedianSeconds(frame) * 1000;
    state.counters["grid_lines"] =
        double(editor.xGridPositions.size() + editor.yGridPositions.size());
}
} // namespace

BENCHMARK(GraphEditorPaint560)->Unit(benchmark::kMicrosecond);
