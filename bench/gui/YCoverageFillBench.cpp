// Polygon fills, masks and pattern fills of the bitmap drawer beside pixman in
// the same run: a 64-point polygon about 300 x 300 pixels filled with
// Alphablend against pixman_composite_trapezoids of the same outline into a
// non-antialiased a1 mask with OVER; masks of 64, 256 and 512 square drawn
// with Alphablend against an OVER composite of a solid source through an a8
// mask of the same bytes; pattern fills of 64, 256 and 512 square from a
// 16 x 16 tile against an OVER composite of the tile with
// PIXMAN_REPEAT_NORMAL. pixman works
// premultiplied and samples its trapezoids at pixel centres, so this is a
// speed reference only. Each row reports ours / pixman as "ratio".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "bench/gui/BenchReference.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"

namespace
{
constexpr int Side = Canvas::Side;

pixman_point_fixed_t Fixed(const YPoint& p)
{
    return pixman_point_fixed_t{pixman_int_to_fixed(p.x), pixman_int_to_fixed(p.y)};
}

// The convex outline cut at every vertex row into trapezoids between its two
// sides that span each band.
std::vector<pixman_trapezoid_t> Trapezoids(const std::vector<YPoint>& points)
{
    std::set<int32_t> rows;
    for (const YPoint& p : points)
        rows.insert(p.y);
    std::vector<pixman_trapezoid_t> traps;
    for (auto it = rows.begin(); std::next(it) != rows.end(); ++it)
    {
        const int32_t top = *it;
        const int32_t bottom = *std::next(it);
        std::vector<std::pair<double, pixman_line_fixed_t>> sides;
        for (size_t k = 0; k < points.size(); ++k)
        {
            const YPoint a = points[k];
            const YPoint b = points[(k + 1) % points.size()];
            if (std::min(a.y, b.y) <= top && std::max(a.y, b.y) >= bottom && a.y != b.y)
            {
                const double middle = (top + bottom) / 2.0;
                const double x = a.x + (b.x - a.x) * (middle - a.y) / double(b.y - a.y);
                sides.push_back({x, pixman_line_fixed_t{Fixed(a), Fixed(b)}});
            }
        }
        if (sides.size() != 2)
            continue;
        if (sides[0].first > sides[1].first)
            std::swap(sides[0], sides[1]);
        traps.push_back(pixman_trapezoid_t{pixman_int_to_fixed(top), pixman_int_to_fixed(bottom),
                                           sides[0].second, sides[1].second});
    }
    return traps;
}

void BM_FillPolygon64(benchmark::State& state)
{
    Canvas canvas;
    const YColor colour{30, 160, 220, 200};
    std::vector<YPoint> points;
    YList<YPoint> list;
    for (int k = 0; k < 64; ++k)
    {
        const double angle = k * 2 * std::numbers::pi / 64;
        points.push_back(YPoint{256 + int32_t(std::lround(150 * std::cos(angle))),
                                256 + int32_t(std::lround(150 * std::sin(angle)))});
        list.Add(points.back());
    }
    const std::vector<pixman_trapezoid_t> traps = Trapezoids(points);
    pixman_image_t* solid = Solid(colour);
    MeasureBesidePixman(
        state, [&] { canvas.drawer.FillPolygon(list, colour, YColorOp::Alphablend); },
        [&]
        {
            pixman_composite_trapezoids(PIXMAN_OP_OVER, solid, canvas.image, PIXMAN_a1, 0, 0, 0, 0,
                                        int(traps.size()), traps.data());
        },
        1);
    state.counters["trapezoids"] = double(traps.size());
    pixman_image_unref(solid);
}

void BM_AlphaMask(benchmark::State& state)
{
    const int maskSide = int(state.range(0));
    Canvas canvas;
    const YColor colour{200, 90, 40, 230};
    // A soft disc: every tile has a block, as a drawn symbol has.
    YAlphaMask mask;
    mask.SetSize(maskSide, maskSide);
    pixman_image_t* a8 = pixman_image_create_bits(PIXMAN_a8, maskSide, maskSide, nullptr, 0);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(a8));
    const int stride = pixman_image_get_stride(a8);
    const double middle = (maskSide - 1) / 2.0;
    for (int y = 0; y < maskSide; ++y)
    {
        for (int x = 0; x < maskSide; ++x)
        {
            const double d = std::hypot(x - middle, y - middle) * 256.0 / maskSide;
            const uint8_t k = uint8_t(std::clamp(255.0 * (130.0 - d) / 40.0, 0.0, 255.0) * 0.9 +
                                      double((x ^ y) & 15));
            mask.SetCoverage(x, y, k);
            bytes[y * stride + x] = k;
        }
    }
    pixman_image_t* solid = Solid(colour);
    const int at = std::min(100, Side - maskSide);
    const YRectangle destination{at, at, at + maskSide - 1, at + maskSide - 1};
    MeasureBesidePixman(
        state,
        [&]
        { canvas.drawer.AlphaMask(destination, &mask, YPoint{}, colour, YColorOp::Alphablend); },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, a8, canvas.image, 0, 0, 0, 0, at, at,
                                     maskSide, maskSide);
        },
        int64_t(maskSide) * maskSide);
    pixman_image_unref(solid);
    pixman_image_unref(a8);
}

void BM_PatternFill(benchmark::State& state)
{
    constexpr int TileSide = 16;
    Canvas canvas;
    YBitmap tile;
    tile.Create(YSize{TileSide, TileSide});
    for (int y = 0; y < TileSide; ++y)
    {
        for (int x = 0; x < TileSide; ++x)
            tile.GetPixels()[y * TileSide + x] =
                YColor{uint8_t(x * 16), uint8_t(y * 16), 90, uint8_t(128 + x * 8)};
    }
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, TileSide, TileSide,
                                 reinterpret_cast<uint32_t*>(tile.GetPixels()), TileSide * 4);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NORMAL);
    const int side = int(state.range(0));
    const YRectangle whole{0, 0, side - 1, side - 1};
    MeasureBesidePixman(
        state,
        [&]
        {
            canvas.drawer.PatBlt(whole, &tile, YRectangle{0, 0, TileSide - 1, TileSide - 1}, 255,
                                 YColorOp::Alphablend);
        },
        [&]
        {
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, canvas.image, 0, 0, 0, 0, 0,
                                     0, side, side);
        },
        int64_t(side) * side);
    pixman_image_unref(source);
}
} // namespace

BENCHMARK(BM_FillPolygon64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaMask)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternFill)->Arg(64)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);
