// Every colour operation of the bitmap drawer beside its own Alphablend, on a
// 256 x 256 area of noise: BitBlt from a picture of noise (the source form),
// FillRectangle at alpha 200 (the colour form at one weight) and AlphaMask
// through a mask of noise (the colour form through coverage). "to_alphablend"
// is the best call of the operation over the best call of Alphablend, the
// two called in turn; Color goes through hue, saturation and value and has
// no vector form, so its row shows the scalar rule.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/gui/BenchReference.h"
#include "foundation/YIdentifiers.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"

namespace
{
constexpr int Area = 256;

struct Pictures
{
    Canvas canvas;
    YBitmap source;
    YAlphaMask mask;

    Pictures()
    {
        source.Create(YSize{Area, Area});
        mask.SetSize(Area, Area);
        uint32_t noise = 3;
        for (int i = 0; i < Area * Area; ++i)
        {
            noise = noise * 1664525u + 1013904223u;
            source.GetPixels()[i] = YColor{uint8_t(noise >> 8), uint8_t(noise >> 16),
                                           uint8_t(noise >> 24), uint8_t(noise >> 4)};
            mask.SetCoverage(i % Area, i / Area, uint8_t(noise >> 12));
        }
    }
};

const YRectangle Drawn{0, 0, Area - 1, Area - 1};

enum class Kernel
{
    BitBlt,
    FillRectangle,
    AlphaMask,
};

void Draw(Pictures& p, Kernel kernel, YColorOp op)
{
    const YColor colour{40, 160, 220, 200};
    switch (kernel)
    {
    case Kernel::BitBlt:
        p.canvas.drawer.BitBlt(Drawn, &p.source, YPoint{}, 200, op);
        break;
    case Kernel::FillRectangle:
        p.canvas.drawer.FillRectangle(Drawn, colour, op);
        break;
    case Kernel::AlphaMask:
        p.canvas.drawer.AlphaMask(Drawn, &p.mask, YPoint{}, colour, op);
        break;
    }
}

void BM_ColorOp(benchmark::State& state, Kernel kernel)
{
    Pictures pictures;
    const YColorOp op = YColorOp(state.range(0));
    for (auto _ : state)
        Draw(pictures, kernel, op);
    const auto [best, alphablend] =
        BestSecondsInTurn([&] { Draw(pictures, kernel, op); },
                          [&] { Draw(pictures, kernel, YColorOp::Alphablend); }, 41);
    state.counters["to_alphablend"] = best / alphablend;
    state.counters["best_us"] = best * 1e6;
    const YString name = YColorOpNames.Text(int32_t(op));
    std::string label;
    for (int32_t i = 0; i < name.Length(); ++i)
        label += char(name.CharAt(i));
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations() * int64_t(Area) * Area);
}

void EveryOperation(benchmark::internal::Benchmark* benchmark)
{
    for (int op = 1; op <= 16; ++op)
        benchmark->Arg(op);
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_ColorOp, BitBlt, Kernel::BitBlt)->Apply(EveryOperation);
BENCHMARK_CAPTURE(BM_ColorOp, FillRectangle, Kernel::FillRectangle)->Apply(EveryOperation);
BENCHMARK_CAPTURE(BM_ColorOp, AlphaMask, Kernel::AlphaMask)->Apply(EveryOperation);
} // namespace
