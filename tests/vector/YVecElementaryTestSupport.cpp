/*
 * Runs functions over float arrays and checks their results as bit patterns. The one-to-one
 * overloads turn their entries into the array form through ArrayEntries and forward to the array
 * overloads, which hold the actual checks. Those copy the bit patterns into floats, call the
 * function through arrays of pointers, and compare the raw bytes with a reference: level 0,
 * one-element calls, a call under the default MXCSR, or a pinned table. Result arrays start with a
 * fill pattern, so that elements the function did not write can be noticed.
 */
#include "tests/vector/YVecElementaryTestSupport.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace
{

// Eight digits with leading zeros, so 0x80 becomes 0x00000080. YVecExpectPinned compares these
// strings, which makes a failure print its bit patterns in hex.
std::string Hex(std::uint32_t bits)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << bits;
    return text.str();
}

// The one-to-one form of each level's entry.
YVecArrayEntries ArrayEntries(const YVecUnaryEntries& entries)
{
    // The inner lambda captures the function pointer by value, so the array form does not depend
    // on `entries` after this returns. The one source and the one result are found at index 0 of
    // the pointer arrays.
    return YVecArrayEntriesOf(entries, 1, 1,
                              [](YVecUnaryFunction* entry)
                              {
                                  return [entry](const float* const* src, float* const* dst,
                                                 std::int32_t len)
                                  { return entry(src[0], dst[0], len); };
                              });
}

} // namespace

// Calls the entry directly, without the array form. The input is copied as bytes, which keeps NaN
// payloads and the sign of zero, and the results land straight in the storage of the returned bit
// patterns.
YVecUnaryResult YVecRunUnary(YVecUnaryFunction* entry, const std::vector<std::uint32_t>& input)
{
    YVecUnaryResult result{std::vector<std::uint32_t>(input.size(), 0xDEADBEEF), 0};
    std::vector<float> src(input.size());
    std::memcpy(src.data(), input.data(), 4 * input.size());
    result.status =
        entry(src.data(), reinterpret_cast<float*>(result.bits.data()), std::int32_t(input.size()));
    return result;
}

// The difference is taken in long double, so it is not rounded to float before it is scaled. A NaN
// result gives a NaN error, which fails an upper bound check written as error <= limit.
double YVecUlpError(float result, long double exact)
{
    const long double magnitude = std::fabs(exact);
    int e = 0;
    std::frexp(magnitude, &e); // magnitude in [2^(e-1), 2^e)
    // magnitude lies in [2^(e-1), 2^e), and a float there has 23 bits below its leading one. For
    // exact = 3, e is 2 and the unit is 2^-22. For 2^-140, e is -139 and -163 is raised to -149,
    // the spacing of the subnormal floats.
    const int ulpExponent = std::max(e - 1 - 23, -149);
    return double(std::fabs((long double)result - exact) / std::ldexp(1.0L, ulpExponent));
}

std::vector<std::uint32_t> YVecBitRange(std::uint32_t first, std::uint32_t last,
                                        std::uint32_t stride)
{
    std::vector<std::uint32_t> bits;
    // The 64-bit counter can pass 0xFFFFFFFF, so the loop also ends when `last` is the highest
    // pattern. `stride` must not be 0. `last` itself is included only if a step lands on it: 0 to
    // 10 by 4 gives 0, 4, 8.
    for (std::uint64_t b = first; b <= last; b += stride)
    {
        bits.push_back(std::uint32_t(b));
    }
    return bits;
}

YVecUnaryResult YVecExpectSameAtEveryLevel(const YVecUnaryEntries& entries,
                                           const std::vector<std::uint32_t>& input)
{
    const YVecArrayResult r = YVecExpectSameAtEveryLevel(ArrayEntries(entries), {input});
    // The array check fills its reference when level 0 runs. Until then there is no array 0 to
    // index, hence the test for empty.
    return {r.bits.empty() ? std::vector<std::uint32_t>() : r.bits[0], r.status};
}

