// Pixel-area copy and fill through the dispatch stub (level -1) and at each
// level, beside rows of memcpy and memset. Areas: whole bitmaps (contiguous
// rows, merged into one run) and a 200 x 200 rectangle of a 1024-pixel-wide
// bitmap (the drawer's usual case).

#include "bench/vector/YVecBenchLevels.h"
#include "vector/YImage32.h"

#include <cstring>
#include <vector>

namespace
{

// Slot n holds the entry for level n; the stub, level -1, has no slot.
constexpr auto copies = YVecSlots(YImageCopy32Family());
constexpr auto fills = YVecSlots(YImageSet32Family());

// range(0) width, range(1) height, range(2) row step in pixels.
struct Area
{
    // The step is turned from pixels into bytes and must be at least the row width, or the last
    // row would run past the buffer. The 200 x 200 area with a step of 1024 has 4096-byte rows and
    // 819200 bytes per buffer.
    explicit Area(const benchmark::State& state)
        : width(std::int32_t(state.range(0))), height(std::int32_t(state.range(1))),
          step(4 * std::int32_t(state.range(2))), src(std::size_t(step) * height, 0x5A),
          dst(src.size())
    {
    }
    // Counts the pixels of the area and not the gaps between rows: 200 x 200 is 160000 bytes a
    // pass.
    void Count(benchmark::State& state) const
    {
        state.SetBytesProcessed(state.iterations() * 4 * std::int64_t(width) * height);
    }

    // Members are initialised in this order. src is sized from step and height, and dst from src,
    // so they must stay last.
    std::int32_t width, height, step;
    std::vector<std::uint8_t> src, dst;
};

void BM_RowsMemcpy(benchmark::State& state)
{
    Area a(state);
    for (auto _ : state)
    {
        for (std::int32_t r = 0; r < a.height; ++r)
        {
            // Copies the width and skips to the next row by the step, leaving the rest of each row
            // untouched.
            std::memcpy(&a.dst[std::size_t(r) * a.step], &a.src[std::size_t(r) * a.step],
                        4 * std::size_t(a.width));
        }
        benchmark::ClobberMemory();
    }
    a.Count(state);
}

// Level is a template argument, so the choice of entry is settled at compile time, outside the
// timed loop.
template <int Level> void BM_YImageCopy32(benchmark::State& state)
{
    Area a(state);
    // The inner test keeps the index in range for level -1, because that arm is still compiled
    // when the stub is chosen.
    const auto copy = Level < 0 ? YImageCopy32 : copies.slot[Level < 0 ? 0 : Level];
    if (!YVecBenchLevelRuns(state, Level))
    {
        return;
    }
    for (auto _ : state)
    {
        copy(a.src.data(), a.step, a.dst.data(), a.step, {a.width, a.height});
        benchmark::ClobberMemory();
    }
    a.Count(state);
}

void BM_RowsMemset(benchmark::State& state)
{
    Area a(state);
    for (auto _ : state)
    {
        for (std::int32_t r = 0; r < a.height; ++r)
        {
            // Writes one repeated byte, whereas the fill below repeats a four-byte pixel.
            std::memset(&a.dst[std::size_t(r) * a.step], 0x7F, 4 * std::size_t(a.width));
        }
        benchmark::ClobberMemory();
    }
    a.Count(state);
}

template <int Level> void BM_YImageSet32(benchmark::State& state)
{
    Area a(state);
    // The four bytes differ, so the fill has to keep the pixel pattern in phase along each row.
    const std::uint8_t value[4] = {0x10, 0x20, 0x30, 0xFF};
    const auto fill = Level < 0 ? YImageSet32 : fills.slot[Level < 0 ? 0 : Level];
    if (!YVecBenchLevelRuns(state, Level))
    {
        return;
    }
    for (auto _ : state)
    {
        fill(value, a.dst.data(), a.step, {a.width, a.height});
        benchmark::ClobberMemory();
    }
    a.Count(state);
}

// The arguments are width, height and row step, in the order Area reads them.
void Areas(benchmark::internal::Benchmark* b)
{
    b->Args({64, 64, 64})->Args({256, 256, 256})->Args({1024, 1024, 1024})->Args({200, 200, 1024});
}

} // namespace

// A level is measured if it has a line here; a new one also needs a matching check in
// YVecBenchLevelRuns.
BENCHMARK(BM_RowsMemcpy)->Apply(Areas);
BENCHMARK(BM_YImageCopy32<-1>)->Apply(Areas);
BENCHMARK(BM_YImageCopy32<0>)->Apply(Areas);
BENCHMARK(BM_YImageCopy32<1>)->Apply(Areas);
BENCHMARK(BM_YImageCopy32<2>)->Apply(Areas);
BENCHMARK(BM_YImageCopy32<4>)->Apply(Areas);
BENCHMARK(BM_RowsMemset)->Apply(Areas);
BENCHMARK(BM_YImageSet32<-1>)->Apply(Areas);
BENCHMARK(BM_YImageSet32<0>)->Apply(Areas);
BENCHMARK(BM_YImageSet32<1>)->Apply(Areas);
BENCHMARK(BM_YImageSet32<4>)->Apply(Areas);
