/*
 * Checks the complex phase, the angle of re + i im, through the entry of each level and through
 * the kernels that take split arrays. For ordinary pairs the reference is atan2 in double, which
 * level 0 must match by bits and the other levels to 1e-6. For zeros, infinities and NaNs those
 * other levels follow a table of their own, so level 0 is left out there. The remaining tests
 * cover very large and very small real parts, short lengths, the processor's status flags and
 * rejected arguments.
 */
#include "vector/YVecComplexPhase.h"
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/companions/YVecCompanions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <xmmintrin.h>

namespace
{

const float kInf = std::numeric_limits<float>::infinity();
// Some tests compare these by bit pattern, so each literal has to be the float nearest to its
// multiple of pi, not just close to it.
const float kPi = 3.14159274f, kHalfPi = 1.57079637f, kQuarterPi = 0.785398185f,
            kThreeQuarterPi = 2.35619450f;

std::vector<float> Phases(int level, const std::vector<float>& pairs, unsigned srcOffset,
                          unsigned dstOffset)
{
    return YPairsToFloats(YVEC_TEST_ENTRIES(YVecComplexPhase)[level], pairs, srcOffset, dstOffset);
}

using SplitKernel = decltype(&yvec::lvl1::YVecComplexPhaseSplitKernel);
// Indexed by level. Level 0 has no split kernel and its entry is null, so callers have to leave
// level 0 before they use the table.
const SplitKernel kSplit[YVecLevelCount] = {
    nullptr,
    yvec::lvl1::YVecComplexPhaseSplitKernel,
    yvec::lvl2::YVecComplexPhaseSplitKernel,
    yvec::lvl3::YVecComplexPhaseSplitKernel,
    yvec::lvl4::YVecComplexPhaseSplitKernel,
    yvec::lvl4::YVecComplexPhaseSplitKernel}; // level 5 runs level 4's

// Level 0 is the C library's atan2 in double rounded to single; levels 1-4
// are within 1e-6 of it for ordinary values, agree bit for bit, and the
// split-array kernel gives the same bits as the interleaved one.
TEST(YVecComplexPhase, LevelZeroIsAtan2AndTheKernelIsClose)
{
    std::mt19937& rng = YVecTestRandom();
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int len : YVecTestLengths({1001, 4096}))
        for (unsigned offset : YAllOffsets())
        {
            std::vector<float> pairs = YOrdinaryFloats(2 * len, rng, 2.0f);
            for (int i = 0; i < len; ++i)
            {
                // The two exponents are drawn independently, so the ratio of the parts swings over
                // many powers of two and the angles crowd towards the axes as well as the
                // diagonals.
                pairs[2 * i] = std::ldexp(pairs[2 * i], exponent(rng));
                pairs[2 * i + 1] = std::ldexp(pairs[2 * i + 1], exponent(rng));
                // Pairs 3, 17 and so on get +0 and pairs 10, 24 and so on get -0. The sign of that
                // zero decides between pi and -pi when the real part is negative.
                if (i % 7 == 3)
                    pairs[2 * i + 1] = i % 2 ? 0.0f : -0.0f;
            }
            std::vector<float> kernel;
            YVecForEachLevel(
                [&](int level)
                {
                    // The destination offset is derived so that it can differ from the source's:
                    // an offset of 4 gives 12.
                    const std::vector<float> got = Phases(level, pairs, offset, (offset * 3) % 16);
                    for (int i = 0; i < len; ++i)
                    {
                        const double exact =
                            std::atan2(double(pairs[2 * i + 1]), double(pairs[2 * i]));
                        if (level == 0)
                        {
                            ASSERT_EQ(YVecBitsOf(float(exact)), YVecBitsOf(got[i]));
                        }
                        else
                        {
                            ASSERT_NEAR(exact, got[i], 1e-6)
                                << pairs[2 * i] << ", " << pairs[2 * i + 1];
                            // The tolerance alone would accept a tiny result of the wrong sign, or
                            // +0 for -0, so the sign is checked separately.
                            ASSERT_EQ(std::signbit(pairs[2 * i + 1]), std::signbit(got[i]));
                        }
                    }
                    if (level == 0)
                        return;
                    if (kernel.empty())
                        kernel = got;
                    EXPECT_TRUE(YVecSameBytes(kernel.data(), got.data(), 4 * len));
                    std::vector<float> re(len), im(len), split(len + 1, -1.0f);
                    for (int i = 0; i < len; ++i)
                        re[i] = pairs[2 * i], im[i] = pairs[2 * i + 1];
                    // The split output is a plain vector, whatever offset the interleaved result
                    // used, and still has to match it byte for byte. Alignment may therefore not
                    // affect the bits.
                    kSplit[level](re.data(), im.data(), split.data(), len);
                    EXPECT_TRUE(YVecSameBytes(got.data(), split.data(), 4 * len));
                    EXPECT_EQ(-1.0f, split[len]);
                });
        }
}