void YVecSweepBits(std::uint32_t first, std::uint32_t last,
                   const std::function<void(std::uint32_t first, std::uint32_t last)>& check)
{
    constexpr std::uint64_t Range = 1 << 24;
    // 64 bits keep `from` and the end of the range from wrapping near 0xFFFFFFFF. The ranges
    // include both ends and do not overlap: 0 to 0x01000000 gives (0, 0x00FFFFFF) and then
    // (0x01000000, 0x01000000).
    for (std::uint64_t from = first; from <= last; from += Range)
    {
        check(std::uint32_t(from), std::uint32_t(std::min<std::uint64_t>(from + Range - 1, last)));
    }
}

bool YVecSlowTestsEnabled()
{
    const char* value = std::getenv("VELLUMBRA_SLOW_TESTS");
    // An empty value counts as not set. Apart from that only the exact text "0" turns the tests
    // off, so "00" or "false" turns them on.
    return value && *value && std::strcmp(value, "0") != 0;
}

void YVecExpectMxcsrRule(const YVecUnaryEntries& entries, const std::vector<std::uint32_t>& input,
                         unsigned raised)
{
    // The converted entries select the array overload; passing `entries` on unchanged would call
    // this function again. The braces make the input the only source array.
    YVecExpectMxcsrRule(ArrayEntries(entries), {input}, raised);
}

void YVecExpectSameAsOneElementCalls(const YVecUnaryEntries& entries,
                                     const std::vector<std::uint32_t>& values,
                                     const std::vector<std::uint32_t>& specials,
                                     const std::vector<int>& lengths)
{
    YVecExpectSameAsOneElementCalls(ArrayEntries(entries), {values}, {specials}, lengths);
}

void YVecExpectArgumentTests(const YVecUnaryEntries& entries)
{
    YVecExpectArgumentTests(ArrayEntries(entries));
}

void YVecExpectPinned(const YVecUnaryEntries& entries, const std::vector<YVecPinnedCase>& cases,
                      const std::vector<int>& levels)
{
    std::vector<YVecPinnedArrayCase> arrayCases;
    for (const YVecPinnedCase& c : cases)
    {
        // One source and one result, each wrapped as a list of one.
        arrayCases.push_back({{c.input}, {c.result}, c.status});
    }
    YVecExpectPinned(ArrayEntries(entries), arrayCases, levels);
}

// ---- Arrays of any shape ----

namespace
{

// Floats holding the bit patterns, and the patterns of floats.
std::vector<float> FloatsOf(const std::vector<std::uint32_t>& bits)
{
    std::vector<float> values(bits.size());
    // A byte copy, as a conversion by value would turn the pattern 0x3F800000 into 1065353216.0f
    // and not 1.0f.
    std::memcpy(values.data(), bits.data(), 4 * bits.size());
    return values;
}

std::vector<std::uint32_t> BitsOf(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), 4 * values.size());
    return bits;
}

// Calls a function on float copies of `inputs`, with its results in `outputs` (one vector per
// result, of the inputs' length, unless given).
// The arrays' first elements, as a function takes them.
struct Pointers
{
    std::vector<const float*> in;
    std::vector<float*> out;
};

// The pointers borrow from the vectors: they hold only while both arguments live and no inner
// vector is resized. Callers may then replace single entries, with null or with a source array for
// an in-place call.
Pointers PointersTo(std::vector<std::vector<float>>& sources,
                    std::vector<std::vector<float>>& results)
{
    Pointers p;
    for (auto& s : sources)
    {
        p.in.push_back(s.data());
    }
    for (auto& r : results)
    {
        p.out.push_back(r.data());
    }
    return p;
}

YVecStatus CallOn(const YVecArrayFunction& function, std::vector<std::vector<float>>& sources,
                  std::vector<std::vector<float>>& results, std::int32_t len)
{
    // The pointer arrays need to last only for the call.
    Pointers p = PointersTo(sources, results);
    return function.call(p.in.data(), p.out.data(), len);
}

std::vector<std::vector<float>> SourcesOf(const YVecArrays& inputs)
{
    std::vector<std::vector<float>> sources;
    for (const auto& input : inputs)
    {
        sources.push_back(FloatsOf(input));
    }
    return sources;
}

