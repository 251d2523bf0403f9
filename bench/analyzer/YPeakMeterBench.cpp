// One frame of the side panel's four meters, as their paint runs on the GUI thread: each
// meter brings its values to its eight 200-pixel bars and its label, then every bar paints
// its faint background and its level and peak ranges into a bitmap. The meters are fed a
// loud block and some decay first, so that levels, held peaks and labels are all shown.
// Goal: a frame under 0.5 ms.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/display/meters/YPeakMeter.h"
#include "bench/gui/BenchReference.h"
#include "bench/gui/GraphBenchSupport.h"
#include "gui/drawing/YDrawerToYBitmap.h"

namespace
{
using Meters = YSidePanelMeters;

constexpr int32_t Channels = 8;
constexpr int32_t BarHeight = 200;
constexpr int32_t BarWidth = 10;

struct MeterFrame
{
    MeterFrame()
    {
        items[0] = std::make_unique<Meters::PeakMeter>(nullptr, YString::FromLiteral("In"));
        items[1] = std::make_unique<Meters::PeakMeter>(nullptr, YString::FromLiteral("Side"));
        items[2] = std::make_unique<Meters::PeakMeter>(nullptr, YString::FromLiteral("Out"));
        items[3] = std::make_unique<Meters::GainReductionMeterLogarithmic>(
            nullptr, YString::FromLiteral("R"), 5);
        std::vector<float> loud(441), quiet(441);
        for (size_t i = 0; i < loud.size(); ++i)
        {
            loud[i] = (i % 2 == 0 ? 0.9f : -0.7f);
            quiet[i] = 0.1f * loud[i];
        }
        for (auto& item : items)
        {
            item->SetStyle(&style);
            YPluginLevelMeter* meter = item->GetLevelMeter();
            meter->SetChannelCount(Channels);
            meter->SetSampleRate(44100.0, nullptr);
            for (int32_t c = 0; c < Channels; ++c)
            {
                item->GetBar(c)->StoreSize(YSize{BarWidth, BarHeight});
                meter->FeedSamples(c, loud.data(), int32_t(loud.size()));
                for (int32_t b = 0; b < 10; ++b)
                    meter->FeedSamples(c, quiet.data(), int32_t(quiet.size()));
            }
        }
        target.Create(YSize{BarWidth, BarHeight});
        drawer.SetTargetBitmap(&target);
        drawer.SetTarget(&resources);
    }
    void Paint()
    {
        const YRectangle all{0, 0, BarWidth - 1, BarHeight - 1};
        for (auto& item : items)
        {
            item->UpdateDisplay();
            item->ShowValues();
            for (int32_t c = 0; c < Channels; ++c)
            {
                drawer.SetClipRectangle(all);
                drawer.FillRectangle(all, YColor{64, 0, 0, 255}, YColorOp::Copy);
                item->GetBar(c)->Paint(drawer);
            }
            // A new maximum each frame, so that the label's text changes too.
            item->ResetMaximum();
            item->GetLevelMeter()->FeedLevel(0, 0.5 + 0.001 * double(++frames % 100), 1);
        }
    }

    // Before the meters, which use it until they go.
    GraphBenchStyle style;
    std::array<std::unique_ptr<Meters::Item>, 4> items;
    YBitmap target;
    GraphBenchResources resources;
    YDrawerToYBitmap drawer;
    int64_t frames = 0;
};

void MeterFrameFourMetersEightChannels(benchmark::State& state)
{
    MeterFrame frame;
    frame.Paint();
    state.counters["frame_ms"] = MedianSeconds([&] { frame.Paint(); }) * 1000;
    for (auto _ : state)
        frame.Paint();
}
} // namespace

BENCHMARK(MeterFrameFourMetersEightChannels)->Unit(benchmark::kMicrosecond);
