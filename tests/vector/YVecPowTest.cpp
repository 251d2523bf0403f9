/*
 * Tests the power function at each processor level in two array forms and one form with a single
 * exponent. Small adapters turn the raw entry points into one common array signature, so that the
 * shared helpers for bad arguments, pinned results, level comparison and MXCSR state can run them.
 * Accuracy is measured against MPFR, or against the C library's double pow in the slow sweep. Two
 * roads run through the tests: a fast path for groups of ordinary elements and a per-element
 * routine for groups holding a special one. The routing test tells them apart by a base on which
 * their results differ.
 */
#include "vector/YVecPow.h"
#include "tests/vector/YVecElementaryTestSupport.h"
#include "tests/vector/YVecMpfrReference.h"
#include "vector/elementary/YVecElementRoutines.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

using PowFunction = YVecStatus(const float* src1, const float* src2, float* dst, std::int32_t len);
using PowConstFunction = YVecStatus(const float* src, float y, float* dst, std::int32_t len);

const YVecEntryList<PowFunction> pows = YVEC_TEST_ENTRIES(YVecPow);
const YVecEntryList<PowFunction> powsA11 = YVEC_TEST_ENTRIES(YVecPowA11);
const YVecEntryList<PowConstFunction> powConsts = YVEC_TEST_ENTRIES(YVecPowConst);

YVecArrayEntries ArraysOf(const YVecEntryList<PowFunction>& entries)
{
    return YVecArrayEntriesOf(entries, 2, 1,
                              [](PowFunction* entry)
                              {
                                  // entry is captured by value, as the returned lambda is called
                                  // after this factory has finished.
                                  return [entry](const float* const* src, float* const* dst,
                                                 std::int32_t len)
                                  { return entry(src[0], src[1], dst[0], len); };
                              });
}

// The one-exponent form as a function of one array.
YVecArrayEntries ConstArraysOf(float y)
{
    // The exponent is fixed inside the closure, so a new list has to be built for each exponent.
    return YVecArrayEntriesOf(powConsts, 1, 1,
                              [y](PowConstFunction* entry)
                              {
                                  return [entry, y](const float* const* src, float* const* dst,
                                                    std::int32_t len)
                                  { return entry(src[0], y, dst[0], len); };
                              });
}

// Built at start-up from pows, which must stay above it: objects like these in one source file are
// initialised in the order of their definitions.
const YVecArrayEntries arrays = ArraysOf(pows);

constexpr std::uint32_t PlusInfinity = 0x7F800000, MinusInfinity = 0xFF800000;
// The quiet NaN with its sign set that SSE delivers for an invalid operation. NaNs taken from an
// input are expected with their own bits instead.
constexpr std::uint32_t DefaultNaN = 0xFFC00000;
// Elements per group on the fast path, indexed by level; the routing test derives from it which
// neighbours a special element takes along.
constexpr int GroupSize[YVecLevelCount] = {4, 8, 8, 8, 8, 8};

std::uint32_t Bits(float value)
{
    return YVecBitsOf(value);
}

} // namespace

TEST(YVecPow, RefusesBadArgumentsWithoutWriting)
{
    YVecExpectArgumentTests(arrays);
    YVecExpectArgumentTests(ArraysOf(powsA11));
    // 0.5 goes the general way and 2 is the exponent with a calculation of its own, so both are
    // tried.
    YVecExpectArgumentTests(ConstArraysOf(0.5f));
    YVecExpectArgumentTests(ConstArraysOf(2.0f));
}

