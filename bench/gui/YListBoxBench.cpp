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
#include "foundation/YContentMeasuring.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/lists/YListBox.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{

constexpr int32_t BarWidth = 16;

class FixedFont : public YContentFont
{
public:
    void GetTextSize(const YString& text, int32_t& width, int32_t& height) const override
    {
        width = 7 * text.Length();
        height = 18;
    }
    int32_t GetLineHeight() const override { return 18; }
};

// Rows of 20 pixels, check boxes of 12, the whole control its client area; a row is a
// fill, the current one framed.
class BenchStyle : public NeutralStyle, public YContentStyle
{
public:
    using YStyle::GetFont;
    using YStyle::GetSize;
    int32_t GetSize(int32_t id) override
    {
        return id == YStyleSizeDefaultListBoxItemHeight  ? 20
               : id == YStyleSizeListBoxItemCheckBoxSize ? 12
                                                         : 0;
    }
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
    void GetMinimalControlSize(YControl* control, int32_t& width, int32_t& height) override
    {
        width = control->GetControlType() == YControlTypeVScrollBar ? BarWidth : 0;
        height = 0;
    }
    void DrawListItem(YControl*, YDrawer& drawer, const YRectangle& rectangle, uint32_t itemFlags,
                      bool selector) override
    {
        drawer.FillRectangle(rectangle, (itemFlags & 8) != 0 ? Highlight : Row, YColorOp::Copy);
        if (selector)
            drawer.Rectangle(rectangle, Frame, YColorOp::Copy);
    }
    const YContentFont& GetFont(int32_t) const override { return font; }
    int32_t GetSize(int32_t) const override { return 0; }
    const YContentBitmap* GetStdIcon(int32_t) const override { return nullptr; }
    const YContentBitmap* GetStdBitmap(int32_t) const override { return nullptr; }

    static constexpr YColor Row{200, 40, 30, 255};
    static constexpr YColor Highlight{40, 200, 230, 255};
    static constexpr YColor Frame{250, 0, 250, 255};
    FixedFont font;
};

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
