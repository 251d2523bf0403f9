// The drawing of a response curve alone: a function graph over 560 precomputed values (an
// 8-band shape between -12 and +12 dB) filled to the 0 dB baseline and stroked one pixel
// wide, anti-aliased, in a 560 x 300 plot, beside cairo filling the same 560-point path to
// the baseline and stroking it one pixel wide on a 560 x 300 ARGB32 surface, in the same
// run ("ratio", ours over cairo; "cairo_ms"). Built without cairo the row runs alone.
//
// And the audio image: 60 s of stereo audio at 48 kHz rendered into a 560 x 200 plot
// ("render_ms", the median render). Goal: within the 16 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "dsp/audiofiles/YAudioData.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YAudioImageGraph.h"
#include "gui/graphs/YFunctionGraph.h"
#include "gui/graphs/YGraphEditor.h"

#if VELLUMBRA_BENCH_CAIRO
#include "bench/gui/CairoCanvas.h"
#endif

namespace
{
constexpr int32_t Width = 560;
constexpr int32_t Height = 300;

// The response of eight bell-shaped bands over log frequency, in dB.
double Shape(double position)
{
    double db = 0.0;
    for (int32_t band = 0; band < 8; ++band)
    {
        const double centre = (band + 0.5) / 8.0;
        const double gain = (band % 2 == 0 ? 1.0 : -1.0) * (3.0 + band);
        db += gain * std::exp(-std::pow((position - centre) * 18.0, 2.0));
    }
    return std::clamp(db, -12.0, 12.0);
}

// A function type over a table of one value per plot column.
class TableFunction : public YGraphWithRangesBase<0, 1, -24, 24>
{
public:
    void Paint(YGraphEditor&, YDrawer&) override {}
    double GetValue(double x) const
    {
        const auto i = static_cast<size_t>(std::clamp(x, 0.0, 1.0) * (values.size() - 1) + 0.5);
        return values[i];
    }
    std::vector<double> values;
};

// An editor whose plot is Width x Height, without labels or zoomers, in no window.
struct Plot
{
    explicit Plot(int32_t height)
    {
        editor.SetStyle(&style);
        editor.SetOptions(0);
        editor.StoreSize(YSize{Width + 10, height + 10});
        editor.UpdateVisibleRect();
        target.Create(YSize{Width + 10, height + 10});
        drawer.SetTargetBitmap(&target);
        drawer.SetTarget(&resources);
    }
    void Clear()
    {
        const YRectangle all{0, 0, target.GetWidth() - 1, target.GetHeight() - 1};
        drawer.SetClipRectangle(all);
        drawer.FillRectangle(all, YColor{64, 0, 0, 255}, YColorOp::Copy);
    }

    GraphBenchStyle style;
    YGraphEditor editor{nullptr, "Editor"};
    YBitmap target;
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
};

void CurveDrawing560(benchmark::State& state)
{
    Plot plot(Height);
    YFunctionGraphT<TableFunction> curve;
    for (int32_t i = 0; i < Width; ++i)
        curve.values.push_back(Shape(i / double(Width - 1)));
    plot.editor.AddGraph(&curve, true);
    const auto ours = [&]
    {
        plot.Clear();
        curve.Paint(plot.editor, plot.drawer);
    };
    const YRectangle& area = plot.editor.GetPlotArea();
    state.counters["plot_width"] = area.Width();
    state.counters["plot_height"] = area.Height();
#if VELLUMBRA_BENCH_CAIRO
    CairoCanvas canvas(Width, Height);
    cairo_t* cr = canvas.cr;
    auto row = [](double db) { return (Height - 1) * (24.0 - db) / 48.0; };
    const auto reference = [&]
    {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0.25, 0.0, 0.0, 1.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_move_to(cr, 0.0, row(0.0));
        for (int32_t i = 0; i < Width; ++i)
            cairo_line_to(cr, i, row(curve.values[size_t(i)]));
        cairo_line_to(cr, Width - 1, row(0.0));
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 100.0 / 256.0);
        cairo_fill(cr);
        cairo_move_to(cr, 0.0, row(curve.values[0]));
        for (int32_t i = 1; i < Width; ++i)
            cairo_line_to(cr, i, row(curve.values[size_t(i)]));
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
        cairo_stroke(cr);
        cairo_surface_flush(canvas.surface);
    };
    MeasureBesideReference(state, ours, reference, Width, "cairo_ms");
#else
    for (auto _ : state)
        ours();
    state.counters["frame_ms"] = MedianSeconds(ours) * 1000;
#endif
}

void AudioImage60sStereo(benchmark::State& state)
{
    constexpr int32_t frames = 60 * 48000;
    YAudioData audio;
    audio.Create(2, 48000.0, frames, true);
    uint32_t noise = 1;
    for (int32_t i = 0; i < frames; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const double envelope = 0.5 + 0.5 * std::sin(i * 2e-5);
        audio.GetChannel(0)[i] = float(envelope * ((noise >> 8) / 8388608.0 - 1.0));
        audio.GetChannel(1)[i] = float(0.8 * std::sin(i * 0.01));
    }
    Plot plot(200);
    YAudioImageGraph graph;
    graph.audio = &audio;
    plot.editor.AddGraph(&graph, true);
    const auto render = [&] { graph.Render(plot.editor); };
    for (auto _ : state)
        render();
    state.counters["render_ms"] = MedianSeconds(render) * 1000;
    state.counters["image_width"] = graph.GetImage().GetWidth();
    state.counters["image_height"] = graph.GetImage().GetHeight();
}
} // namespace

BENCHMARK(CurveDrawing560)->Unit(benchmark::kMicrosecond);
BENCHMARK(AudioImage60sStereo)->Unit(benchmark::kMillisecond);