TEST(YVecPow, SpecialValuesFollowTheirListInBothForms)
{
    struct Case
    {
        float x, y;
        std::uint32_t result;
        YVecStatus status;
    };
    const float inf = YVecFloatOf(PlusInfinity), nan = YVecFloatOf(0x7FC00000);
    // 0x7F800001 has the quiet bit clear, and arithmetic on it would set that bit; 0xFFC01234
    // carries a payload. Both show whether a NaN was copied or computed with.
    const float sNaN = YVecFloatOf(0x7F800001), payload = YVecFloatOf(0xFFC01234);
    const Case cases[] = {
        {nan, 0.0f, 0x3F800000, YVecOk}, // y = +-0, NaN base included
        {inf, -0.0f, 0x3F800000, YVecOk},
        {1.0f, nan, 0x3F800000, YVecOk}, // x = 1, NaN exponent included
        {1.0f, -inf, 0x3F800000, YVecOk},
        {-1.0f, -inf, 0x3F800000, YVecOk}, // x = -1, y infinite
        {-1.0f, inf, 0x3F800000, YVecOk},
        {sNaN, 2.5f, 0x7F800001, YVecOk}, // NaN bases copied, not quieted
        {payload, 3.0f, 0xFFC01234, YVecOk},
        {-1.0f, payload, 0xFFC01234, YVecOk}, // NaN exponents copied
        {2.0f, sNaN, 0x7F800001, YVecOk},
        {0.0f, -inf, PlusInfinity, YVecWarnDomain}, // poles raise invalid, not divide by zero
        {-0.0f, -inf, PlusInfinity, YVecWarnDomain},
        {2.0f, inf, PlusInfinity, YVecOk}, // y infinite
        {-3.0f, -inf, 0x00000000, YVecOk},
        {0.5f, inf, 0x00000000, YVecOk},
        {-0.0f, inf, 0x00000000, YVecOk},
        {-0.5f, -inf, PlusInfinity, YVecOk},
        {inf, 0.5f, PlusInfinity, YVecOk}, // x = +inf
        {inf, -3.0f, 0x00000000, YVecOk},
        {0.0f, 0.5f, 0x00000000, YVecOk}, // x = +0
        {0.0f, -1.0f, PlusInfinity, YVecWarnDomain},
        {-inf, 3.0f, MinusInfinity, YVecOk}, // x = -inf
        {-inf, 2.5f, PlusInfinity, YVecOk},
        {-inf, -3.0f, 0x80000000, YVecOk},
        {-inf, -2.0f, 0x00000000, YVecOk},
        {-8.0f, 1.0f / 3, DefaultNaN, YVecWarnDomain}, // negative base, no integer exponent
        {-2.0f, 0.5f, DefaultNaN, YVecWarnDomain},
        {-0.0f, 3.0f, 0x80000000, YVecOk}, // x = -0
        {-0.0f, 2.5f, 0x00000000, YVecOk},
        {-0.0f, -3.0f, MinusInfinity, YVecWarnDomain},
        {-0.0f, -2.0f, PlusInfinity, YVecWarnDomain},
        {-2.0f, 3.0f, Bits(-8.0f), YVecOk}, // negative bases, integer exponents
        {-2.0f, -3.0f, Bits(-0.125f), YVecOk},
        {-3.0f, -2.0f, Bits(float(1.0L / 9)), YVecOk},
        {-2.0f, 2.0f, Bits(4.0f), YVecOk},
        {-2.0f, 16777216.0f, PlusInfinity, YVecOk}, // 2^24 is even
        {-0.5f, 16777216.0f, 0x00000000, YVecOk},
        {-1.0f, 16777215.0f, Bits(-1.0f), YVecOk}, // 2^24 - 1 is odd
        {-0.5f, 16777215.0f, 0x80000000, YVecOk},
        {YVecFloatOf(0x00000002), 0.5f, Bits(0x1p-74f), YVecOk}, // denormal bases
        {YVecFloatOf(0x00000001), -1.0f, PlusInfinity, YVecOk},
        {YVecFloatOf(0x00400000), 2.5f, 0x00000000, YVecOk},
        {2.0f, -149.0f, 0x00000001, YVecOk}, // results at the ends of the range
        {2.0f, -150.0f, 0x00000000, YVecOk},
        {2.0f, 127.0f, Bits(0x1p127f), YVecOk},
        {2.0f, 128.0f, PlusInfinity, YVecOk},
        {10.0f, 50.0f, PlusInfinity, YVecOk},
        {10.0f, -50.0f, 0x00000000, YVecOk},
        {2.0f, 0.5f, Bits(1.41421354f), YVecOk}, // the fast path
        {4.0f, 0.5f, Bits(2.0f), YVecOk},
        {10.0f, 3.0f, Bits(1000.0f), YVecOk},
        {3.0f, 2.0f, Bits(9.0f), YVecOk},
    };
    std::vector<YVecPinnedArrayCase> pinned;
    for (const Case& c : cases)
    {
        // Expected values are bit patterns, so +0 and -0 count as different and NaNs can be
        // compared.
        pinned.push_back({{Bits(c.x), Bits(c.y)}, {c.result}, c.status});
    }
    YVecExpectPinned(arrays, pinned);
    YVecExpectPinned(ArraysOf(powsA11), pinned);
    for (const Case& c : cases)
    {
        // With exponent 2 this form multiplies the base by itself, which has its own test below.
        // Comparing bits skips just +2 and copes with NaN exponents.
        if (Bits(c.y) != Bits(2.0f))
        {
            YVecExpectPinned(ConstArraysOf(c.y), {{{Bits(c.x)}, {c.result}, c.status}});
        }
    }
}

