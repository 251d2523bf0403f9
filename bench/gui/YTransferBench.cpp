// The bitmap transfers of the bitmap drawer onto 64, 256 and 512 square
// areas against pixman in the same run: BitBlt Alphablend against
// PIXMAN_OP_OVER, BitBlt Copy against PIXMAN_OP_SRC, StretchBlt, StretchBltH
// and StretchBltV Alphablend from half the side against OVER through a
// bilinear filter and a scaling transform (a8r8g8b8 both ways, whose bytes in
// memory are ours: blue, green, red, alpha). The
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
void Fill(YBitmap& bitmap, int width, int height, uint32_t seed)
{
    bitmap.Create(YSize{width, height});
    uint32_t noise = seed;
    for (int i = 0; i < width * height; ++i)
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

// A 512 x 512 target and a source, the area drawn side x side.
struct Scene
{
    YBitmap source;
    YBitmap target;
    pixman_image_t* pixmanSource = nullptr;
    pixman_image_t* pixmanTarget = nullptr;
    YDrawerToYBitmap drawer;
    int side;

    Scene(int sourceWidth, int sourceHeight, int drawn) : side(drawn)
    {
        Fill(source, sourceWidth, sourceHeight, 1);
        Fill(target, Side, Side, 2);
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
        pixman_image_composite32(op, pixmanSource, nullptr, pixmanTarget, 0, 0, 0, 0, 0, 0, side,
                                 side);
    }
    // pixman samples the source through a scale of sx and sy, bilinearly.
    void Scale(double sx, double sy)
    {
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
        pixman_image_set_transform(pixmanSource, &scale);
        pixman_image_set_filter(pixmanSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    YRectangle Drawn() const { return YRectangle{0, 0, side - 1, side - 1}; }
};

template <typename Ours, typename Reference>
void Measure(benchmark::State& state, const Scene& scene, Ours&& ours, Reference&& reference)
{
    MeasureBesidePixman(state, ours, reference, int64_t(scene.side) * scene.side);
}

void BM_BitBltAlphablend(benchmark::State& state)
{
    Scene scene(Side, Side, int(state.range(0)));
    Measure(
        state, scene,
        [&]
        { scene.drawer.BitBlt(scene.Drawn(), &scene.source, YPoint{}, 255, YColorOp::Alphablend); },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

void BM_BitBltCopy(benchmark::State& state)
{
    Scene scene(Side, Side, int(state.range(0)));
    Measure(
        state, scene,
        [&] { scene.drawer.BitBlt(scene.Drawn(), &scene.source, YPoint{}, 255, YColorOp::Copy); },
        [&] { scene.Pixman(PIXMAN_OP_SRC); });
}

// From a source of half the side in both axes (StretchBlt), across only
// (StretchBltH, rows repeated) or down only (StretchBltV, columns repeated).
void BM_StretchBltAlphablend(benchmark::State& state)
{
    const int side = int(state.range(0));
    Scene scene(side / 2, side / 2, side);
    scene.Scale(0.5, 0.5);
    const YRectangle from{0, 0, side / 2 - 1, side / 2 - 1};
    Measure(
        state, scene,
        [&]
        { scene.drawer.StretchBlt(scene.Drawn(), &scene.source, from, 255, YColorOp::Alphablend); },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

void BM_StretchBltHAlphablend(benchmark::State& state)
{
    const int side = int(state.range(0));
    Scene scene(side / 2, side, side);
    scene.Scale(0.5, 1.0);
    const YRectangle from{0, 0, side / 2 - 1, side - 1};
    Measure(
        state, scene,
        [&] {
            scene.drawer.StretchBltH(scene.Drawn(), &scene.source, from, 255, YColorOp::Alphablend);
        },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

void BM_StretchBltVAlphablend(benchmark::State& state)
{
    const int side = int(state.range(0));
    Scene scene(side, side / 2, side);
    scene.Scale(1.0, 0.5);
    const YRectangle from{0, 0, side - 1, side / 2 - 1};
    Measure(
        state, scene,
        [&] {
            scene.drawer.StretchBltV(scene.Drawn(), &scene.source, from, 255, YColorOp::Alphablend);
        },
        [&] { scene.Pixman(PIXMAN_OP_OVER); });
}

BENCHMARK(BM_BitBltAlphablend)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltCopy)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBltAlphablend)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBltHAlphablend)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBltVAlphablend)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
} // namespace
