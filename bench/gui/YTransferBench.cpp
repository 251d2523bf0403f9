// The bitmap transfers of the bitmap drawer on 512 x 512 bitmaps against
// pixman in the same run: BitBlt Alphablend against PIXMAN_OP_OVER, BitBlt
// Copy against PIXMAN_OP_SRC, StretchBlt Alphablend from 256 x 256 against
// OVER through a bilinear filter and a scaling transform (a8r8g8b8 both
// ways, whose bytes in memory are ours: blue, green, red, alpha). The
// arithmetic differs (pixman works premultiplied and rounds), so this is a
// speed reference only. Before each of our runs the reference's median time
// over 11 calls is measured; our row reports ours / pixman as "ratio".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"

namespace
{
constexpr int Side = 512;

// A picture with varied colour and alpha, so that no blend is trivial.
void Fill(YBitmap& bitmap, int side, uint32_t seed)
{
    bitmap.Create(YSize{side, side});
    uint32_t noise = seed;
    for (int i = 0; i < side * side; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        bitmap.GetPixels()[i] = YColor{uint8_t(noise >> 8), uint8_t(noise >> 16),
                                       uint8_t(noise >> 24), uint8_t(noise >> 4)};
    }
}

pixman_image_t* Wrap(YBitmap& bitmap)
{
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, bitmap.GetWidth(), bitmap.GetHeight(),
                                    reinterpret_cast<uint32_t*>(bitmap.GetPixels()),
                                    bitmap.GetWidth() * 4);
}

struct Scene
{
    YBitmap source;
    YBitmap target;
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* pixmanTarget = nullptr;
    YDrawerToYBitmap drawer;

    explicit Scene(int sourceSide)
    {
        Fill(source, sourceSide, 1);
        Fill(target, Side, 2);
        pixmanSource = Wrap(source);
        pixmanTarget = Wrap(target);
        drawer.SetTargetBitmap(&target);
    }
    ~Scene()
    {
        pixman_image_unref(pixmanSource);
        pixman_image_unref(pixmanTarget);
    }
    void Pixman(pixman_op_t op)
    {
        pixman_image_composite32(op, pixmanSource, nullptr, pixmanTarget, 0, 0, 0, 0, 0, 0, Side,
                                 Side);
    }
};

template <typename Ours, typename Reference>
void Measure(benchmark::State& state, Ours&& ours, Reference&& reference)
{
    MeasureBesidePixman(state, ours, reference, int64_t(Side) * Side);
}

const YRectangle Whole{0, 0, Side - 1, Side - 1};

void BM_BitBltAlphablend(benchmark::State& state)
{
    Scene scene(Side);
    Measure(
        state,
        [&] { scene.drawer.BitBlt(Whole, &scene.source, YPoint{}, 255, YColorOp::Alphablend); },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

void BM_BitBltCopy(benchmark::State& state)
{
    Scene scene(Side);
    Measure(
        state, [&] { scene.drawer.BitBlt(Whole, &scene.source, YPoint{}, 255, YColorOp::Copy); },
        [&] { scene.Pixman(PIXMAN_OP_SRC); });
}

void BM_StretchBltAlphablend(benchmark::State& state)
{
    Scene scene(Side / 2);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(scene.pixmanSource, &scale);
    pixman_image_set_filter(scene.pixmanSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const YRectangle from{0, 0, Side / 2 - 1, Side / 2 - 1};
    Measure(
        state,
        [&] { scene.drawer.StretchBlt(Whole, &scene.source, from, 255, YColorOp::Alphablend); },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

BENCHMARK(BM_BitBltAlphablend)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBltAlphablend)->Unit(benchmark::kMicrosecond);
} // namespace
