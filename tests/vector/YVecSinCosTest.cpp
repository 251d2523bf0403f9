/*
 * Checks the sine-and-cosine array entries, the per-element routine, the warning callback and the
 * reduction of large angles at every level the processor has. The entry lists are wrapped into one
 * shape, once for whole calls and once for one-element calls, and the harness runs them on bit
 * patterns and hands back result bits and a status. Those are held to pinned values, to sine and
 * cosine in higher precision or to MPFR. The routing test instead uses a probe value on which the
 * per-element result stands out. The long sweeps run only when slow tests are enabled.
 */
#include "vector/YVecSinCos.h"
#include "tests/vector/YVecElementaryTestSupport.h"
#include "tests/vector/YVecMpfrReference.h"
#include "vector/elementary/YVecElementRoutines.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

using SinCosFunction = YVecStatus(const float* src, float* sinDst, float* cosDst, std::int32_t len);
using ElementFunction = void(std::int32_t index, const float* src, float* sinDst, float* cosDst,
                             YVecStatus* status);

// Lists indexed by level. They must stay above arrays and tails, which are built from sinCos:
// objects at namespace scope in one file are initialised in the order of their definitions.
const YVecEntryList<SinCosFunction> sinCos = YVEC_TEST_ENTRIES(YVecSinCos);
const YVecEntryList<SinCosFunction> sinCosA11 = YVEC_TEST_ENTRIES(YVecSinCosA11);
const YVecEntryList<ElementFunction> elements = YVEC_TEST_ENTRIES(YSinCosElement);
const YVecEntryList<ElementFunction> elementsA11 = YVEC_TEST_ENTRIES(YSinCosElementA11);

// Wraps each entry for the harness, which passes lists of source and destination pointers: one
// source, then sines in destination 0 and cosines in destination 1. Results read back as bits[0]
// and bits[1] follow that order.
YVecArrayEntries ArraysOf(const YVecEntryList<SinCosFunction>& entries)
{
    return YVecArrayEntriesOf(entries, 1, 2,
                              [](SinCosFunction* entry)
                              {
                                  return [entry](const float* const* src, float* const* dst,
                                                 std::int32_t len)
                                  { return entry(src[0], dst[0], dst[1], len); };
                              });
}

const YVecArrayEntries arrays = ArraysOf(sinCos);

// Every element alone, as the tail after the whole blocks computes it.
const YVecArrayEntries tails = YVecArrayEntriesOf(
    sinCos, 1, 2,
    [](SinCosFunction* entry)
    {
        return [entry](const float* const* src, float* const* dst, std::int32_t len)
        {
            YVecStatus status = YVecOk;
            for (std::int32_t i = 0; i < len; ++i)
            {
                // A length of 1 is below the smallest block of 4, so each element takes the tail's
                // path at every level.
                const YVecStatus r = entry(src[0] + i, dst[0] + i, dst[1] + i, 1);
                // A warning must outlast the good elements after it; of several, the last is
                // returned.
                status = r != YVecOk ? r : status;
            }
            return status;
        };
    });

constexpr std::uint32_t Infinity = 0x7F800000;
constexpr std::uint32_t DefaultNaN = 0xFFC00000;
// Still on the fast path; the next pattern, 0x461C4001 or 10000.0009765625, is the first one
// routed to the per-element routine.
constexpr std::uint32_t FastLimit = 0x461C4000; // 10000
constexpr std::uint32_t Largest = 0x7F7FFFFF;

// Blocks of the fast path at each level.
constexpr int BlockSize[YVecLevelCount] = {4, 8, 8, 8, 8, 8};

std::uint32_t Bits(float value)
{
    return YVecBitsOf(value);
}

// How far a result lies from the correctly rounded value, in steps between floats.
std::int64_t StepsFrom(float result, float nearest)
{
    const auto ordered = [](float v)
    {
        // Float bits are a sign and a magnitude, so negative patterns grow away from zero.
        // Subtracting them from 0x80000000 gives integers in the order of the floats: both zeros
        // become 0, and 0x80000001 becomes -1, two steps from 0x00000001. The signed 64-bit type
        // holds the negative results.
        const std::int64_t b = YVecBitsOf(v);
        return b & 0x80000000 ? 0x80000000 - b : b;
    };
    return std::llabs(ordered(result) - ordered(nearest));
}

