// Every colour operation of the bitmap drawer beside its own Alphablend, on
// 64, 256 and 512 square areas of noise: BitBlt from a picture of noise at
// alpha 200 (the source form), FillRectangle at alpha 200 (the colour form at
// one weight) and AlphaMask through a mask of noise (the colour form through
// coverage). The operation, its Alphablend and pixman's OVER of the same work
// (the source, the solid colour, the solid colour through an a8 mask) are
// called in turn: "to_alphablend" is the best call of the operation over the
// best call of Alphablend, "alphablend_to_pixman" the latter over pixman's
// best. Color goes through hue, saturation and value and has no vector form,
// so its row shows the scalar rule.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/gui/BenchReference.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "foundation/YColorOp.h"

namespace
{
constexpr int Area = Canvas::Side;
constexpr uint8_t Alpha = 200;
const YColor Colour{40, 160, 220, Alpha};

// The drawer's pictures and pixman's views of the same: the source, a solid
// of the colour, the mask as a8, and a solid of the drawing's alpha that
// weighs the source as BitBlt's alpha does.
struct Pictures
{
    Canvas canvas;
    YBitmap source;
    YAlphaMask mask;
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* solid = nullptr;
    pixman_image_t* a8 = nullptr;
    pixman_image_t* sourceAlpha = nullptr;

    Pictures()
    {
        source.Create(YSize{Area, Area});
        mask.SetSize(Area, Area);
        a8 = pixman_image_create_bits(PIXMAN_a8, Area, Area, nullptr, 0);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(a8));
        const int stride = pixman_image_get_stride(a8);
        uint32_t noise = 3;
        for (int i = 0; i < Area * Area; ++i)
        {
            noise = noise * 1664525u + 1013904223u;
            source.GetPixels()[i] = YColor{uint8_t(noise >> 8), uint8_t(noise >> 16),
                                           uint8_t(noise >> 24), uint8_t(noise >> 4)};
            mask.SetCoverage(i % Area, i / Area, uint8_t(noise >> 12));
            bytes[(i / Area) * stride + i % Area] = uint8_t(noise >> 12);
        }
        pixmanSource = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, Area, Area, reinterpret_cast<uint32_t*>(source.GetPixels()), Area * 4);
        solid = Solid(Colour);
        pixman_color_t weight{0, 0, 0, uint16_t(Alpha * 257)};
        sourceAlpha = pixman_image_create_solid_fill(&weight);
    }
    ~Pictures()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(solid);
        pixman_image_unref(a8);
        pixman_image_unref(sourceAlpha);
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
};

enum class Kernel
{
    BitBlt,
    FillRectangle,
    AlphaMask,
};

void Draw(Pictures& p, Kernel kernel, YColorOp op, int side)
{
    const YRectangle drawn{0, 0, side - 1, side - 1};
    switch (kernel)
    {
    case Kernel::BitBlt:
        p.canvas.drawer.BitBlt(drawn, &p.source, YPoint{}, Alpha, op);
        break;
    case Kernel::FillRectangle:
        p.canvas.drawer.FillRectangle(drawn, Colour, op);
        break;
    case Kernel::AlphaMask:
        p.canvas.drawer.AlphaMask(drawn, &p.mask, YPoint{}, Colour, op);
        break;
    }
}

// pixman's OVER of the same work.
void DrawPixman(Pictures& p, Kernel kernel, int side)
{
    pixman_image_t* source = kernel == Kernel::BitBlt ? p.pixmanSource : p.solid;
    pixman_image_t* mask = kernel == Kernel::BitBlt      ? p.sourceAlpha
                           : kernel == Kernel::AlphaMask ? p.a8
                                                         : nullptr;
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, p.canvas.image, 0, 0, 0, 0, 0, 0, side,
                             side);
}

// The shortest call of each of three called in turn.
template <typename A, typename B, typename C>
void BestOfThreeInTurn(A&& a, B&& b, C&& c, int rounds, double (&best)[3])
{
    best[0] = best[1] = best[2] = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        best[0] = std::min(best[0], SecondsOfCall(a));
        best[1] = std::min(best[1], SecondsOfCall(b));
        best[2] = std::min(best[2], SecondsOfCall(c));
    }
}

void BM_ColorOp(benchmark::State& state, Kernel kernel)
{
    Pictures pictures;
    const YColorOp op = YColorOp(state.range(0));
    const int side = int(state.range(1));
    for (auto _ : state)
        Draw(pictures, kernel, op, side);
    double best[3];
    BestOfThreeInTurn([&] { Draw(pictures, kernel, op, side); },
                      [&] { Draw(pictures, kernel, YColorOp::Alphablend, side); },
                      [&] { DrawPixman(pictures, kernel, side); }, side < 256 ? 201 : 41, best);
    state.counters["to_alphablend"] = best[0] / best[1];
    state.counters["alphablend_to_pixman"] = best[1] / best[2];
    state.counters["best_us"] = best[0] * 1e6;
    const YString name = YColorOpNames.Text(int32_t(op));
    std::string label;
    for (int32_t i = 0; i < name.Length(); ++i)
        label += char(name.CharAt(i));
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}

void EveryOperation(benchmark::internal::Benchmark* benchmark)
{
    for (int op = 1; op <= 16; ++op)
    {
        for (int side : {64, 256, 512})
            benchmark->Args({op, side});
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_ColorOp, BitBlt, Kernel::BitBlt)->Apply(EveryOperation);
BENCHMARK_CAPTURE(BM_ColorOp, FillRectangle, Kernel::FillRectangle)->Apply(EveryOperation);
BENCHMARK_CAPTURE(BM_ColorOp, AlphaMask, Kernel::AlphaMask)->Apply(EveryOperation);
} // namespace