// The results of different runs start from the same pattern, so arrays made here can also serve as
// the "nothing was written" reference.
std::vector<std::vector<float>> PoisonedResults(int count, std::size_t len)
{
    return std::vector<std::vector<float>>(std::size_t(count),
                                           FloatsOf(std::vector<std::uint32_t>(len, 0xDEADBEEF)));
}

} // namespace

YVecArrayResult YVecRunArrays(const YVecArrayFunction& function, const YVecArrays& inputs)
{
    // The first input gives the length for the call, so the other inputs must be at least as long.
    // Without inputs the call gets len 0.
    const std::size_t len = inputs.empty() ? 0 : inputs[0].size();
    std::vector<std::vector<float>> sources = SourcesOf(inputs);
    std::vector<std::vector<float>> results = PoisonedResults(function.results, len);
    // The call happens inside this initializer; `results` may be read only after it.
    YVecArrayResult result{{}, CallOn(function, sources, results, std::int32_t(len))};
    for (const auto& r : results)
    {
        result.bits.push_back(BitsOf(r));
    }
    return result;
}

YVecArrayResult YVecExpectSameAtEveryLevel(const YVecArrayEntries& entries,
                                           const YVecArrays& inputs)
{
    // Filled at level 0 and compared at the others, so level 0 has to run first: before that,
    // reference.bits has no arrays to index.
    YVecArrayResult reference;
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayResult r = YVecRunArrays(entries[std::size_t(level)], inputs);
            if (level == 0)
            {
                reference = r;
                return;
            }
            EXPECT_EQ(reference.status, r.status);
            for (std::size_t k = 0; k < r.bits.size(); ++k)
            {
                // Bytes are compared, not floats: equal NaN patterns pass, and -0 against +0
                // fails.
                EXPECT_TRUE(
                    YVecSameBytes(reference.bits[k].data(), r.bits[k].data(), 4 * r.bits[k].size()))
                    << "result array " << k;
            }
        });
    return reference;
}

void YVecExpectMxcsrRule(const YVecArrayEntries& entries, const YVecArrays& inputs, unsigned raised)
{
    constexpr unsigned Default = 0x1F80;  // all exceptions masked, round to nearest
    constexpr unsigned EarlierFlag = 0x4; // divide by zero, set before the call
    // In order: flush-to-zero, denormals-are-zero, both together, rounding down, up and toward
    // zero, and the last one combines both denormal modes with rounding toward zero.
    const unsigned modes[] = {0x8000, 0x0040, 0x8040, 0x2000, 0x4000, 0x6000, 0xE040};
    const std::size_t len = inputs[0].size();
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayFunction& function = entries[std::size_t(level)];
            std::vector<std::vector<float>> sources = SourcesOf(inputs);
            std::vector<std::vector<float>> plain = PoisonedResults(function.results, len);
            // Copied before the first call, while `plain` still holds the fill pattern.
            std::vector<std::vector<float>> moded = plain;
            // The register is set right before the call and read right after it. It goes back to
            // the default before the checks run, so that the test's own arithmetic neither runs in
            // a changed mode nor adds flags to the value under test.
            _mm_setcsr(Default | EarlierFlag);
            CallOn(function, sources, plain, std::int32_t(len));
            const unsigned after = _mm_getcsr();
            _mm_setcsr(Default);
            // The low six bits are the exception flags. With them cleared, what is left must equal
            // the default exactly.
            EXPECT_EQ(Default, after & ~0x3Fu) << "control and mask bits changed";
            // Only the expected flags are tested; further ones may be set. For raised = 0x20 the
            // bits 0x24 must be present.
            EXPECT_EQ(raised | EarlierFlag, after & (raised | EarlierFlag)) << Hex(after);
            for (unsigned mode : modes)
            {
                // For mode 0x8000 this is 0x9F84.
                const unsigned caller = Default | mode | EarlierFlag;
                _mm_setcsr(caller);
                CallOn(function, sources, moded, std::int32_t(len));
                const unsigned back = _mm_getcsr();
                _mm_setcsr(Default);
                // Here the flags must match too: the earlier flag stays and the call adds none of
                // its own.
                EXPECT_EQ(caller, back) << "caller's MXCSR " << Hex(caller);
                for (std::size_t k = 0; k < plain.size(); ++k)
                {
                    // The same bits as under the default mode, so neither the caller's rounding
                    // nor its denormal handling may reach the results.
                    EXPECT_TRUE(YVecSameBytes(plain[k].data(), moded[k].data(), 4 * len))
                        << "caller's MXCSR " << Hex(caller) << ", result array " << k;
                }
            }
        });
}

