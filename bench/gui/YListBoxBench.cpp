// A plain list box of 100 or 100,000 items in a 300 x 560 client, fixed rows of the
// default height or measured rows (itemHeight 0):
//
// ScrollAndPaint: the scroll bar moved to a random position, then the whole view
//   painted into a bitmap; "ratio" is over the same rows filled straight with the
//   drawer (what the rows' drawing amounts to while contents draw nothing).
// PageDownAndPaint: a Page Down key, then the whole view painted.
// Actualise: the list brought up to date alone.
//
// Goal: each frame well within 16 ms, and no slower with 100,000 items than with 100.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/gui/BenchReference.h"
#include "bench/gui/ListBenchStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/lists/YListBox.h"

namespace
{

using ListBench::BarWidth;
using ListBench::BenchStyle;

struct Scene
{
    Scene(int32_t count, bool measured) : list(nullptr, "List")
    {
        list.SetStyle(&style);
        for (int32_t i = 0; i < count; ++i)
            list.AddItem(new YListBoxItem(
                YContent::FromText(YString::FromInteger(i), YContentData::SingleLine)));
        // The style came after the constructor read the default row height.
        list.itemHeight = measured ? 0 : style.GetSize(YStyleSizeDefaultListBoxItemHeight);
        list.StoreSize(YSize{300 + BarWidth, 560});
        list.UpdateMinimalSizes();
        list.UpdateVisibleRect();
        target.Create(YSize{300 + BarWidth, 560});
        drawer.SetTargetBitmap(&target);
    }
    void Paint()
    {
        drawer.SetClipRectangle(YRectangle{0, 0, 300 + BarWidth - 1, 559});
        list.Paint(drawer);
    }

    BenchStyle style;
    YListBox list;
    YBitmap target;
    YDrawerToYBitmap drawer;
};

void ScrollAndPaint(benchmark::State& state)
{
    Scene scene(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> position(0, scene.list.GetCount() - 1);
    const auto frame = [&]
    {
        scene.list.scrollBar->position = position(random);
        scene.list.ScrollBarChanged(YOnNotifyParams{});
        scene.Paint();
    };
    for (auto _ : state)
        frame();
    // The same rows filled straight, as many as the view shows.
    const auto rows = [&]
    {
        for (int32_t k = 0; k < scene.list.visibleCount; ++k)
        {
            const YRectangle r{0, 20 * k, 299, 20 * k + 19};
            scene.drawer.FillRectangle(r, BenchStyle::Row, YColorOp::Copy);
        }
    };
    const double ours = MedianSeconds(frame);
    state.counters["ratio"] = ours / MedianSeconds(rows);
    state.counters["frame_ms"] = ours * 1000;
}

void PageDownAndPaint(benchmark::State& state)
{
    Scene scene(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    YControlEvent key;
    key.code = YControlEvent::KeyPress;
    key.key = 34;
    for (auto _ : state)
    {
        if (scene.list.current >= scene.list.GetCount() - 30)
            scene.list.SetCurrentIndex(0, false);
        scene.list.OnEvent(key);
        scene.Paint();
    }
}

void Actualise(benchmark::State& state)
{
    Scene scene(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        scene.list.Actualise();
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t measured : {0, 1})
        for (int64_t count : {100, 100000})
            bench->Args({count, measured});
    bench->ArgNames({"items", "measured"});
}

BENCHMARK(ScrollAndPaint)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageDownAndPaint)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Actualise)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

} // namespace
