// Rectangle fills and integer lines of the bitmap drawer beside pixman in the
// same run: FillRectangle of 512 x 512 with Copy (the opaque store) against
// pixman_fill, with Alphablend at alpha 128 on 64, 256 and 512 square areas
// against an OVER composite of a solid source, and as many horizontal spans
// against the same composite row by row; 1000 lines of length 100 with Alphablend against the same
// lines as one-pixel-wide trapezoids rasterised into an a8 mask
// (pixman_rasterize_trapezoid) and composited through it with OVER. pixman
// works premultiplied, rounds, and covers its trapezoids exactly, so this is
// a speed reference only. Each row reports ours / pixman as "ratio".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YSpanKernels.h"

namespace
{
constexpr int Side = 512;
const YRectangle Whole{0, 0, Side - 1, Side - 1};

void BM_FillRectangleCopy(benchmark::State& state)
{
    Canvas canvas;
    const YColor colour{40, 80, 120, 255};
    uint32_t word = 0;
    std::memcpy(&word, &colour, 4);
    MeasureBesidePixman(
        state, [&] { canvas.drawer.FillRectangle(Whole, colour, YColorOp::Copy); },
        [&]
        {
            pixman_fill(reinterpret_cast<uint32_t*>(canvas.bitmap.GetPixels()), Side, 32, 0, 0,
                        Side, Side, word);
        },
        int64_t(Side) * Side);
}

void BM_FillRectangleAlphablend(benchmark::State& state)
{
    Canvas canvas;
    const int side = int(state.range(0));
    const YColor colour{40, 80, 120, 128};
    pixman_image_t* solid = Solid(colour);
    MeasureBesidePixman(
        state,
        [&]
        {
            canvas.drawer.FillRectangle(YRectangle{0, 0, side - 1, side - 1}, colour,
                                        YColorOp::Alphablend);
        },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, canvas.image, 0, 0, 0, 0, 0, 0,
                                     side, side);
        },
        int64_t(side) * side);
    pixman_image_unref(solid);
}

// side rows of side pixels, one horizontal span each, with Alphablend at
// alpha 128, against pixman's OVER of the solid colour onto each row.
void BM_HorizontalSpans(benchmark::State& state)
{
    Canvas canvas;
    const int side = int(state.range(0));
    const YColor colour{40, 80, 120, 128};
    pixman_image_t* solid = Solid(colour);
    YBitmap& target = canvas.bitmap;
    MeasureBesidePixman(
        state,
        [&]
        {
            for (int y = 0; y < side; ++y)
                YSpanKernel<YSpanOrientation::Horizontal, YColorOp::Alphablend>::Draw(
                    target, 0, y, side - 1, colour);
        },
        [&]
        {
            for (int y = 0; y < side; ++y)
                pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, canvas.image, 0, 0, 0, 0,
                                         0, y, side, 1);
        },
        int64_t(side) * side);
    pixman_image_unref(solid);
}

struct Segment
{
    double x0, y0, x1, y1;
};

// 1000 segments of length 100 in every direction, inside the canvas.
std::vector<Segment> Segments()
{
    std::vector<Segment> segments;
    uint32_t noise = 11;
    auto next = [&noise](int range)
    {
        noise = noise * 1664525u + 1013904223u;
        return int((noise >> 8) % uint32_t(range));
    };
    for (int i = 0; i < 1000; ++i)
    {
        double angle = next(3600) * std::numbers::pi / 1800.0;
        double x0 = 100 + next(Side - 200), y0 = 100 + next(Side - 200);
        segments.push_back(Segment{x0, y0, std::round(x0 + 100 * std::cos(angle)),
                                   std::round(y0 + 100 * std::sin(angle))});
    }
    return segments;
}

pixman_line_fixed_t Line(double x0, double y0, double x1, double y1)
{
    return pixman_line_fixed_t{{pixman_double_to_fixed(x0), pixman_double_to_fixed(y0)},
                               {pixman_double_to_fixed(x1), pixman_double_to_fixed(y1)}};
}

// The segment as a band one pixel wide around it, between horizontal top and
// bottom edges: its edges are the segment moved half a pixel across x (steep
// segments) or across y (flat ones).
pixman_trapezoid_t Band(const Segment& s)
{
    Segment a = s.y0 <= s.y1 ? s : Segment{s.x1, s.y1, s.x0, s.y0};
    pixman_trapezoid_t trap{};
    double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    if (std::fabs(dy) >= std::fabs(dx))
    {
        trap.top = pixman_double_to_fixed(a.y0);
        trap.bottom = pixman_double_to_fixed(a.y1);
        trap.left = Line(a.x0 - 0.5, a.y0, a.x1 - 0.5, a.y1);
        trap.right = Line(a.x0 + 0.5, a.y0, a.x1 + 0.5, a.y1);
        return trap;
    }
    trap.top = pixman_double_to_fixed(a.y0 - 0.5);
    trap.bottom = pixman_double_to_fixed(a.y1 + 0.5);
    if (dy == 0)
    {
        double left = std::min(a.x0, a.x1), right = std::max(a.x0, a.x1);
        trap.left = Line(left, a.y0 - 1, left, a.y0 + 1);
        trap.right = Line(right, a.y0 - 1, right, a.y0 + 1);
        return trap;
    }
    pixman_line_fixed_t raised = Line(a.x0, a.y0 - 0.5, a.x1, a.y1 - 0.5);
    pixman_line_fixed_t lowered = Line(a.x0, a.y0 + 0.5, a.x1, a.y1 + 0.5);
    // Going down to the right, the raised edge lies right of the lowered one.
    bool downRight = dx > 0;
    trap.left = downRight ? lowered : raised;
    trap.right = downRight ? raised : lowered;
    return trap;
}

void BM_IntegerLines(benchmark::State& state)
{
    Canvas canvas;
    const YColor colour{200, 220, 30, 200};
    const std::vector<Segment> segments = Segments();
    std::vector<pixman_trapezoid_t> bands;
    for (const Segment& s : segments)
        bands.push_back(Band(s));
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, Side, Side, nullptr, 0);
    pixman_image_t* solid = Solid(YColor{200, 220, 30, 200});
    MeasureBesidePixman(
        state,
        [&]
        {
            for (const Segment& s : segments)
            {
                canvas.drawer.MoveTo(YPoint{int32_t(s.x0), int32_t(s.y0)});
                canvas.drawer.LineTo(YPoint{int32_t(s.x1), int32_t(s.y1)}, colour,
                                     YColorOp::Alphablend);
            }
        },
        [&]
        {
            std::memset(pixman_image_get_data(mask), 0,
                        size_t(pixman_image_get_stride(mask)) * Side);
            for (const pixman_trapezoid_t& band : bands)
                pixman_rasterize_trapezoid(mask, &band, 0, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, canvas.image, 0, 0, 0, 0, 0, 0,
                                     Side, Side);
        },
        int64_t(segments.size()));
    // How much of the mask the bands covered, to show the reference drew.
    const uint8_t* coverage = reinterpret_cast<const uint8_t*>(pixman_image_get_data(mask));
    int64_t covered = 0;
    for (int64_t i = 0; i < int64_t(pixman_image_get_stride(mask)) * Side; ++i)
        covered += coverage[i] != 0;
    state.counters["pixman_mask_pixels"] = double(covered);
    pixman_image_unref(solid);
    pixman_image_unref(mask);
}

BENCHMARK(BM_FillRectangleCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRectangleAlphablend)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HorizontalSpans)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegerLines)->Unit(benchmark::kMicrosecond);
} // namespace