struct SinCosPair
{
    float sine, cosine;
};

SinCosPair OneCall(SinCosFunction* entry, float x, YVecStatus* status = nullptr)
{
    float s = 0, c = 0;
    const YVecStatus r = entry(&x, &s, &c, 1);
    if (status)
    {
        *status = r;
    }
    return {s, c};
}

// The two measures differ: a correctly rounded result has steps 0 but up to 0.5 ulp of error,
// because ulps is taken against the unrounded value.
struct Accuracy
{
    double ulps = 0;        // largest error against the exact values, in ulp
    std::int64_t steps = 0; // largest distance from the correctly rounded values
};

// Every stride-th float from first to last (bit patterns, walking away from zero), in arrays of
// whole blocks (or one element at a time, `entries` = tails) at every level: all levels give the
// bits of level 0, and each result is within `steps` floats of the correctly rounded one (from
// sin and cos in long double, or in double for the sweeps).
Accuracy ExpectAccurate(std::uint32_t first, std::uint32_t last, std::uint32_t stride,
                        std::int64_t steps, bool fromDouble = false,
                        const YVecArrayEntries& entries = arrays)
{
    std::vector<std::uint32_t> input = YVecBitRange(first, last, stride);
    // Fills up to a multiple of the largest block, so that no element falls into the tail: 13
    // inputs become 16. The copies of first add no argument from outside the range.
    while (input.size() % 8 != 0)
    {
        input.push_back(first);
    }
    const YVecArrayResult all = YVecExpectSameAtEveryLevel(entries, {input});
    Accuracy worst;
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const float x = YVecFloatOf(input[i]);
        const long double exact[2] = {
            fromDouble ? (long double)std::sin(double(x)) : std::sin((long double)x),
            fromDouble ? (long double)std::cos(double(x)) : std::cos((long double)x)};
        for (int k = 0; k < 2; ++k)
        {
            const float result = YVecFloatOf(all.bits[std::size_t(k)][i]);
            const double error = YVecUlpError(result, exact[k]);
            const std::int64_t distance = StepsFrom(result, float(exact[k]));
            worst.ulps = std::max(worst.ulps, error);
            worst.steps = std::max(worst.steps, distance);
            if (distance > steps)
            {
                // Stops at the first miss instead of printing one failure for each float of a
                // range; worst then covers just the elements up to here.
                ADD_FAILURE() << (k ? "cos " : "sin ") << std::hexfloat << x << " gives " << result
                              << ", " << error << " ulp";
                return worst;
            }
        }
    }
    return worst;
}

// A float up to 10000 whose fast-path sine or cosine, in a block and in the tail, differs from
// the correctly rounded one of the per-element routine, so that the path an element took shows
// in its result.
float ProbeAt(int level)
{
    for (std::uint32_t b = 0x447A0000;; ++b) // from 1000 up
    {
        const float x = YVecFloatOf(b);
        std::vector<float> src(8, x), s(8), c(8);
        sinCos[std::size_t(level)](src.data(), s.data(), c.data(), 8);
        float ts, tc, es, ec;
        sinCos[std::size_t(level)](&x, &ts, &tc, 1);
        YVecStatus status = YVecOk;
        elements[std::size_t(level)](0, &x, &es, &ec, &status);
        // Both forms have to differ from the per-element result, each in its sine or its cosine.
        // If the tail agreed with it, a tail neighbour routed by mistake would go unnoticed.
        if ((Bits(s[0]) != Bits(es) || Bits(c[0]) != Bits(ec)) &&
            (Bits(ts) != Bits(es) || Bits(tc) != Bits(ec)))
        {
            return x;
        }
    }
}

} // namespace

TEST(YVecSinCos, RefusesBadArgumentsWithoutWriting)
{
    YVecExpectArgumentTests(arrays);
    YVecExpectArgumentTests(ArraysOf(sinCosA11));
}

