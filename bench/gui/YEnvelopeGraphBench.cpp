// One frame of the envelope graph: a 560 x 560 plot with an envelope of 200 points (every
// segment type, smoothing on the corners), painted as the editor paints it: copy, compile,
// one sample per column, the gradient fill, the curve, the dots, controllers and circles.
// Beside it, cairo filling the same sampled curve to the baseline and stroking it one pixel
// wide on a 560 x 560 ARGB32 surface ("ratio", ours over cairo; "cairo_ms"). Goal: a frame
// well within 2 ms of the 16 ms budget. Built without cairo the row runs alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "dsp/envelope/YEnvelopeComputer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/shapes/YEnvelopeGraph.h"

#if VELLUMBRA_BENCH_CAIRO
#include "bench/gui/CairoCanvas.h"
#endif

namespace
{
constexpr int32_t Side = 560;
constexpr int32_t PointCount = 200;

void FillEnvelope(YEnvelope& envelope)
{
    envelope.Points.Clear();
    for (int32_t i = 0; i < PointCount; ++i)
    {
        auto* p = new YEnvelope::Point(i / double(PointCount - 1),
                                       0.5 + 0.4 * std::sin(i * 0.37) * std::cos(i * 0.05));
        p->Type = i % YEnvelope::PointTypeCount;
        p->CurvatureX = 0.3 * std::sin(i * 1.3);
        p->CurvatureY = 0.5 * std::cos(i * 0.7);
        p->SmoothX1 = (i % 3) * 0.3;
        p->SmoothX2 = (i % 5) * 0.2;
        p->Flags = i % 4 == 0 ? uint8_t(YEnvelope::Proportional) : uint8_t(0);
        envelope.Points.Add(p);
    }
}

void EnvelopeGraphFrame560(benchmark::State& state)
{
    GraphBenchStyle style;
    YGraphEditor editor(nullptr, "Editor");
    editor.SetStyle(&style);
    editor.SetOptions(0);
    editor.StoreSize(YSize{Side + 10, Side + 10});
    editor.UpdateVisibleRect();
    YBitmap target;
    target.Create(YSize{Side + 10, Side + 10});
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    drawer.SetTarget(&resources);
    YEnvelopeGraph graph;
    FillEnvelope(*graph.GetEnvelope());
    editor.AddGraph(&graph, true);
    graph.UpdateMapping(editor);
    const YRectangle all{0, 0, target.GetWidth() - 1, target.GetHeight() - 1};
    const auto ours = [&]
    {
        drawer.SetClipRectangle(all);
        drawer.FillRectangle(all, YColor{64, 0, 0, 255}, YColorOp::Copy);
        graph.Paint(editor, drawer);
    };
    const YRectangle& plot = editor.GetPlotArea();
    state.counters["plot_width"] = plot.Width();
    state.counters["plot_height"] = plot.Height();
#if VELLUMBRA_BENCH_CAIRO
    std::vector<double> samples(Side);
    {
        YEnvelopeComputer computer;
        computer.Compile(*graph.GetEnvelope());
        computer.RenderDouble(samples.data(), 0.0, 1.0 / Side, Side);
    }
    CairoCanvas canvas(Side, Side);
    cairo_t* cr = canvas.cr;
    auto row = [](double y) { return (Side - 1) * (1.0 - y); };
    const auto reference = [&]
    {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0.25, 0.0, 0.0, 1.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_move_to(cr, 0.0, row(0.0));
        for (int32_t i = 0; i < Side; ++i)
            cairo_line_to(cr, i, row(samples[size_t(i)]));
        cairo_line_to(cr, Side - 1, row(0.0));
        cairo_close_path(cr);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, Side);
        cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, 100.0 / 256.0);
        cairo_pattern_add_color_stop_rgba(gradient, 1, 0.5, 0.5, 0.5, 100.0 / 256.0);
        cairo_set_source(cr, gradient);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
        cairo_move_to(cr, 0.0, row(samples[0]));
        for (int32_t i = 1; i < Side; ++i)
            cairo_line_to(cr, i, row(samples[size_t(i)]));
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 200.0 / 256.0);
        cairo_stroke(cr);
        cairo_surface_flush(canvas.surface);
    };
    MeasureBesideReference(state, ours, reference, Side, "cairo_ms");
#else
    for (auto _ : state)
        ours();
#endif
    state.counters["frame_ms"] = MedianSeconds(ours) * 1000;
}
} // namespace

BENCHMARK(EnvelopeGraphFrame560)->Unit(benchmark::kMicrosecond);
