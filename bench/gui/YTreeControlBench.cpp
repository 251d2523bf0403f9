// A tree of 100,000 shown nodes (1,000 open folders of 100 leaves each under a hidden
// root) in a 300 x 560 client:
//
// ScrollAndPaint: the scroll bar moved to a random position, then the whole view
//   painted into a bitmap; "ratio" is over the same rows filled straight with the
//   drawer (what the rows' drawing amounts to while contents draw nothing).
// EndAndPaint: the End key from the first node (the view jumps to the last page), then
//   the whole view painted.
// Actualise: the tree brought up to date alone (every shown node counted).
//
// Goal: each frame within 16 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/gui/BenchReference.h"
#include "bench/gui/ListBenchStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/lists/YTreeControl.h"

namespace
{

using ListBench::BarWidth;

using ListBench::TreeBenchStyle;

struct Scene
{
    Scene() : tree(nullptr, "Tree")
    {
        tree.SetStyle(&style);
        tree.itemHeight = 20;
        tree.SetFlag(YTreeControl::ShowRoot, false);
        auto* root = new YTreeControlItem();
        for (int32_t f = 0; f < 1000; ++f)
        {
            YTreeControlItem* folder = root->AddChild(YString::FromInteger(f));
            for (int32_t i = 0; i < 99; ++i)
                folder->AddChild(YString::FromInteger(i));
        }
        tree.SetRoot(root);
        tree.StoreSize(YSize{300 + BarWidth, 560});
        tree.UpdateMinimalSizes();
        tree.UpdateVisibleRect();
        // As in a shown window, whose layout pass has run once.
        tree.Flags().SetVisibleRectsValid(true);
        target.Create(YSize{300 + BarWidth, 560});
        drawer.SetTargetBitmap(&target);
    }
    void Paint()
    {
        drawer.SetClipRectangle(YRectangle{0, 0, 300 + BarWidth - 1, 559});
        tree.Paint(drawer);
    }

    TreeBenchStyle style;
    YTreeControl tree;
    YBitmap target;
    YDrawerToYBitmap drawer;
};

void TreeScrollAndPaint(benchmark::State& state)
{
    Scene scene;
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> position(0, scene.tree.shownCount - 1);
    const auto frame = [&]
    {
        scene.tree.scrollBar->position = position(random);
        scene.tree.ScrollBarChanged(YOnNotifyParams{});
        scene.Paint();
    };
    for (auto _ : state)
        frame();
    const auto rows = [&]
    {
        for (int32_t k = 0; k <= scene.tree.visibleRows; ++k)
        {
            const YRectangle r{0, 20 * k, 299, 20 * k + 19};
            scene.drawer.FillRectangle(r, TreeBenchStyle::Row, YColorOp::Copy);
        }
    };
    const double ours = MedianSeconds(frame);
    state.counters["ratio"] = ours / MedianSeconds(rows);
    state.counters["frame_ms"] = ours * 1000;
    state.counters["shown"] = scene.tree.shownCount;
}

void TreeEndAndPaint(benchmark::State& state)
{
    Scene scene;
    YControlEvent end;
    end.code = YControlEvent::KeyPress;
    end.key = 35;
    YControlEvent home = end;
    home.key = 36;
    for (auto _ : state)
    {
        scene.tree.OnEvent(end);
        scene.Paint();
        state.PauseTiming();
        scene.tree.OnEvent(home);
        state.ResumeTiming();
    }
}

void TreeActualise(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.tree.Actualise();
}

BENCHMARK(TreeScrollAndPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeEndAndPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(TreeActualise)->Unit(benchmark::kMicrosecond);

} // namespace