TEST(YVecSinCos, GivesThePinnedValuesAndStatusesAtEveryLevel)
{
    // Both floats lie slightly above the real numbers. The cosine of halfPi is therefore about
    // -4.37e-08 and the sine of pi about -8.74e-08, not 0.
    const float halfPi = 1.57079637f, pi = 3.14159274f;
    // Each row holds the source bits, the sine and cosine bits, and the status. Zeros and the
    // smallest denormals come back as their own sine with the sign kept. Infinities warn and give
    // the default NaN, while a NaN passes through with its sign and payload and no warning; a
    // signalling one only gains the quiet bit, 0x7F800001 | 0x00400000 = 0x7FC00001.
    YVecExpectPinned(
        arrays,
        {
            {{0x00000000}, {0x00000000, 0x3F800000}, YVecOk},
            {{0x80000000}, {0x80000000, 0x3F800000}, YVecOk},
            {{0x00000001}, {0x00000001, 0x3F800000}, YVecOk},
            {{0x80000001}, {0x80000001, 0x3F800000}, YVecOk},
            {{Bits(1.0f)}, {Bits(0.841470957f), Bits(0.540302277f)}, YVecOk},
            {{Bits(2.0f)}, {Bits(0.909297407f), Bits(-0.416146845f)}, YVecOk},
            {{Bits(halfPi)}, {0x3F800000, Bits(-4.37113883e-08f)}, YVecOk},
            {{Bits(pi)}, {Bits(-8.74227766e-08f), 0xBF800000}, YVecOk},
            {{FastLimit}, {Bits(-0.305614382f), Bits(-0.952155352f)}, YVecOk},
            {{Bits(1e30f)}, {Bits(YVecNearestSin(1e30f)), Bits(YVecNearestCos(1e30f))}, YVecOk},
            {{Infinity}, {DefaultNaN, DefaultNaN}, YVecWarnDomain},
            {{0xFF800000}, {DefaultNaN, DefaultNaN}, YVecWarnDomain},
            {{0x7FC00000}, {0x7FC00000, 0x7FC00000}, YVecOk},
            {{0xFFC01234}, {0xFFC01234, 0xFFC01234}, YVecOk},
            {{0x7F800001}, {0x7FC00001, 0x7FC00001}, YVecOk}, // made quiet
        });
}

// The same five ranges run first as whole blocks, then one element at a time. The strides 4099 and
// 4111 are odd, so the sample does not keep hitting the same low bits. Near pi/2 every float is
// tried because the cosine passes through zero there, and a small error in the reduced angle
// becomes a large relative one.
TEST(YVecSinCos, FastPathIsWithinOneUlpAndTheSameAtEveryLevel)
{
    // A dense sample of both signs up to 10000, and every float near zero, near pi/2 and
    // around 10000.
    const Accuracy worst[] = {
        ExpectAccurate(0x00000000, FastLimit, 4099, 1),
        ExpectAccurate(0x80000000, 0x80000000 | FastLimit, 4111, 1),
        ExpectAccurate(0x00000000, 0x00010000, 1, 1),
        ExpectAccurate(0x3FC90000, 0x3FC93000, 1, 1),
        ExpectAccurate(0x461BC000, FastLimit, 1, 1),
        // The tail's own form of the same steps.
        ExpectAccurate(0x00000000, FastLimit, 4099, 1, false, tails),
        ExpectAccurate(0x80000000, 0x80000000 | FastLimit, 4111, 1, false, tails),
        ExpectAccurate(0x00000000, 0x00010000, 1, 1, false, tails),
        ExpectAccurate(0x3FC90000, 0x3FC93000, 1, 1, false, tails),
        ExpectAccurate(0x461BC000, FastLimit, 1, 1, false, tails),
    };
    double ulps = 0;
    for (const Accuracy& a : worst)
    {
        ulps = std::max(ulps, a.ulps);
    }
    RecordProperty("LargestUlpError", std::to_string(ulps));
}

