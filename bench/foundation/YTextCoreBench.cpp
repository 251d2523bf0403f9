/*
 * Times string copies, string appends, integer sorts and number formatting, each through the
 * project's own routine beside a reference doing the same job. Both halves of a pair use the same
 * text, sizes or values, so their times can be compared directly. Work done inside a loop, such as
 * destroying a string or copying the sort input, counts towards the time in both.
 */
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

#include "foundation/YList.h"
#include "foundation/YString.h"
#include "foundation/YStringConversion.h"

namespace
{
// Copying a heap string costs one atomic increment and no allocation; the
// standard library's string of the same text is the reference.
void CopyYString(benchmark::State& state)
{
    YString text = YString::FromAnsi("Band 1 Gain, a parameter name of some length");
    for (auto _ : state)
    {
        YString copy(text);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyYString);

void CopyStdU16String(benchmark::State& state)
{
    std::u16string text = u"Band 1 Gain, a parameter name of some length";
    for (auto _ : state)
    {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyStdU16String);

void AppendYString(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The string starts empty on every pass, so the cost of growing it is included; an
        // argument of 16 ends at 32 characters.
        YString text;
        for (int i = 0; i < state.range(0); ++i)
            text.AppendAnsi("ab");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(AppendYString)->Arg(16)->Arg(1024);

void AppendStdU16String(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::u16string text;
        for (int i = 0; i < state.range(0); ++i)
            text += u"ab";
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(AppendStdU16String)->Arg(16)->Arg(1024);

std::vector<int> RandomInts(int64_t count)
{
    // The fixed seed gives both sorts the same numbers on every run.
    std::mt19937 random(1);
    std::vector<int> values(static_cast<size_t>(count));
    for (int& v : values)
        v = static_cast<int>(random());
    return values;
}

void QuickSortInts(benchmark::State& state)
{
    std::vector<int> source = RandomInts(state.range(0));
    for (auto _ : state)
    {
        // Sorting works in place, so each pass needs a fresh copy; otherwise later passes would
        // sort data already in order.
        std::vector<int> values = source;
        // The upper bound is inclusive: 100 values are sorted as 0 to 99. The comparison avoids a
        // - b, which would overflow for values such as 2000000000 and -2000000000.
        YQuickSort(values.data(), 0, static_cast<int32_t>(values.size()) - 1,
                   [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(QuickSortInts)->Arg(100)->Arg(10000);

void StdSortInts(benchmark::State& state)
{
    std::vector<int> source = RandomInts(state.range(0));
    for (auto _ : state)
    {
        std::vector<int> values = source;
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(StdSortInts)->Arg(100)->Arg(10000);

// Number texts through to_chars against the C library's printf.
void DoubleToText(benchmark::State& state)
{
    double value = 1234.56789;
    for (auto _ : state)
        benchmark::DoNotOptimize(YStringConversion::DoubleToString(value, 4));
}
BENCHMARK(DoubleToText);

void DoubleToTextPrintf(benchmark::State& state)
{
    double value = 1234.56789;
    // The format rounds to four decimals, giving 1234.5679.
    for (auto _ : state)
        benchmark::DoNotOptimize(YString::FromPrintf("%.4f", value));
}
BENCHMARK(DoubleToTextPrintf);
} // namespace
