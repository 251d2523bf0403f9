// One frame of the analyzer's graph editor at 560 x 300 into a bitmap, as its paint runs on
// the GUI thread: every shown curve brought up to date (read-out, prefilter, release,
// smoothing), the normalisation level, the axes and labels, the curves with their fills,
// peak labels and colour bars. "Average" and "Maximum (infinite)" on, "Decay" 0.5, smoothing
// width 10, of two tones over noise; and the default set-up in the "Left and right" mode.
// Beside the first, in the same run, cairo drawing the same two curves as 560-point
// anti-aliased paths with their fills and 560 one-pixel colour-bar rectangles on a 560 x 300
// ARGB32 surface ("ratio", ours over cairo; "cairo_ms"). Goal: a frame under 3 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "analyzer/display/YSpectralAnalyzerGraphEditor.h"
#include "analyzer/display/YSpectralAnalyzerGraphsT.h"
#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "gui/drawing/YDrawerToYBitmap.h"

#include "bench/gui/CairoCanvas.h"

namespace
{
using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Display = YSpectralAnalyzerGraphsT<float, 1024>;

constexpr int32_t Width = 560;
constexpr int32_t Height = 300;
constexpr double Rate = 48000.0;

// The analyzer fed two tones over noise, its display half and its editor painting into a
// bitmap of the editor's size, in no window.
struct Frame
{
    explicit Frame(bool leftAndRight)
    {
        Analyzer::Settings& s = analyzer.GetSettings();
        if (leftAndRight)
        {
            s.channelMode = YSpectralAnalyzerChannelLeftAndRight;
        }
        else
        {
            Analyzer::ProcessorOptions& infinite = s.processors[Analyzer::ProcessorMaximumInfinite];
            infinite.enabled = true;
            infinite.peaks = true;
            infinite.fill = true;
            infinite.showColorValues = true;
            s.decay = 0.5;
        }
        analyzer.SetDisplay(&display);
        editor = display.CreateGraphEditor(nullptr);
        editor->SetStyle(&style);
        editor->StoreSize(YSize{Width, Height});
        editor->UpdateVisibleRect();
        analyzer.ApplySettings(Rate, true);
        Feed(1.0);
        target.Create(YSize{Width, Height});
        drawer.SetTargetBitmap(&target);
        drawer.SetTarget(&resources);
    }
    ~Frame()
    {
        analyzer.SetDisplayAttached(false);
        delete editor;
        analyzer.SetDisplay(nullptr);
    }
    void Feed(double seconds)
    {
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 0.003f);
        std::vector<float> left(4800), right(4800);
        for (int32_t block = 0; block < int32_t(seconds * 10); ++block)
        {
            for (size_t i = 0; i < left.size(); ++i, ++n)
            {
                const double t = double(n) / Rate;
                left[i] = float(0.25 * std::sin(2.0 * M_PI * 440.0 * t) +
                                0.05 * std::sin(2.0 * M_PI * 3000.0 * t)) +
                          noise(random);
                right[i] = 0.5f * left[i];
            }
            const float* channels[2] = {left.data(), right.data()};
            analyzer.Feed(channels, int32_t(left.size()), 2);
        }
    }
    void Paint()
    {
        const YRectangle all{0, 0, Width - 1, Height - 1};
        drawer.SetClipRectangle(all);
        drawer.FillRectangle(all, YColor{64, 0, 0, 255}, YColorOp::Copy);
        editor->Paint(drawer);
    }

    Analyzer analyzer;
    Display display{analyzer};
    Display::CustomGraphEditor* editor = nullptr;
    GraphBenchStyle style;
    YBitmap target;
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    int64_t n = 0;
};

void Counters(benchmark::State& state, Frame& frame)
{
    const YRectangle& plot = frame.editor->GetPlotArea();
    state.counters["plot_width"] = plot.Width();
    state.counters["plot_height"] = plot.Height();
    state.counters["frame_ms"] = MedianSeconds([&] { frame.Paint(); }) * 1000;
}

void AnalyzerFrameAverageAndInfiniteMaximum(benchmark::State& state)
{
    Frame frame(false);
    frame.Paint();
    Counters(state, frame);
    // The two curves as the last frame sampled them, one value per column, 0 to 1.
    std::vector<double> curves[2];
    for (int32_t c = 0; c < 2; ++c)
    {
        const auto& graph = frame.display.GetProcessorGraph(c == 0 ? 0 : 3, 0);
        for (int32_t i = 0; i < Width; ++i)
            curves[c].push_back(std::clamp(graph.GetValue(i / double(Width - 1)), 0.0, 1.0));
    }
    CairoCanvas canvas(Width, Height);
    cairo_t* cr = canvas.cr;
    const auto row = [](double level) { return (Height - 1) * (1.0 - level); };
    const auto reference = [&]
    {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 0.25, 0.0, 0.0, 1.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const std::vector<double>& curve : curves)
        {
            cairo_move_to(cr, 0.0, row(0.0));
            for (int32_t i = 0; i < Width; ++i)
                cairo_line_to(cr, i, row(curve[size_t(i)]));
            cairo_line_to(cr, Width - 1, row(0.0));
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.0, 0.0, 0.7, 100.0 / 256.0);
            cairo_fill(cr);
            cairo_move_to(cr, 0.0, row(curve[0]));
            for (int32_t i = 1; i < Width; ++i)
                cairo_line_to(cr, i, row(curve[size_t(i)]));
            cairo_set_source_rgba(cr, 0.0, 0.0, 0.7, 1.0);
            cairo_stroke(cr);
        }
        // The colour bar: one rectangle per column in the colour of its level.
        for (int32_t i = 0; i < Width; ++i)
        {
            const double v = curves[0][size_t(i)];
            cairo_rectangle(cr, i, Height - 10, 1, 10);
            cairo_set_source_rgba(cr, v, 1.0 - v, 0.5, 1.0);
            cairo_fill(cr);
        }
        cairo_surface_flush(canvas.surface);
    };
    MeasureBesideReference(
        state, [&] { frame.Paint(); }, reference, Width, "cairo_ms");
}

void AnalyzerFrameDefaultsLeftAndRight(benchmark::State& state)
{
    Frame frame(true);
    frame.Paint();
    Counters(state, frame);
    for (auto _ : state)
        frame.Paint();
}
} // namespace

BENCHMARK(AnalyzerFrameAverageAndInfiniteMaximum)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalyzerFrameDefaultsLeftAndRight)->Unit(benchmark::kMicrosecond);