TEST(YVecSinCos, RoutedArgumentsAreCorrectlyRounded)
{
    // Above 10000 every block goes element by element: a sample up to the largest float,
    // both signs, against MPFR.
    const float cases[] = {
        10000.0009765625f, 10001.0f,      131071.0f,     131072.0f, 8388607.0f,
        8388608.0f,        1073741760.0f, 1073741824.0f, 1e30f,     3.40282347e38f};
    std::vector<std::uint32_t> input;
    for (float x : cases)
    {
        input.push_back(Bits(x));
        input.push_back(Bits(-x));
    }
    // The odd stride 65537 moves the low bits by one at each step while giving about 14,700 values
    // of each sign up to the largest float.
    for (std::uint64_t b = FastLimit + 1; b <= Largest; b += 65537)
    {
        input.push_back(std::uint32_t(b));
        input.push_back(std::uint32_t(b) | 0x80000000);
    }
    const YVecArrayResult all = YVecExpectSameAtEveryLevel(arrays, {input});
    EXPECT_EQ(YVecOk, all.status);
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        const float x = YVecFloatOf(input[i]);
        // Equal bits, with no step allowed as on the fast path. Level 0 stands for all, since the
        // levels were compared above.
        ASSERT_EQ(Bits(YVecNearestSin(x)), all.bits[0][i]) << std::hexfloat << x;
        ASSERT_EQ(Bits(YVecNearestCos(x)), all.bits[1][i]) << std::hexfloat << x;
    }
}

TEST(YVecSinCos, PerElementRoutineIsCorrectlyRoundedForEveryFiniteFloat)
{
    // Handed any element (a neighbour of a large one in its block), the routine gives the
    // correctly rounded values; both flavours alike.
    std::vector<float> values = {2.5f,        -2.5f,    1e-30f,   0.785398185f,   1.57079637f,
                                 3.14159274f, 10000.0f, 65536.0f, 131071.9921875f};
    for (std::uint32_t b = 0x00000001; b < 0x461C4000; b += 1048573)
    {
        values.push_back(YVecFloatOf(b));
        values.push_back(-YVecFloatOf(b));
    }
    YVecForEachLevel(
        [&](int level)
        {
            for (float x : values)
            {
                float s = 0, c = 0, sA11 = 0, cA11 = 0;
                YVecStatus status = YVecOk;
                elements[std::size_t(level)](0, &x, &s, &c, &status);
                elementsA11[std::size_t(level)](0, &x, &sA11, &cA11, &status);
                EXPECT_EQ(YVecOk, status);
                EXPECT_EQ(Bits(YVecNearestSin(x)), Bits(s)) << std::hexfloat << x;
                EXPECT_EQ(Bits(YVecNearestCos(x)), Bits(c)) << std::hexfloat << x;
                EXPECT_EQ(Bits(s), Bits(sA11));
                EXPECT_EQ(Bits(c), Bits(cA11));
            }
        });
}