TEST(YVecPow, PolesAndDomainErrorsRaiseInvalidAndNotDivisionByZero)
{
    // Unlike the C library's pow, a zero base with a negative exponent is an invalid operation.
    const float cases[][2] = {{0.0f, -1.0f}, {-0.0f, -3.0f}, {0.0f, -INFINITY}, {-8.0f, 0.5f}};
    YVecForEachLevel(
        [&](int level)
        {
            for (const auto& c : cases)
            {
                float r = 0;
                // 0x1F80 is the processor's default state: all exceptions masked, rounding to
                // nearest, no flags raised. Starting from it, a flag seen afterwards comes from
                // this call.
                _mm_setcsr(0x1F80);
                const YVecStatus status = pows[std::size_t(level)](&c[0], &c[1], &r, 1);
                // The low six bits are the sticky exception flags. They are read at once, since
                // later floating-point work, such as printing a failure, could raise more.
                const unsigned flags = _mm_getcsr() & 0x3F;
                _mm_setcsr(0x1F80);
                EXPECT_EQ(YVecWarnDomain, status) << c[0] << " ^ " << c[1];
                // Bit 0 is invalid and bit 2 divide by zero. The mask 0x05 ignores the others,
                // such as inexact, and the comparison asks for the first without the second.
                EXPECT_EQ(0x01u, flags & 0x05) << c[0] << " ^ " << c[1];
            }
        });
}

TEST(YVecPow, OrdinaryValuesMatchTheCorrectlyRoundedPower)
{
    // Random bases and exponents (both signs, denormal bases and results, negative bases with
    // integer exponents, results near the ends of the range), element by element and in groups:
    // the per-element results within 0.5 ulp and a tiny amount of the exact power, the fast
    // path's within 0.6 ulp; groups without special elements the same at every level.
    std::mt19937 random(4);
    std::uniform_real_distribution<float> exponent(-40.0f, 40.0f), unit(0.0f, 1.0f);
    std::vector<std::uint32_t> x, y;
    for (int i = 0; i < 20000; ++i)
    {
        // The remainder covers the patterns from +0 to the largest finite float, denormals
        // included, so it is the base's exponents that are spread evenly, not its values.
        float base = YVecFloatOf(random() % 0x7F800000);
        // Dividing by |ln base| keeps |power * ln base| at about 40 or less, so results lie
        // between about e^-40 and e^40. For base 1e30, ln is about 69.1 and a draw of 40 becomes
        // 0.579. The floor of 1 stops the power growing without limit near base 1.
        float power = exponent(random) / std::max(1.0f, std::fabs(std::log(base)));
        switch (i / 4000)
        {
        case 0: // the signal generator's case: a table in [0, 1], exponents 4^p
            base = unit(random);
            // The draw of 0 to 12 becomes p = -3 to 3 in halves, so exponents run from 4^-3 = 1/64
            // to 4^3 = 64.
            power = std::pow(4.0f, float(int(random() % 13) - 6) * 0.5f);
            break;
        case 1: // a negative base, an integer exponent
            base = -base;
            power = std::nearbyint(power);
            break;
        case 2: // results near the float range's ends
            // Solves base^power = e^t for the power: e^88.5 is about 2.7e38, just under the
            // largest float of 3.4e38, and e^-103 about 1.9e-45, near the least denormal of
            // 1.4e-45.
            power = (random() % 2 ? 88.5f : -103.0f) / std::log(base);
            break;
        default:
            break;
        }
        x.push_back(Bits(base));
        y.push_back(Bits(power));
    }
    std::vector<long double> exact(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Computed once, ahead of the level loop, since the reference doesn't depend on the level
        // and 200-bit powers are slow.
        exact[i] = YVecExactPow(YVecFloatOf(x[i]), YVecFloatOf(y[i]));
    }
    double fastWorst = 0, elementWorst = 0;
    const auto element = YVEC_TEST_ENTRIES(YPowElement);
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayResult grouped = YVecRunArrays(arrays[std::size_t(level)], {x, y});
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                const float base = YVecFloatOf(x[i]), power = YVecFloatOf(y[i]);
                // An error in float ulps has no meaning where the exact power is not finite or
                // lies beyond the largest float, so those pairs are left out.
                if (!std::isfinite(exact[i]) || std::fabs(exact[i]) > 3.4028234663852886e38L)
                {
                    continue;
                }
                float single = 0;
                YVecStatus status = YVecOk;
                element[std::size_t(level)](&base, &power, &single, 0, &status);
                const double e1 = YVecUlpError(single, exact[i]);
                const double e2 = YVecUlpError(YVecFloatOf(grouped.bits[0][i]), exact[i]);
                elementWorst = std::max(elementWorst, e1);
                fastWorst = std::max(fastWorst, e2);
                EXPECT_LE(e1, 0.5001) << std::hexfloat << base << " ^ " << power;
                EXPECT_LE(e2, 0.6) << std::hexfloat << base << " ^ " << power;
            }
        });
    RecordProperty("LargestUlpErrorPerElement", std::to_string(elementWorst));
    RecordProperty("LargestUlpErrorGrouped", std::to_string(fastWorst));
}

