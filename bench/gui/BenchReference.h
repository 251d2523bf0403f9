#pragma once

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YBitmap.h"

// The median time of 11 calls of a reference implementation, the figure our
// runs are divided by for their "ratio".
template <typename Call> double MedianSeconds(Call&& call)
{
    std::vector<double> times;
    for (int i = 0; i < 11; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        call();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    return times[5];
}

// The time of one call.
template <typename Call> double SecondsOfCall(Call&& call)
{
    auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shortest time of one call of each of two implementations over rounds
// that call them in turn, so that both meet the same load of a shared machine.
template <typename Ours, typename Reference>
std::pair<double, double> BestSecondsInTurn(Ours&& ours, Reference&& reference, int rounds)
{
    double best = 1e30;
    double bestReference = 1e30;
    for (int i = 0; i < rounds; ++i)
    {
        best = std::min(best, SecondsOfCall(ours));
        bestReference = std::min(bestReference, SecondsOfCall(reference));
    }
    return {best, bestReference};
}

// Times ours in the benchmark's loop beside a reference's median: "ratio" is
// ours over the reference's time per call, the counter named after the
// reference its time in ms; items counts the pixels (or shapes) of one call.
// "best_ratio" is the shortest call of ours over the reference's shortest
// when the two are called in turn, "best_us" and "reference_best_us" those
// calls: the figure to read where other work shares the machine.
template <typename Ours, typename Reference>
void MeasureBesideReference(benchmark::State& state, Ours&& ours, Reference&& reference,
                            int64_t items, const char* referenceCounter)
{
    double seconds = MedianSeconds(reference);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        ours();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["ratio"] = elapsed.count() / double(state.iterations()) / seconds;
    state.counters[referenceCounter] = seconds * 1e3;
    const auto [best, bestReference] = BestSecondsInTurn(ours, reference, 41);
    state.counters["best_ratio"] = best / bestReference;
    state.counters["best_us"] = best * 1e6;
    state.counters["reference_best_us"] = bestReference * 1e6;
    state.SetItemsProcessed(state.iterations() * items);
}

// The same beside pixman: "pixman_ms".
template <typename Ours, typename Reference>
void MeasureBesidePixman(benchmark::State& state, Ours&& ours, Reference&& reference, int64_t items)
{
    MeasureBesideReference(state, ours, reference, items, "pixman_ms");
}

// A 512 x 512 bitmap of noise (alpha included), the drawer on it and pixman's
// view of the same pixels.
struct Canvas
{
    static constexpr int Side = 512;

    YBitmap bitmap;
    pixman_image_t* image = nullptr;
    YDrawerToYBitmap drawer;

    Canvas()
    {
        bitmap.Create(YSize{Side, Side});
        uint32_t noise = 7;
        for (int i = 0; i < Side * Side; ++i)
        {
            noise = noise * 1664525u + 1013904223u;
            bitmap.GetPixels()[i] = YColor{uint8_t(noise >> 8), uint8_t(noise >> 16),
                                           uint8_t(noise >> 24), uint8_t(noise >> 4)};
        }
        image = pixman_image_create_bits(PIXMAN_a8r8g8b8, Side, Side,
                                         reinterpret_cast<uint32_t*>(bitmap.GetPixels()), Side * 4);
        drawer.SetTargetBitmap(&bitmap);
    }
    ~Canvas() { pixman_image_unref(image); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// pixman's solid source for a colour at an alpha (premultiplied, 16 bits a channel).
inline pixman_image_t* Solid(const YColor& colour)
{
    auto channel = [&colour](uint8_t c) { return uint16_t(c * colour.alpha * 257 / 255); };
    pixman_color_t solid{channel(colour.red), channel(colour.green), channel(colour.blue),
                         uint16_t(colour.alpha * 257)};
    return pixman_image_create_solid_fill(&solid);
}