TEST(YVecSinCos, RoutesTheWholeBlockOfALargeElementAndTailElementsAlone)
{
    // Which elements took the per-element routine shows in the probe's result. The block is
    // 4 elements at level 0 and 8 above; the tail (len mod block) goes one at a time.
    struct Case
    {
        int level; // -1: every level
        int len;
        int at;
        std::uint32_t routed; // the value placed at `at`
    };
    std::vector<Case> cases = {
        {0, 5, 1, Infinity},        // elements 0 to 3 routed, 4 fast
        {4, 5, 1, Infinity},        // no whole block: only element 1 routed
        {1, 12, 9, Infinity},       // a fast block of 8, then element 9 alone
        {-1, 16, 3, FastLimit + 1}, // 10000.0009765625 is routed
        {-1, 16, 3, 0xFF800000},    // -inf
        {-1, 16, 12, 0x7FC00000},   // a NaN
        {-1, 16, 5, 0xC61C4001},    // below -10000
    };
    // With blocks of 8 these lengths give no block, exactly one, one or two with a tail of 1, and
    // one with a tail of 5; the large value visits every position of each.
    for (int len : {1, 7, 8, 9, 13, 17})
    {
        for (int at = 0; at < len; ++at)
        {
            cases.push_back({-1, len, at, 0x5F000000}); // 2^63
        }
    }
    YVecForEachLevel(
        [&](int level)
        {
            const float probe = ProbeAt(level);
            // The three results a probe can show. Tail and fast may agree, but ProbeAt made sure
            // that the routed one differs from both.
            const SinCosPair tail = OneCall(sinCos[std::size_t(level)], probe);
            SinCosPair fast;
            {
                std::vector<float> src(8, probe), s(8), co(8);
                sinCos[std::size_t(level)](src.data(), s.data(), co.data(), 8);
                fast = {s[0], co[0]};
            }
            SinCosPair routed;
            YVecStatus ignored = YVecOk;
            elements[std::size_t(level)](0, &probe, &routed.sine, &routed.cosine, &ignored);
            const int block = BlockSize[level];
            for (const Case& c : cases)
            {
                if (c.level >= 0 && c.level != level)
                {
                    continue;
                }
                std::vector<float> src(std::size_t(c.len), probe), s(src.size()), co(src.size());
                src[std::size_t(c.at)] = YVecFloatOf(c.routed);
                sinCos[std::size_t(level)](src.data(), s.data(), co.data(), c.len);
                // whole is the length of the part made of blocks, and from and to enclose the
                // elements routed with the large one. For length 13 and position 10, blocks of 8
                // give whole = 8 and the range 10 to 11, that element alone; blocks of 4 give
                // whole = 12 and the range 8 to 12.
                const int whole = c.len - c.len % block;
                const int from = c.at < whole ? c.at - c.at % block : c.at;
                const int to = c.at < whole ? from + block : c.at + 1;
                for (int k = 0; k < c.len; ++k)
                {
                    if (k == c.at)
                    {
                        continue;
                    }
                    // Routing is asked first, since a routed neighbour lies below whole just as a
                    // fast one does. When the large value is in the tail, the range holds just the
                    // skipped element, so no neighbour may show the routed bits.
                    const SinCosPair expected = k >= from && k < to ? routed
                                                : k >= whole        ? tail
                                                                    : fast;
                    EXPECT_EQ(Bits(expected.sine), Bits(s[std::size_t(k)]))
                        << "len " << c.len << ", " << std::hex << c.routed << " at " << std::dec
                        << c.at << ", element " << k;
                    EXPECT_EQ(Bits(expected.cosine), Bits(co[std::size_t(k)]))
                        << "len " << c.len << ", " << std::hex << c.routed << " at " << std::dec
                        << c.at << ", element " << k;
                }
            }
            // 10000 itself keeps its block on the fast path.
            std::vector<float> src(8, probe), s(8), co(8);
            src[2] = 10000.0f;
            sinCos[std::size_t(level)](src.data(), s.data(), co.data(), 8);
            EXPECT_EQ(Bits(fast.sine), Bits(s[0]));
            EXPECT_EQ(Bits(fast.cosine), Bits(co[7]));
        });
}

TEST(YVecSinCos, InfinitiesWarnWhileEveryOtherElementIsComputed)
{
    // Nine elements leave 5.0 for the tail at either block size, behind blocks that hold the
    // infinities, a NaN and a value above 10000.
    const std::vector<std::uint32_t> input = {Infinity,   Bits(1.0f), 0xFF800000,
                                              Bits(2.0f), 0x7FC00000, Bits(3.0f),
                                              Bits(4.0f), Bits(1e6f), Bits(5.0f)};
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayResult r = YVecRunArrays(arrays[std::size_t(level)], {input});
            EXPECT_EQ(YVecWarnDomain, r.status);
            for (std::size_t i = 0; i < input.size(); ++i)
            {
                const float x = YVecFloatOf(input[i]);
                if (std::isinf(x))
                {
                    EXPECT_EQ(DefaultNaN, r.bits[0][i]);
                    EXPECT_EQ(DefaultNaN, r.bits[1][i]);
                }
                else if (std::isnan(x))
                {
                    EXPECT_EQ(input[i], r.bits[0][i]);
                    EXPECT_EQ(input[i], r.bits[1][i]);
                }
                else
                {
                    EXPECT_LE(StepsFrom(YVecFloatOf(r.bits[0][i]), YVecNearestSin(x)), 1) << x;
                    EXPECT_LE(StepsFrom(YVecFloatOf(r.bits[1][i]), YVecNearestCos(x)), 1) << x;
                }
            }
            // A NaN alone leaves the status at 0.
            EXPECT_EQ(YVecOk, YVecRunArrays(arrays[std::size_t(level)], {{0x7FC00000}}).status);
        });
}

