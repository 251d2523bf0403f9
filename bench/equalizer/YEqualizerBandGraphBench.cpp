// One paint of the equalizer's 560 x 300 graph editor: the log frequency and +-24 dB axes
// with their grid, the filled response curve of 8 bands, and the 8 band points with their
// width handles, into a bitmap, with DejaVu Sans at 11 pixels. "frame_ms" is the median
// paint.
//
// Goal: within 4 ms of the 16 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/gui/BenchReference.h"
#include "editor/equalizer/EqShapeGraph.h"
#include "editor/equalizer/YEqualizerBandGraph.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/graphs/YGraphEditor.h"
#include "tests/editor/CurveTestSupport.h"
#include "tests/gui/StyleTestSupport.h"

namespace
{
class BenchStyle : public NeutralStyle
{
public:
    using YStyle::GetColor;
    YColor GetColor(int32_t, YControl*, YDrawState) override { return YColor{255, 255, 255, 255}; }
    void GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client) override
    {
        const YSize size = control->GetCurrentSize();
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
    }
};

// Font 3, colour 1 and the state alpha of the paint.
class Resources : public YDrawer
{
public:
    Resources()
    {
        YFontDescriptor descriptor;
        descriptor.Path = YString::FromAnsi("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font.LoadFromDescriptor(descriptor);
        font.SetSize(11, 0);
    }
    YFont* GetFont(int32_t) const override { return &font; }
    YColor GetColor(int32_t) const override { return YColor{255, 255, 255, 255}; }
    int32_t GetStateAlpha() const override { return 255; }
    mutable YFont font;
};

void EqualizerGraphPaint560(benchmark::State& state)
{
    yeqtest::EqualizerEffect effect;
    effect.Prepare(1);
    yeqtest::SetEightBands(effect);
    YEqualizerCurveGraph curve(&effect.equalizer);
    curve.fill = true;
    YEqualizerBandGraph bands;
    YBindBandGraph(bands, effect.equalizer);

    BenchStyle style;
    YGraphEditor editor(nullptr, "Editor");
    editor.SetStyle(&style);
    const double low = std::log10(20.0), high = std::log10(20000.0);
    YAxisRendererFrequencyLog frequencies(low, high);
    YAxisRendererVolumedBValues decibels;
    decibels.SetRange(-24, 24, 6, true);
    editor.bottomRenderer = &frequencies;
    editor.leftRenderer = &decibels;
    editor.StoreSize(YSize{560, 300});
    editor.AddGraph(&curve, false);
    editor.AddGraph(&bands, true);
    editor.UpdateVisibleRect();
    YBitmap target;
    target.Create(YSize{560, 300});
    Resources resources;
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