// The kernel's table for zero, infinite and NaN parts, decided on the bit
// patterns, whatever the other pairs of the group hold.
TEST(YVecComplexPhase, SpecialValuesFollowTheKernelsTable)
{
    // Bit 22 marks a quiet NaN: it is set in the first two patterns and clear in the third, which
    // is therefore signaling.
    const std::uint32_t qnan = 0x7FC12345, negQnan = 0xFFC54321, snan = 0x7FA5A5A5;
    struct Case
    {
        float re, im;
        // Kept as bits because a NaN never compares equal to itself and -0 compares equal to +0.
        std::uint32_t want;
    };
    // The table departs from atan2 in places. When both parts are zero the result is +0 whatever
    // their signs, where atan2 gives pi or -pi for a real part of -0. An infinite positive real
    // part over a finite imaginary one also gives +0, even for (inf, -1), where atan2 gives -0.
    const Case cases[] = {
        {1, 0, YVecBitsOf(0.0f)},
        {5, -0.0f, YVecBitsOf(-0.0f)},
        {-1, 0, YVecBitsOf(kPi)},
        {-1, -0.0f, YVecBitsOf(-kPi)},
        {0, 1, YVecBitsOf(kHalfPi)},
        {0, -1, YVecBitsOf(-kHalfPi)},
        {0, 0, 0},
        {-0.0f, 0, 0},
        {0, -0.0f, 0},
        {-0.0f, -0.0f, 0},
        {kInf, -1, 0},
        {kInf, -0.0f, 0},
        {-kInf, -1, YVecBitsOf(-kPi)},
        {-kInf, 0, YVecBitsOf(kPi)},
        {kInf, kInf, YVecBitsOf(kQuarterPi)},
        {kInf, -kInf, YVecBitsOf(-kQuarterPi)},
        {-kInf, -kInf, YVecBitsOf(-kThreeQuarterPi)},
        {-kInf, kInf, YVecBitsOf(kThreeQuarterPi)},
        {2, -kInf, YVecBitsOf(-kHalfPi)},
        {-0.0f, -kInf, YVecBitsOf(-kHalfPi)},
        {0, kInf, YVecBitsOf(kHalfPi)},
        // NaN results keep the payload with the sign cleared; the real
        // part's NaN wins when both are NaN.
        {YVecFloatOf(qnan), 1, qnan},
        {1, YVecFloatOf(negQnan), 0x7FC54321},
        {YVecFloatOf(negQnan), YVecFloatOf(qnan), 0x7FC54321},
        {0, YVecFloatOf(snan), snan},
        {kInf, YVecFloatOf(negQnan), 0x7FC54321},
        {YVecFloatOf(snan), kInf, snan},
    };
    for (const Case& c : cases)
        YVecForEachLevel(
            [&](int level)
            {
                if (level == 0)
                    return;
                // Alone, and in a group with ordinary pairs and with other
                // special ones.
                const std::vector<float> alone = Phases(level, {c.re, c.im}, 0, 0);
                EXPECT_EQ(c.want, YVecBitsOf(alone[0])) << c.re << ", " << c.im;
                // The case sits second among five pairs. Checking the first, third and fourth as
                // well shows that it does not spoil its neighbours.
                const std::vector<float> mixed =
                    Phases(level, {3, 4, c.re, c.im, 0, 2, kInf, 1, -2, 1e37f}, 4, 8);
                EXPECT_EQ(c.want, YVecBitsOf(mixed[1])) << c.re << ", " << c.im;
                EXPECT_EQ(YVecBitsOf(kHalfPi), YVecBitsOf(mixed[2]));
                EXPECT_EQ(0u, YVecBitsOf(mixed[3]));
                EXPECT_NEAR(std::atan2(4.0, 3.0), mixed[0], 1e-6);
            });
}