TEST(YVecSinCos, WorksInPlaceAndWithOneDestination)
{
    std::vector<std::uint32_t> input = YVecBitRange(0x3F000000, 0x46000000, 1000003);
    // The infinity goes in first, so 13 is the large value's final place. Of the lengths below, 1
    // holds neither, 4, 8 and 11 hold the infinity, and the full length holds both.
    input.insert(input.begin() + 3, Infinity);
    input.insert(input.begin() + 13, Bits(123456.0f));
    for (const int len : {1, 4, 8, 11, int(input.size())})
    {
        const std::vector<std::uint32_t> part(input.begin(), input.begin() + len);
        YVecForEachLevel(
            [&](int level)
            {
                SinCosFunction* entry = sinCos[std::size_t(level)];
                const std::size_t n = static_cast<std::size_t>(len);
                const YVecArrayResult separate = YVecRunArrays(arrays[std::size_t(level)], {part});
                std::vector<float> a(n);
                std::memcpy(a.data(), part.data(), 4 * n);
                std::vector<float> b = a, c(n);
                // Sines over the source, then cosines over the source.
                EXPECT_EQ(separate.status, entry(a.data(), a.data(), c.data(), len));
                EXPECT_TRUE(YVecSameBytes(separate.bits[0].data(), a.data(), 4 * n));
                // The sines have replaced the source by now, so the cosines are right only if each
                // was computed from the value read before the overwrite.
                EXPECT_TRUE(YVecSameBytes(separate.bits[1].data(), c.data(), 4 * n));
                EXPECT_EQ(separate.status, entry(b.data(), c.data(), b.data(), len));
                EXPECT_TRUE(YVecSameBytes(separate.bits[0].data(), c.data(), 4 * n));
                EXPECT_TRUE(YVecSameBytes(separate.bits[1].data(), b.data(), 4 * n));
                // One array for both: the cosines stay.
                std::vector<float> src(n), both(n);
                std::memcpy(src.data(), part.data(), 4 * n);
                // Both results go to the same places, and the one left has to be the cosine, as
                // though it were stored last.
                EXPECT_EQ(separate.status, entry(src.data(), both.data(), both.data(), len));
                EXPECT_TRUE(YVecSameBytes(separate.bits[1].data(), both.data(), 4 * n));
            });
    }
}

TEST(YVecSinCos, ReducedAccuracyFormGivesTheSameResults)
{
    // About 2,040 values from zero to the largest float, on both sides of 10000, so the fast path
    // and the per-element routine are both compared. The infinity adds a warning and 0x7F800001 a
    // signalling NaN.
    std::vector<std::uint32_t> input = YVecBitRange(0x00000000, Largest, 1048583);
    input.push_back(Infinity);
    input.push_back(0x7F800001);
    YVecForEachLevel(
        [&](int level)
        {
            const YVecArrayResult a = YVecRunArrays(arrays[std::size_t(level)], {input});
            const YVecArrayResult b =
                YVecRunArrays(ArraysOf(sinCosA11)[std::size_t(level)], {input});
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.bits, b.bits);
        });
}

TEST(YVecSinCos, KeepsTheCallersFloatingPointEnvironmentByTheRule)
{
    // The infinity raises the invalid-operation flag; the smallest denormal must stay a
    // denormal sine under flush-to-zero and denormals-are-zero, the other values keep their
    // results under directed rounding.
    const std::vector<std::uint32_t> input = {0x00000001, Bits(1.0f),    Bits(2.0f), Bits(-3.0f),
                                              Bits(7.5f), Bits(9999.0f), Bits(0.1f), Bits(5.0f),
                                              Infinity,   Bits(1e20f),   0x80000010};
    // The value 0x01 is the invalid-operation flag of MXCSR, which the infinity leaves. The eleven
    // inputs put the infinity, 1e20 and the negative denormal into the tail at either block size,
    // the rest into blocks.
    YVecExpectMxcsrRule(arrays, {input}, 0x01);
    YVecExpectMxcsrRule(ArraysOf(sinCosA11), {input}, 0x01);
}

