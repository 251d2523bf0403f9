// A disc of radius 100 and a filled rounded rectangle of 300 x 200 with
// corners of radius 12, drawn by the bitmap drawer with Alphablend of an
// opaque colour, beside pixman compositing the same solid colour with OVER
// through an a8 mask of the same coverage, made once beforehand: pixman's
// row is the cost of blending that coverage over the shape's bounding box,
// ours adds computing it. Each
// row reports ours / pixman as "ratio".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"

namespace
{
using Shape = std::function<void(YDrawerToYBitmap&, const YColor&, YColorOp)>;

void MeasureShape(benchmark::State& state, const Shape& shape)
{
    constexpr int Side = Canvas::Side;
    Canvas canvas;
    // The mask: the shape's coverage, read as the alpha Copy of an opaque
    // colour leaves on a transparent bitmap.
    YBitmap coverage(YSize{Side, Side});
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&coverage);
    shape(drawer, YColor{255, 255, 255, 255}, YColorOp::Copy);
    std::vector<uint8_t> maskBytes(size_t(Side) * Side);
    // pixman composites the shape's bounding box only.
    int64_t covered = 0;
    int left = Side, top = Side, right = -1, bottom = -1;
    for (int i = 0; i < Side * Side; ++i)
    {
        maskBytes[size_t(i)] = coverage.GetPixels()[i].alpha;
        if (coverage.GetPixels()[i].blue == 0)
            continue;
        ++covered;
        left = std::min(left, i % Side);
        right = std::max(right, i % Side);
        top = std::min(top, i / Side);
        bottom = std::max(bottom, i / Side);
    }
    pixman_image_t* mask = pixman_image_create_bits(
        PIXMAN_a8, Side, Side, reinterpret_cast<uint32_t*>(maskBytes.data()), Side);
    const YColor colour{40, 80, 120, 255};
    pixman_image_t* solid = Solid(colour);
    MeasureBesidePixman(
        state, [&] { shape(canvas.drawer, colour, YColorOp::Alphablend); },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, canvas.image, 0, 0, left, top,
                                     left, top, right - left + 1, bottom - top + 1);
        },
        covered);
    pixman_image_unref(solid);
    pixman_image_unref(mask);
}

void BM_FillCircleRadius100(benchmark::State& state)
{
    MeasureShape(state,
                 [](YDrawerToYBitmap& drawer, const YColor& colour, YColorOp op) {
                     drawer.FillCircle(YPoint{256, 256}, 100, colour, op);
                 });
}

void BM_FillRoundRectangle300By200(benchmark::State& state)
{
    MeasureShape(state,
                 [](YDrawerToYBitmap& drawer, const YColor& colour, YColorOp op) {
                     drawer.FillRoundRectangle(YRectangle{100, 150, 399, 349}, 12, colour, op);
                 });
}
} // namespace

BENCHMARK(BM_FillCircleRadius100);
BENCHMARK(BM_FillRoundRectangle300By200);