TEST(YVecPow, GroupsOnTheFastPathAreTheSameAtEveryLevel)
{
    // Bases from 0.01 to 100 and exponents that keep every result normal, with lengths that
    // leave a tail.
    std::mt19937 random(5);
    // The extremes are 100^18 = 1e36 and 100^-18 = 1e-36, inside the normal range of about 1.2e-38
    // to 3.4e38.
    std::uniform_real_distribution<float> base(0.01f, 100.0f), exponent(-18.0f, 18.0f);
    std::vector<std::uint32_t> x, y;
    for (int i = 0; i < 4099; ++i)
    {
        x.push_back(Bits(base(random)));
        y.push_back(Bits(exponent(random)));
    }
    const YVecArrayResult all = YVecExpectSameAtEveryLevel(arrays, {x, y});
    EXPECT_EQ(YVecOk, all.status);
}

TEST(YVecPow, RoutesTheWholeGroupOfASpecialElementAndTailElementsAlone)
{
    // The grouped part covers len rounded down to a multiple of 8, in groups of 4 at level 0 and
    // 8 above; which elements took the per-element routine shows in a probe base whose fast
    // result differs from the per-element one.
    struct Case
    {
        int level; // -1: every level
        int len;
        int at;
        float special;
    };
    std::vector<Case> cases = {
        {0, 8, 5, -1.0f},  // elements 4 to 7 per element (element 5 the NaN), 0 to 3 fast
        {1, 8, 5, -1.0f},  // all eight per element
        {0, 12, 9, -1.0f}, // two fast groups of 4, then 8 to 11 one at a time
        {-1, 7, 3, 0.0f},  // no group: one at a time
    };
    for (int len : {1, 8, 9, 15, 16, 17, 24})
    {
        for (int at = 0; at < len; ++at)
        {
            // The root of 1e-40 is an ordinary number with status YVecOk, so these cases show the
            // routing without any domain error.
            cases.push_back({-1, len, at, 1e-40f}); // a denormal base
        }
    }
    const float y = 0.5f;
    YVecForEachLevel(
        [&](int level)
        {
            float probe = 0;
            float fast = 0, routed = 0;
            // Looks upward from the float just above 1 for the first base whose two results
            // differ, as only such a base shows the road taken. Eight equal ordinary elements fill
            // whole groups at every level, so dst[0] comes from the fast path.
            for (std::uint32_t b = 0x3F800001;; ++b)
            {
                probe = YVecFloatOf(b);
                std::vector<float> src(8, probe), dst(8);
                powConsts[std::size_t(level)](src.data(), y, dst.data(), 8);
                YVecStatus status = YVecOk;
                YVEC_TEST_ENTRIES(YVecPowConstElement)
                [std::size_t(level)](&probe, y, &routed, 0, &status);
                fast = dst[0];
                if (Bits(fast) != Bits(routed))
                {
                    break;
                }
            }
            const int group = GroupSize[level];
            for (const Case& c : cases)
            {
                if (c.level >= 0 && c.level != level)
                {
                    continue;
                }
                std::vector<float> src(std::size_t(c.len), probe), dst(src.size());
                src[std::size_t(c.at)] = c.special;
                const YVecStatus status =
                    powConsts[std::size_t(level)](src.data(), y, dst.data(), c.len);
                EXPECT_EQ(c.special < 0 ? YVecWarnDomain : YVecOk, status);
                const int count = c.len - c.len % 8;
                // Inside the grouped part the whole group goes per element: a special at 5 gives
                // the range 4 to 8 with groups of 4, and 0 to 8 with groups of 8. In the tail only
                // the element itself does: length 12 with a special at 9 gives count 8 and the
                // range 9 to 10.
                const int from = c.at < count ? c.at - c.at % group : c.at;
                const int to = c.at < count ? from + group : c.at + 1;
                for (int k = 0; k < c.len; ++k)
                {
                    // routed and fast are results for the probe, so they say nothing about the
                    // special element itself.
                    if (k != c.at)
                    {
                        EXPECT_EQ(Bits(k >= from && k < to ? routed : fast),
                                  Bits(dst[std::size_t(k)]))
                            << "len " << c.len << ", special at " << c.at << ", element " << k;
                    }
                }
                if (c.special < 0)
                {
                    EXPECT_EQ(DefaultNaN, Bits(dst[std::size_t(c.at)]));
                }
            }
        });
}

