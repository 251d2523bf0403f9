// A popup menu of 500 items, each a styled-text row of an icon cell and a text (as preset
// menus are), in a work area of 1920 x 1040:
//
// RelayoutAndPaint: the menu's layout (every item measured, the columns found) and then
//   the paint of the whole menu into a bitmap, as the first frame of a shown menu.
//
// Goal: one frame, 16 ms.
#include <benchmark/benchmark.h>

#include "bench/gui/ListBenchStyle.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/menus/YMenu.h"

namespace
{

void RelayoutAndPaint(benchmark::State& state)
{
    ListBench::BenchStyle style;
    YMenu menu(nullptr, "Bench");
    menu.GetMenuWindow()->SetStyle(&style);
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < count; ++i)
        menu.AddItem(new YMenuItem(YString::Concat("Preset ", YString::FromInteger(i)),
                                   i % YStdIconCount, i));
    YBitmap target;
    YDrawerToYBitmap drawer;
    for (auto _ : state)
    {
        menu.Relayout();
        // The window is not shown here: its frame and the list's rectangles by hand.
        menu.StoreSize(menu.GetMenuWindow()->GetCurrentSize());
        menu.UpdateVisibleRect();
        const YSize size = menu.GetCurrentSize();
        if (target.GetWidth() != size.width || target.GetHeight() != size.height)
        {
            target.Create(size);
            drawer.SetTargetBitmap(&target);
        }
        drawer.SetClipRectangle(YRectangle{0, 0, size.width - 1, size.height - 1});
        menu.Paint(drawer);
        benchmark::DoNotOptimize(target.GetPixels());
    }
    state.counters["columns"] = menu.columnCount;
    state.counters["shown"] = menu.visibleCount;
}

BENCHMARK(RelayoutAndPaint)->Arg(500)->ArgName("items")->Unit(benchmark::kMillisecond);

} // namespace
