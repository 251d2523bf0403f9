// The equalizer's response graph redrawn in a 560 x 300 plot: the copy of the published
// filters, one curve value per column, the fill and the line. "frame_ms" is the median
// paint. Goals: 8 bands in the linear-phase mode (1) within 3 ms of the 16 ms frame; the
// stress case of 8 bands with 16 harmonics each (up to 308 sections) in the normal mode
// (0) within 6 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "editor/equalizer/YEqShapeGraph.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"
#include "tests/editor/CurveTestSupport.h"

namespace
{
using namespace yeqtest;

void Measure(benchmark::State& state, EqualizerEffect& effect)
{
    GraphBenchStyle style;
    YGraphEditor editor(nullptr, "Editor");
    editor.SetStyle(&style);
    editor.SetOptions(0);
    editor.StoreSize(YSize{570, 310});
    editor.UpdateVisibleRect();
    YEqualizerCurveGraph curve(&effect.equalizer);
    editor.AddGraph(&curve, true);
    YBitmap target;
    target.Create(YSize{570, 310});
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    drawer.SetTarget(&resources);
    const auto frame = [&]
    {
        drawer.SetClipRectangle(YRectangle{0, 0, 569, 309});
        drawer.FillRectangle(YRectangle{0, 0, 569, 309}, YColor{64, 0, 0, 255}, YColorOp::Copy);
        curve.Paint(editor, drawer);
    };
    for (auto _ : state)
        frame();
    state.counters["frame_ms"] = MedianSeconds(frame) * 1000;
    state.counters["sections"] = curve.Copy().main.count;
    state.counters["plot_width"] = editor.GetPlotArea().Width();
}

void ResponseGraph8BandsLinearPhase(benchmark::State& state)
{
    EqualizerEffect effect;
    effect.Prepare(1);
    SetEightBands(effect);
    Measure(state, effect);
}

void ResponseGraph8BandsOf16HarmonicsNormal(benchmark::State& state)
{
    EqualizerEffect effect;
    effect.Prepare(0);
    SetEightBands(effect);
    for (int32_t i = 0; i < 8; ++i)
    {
        Band band =
            MakeBand(FilterType::Peak, 40.0 * std::pow(1.5, i), i % 2 == 0 ? 6.0 : -6.0, 2.0);
        band.harmonicsDepth = 0.8;
        band.harmonicsMaxCount = 16;
        band.harmonicsSemitones = 2.0;
        effect.SetBand(i, band);
    }
    Measure(state, effect);
}
} // namespace

BENCHMARK(ResponseGraph8BandsLinearPhase)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResponseGraph8BandsOf16HarmonicsNormal)->Unit(benchmark::kMicrosecond);