TEST(YVecSinCos, AllFastPathArgumentsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep every argument up to 10000";
    }
    Accuracy worst;
    const auto check = [&](std::uint32_t first, std::uint32_t last)
    {
        // Stride 1 visits every float, about 1.18 billion of each sign, with the reference taken
        // in double.
        const Accuracy a = ExpectAccurate(first, last, 1, 1, true);
        worst.ulps = std::max(worst.ulps, a.ulps);
        worst.steps = std::max(worst.steps, a.steps);
    };
    YVecSweepBits(0x00000000, FastLimit, check);
    YVecSweepBits(0x80000000, 0x80000000 | FastLimit, check);
    std::printf("largest error %.4f ulp, %lld float(s) from the correctly rounded value\n",
                worst.ulps, static_cast<long long>(worst.steps));
}

TEST(YVecSinCos, AllLargeArgumentsSlow)
{
    if (!YVecSlowTestsEnabled())
    {
        GTEST_SKIP() << "set VELLUMBRA_SLOW_TESTS=1 to sweep the arguments above 10000";
    }
    // Every 16th float above 10000, both signs, against sin and cos in double: correctly
    // rounded (within half an ulp of the double, which is far closer than that to the exact
    // value) and the same at every build.
    double worst = 0;
    const auto check = [&](std::uint32_t first, std::uint32_t last)
    {
        const std::vector<std::uint32_t> input = YVecBitRange(first, last, 16);
        const YVecArrayResult all = YVecExpectSameAtEveryLevel(arrays, {input});
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            const double x = YVecFloatOf(input[i]);
            const double exact[2] = {std::sin(x), std::cos(x)};
            for (int k = 0; k < 2; ++k)
            {
                const double error =
                    YVecUlpError(YVecFloatOf(all.bits[std::size_t(k)][i]), exact[k]);
                worst = std::max(worst, error);
                // Correct rounding means an error of at most 0.5 ulp; the added 1e-6 covers the
                // error of the double reference itself.
                if (error > 0.5 + 1e-6)
                {
                    ADD_FAILURE() << (k ? "cos " : "sin ") << std::hexfloat << x << ": " << error
                                  << " ulp";
                    return;
                }
            }
        }
    };
    YVecSweepBits(FastLimit + 1, Largest, check);
    YVecSweepBits(0x80000000 | (FastLimit + 1), 0x80000000 | Largest, check);
    std::printf("largest error %.6f ulp\n", worst);
}

TEST(YVecErrorCallback, RaisesTheFlagOfEachWarning)
{
    const auto callbacks = YVEC_TEST_ENTRIES(YVecErrorCallback);
    struct Case
    {
        YVecStatus status;
        unsigned flags; // MXCSR exception flags
    };
    // An overflow expects 0x08 | 0x20 = 0x28, and an underflow 0x10 | 0x20 = 0x30. The last three
    // statuses are not among the four warnings and must leave the flags clear.
    const Case cases[] = {
        {YVecWarnDomain, 0x01},       // invalid operation
        {YVecWarnZeroArgument, 0x04}, // division by zero
        {YVecWarnOverflow, 0x28},     // overflow and inexact
        {YVecWarnUnderflow, 0x30},    // underflow and inexact
        {0, 0},
        {1, 0},
        {-8, 0},
    };
    YVecForEachLevel(
        [&](int level)
        {
            for (const Case& c : cases)
            {
                float a = 1, b = 2;
                // Default MXCSR: flags clear, all exceptions masked. The flags are sticky, so each
                // case needs a fresh start, and masking lets the callback raise one without a
                // trap.
                _mm_setcsr(0x1F80);
                callbacks[std::size_t(level)](c.status, 3, &a, &a, &b, &b, "");
                // The low six bits are the exception flags. They are read before anything else
                // computes, as further arithmetic could add to them.
                const unsigned flags = _mm_getcsr() & 0x3F;
                _mm_setcsr(0x1F80);
                EXPECT_EQ(c.flags, flags) << "status " << c.status;
            }
        });
}

