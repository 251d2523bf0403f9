#pragma once

// Shared checks of the elementary functions (square root, logarithm,
// exponential): they all map a float array to a float array and a status.

#include "tests/vector/YVecTestHarness.h"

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