TEST(YVecComplexPhase, HugeAndTinyRealParts)
{
    YVecForEachLevel(
        [&](int level)
        {
            // A real part of 1e36 or more switches its group to true division.
            const std::vector<float> huge = Phases(level, {1e37f, 1, 3, 4, -5, 1e-3f}, 0, 0);
            // The tolerance is absolute, so it has to be tiny here: 1e-43 against a result of
            // 1e-37 is about one part in a million.
            EXPECT_NEAR(1e-37, huge[0], 1e-43);
            EXPECT_NEAR(std::atan2(4.0, 3.0), huge[1], 1e-6);
            EXPECT_NEAR(std::atan2(1e-3, -5.0), huge[2], 1e-6);
            // Subnormal real parts and quotients beyond the float range get the
            // exact phase.
            const float sub = YVecFloatOf(0x00000123);
            const std::vector<float> tiny = Phases(level, {sub, 1, -sub, -1, 1e-30f, 1e30f}, 0, 0);
            EXPECT_EQ(YVecBitsOf(float(std::atan2(1.0, double(sub)))), YVecBitsOf(tiny[0]));
            EXPECT_EQ(YVecBitsOf(float(std::atan2(-1.0, -double(sub)))), YVecBitsOf(tiny[1]));
            EXPECT_NEAR(kHalfPi, tiny[2], 1e-6);
        });
}

// The last, incomplete group gives the values a full group would, and
// nothing past the end is touched.
TEST(YVecComplexPhase, TailGroupsGiveTheFullGroupResults)
{
    // Eight pairs, whose results serve as the yardstick for each shorter prefix. The prefixes run
    // at different offsets from the full run, so the results may depend on neither length nor
    // alignment.
    const std::vector<float> pairs = {1, 1, -2, 3, 0.5f, -7, -4, -4, 9, 1e-3f, 1, 1, 1, 1, 1, 1};
    YVecForEachLevel(
        [&](int level)
        {
            const std::vector<float> full = Phases(level, pairs, 0, 0);
            for (int len : {1, 2, 3, 5, 7})
            {
                const std::vector<float> part(pairs.begin(), pairs.begin() + 2 * len);
                const std::vector<float> got = Phases(level, part, 12, 4);
                EXPECT_TRUE(YVecSameBytes(full.data(), got.data(), 4 * len)) << "len " << len;
            }
            EXPECT_NEAR(kQuarterPi, full[0], 1e-6);
        });
}

TEST(YVecComplexPhase, KernelClearsInvalidAndUnderflowFlags)
{
    YVecForEachLevel(
        [&](int level)
        {
            if (level == 0)
                return;
            // The flags are sticky, so raising all six first makes the outcome readable: a flag
            // found clear afterwards was cleared during the call.
            _mm_setcsr(_mm_getcsr() | 0x3F); // every status flag raised beforehand
            Phases(level, {0, 0, kInf, 1, 1e-30f, 1e-30f, 2, 3, 1, 1}, 0, 0);
            // Read at once, before other floating-point work can raise flags again. The mask 0x11
            // covers invalid and underflow, and 0x2E the other four flags. The expected 0x1F80
            // means that all exceptions are masked, rounding is to nearest and subnormals are not
            // flushed.
            const unsigned csr = _mm_getcsr();
            EXPECT_EQ(0u, csr & 0x11);
            EXPECT_EQ(0x2Eu, csr & 0x2E) << "the other flags stay as they were";
            EXPECT_EQ(0x1F80u, csr & 0xFFC0) << "controls unchanged";
        });
}

TEST(YVecComplexPhase, BadArgumentsWriteNothing)
{
    float v[4] = {0, 1, -1, 0}, out[2] = {42, 42};
    const auto entries = YVEC_TEST_ENTRIES(YVecComplexPhase);
    YVecForEachLevel(entries,
                     [&](int, auto entry)
                     {
                         // The length is bad as well, but the null pointer must be reported first.
                         EXPECT_EQ(YVecErrNullPointer, entry(nullptr, out, -1));
                         EXPECT_EQ(YVecErrNullPointer, entry(v, nullptr, 2));
                         EXPECT_EQ(YVecErrBadSize, entry(v, out, 0));
                         EXPECT_EQ(YVecErrBadSize, entry(v, out, -1));
                         EXPECT_EQ(42.0f, out[0]);
                     });
    // The pairs are (0, 1) and (-1, 0), so the results are pi / 2 and pi.
    EXPECT_EQ(YVecOk, YVecComplexPhase(v, out, 2));
    EXPECT_NEAR(kHalfPi, out[0], 1e-6);
    EXPECT_NEAR(kPi, out[1], 1e-6);
}

} // namespace