TEST(YReduceLargeAngle, GivesThePinnedQuadrantsAndAngles)
{
    const auto reduce = YVEC_TEST_ENTRIES(YReduceLargeAngle);
    struct Case
    {
        double x;
        std::int32_t quadrant;
        double angle;
    };
    // The quadrant is the number of quarter turns taken off, modulo 4. 131072 is about 83443.027
    // times pi/2 and 83443 % 4 = 3, leaving 0.027 * pi/2, about 0.042. Negating x negates both:
    // quadrant 3 becomes 1 and the angle changes sign.
    const Case cases[] = {
        {131072.0, 3, 0.04210325344140148},
        {8388607.0, 1, 0.12381189345479815},
        {8388608.0, 2, -0.44698443334009846},
        {1073741760.0, 3, -0.26269030432556395},
        {1073741824.0, 0, -0.6653397029163253},
        {3.4028234663852886e38, 0, -0.5490493299574543},
        {-3.4028234663852886e38, 0, 0.5490493299574543},
        {-131072.0, 1, -0.04210325344140148},
    };
    YVecForEachLevel(
        [&](int level)
        {
            for (const Case& c : cases)
            {
                double out[2];
                EXPECT_EQ(c.quadrant, reduce[std::size_t(level)](c.x, out)) << c.x;
                EXPECT_NEAR(c.angle, out[0], 1e-16) << c.x;
                // The angle is the unevaluated sum of out[0] and out[1]. A low part that changed
                // out[0] when added would mean that the pair is not normalised.
                EXPECT_EQ(out[0], out[0] + out[1]) << "low part beyond half an ulp, " << c.x;
                // Far tighter than one double can hold, as neighbouring doubles near 0.66 lie
                // about 1e-16 apart; the low part has to supply the rest.
                EXPECT_LT(YVecReductionError(c.x, out[0], out[1], c.quadrant), 1e-23) << c.x;
            }
        });
}

TEST(YReduceLargeAngle, IsWithin1e23OfTheExactAngleForFloatsAndAnyDouble)
{
    const auto reduce = YVEC_TEST_ENTRIES(YReduceLargeAngle);
    // Floats from 2^17 to the largest, every float near the borders of the three methods, and
    // doubles of full precision up to the largest double.
    std::vector<double> inputs;
    for (std::uint64_t b = 0x48000000; b <= Largest; b += 40009)
    {
        inputs.push_back(YVecFloatOf(std::uint32_t(b)));
    }
    // As floats these patterns are 2^17, 2^23 and 2^30; the loop takes 64 floats below each and 63
    // above it.
    for (std::uint32_t border : {0x48000000u, 0x4B000000u, 0x4E800000u})
    {
        for (std::uint32_t b = border - 64; b < border + 64; ++b)
        {
            inputs.push_back(YVecFloatOf(b));
        }
    }
    std::mt19937_64 random(27);
    std::vector<double> doubles;
    for (int i = 0; i < 3000; ++i)
    {
        // Biased exponents 1040 to 2046 run from 2^17 to the top of the finite range, since 1040 -
        // 1023 = 17; 2047 is left out because it encodes infinities and NaNs.
        const std::uint64_t exponent = 1040 + random() % (2046 - 1040 + 1);
        // The exponent goes above 52 random mantissa bits and the sign bit stays 0; negative
        // values come from the loop over magnitude and -magnitude.
        doubles.push_back(__builtin_bit_cast(
            double, exponent << 52 | (random() & ((std::uint64_t(1) << 52) - 1))));
    }
    YVecForEachLevel(
        [&](int level)
        {
            double worstFloat = 0, worstDouble = 0;
            for (const bool isDouble : {false, true})
            {
                for (const double magnitude : isDouble ? doubles : inputs)
                {
                    for (const double x : {magnitude, -magnitude})
                    {
                        double out[2];
                        const std::int32_t q = reduce[std::size_t(level)](x, out);
                        const double error = YVecReductionError(x, out[0], out[1], q);
                        (isDouble ? worstDouble : worstFloat) =
                            std::max(isDouble ? worstDouble : worstFloat, error);
                        ASSERT_LT(error, 1e-23) << std::hexfloat << x;
                        // Just above pi/4, about 0.78539816: the nearest multiple of pi/2 was
                        // taken off, so no more than half a step may remain.
                        ASSERT_LE(std::fabs(out[0]), 0.7853982) << std::hexfloat << x;
                    }
                }
            }
            if (level == 0)
            {
                char text[64];
                std::snprintf(text, sizeof text, "%.3g for floats, %.3g for doubles", worstFloat,
                              worstDouble);
                RecordProperty("LargestError", text);
            }
        });
}
