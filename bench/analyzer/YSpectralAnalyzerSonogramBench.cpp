// The sonogram in a 560 x 300 plot: a frame with one new row (the block queued as the
// analysis queues it, its row rendered, the 300 rows drawn) and a frame that renders every
// row again (the gain changes between frames), both into a bitmap. Counter: "frame_ms".
#include "analyzer/display/YSpectralAnalyzerSonogram.h"
#include "bench/gui/GraphBenchSupport.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{

using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
using Graphs = YSpectralAnalyzerGraphsT<float, 1024>;
constexpr int32_t Points = 1024;
constexpr int32_t Width = 560;
constexpr int32_t Height = 300;

// Each block a spectrum of a tone over a noise floor, the tone a point higher each time.
class MovingToneSonogram : public Graphs::GraphSonogramBase
{
public:
    void GetValues(float* out) override { std::fill(out, out + Points, 0.0f); }
    void GetBlockValues(Graphs::ChannelAnalysis&, float* out) noexcept override
    {
        std::fill(out, out + Points, 1e-4f);
        const int32_t at = 20 + m_block++ % (Points - 40);
        for (int32_t i = -8; i <= 8; ++i)
            out[at + i] = 0.5f / float(1 + i * i);
    }

private:
    int32_t m_block = 0;
};

struct SonogramPlot
{
    SonogramPlot()
    {
        editor.SetStyle(&style);
        editor.SetOptions(0);
        // The editor keeps a margin of 5 pixels around its plot.
        editor.StoreSize(YSize{Width + 10, Height + 10});
        editor.UpdateVisibleRect();
        target.Create(YSize{Width + 10, Height + 10});
        drawer.SetTargetBitmap(&target);
        drawer.SetTarget(&resources);
        drawer.SetClipRectangle(YRectangle{0, 0, Width + 9, Height + 9});
        analyzer.SetDisplayFloor(-90.0);
        sonogram.source = &analyzer;
        sonogram.slope = &slope;
        sonogram.gain = &gain;
        sonogram.Paint(editor, drawer);
        for (int32_t i = 0; i < Height; ++i)
            sonogram.OnBlock(analyzer.GetChannelAnalysis(0));
        sonogram.Paint(editor, drawer);
    }

    GraphBenchStyle style;
    YGraphEditor editor{nullptr, "Editor"};
    YBitmap target;
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    Analyzer analyzer;
    MovingToneSonogram sonogram;
    double slope = 3.0;
    double gain = 0.0;
};

template <typename Frame> void Measure(benchmark::State& state, SonogramPlot& plot, Frame&& frame)
{
    const YRectangle& area = plot.editor.GetPlotArea();
    state.counters["plot_width"] = area.Width();
    state.counters["plot_height"] = area.Height();
    double seconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["frame_ms"] = frames > 0 ? seconds * 1000.0 / double(frames) : 0.0;
}

void SonogramFrameWithOneNewRow(benchmark::State& state)
{
    SonogramPlot plot;
    Measure(state, plot,
            [&]
            {
                plot.sonogram.OnBlock(plot.analyzer.GetChannelAnalysis(0));
                plot.sonogram.Paint(plot.editor, plot.drawer);
            });
}

void SonogramFullRerender(benchmark::State& state)
{
    SonogramPlot plot;
    Measure(state, plot,
            [&]
            {
                plot.gain = plot.gain == 0.0 ? 1.0 : 0.0;
                plot.sonogram.Paint(plot.editor, plot.drawer);
            });
}

} // namespace

BENCHMARK(SonogramFrameWithOneNewRow)->Unit(benchmark::kMillisecond);
BENCHMARK(SonogramFullRerender)->Unit(benchmark::kMillisecond);