// The reference comes from the same level's function, called with one element at a time, so this
// compares a level with itself and not with level 0. The work grows with the square of the length:
// 10 special values at len 20 take 10 * 20 * 20 = 4000 one-element calls per level. A length of 0
// checks nothing.
void YVecExpectSameAsOneElementCalls(const YVecArrayEntries& entries, const YVecArrays& values,
                                     const YVecArrays& specials, const std::vector<int>& lengths)
{
    const std::size_t sources = values.size();
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayFunction& function = entries[std::size_t(level)];
            for (int len : lengths)
            {
                // The first source sets the count, so the other sources need at least as many
                // specials; those with the same index go in together.
                for (std::size_t special = 0; special < specials[0].size(); ++special)
                {
                    for (int at = 0; at < len; ++at)
                    {
                        YVecArrays input(sources, std::vector<std::uint32_t>(std::size_t(len)));
                        for (std::size_t s = 0; s < sources; ++s)
                        {
                            for (int k = 0; k < len; ++k)
                            {
                                // The values repeat to fill the array, so no source may have an
                                // empty list. With values a, b, c, len 5 and the special S at 1,
                                // the input is a, S, c, a, b.
                                input[s][std::size_t(k)] =
                                    values[s][std::size_t(k) % values[s].size()];
                            }
                            input[s][std::size_t(at)] = specials[s][special];
                        }
                        YVecArrays expected(std::size_t(function.results));
                        YVecStatus expectedStatus = YVecOk;
                        for (int k = 0; k < len; ++k)
                        {
                            YVecArrays one;
                            for (std::size_t s = 0; s < sources; ++s)
                            {
                                one.push_back({input[s][std::size_t(k)]});
                            }
                            const YVecArrayResult r = YVecRunArrays(function, one);
                            for (std::size_t d = 0; d < expected.size(); ++d)
                            {
                                expected[d].push_back(r.bits[d][0]);
                            }
                            // A later status replaces an earlier one, so the last element that did
                            // not return YVecOk decides what the whole call must return.
                            if (r.status != YVecOk)
                            {
                                expectedStatus = r.status;
                            }
                        }
                        std::ostringstream where;
                        where << "len " << len << ", special " << special << " at " << at;
                        const YVecArrayResult all = YVecRunArrays(function, input);
                        EXPECT_EQ(expectedStatus, all.status) << where.str();
                        for (std::size_t d = 0; d < expected.size(); ++d)
                        {
                            EXPECT_TRUE(YVecSameBytes(expected[d].data(), all.bits[d].data(),
                                                      4 * std::size_t(len)))
                                << where.str() << ", result array " << d;
                        }
                        // Each result array in place of each source array.
                        for (std::size_t d = 0; d < expected.size(); ++d)
                        {
                            for (std::size_t s = 0; s < sources; ++s)
                            {
                                // Fresh copies for each pairing, since the call overwrites the
                                // source array it is given as a result.
                                std::vector<std::vector<float>> src = SourcesOf(input);
                                std::vector<std::vector<float>> dst =
                                    PoisonedResults(function.results, std::size_t(len));
                                Pointers p = PointersTo(src, dst);
                                // Result d now goes into source s, while the other results keep
                                // their own arrays. Two sources and one result make two such
                                // calls.
                                p.out[d] = src[s].data();
                                EXPECT_EQ(expectedStatus,
                                          function.call(p.in.data(), p.out.data(), len))
                                    << where.str();
                                for (std::size_t other = 0; other < expected.size(); ++other)
                                {
                                    // Result d has to be looked up in the source array that it
                                    // replaced.
                                    const std::vector<float>& got =
                                        other == d ? src[s] : dst[other];
                                    EXPECT_TRUE(YVecSameBytes(expected[other].data(), got.data(),
                                                              4 * std::size_t(len)))
                                        << "result array " << d << " in source array " << s << ", "
                                        << where.str() << ", result array " << other;
                                }
                            }
                        }
                    }
                }
            }
        });
}

