#pragma once

// Shared checks of the elementary functions. The square root, logarithm and
// exponential map a float array to a float array and a status; the sine and
// cosine map one array to two, the power two arrays (or one and a fixed
// exponent) to one. The checks are written once for arrays of any of these
// shapes (YVecArrayFunction) and given in the one-to-one form too.

#include "tests/vector/YVecTestHarness.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using YVecUnaryFunction = YVecStatus(const float* src, float* dst, std::int32_t len);
using YVecUnaryEntries = YVecEntryList<YVecUnaryFunction>;

// The results (as bit patterns) of one call on a copy of the input.
struct YVecUnaryResult
{
    std::vector<std::uint32_t> bits;
    YVecStatus status;
};
YVecUnaryResult YVecRunUnary(YVecUnaryFunction* entry, const std::vector<std::uint32_t>& input);

// |result - exact| in units in the last place of the float interval that
// holds exact (whose ulp is 2^(e - 23) for |exact| in [2^e, 2^(e+1)), and
// 2^-149 below the normal range).
double YVecUlpError(float result, long double exact);

// Every stride-th bit pattern from first to last.
std::vector<std::uint32_t> YVecBitRange(std::uint32_t first, std::uint32_t last,
                                        std::uint32_t stride);

// Runs the input at every level, checks that all levels give the bits and
// the status of level 0, and returns those.
YVecUnaryResult YVecExpectSameAtEveryLevel(const YVecUnaryEntries& entries,
                                           const std::vector<std::uint32_t>& input);

// Calls check(first, last) over the bit patterns from first to last in
// ranges of at most 2^24 patterns, so that sweeps keep their memory small.
void YVecSweepBits(std::uint32_t first, std::uint32_t last,
                   const std::function<void(std::uint32_t first, std::uint32_t last)>& check);

// Whether the opt-in slow tests run (VELLUMBRA_SLOW_TESTS set and not "0").
bool YVecSlowTestsEnabled();

// The MXCSR rule at every level, for an input whose call raises at least the
// flags `raised` (IEEE flag bits 0-5) and not the divide-by-zero flag:
// - a caller in round-to-nearest without flush-to-zero or denormals-are-zero
//   keeps its register apart from the flags, which gain `raised` and keep
//   the one set before the call;
// - a caller with any of flush-to-zero, denormals-are-zero or another
//   rounding mode gets exactly its register back, flags included, and the
//   same results as the first caller.
void YVecExpectMxcsrRule(const YVecUnaryEntries& entries, const std::vector<std::uint32_t>& input,
                         unsigned raised);

// At every level: arrays of the given lengths built from `values`, with each
// special value placed at every position in turn, give element for element
// the results of one-element calls, and the status of the last one-element
// call that warned. Done in place as well as into a separate array.
void YVecExpectSameAsOneElementCalls(const YVecUnaryEntries& entries,
                                     const std::vector<std::uint32_t>& values,
                                     const std::vector<std::uint32_t>& specials,
                                     const std::vector<int>& lengths);

// The argument tests at every level: -8 for a null dst or src (also when len
// is bad), -6 for len 0 and below; nothing is written.
void YVecExpectArgumentTests(const YVecUnaryEntries& entries);

// A table of single inputs and their exact expected results and statuses.
struct YVecPinnedCase
{
    std::uint32_t input;
    std::uint32_t result;
    YVecStatus status;
};
void YVecExpectPinned(const YVecUnaryEntries& entries, const std::vector<YVecPinnedCase>& cases,
                      const std::vector<int>& levels = {0, 1, 2, 3, 4});

// ---- The same checks for functions of several source or result arrays ----

// An elementary function at one level as a map from `sources` arrays of len elements to
// `results` arrays of len elements, each given by its first element.
struct YVecArrayFunction
{
    int sources = 1;
    int results = 1;
    std::function<YVecStatus(const float* const* src, float* const* dst, std::int32_t len)> call;
};
using YVecArrayEntries = std::array<YVecArrayFunction, YVecLevelCount>;

// The array form of each level's entry: adapt(entry) gives the call.
template <typename Fn, typename Adapt>
YVecArrayEntries YVecArrayEntriesOf(const YVecEntryList<Fn>& entries, int sources, int results,
                                    Adapt adapt)
{
    YVecArrayEntries functions;
    for (int level = 0; level < YVecLevelCount; ++level)
    {
        functions[std::size_t(level)] = {sources, results, adapt(entries[std::size_t(level)])};
    }
    return functions;
}

// Bit patterns per array: one vector per source or result.
using YVecArrays = std::vector<std::vector<std::uint32_t>>;

struct YVecArrayResult
{
    YVecArrays bits;
    YVecStatus status;
};
YVecArrayResult YVecRunArrays(const YVecArrayFunction& function, const YVecArrays& inputs);

YVecArrayResult YVecExpectSameAtEveryLevel(const YVecArrayEntries& entries,
                                           const YVecArrays& inputs);
void YVecExpectMxcsrRule(const YVecArrayEntries& entries, const YVecArrays& inputs,
                         unsigned raised);
// `values` and `specials` hold one element of every source each (a base and an exponent for
// the power). In place means each result array being each source array in turn.
void YVecExpectSameAsOneElementCalls(const YVecArrayEntries& entries, const YVecArrays& values,
                                     const YVecArrays& specials, const std::vector<int>& lengths);
// -8 for each null array (the others valid, and all null with len 0), -6 for len 0 and below;
// nothing is written.
void YVecExpectArgumentTests(const YVecArrayEntries& entries);

struct YVecPinnedArrayCase
{
    std::vector<std::uint32_t> inputs;  // one per source
    std::vector<std::uint32_t> results; // one per result
    YVecStatus status;
};
void YVecExpectPinned(const YVecArrayEntries& entries,
                      const std::vector<YVecPinnedArrayCase>& cases,
                      const std::vector<int>& levels = {0, 1, 2, 3, 4});