TEST(YVecPow, ExponentTwoIsTheFloatSquareAndOtherExponentsHaveNoShortcut)
{
    const std::vector<std::uint32_t> input = {Bits(-3.0f), 0x80000000,    0x7FC00000,
                                              0x7F800001,  Bits(1e30f),   0x00000003,
                                              Bits(0.7f),  MinusInfinity, Bits(-1e-20f)};
    YVecForEachLevel(
        [&](int level)
        {
            PowConstFunction* entry = powConsts[std::size_t(level)];
            std::vector<float> src(input.size()), dst(input.size());
            std::memcpy(src.data(), input.data(), 4 * input.size());
            EXPECT_EQ(YVecOk, entry(src.data(), 2.0f, dst.data(), std::int32_t(src.size())));
            for (std::size_t i = 0; i < src.size(); ++i)
            {
                // volatile makes the product a run-time multiplication, so the expected bits
                // follow the processor: 1e30f squared is infinity, and the signalling NaN comes
                // out quiet.
                const volatile float x = src[i];
                EXPECT_EQ(Bits(x * x), Bits(dst[i])) << i;
            }
            // -2 goes the general way: (-3)^-2 = 1/9.
            float x = -3.0f, r = 0;
            EXPECT_EQ(YVecOk, entry(&x, -2.0f, &r, 1));
            EXPECT_EQ(Bits(float(1.0L / 9)), Bits(r));
        });
}

TEST(YVecPow, OneExponentGivesTheResultsOfAnExponentArray)
{
    std::vector<std::uint32_t> x = YVecBitRange(0x00000000, 0xFF800000, 4000037);
    // NaN and 1 are added by hand, as the stride steps over both patterns.
    x.push_back(0x7FC00000);
    x.push_back(0x3F800000);
    // 2 isn't among the exponents, because there the one-exponent form multiplies, which quiets a
    // NaN that the power otherwise copies.
    for (const float y : {0.5f, -1.0f, 3.0f, 0.0f, -0.0f, 1e-3f, 7.25f, -150.0f, 16777215.0f,
                          YVecFloatOf(PlusInfinity), YVecFloatOf(0x7FC00000)})
    {
        const std::vector<std::uint32_t> ys(x.size(), Bits(y));
        YVecForEachLevel(
            [&](int level)
            {
                const YVecArrayResult a = YVecRunArrays(arrays[std::size_t(level)], {x, ys});
                const YVecArrayResult b = YVecRunArrays(ConstArraysOf(y)[std::size_t(level)], {x});
                const YVecArrayResult c =
                    YVecRunArrays(ArraysOf(powsA11)[std::size_t(level)], {x, ys});
                EXPECT_EQ(a.status, b.status) << y;
                EXPECT_EQ(a.bits, b.bits) << y;
                EXPECT_EQ(a.status, c.status) << y;
                EXPECT_EQ(a.bits, c.bits) << y;
            });
    }
}

