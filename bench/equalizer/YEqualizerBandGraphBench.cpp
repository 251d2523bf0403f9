// One paint of the equalizer's 560 x 300 graph editor: the log frequency and +-24 dB axes
// with their grid, the filled response curve of 8 bands, the 8 band points with their
// width handles and 16 named frequency areas on three rows behind them, into a bitmap, with DejaVu
// Sans at 11 pixels. "frame_ms" is the median paint.
//
// Goal: within 4 ms of the 16 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "editor/equalizer/YEqShapeGraph.h"
#include "editor/equalizer/YAreasGraph.h"
#include "editor/equalizer/YEqualizerBandGraph.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphEditor.h"
#include "tests/editor/CurveTestSupport.h"

namespace
{
void EqualizerGraphPaint560(benchmark::State& state)
{
    yeqtest::EqualizerEffect effect;
    effect.Prepare(1);
    yeqtest::SetEightBands(effect);
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YEqualizerCurveGraph curve(&effect.equalizer);
    curve.fill = true;
    YEqualizerBandGraph bands;
    YBindBandGraph(bands, effect.equalizer);
    YFrequencyAreas& areas = effect.equalizer.areas;
    for (int32_t i = 0; i < 16; ++i)
    {
        auto* area = new YFrequencyAreas::Item();
        area->fromLog = low + 3.0 * i / 16.0;
        area->toLog = area->fromLog + 3.0 / 16.0;
        area->row = i % 3;
        area->name = YString::Concat(YString::FromLiteral("Area "), YString::FromInteger(i));
        areas.items.Add(area);
    }
    YAreasGraphT<YValueFrequencyLog> areasGraph(&areas);

    GraphBenchStyle style;
    YGraphEditor editor(nullptr, "Editor");
    editor.SetStyle(&style);
    YAxisRendererFrequencyLog frequencies(low, high);
    YAxisRendererVolumedBValues decibels;
    decibels.SetRange(-24, 24, 6, true);
    editor.bottomRenderer = &frequencies;
    editor.leftRenderer = &decibels;
    editor.StoreSize(YSize{560, 300});
    editor.AddGraph(&curve, false);
    editor.AddGraph(&bands, true);
    editor.AddGraph(&areasGraph, false);
    editor.UpdateVisibleRect();
    YBitmap target;
    target.Create(YSize{560, 300});
    GraphBenchResources resources;
    resources.stateAlpha = 255;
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
}
} // namespace

BENCHMARK(EqualizerGraphPaint560)->Unit(benchmark::kMicrosecond);