void YVecExpectArgumentTests(const YVecArrayEntries& entries)
{
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayFunction& function = entries[std::size_t(level)];
            std::vector<std::vector<float>> src(std::size_t(function.sources),
                                                std::vector<float>(8, 4.0f));
            std::vector<std::vector<float>> dst = PoisonedResults(function.results, 8);
            // Every call below is meant to fail, so the result arrays must still equal this copy
            // at the end.
            const std::vector<std::vector<float>> untouched = dst;
            Pointers p = PointersTo(src, dst);
            std::vector<const float*>& in = p.in;
            std::vector<float*>& out = p.out;
            // `in` and `out` are captured by reference, so a call sees the pointers as they are at
            // that moment, with any null put in beforehand.
            const auto call = [&](std::int32_t len)
            { return function.call(in.data(), out.data(), len); };
            for (std::size_t k = 0; k < in.size(); ++k)
            {
                const float* kept = in[k];
                in[k] = nullptr;
                EXPECT_EQ(YVecErrNullPointer, call(8)) << "source " << k;
                // The length is bad as well, which shows that the null test comes before the size
                // test.
                EXPECT_EQ(YVecErrNullPointer, call(-1)) << "source " << k;
                in[k] = kept;
            }
            for (std::size_t k = 0; k < out.size(); ++k)
            {
                float* kept = out[k];
                out[k] = nullptr;
                EXPECT_EQ(YVecErrNullPointer, call(8)) << "result " << k;
                EXPECT_EQ(YVecErrNullPointer, call(0)) << "result " << k;
                out[k] = kept;
            }
            // Saved so that the size tests after the all-null call run with valid pointers; with a
            // null left in place they would get the null status.
            const std::vector<const float*> validIn = in;
            const std::vector<float*> validOut = out;
            std::fill(in.begin(), in.end(), nullptr);
            std::fill(out.begin(), out.end(), nullptr);
            EXPECT_EQ(YVecErrNullPointer, call(0));
            in = validIn;
            out = validOut;
            EXPECT_EQ(YVecErrBadSize, call(0));
            EXPECT_EQ(YVecErrBadSize, call(-5));
            for (std::size_t k = 0; k < dst.size(); ++k)
            {
                EXPECT_TRUE(YVecSameBytes(untouched[k].data(), dst[k].data(), 4 * 8))
                    << "result " << k;
            }
        });
}

// Each case is a call with one element per source. The numbers in `levels` also index `entries`,
// so they must be valid levels.
void YVecExpectPinned(const YVecArrayEntries& entries,
                      const std::vector<YVecPinnedArrayCase>& cases, const std::vector<int>& levels)
{
    for (int level : levels)
    {
        YVecAtLevel(level,
                    [&]
                    {
                        for (const YVecPinnedArrayCase& c : cases)
                        {
                            YVecArrays inputs;
                            std::string name;
                            for (std::uint32_t input : c.inputs)
                            {
                                // Each source becomes an array of length 1, and `name` collects
                                // the inputs for the failure message, as in "0x3F800000,
                                // 0x40000000".
                                inputs.push_back({input});
                                name += (name.empty() ? "" : ", ") + Hex(input);
                            }
                            const YVecArrayResult r =
                                YVecRunArrays(entries[std::size_t(level)], inputs);
                            // The case sets how many results are compared, so it must not list
                            // more than the function has.
                            for (std::size_t d = 0; d < c.results.size(); ++d)
                            {
                                EXPECT_EQ(Hex(c.results[d]), Hex(r.bits[d][0]))
                                    << "level " << level << ", " << name << ", result " << d;
                            }
                            EXPECT_EQ(c.status, r.status) << "level " << level << ", " << name;
                        }
                    });
    }
}