TEST(YVecPow, WorksInPlace)
{
    std::vector<float> x, y;
    for (int i = 0; i < 37; ++i)
    {
        // Elements 4, 13, 22 and 31 get base -2 with exponents 1.1, 0.2, -0.7 and 0.5. None is an
        // integer, so each is a domain error and gives NaN, which mixes both roads within the 32
        // grouped elements.
        x.push_back(i % 9 == 4 ? -2.0f : 0.1f + float(i));
        y.push_back(i % 7 == 3 ? 0.5f : 1.5f - 0.1f * float(i));
    }
    const auto n = std::int32_t(x.size());
    YVecForEachLevel(
        [&](int level)
        {
            // Each in-place call overwrites one of its inputs, so a, b and c are fresh copies for
            // each level while x and y stay intact.
            std::vector<float> separate(x.size()), a = x, b = y, c = x;
            const YVecStatus status =
                pows[std::size_t(level)](x.data(), y.data(), separate.data(), n);
            EXPECT_EQ(YVecWarnDomain, status);
            EXPECT_EQ(status, pows[std::size_t(level)](a.data(), y.data(), a.data(), n));
            EXPECT_EQ(status, pows[std::size_t(level)](x.data(), b.data(), b.data(), n));
            EXPECT_TRUE(YVecSameBytes(separate.data(), a.data(), 4 * x.size()));
            EXPECT_TRUE(YVecSameBytes(separate.data(), b.data(), 4 * x.size()));
            std::vector<float> one(x.size());
            powConsts[std::size_t(level)](x.data(), 0.75f, one.data(), n);
            EXPECT_EQ(YVecWarnDomain, powConsts[std::size_t(level)](c.data(), 0.75f, c.data(), n));
            EXPECT_TRUE(YVecSameBytes(one.data(), c.data(), 4 * x.size()));
        });
}

TEST(YVecPow, KeepsTheCallersFloatingPointEnvironmentByTheRule)
{
    // (-2)^0.5 raises invalid; 10^-40 must stay a denormal under flush-to-zero, and the denormal
    // base 1e-40 must count as a number under denormals-are-zero.
    const std::vector<std::uint32_t> x = {Bits(-2.0f), Bits(10.0f), Bits(1e-40f),
                                          Bits(3.0f),  Bits(0.5f),  Bits(7.0f),
                                          Bits(2.0f),  Bits(1.1f),  Bits(9.0f)};
    const std::vector<std::uint32_t> y = {Bits(0.5f),  Bits(-40.0f), Bits(0.5f),
                                          Bits(0.3f),  Bits(2.5f),   Bits(-1.5f),
                                          Bits(10.0f), Bits(100.0f), Bits(0.5f)};
    // Nine elements reach past one group of 8, so the tail runs under the same rule. 0x01 is the
    // invalid flag, raised by the first element.
    YVecExpectMxcsrRule(arrays, {x, y}, 0x01);
    YVecExpectMxcsrRule(ConstArraysOf(-0.5f), {{Bits(-2.0f), Bits(1e-40f), Bits(4.0f)}}, 0x01);
    YVecExpectMxcsrRule(ConstArraysOf(2.0f), {{Bits(1e-20f), Bits(3.0f)}}, 0x10); // underflow
}

TEST(YVecPow, AllBasesForTheSignalGeneratorsExponentsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep every base";
    }
    // Every base in [0, 1] (the signal generator's table) for two exponents 4^p, at every level
    // against pow in double: within the fast path's bound (the per-element results within half
    // an ulp and the double's error).
    double worst = 0;
    for (const float y : {0.25f, 64.0f})
    {
        const YVecArrayEntries one = ConstArraysOf(y);
        YVecSweepBits(0x00000000, 0x3F800000,
                      [&](std::uint32_t first, std::uint32_t end)
                      {
                          // The sweep covers more than 10^9 patterns, over 4 GB as 32-bit values,
                          // so they are handled one range at a time.
                          const std::vector<std::uint32_t> input = YVecBitRange(first, end, 1);
                          std::vector<double> exact(input.size());
                          for (std::size_t i = 0; i < input.size(); ++i)
                          {
                              // A double carries 29 more bits than a float, so the error of its
                              // pow is negligible against the bound of 0.6 ulp.
                              exact[i] = std::pow(double(YVecFloatOf(input[i])), double(y));
                          }
                          YVecForEachLevel(
                              [&](int level)
                              {
                                  const YVecArrayResult r =
                                      YVecRunArrays(one[std::size_t(level)], {input});
                                  for (std::size_t i = 0; i < input.size(); ++i)
                                  {
                                      const double error =
                                          YVecUlpError(YVecFloatOf(r.bits[0][i]), exact[i]);
                                      worst = std::max(worst, error);
                                      if (error > 0.6)
                                      {
                                          ADD_FAILURE() << std::hexfloat << YVecFloatOf(input[i])
                                                        << " ^ " << y << ": " << error << " ulp";
                                          // Leaves only this level's lambda after its first
                                          // failure in the range, so a broad error doesn't print a
                                          // line for each base.
                                          return;
                                      }
                                  }
                              });
                      });
    }
    std::printf("largest error %.4f ulp\n", worst);
}
