// One whole frame of an editor of 560 x 560 drawn by the bitmap drawer on one
// core: a background over the whole frame (BitBlt Copy), 20 bitmaps of
// 128 x 128 with alpha (BitBlt Alphablend), 8 filled rounded rectangles
// (Alphablend at alpha 200, radius 8), 2 polylines of 500 points (an
// analyzer's curves, Alphablend) and 400 glyphs of a 13-pixel font
// (Alphablend). The row's time is the frame's; "best_us" is its best call,
// and the best call of each part is given beside it ("background_us",
// "bitmaps_us", "rectangles_us", "polylines_us", "glyphs_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/YList.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YTextLayout.h"

namespace
{
constexpr int Side = 560;

void Noise(YBitmap& bitmap, int width, int height, uint32_t seed, bool opaque)
{
    bitmap.Create(YSize{width, height});
    uint32_t noise = seed;
    for (int i = 0; i < width * height; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        bitmap.GetPixels()[i] =
            YColor{uint8_t(noise >> 8), uint8_t(noise >> 16), uint8_t(noise >> 24),
                   opaque ? uint8_t(255) : uint8_t(noise >> 4)};
    }
}

struct Frame
{
    YBitmap target;
    YBitmap background;
    YBitmap knob;
    YFont font;
    YList<YPoint> curves[2];
    YString lines[10];
    YDrawerToYBitmap drawer;

    Frame()
    {
        target.Create(YSize{Side, Side});
        Noise(background, Side, Side, 1, true);
        Noise(knob, 128, 128, 2, false);
        YFontDescriptor descriptor;
        descriptor.Path = YString::FromAnsi("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        font.LoadFromDescriptor(descriptor);
        font.SetSize(13, 0);
        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < 500; ++i)
            {
                const double x = 20 + i * 520.0 / 499.0;
                const double y = 280 + 120 * std::sin(i * (0.02 + 0.01 * c) + c);
                curves[c].Add(YPoint{int32_t(x), int32_t(y)});
            }
        }
        // Ten lines of 40 characters.
        const char* words = "Gain 3.5 dB Q 0.71 Frequency 1250 Hz Band ";
        for (YString& line : lines)
        {
            std::u16string chars;
            for (int i = 0; i < 40; ++i)
                chars.push_back(char16_t(words[i % 42]));
            line = YString::FromWide(chars.data(), int32_t(chars.size()));
        }
        drawer.SetTargetBitmap(&target);
        // Render the glyphs into the font's cache before any frame is timed.
        Glyphs();
    }

    void Background()
    {
        drawer.BitBlt(YRectangle{0, 0, Side - 1, Side - 1}, &background, YPoint{}, 255,
                      YColorOp::Copy);
    }
    void Bitmaps()
    {
        for (int i = 0; i < 20; ++i)
        {
            const int32_t x = 10 + (i % 5) * 105;
            const int32_t y = 10 + (i / 5) * 130;
            drawer.BitBlt(YRectangle{x, y, x + 127, y + 127}, &knob, YPoint{}, 255,
                          YColorOp::Alphablend);
        }
    }
    void Rectangles()
    {
        for (int i = 0; i < 8; ++i)
        {
            const int32_t x = 20 + (i % 4) * 130;
            const int32_t y = 420 + (i / 4) * 60;
            drawer.FillRoundRectangle(YRectangle{x, y, x + 119, y + 49}, 8, YColor{60, 70, 80, 200},
                                      YColorOp::Alphablend);
        }
    }
    void Polylines()
    {
        drawer.PolyLine(curves[0], YColor{40, 220, 255, 230}, YColorOp::Alphablend);
        drawer.PolyLine(curves[1], YColor{255, 160, 40, 230}, YColorOp::Alphablend);
    }
    void Glyphs()
    {
        for (int i = 0; i < 10; ++i)
        {
            const int32_t y = 20 + i * 18;
            drawer.AlignedTextOut(&font, YRectangle{20, y, Side - 20, y + 17}, lines[i],
                                  YTextFlags::SingleLine, YColor{230, 230, 230, 255},
                                  YColorOp::Alphablend);
        }
    }
    void Whole()
    {
        Background();
        Bitmaps();
        Rectangles();
        Polylines();
        Glyphs();
    }
};

double BestSeconds(const std::function<void()>& call, int rounds)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void BM_EditorFrame560(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state)
        frame.Whole();
    state.counters["best_us"] = BestSeconds([&] { frame.Whole(); }, 41) * 1e6;
    state.counters["background_us"] = BestSeconds([&] { frame.Background(); }, 41) * 1e6;
    state.counters["bitmaps_us"] = BestSeconds([&] { frame.Bitmaps(); }, 41) * 1e6;
    state.counters["rectangles_us"] = BestSeconds([&] { frame.Rectangles(); }, 41) * 1e6;
    state.counters["polylines_us"] = BestSeconds([&] { frame.Polylines(); }, 41) * 1e6;
    state.counters["glyphs_us"] = BestSeconds([&] { frame.Glyphs(); }, 41) * 1e6;
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_EditorFrame560)->Unit(benchmark::kMicrosecond);
} // namespace
