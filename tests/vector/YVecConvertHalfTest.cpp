// Half-precision conversion kernels of levels 1-4, against references that decode and round
// halves in double precision.

#include "tests/vector/YVecElementwiseCheck.h"
#include "vector/YVecConvert.h"
#include "vector/companions/YVecCompanions.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{

using Bytes = std::uint8_t*;

using Int16ToHalf = void (*)(const std::int16_t*, std::uint16_t*, int, YVecRoundMode);
using HalfToInt16 = void (*)(const std::uint16_t*, std::int16_t*, int, YVecRoundMode, int);
using HalfToFloat = void (*)(const std::uint16_t*, float*, int);
using FloatToHalf = void (*)(const float*, std::uint16_t*, int, YVecRoundMode);

// Tables indexed by level. The calls below start at level 1, so entry 0 is never called here.
const Int16ToHalf int16ToHalf[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertInt16ToHalfKernel);
const HalfToInt16 halfToInt16[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertHalfToInt16Kernel);
const HalfToFloat halfToFloat[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertHalfToFloatKernel);
const FloatToHalf floatToHalf[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToHalfKernel);

// The tests size their sources with Lengths().back(), so the longest length has to come last.
std::vector<int> Lengths()
{
    return YVecTestLengths({1000, 1001});
}

// The value of a half: sign, 5 exponent bits (bias 15), 10 fraction bits.
double HalfValue(std::uint16_t h)
{
    const int e = (h >> 10) & 31;
    const int m = h & 1023;
    // A zero exponent marks a subnormal, m * 2^-24 with no implicit leading bit. Otherwise the
    // value is (1024 + m) * 2^(e - 25): 0x3C00 has e = 15, m = 0 and gives 1024 * 2^-10 = 1, and
    // 0x7BFF gives 2047 * 2^5 = 65504.
    const double v = e == 0    ? std::ldexp(double(m), -24)
                     : e == 31 ? (m ? std::numeric_limits<double>::quiet_NaN()
                                    : std::numeric_limits<double>::infinity())
                               : std::ldexp(1024.0 + m, e - 25);
    // Unary minus keeps the sign of a zero, so 0x8000 becomes -0.0. The tests compare bit patterns
    // and would notice a lost sign.
    return (h & 0x8000) ? -v : v;
}

// The half of a float. Nearest: ties to even, from 65520 up infinity, NaN 0x7FFF; toward zero:
// finite values stop at 65504, a NaN keeps the top of its payload as a quiet NaN. In the
// subnormal range the value is first rounded to a multiple of 2^-37 (the product that re-bases
// the exponent rounds there), then to the half.
std::uint16_t ToHalf(float x, bool nearest)
{
    const std::uint32_t bits = std::uint32_t(YVecBitsOf(x));
    const std::uint16_t sign = (bits >> 16) & 0x8000;
    if (std::isnan(x))
    {
        // Toward zero, payload bits 13 to 21 of the float move to bits 0 to 8 of the half, below
        // the quiet bit that 0x7E00 sets: 0x7FC02000 becomes 0x7E01.
        return nearest ? sign | 0x7FFF : sign | 0x7E00 | ((bits & 0x3FFFFF) >> 13);
    }
    if (std::isinf(x))
    {
        return sign | 0x7C00;
    }
    // nearbyint follows the current rounding mode, so ties go to even only while the thread is in
    // the default mode.
    const auto round = [&](double v) { return nearest ? std::nearbyint(v) : std::trunc(v); };
    double a = std::fabs(double(x));
    // 65520 is the midpoint between 65504 and 65536, and the tie goes up. The early returns here
    // and below keep the exponent arithmetic further down from ever producing exponent field 31.
    if (nearest && a >= 65520)
    {
        return sign | 0x7C00;
    }
    if (!nearest && a >= 65504)
    {
        return sign | 0x7BFF;
    }
    // 2^-14 is the smallest normal half.
    if (a < std::ldexp(1.0, -14))
    {
        // This first rounding is to nearest even when the mode is toward zero. 2^-24 - 2^-39
        // scales to 8191.75, rounds to 8192 and so ends as 0x0001, where a plain truncation would
        // give 0.
        a = std::ldexp(std::nearbyint(std::ldexp(a, 37)), -37);
        // A value just below 2^-14 may round up to 1024, which is 0x0400, the encoding of the
        // smallest normal half, so the carry needs no special case.
        return sign | std::uint16_t(round(std::ldexp(a, 24)));
    }
    int e;
    // frexp returns a fraction in [0.5, 1). Lowering e by one puts a * 2^-e in [1, 2) and q in
    // 1024 to 2048. For 1.0, e becomes 0 and q is 1024, which encodes as 0x3C00.
    std::frexp(a, &e);
    e -= 1;
    double q = round(std::ldexp(a, -e) * 1024);
    // Rounding can carry into the next power of two: 32767 has e = 14 and 32767 / 16 = 2047.94
    // rounds to 2048, so it becomes e = 15, q = 1024, that is 0x7800.
    if (q == 2048)
    {
        ++e;
        q = 1024;
    }
    return sign | std::uint16_t(((e + 15) << 10) | (int(q) - 1024));
}

// Each 16-bit pattern is a valid half, so plain random bits also reach NaNs, infinities,
// subnormals and both zeros.
std::vector<std::uint16_t> RandomHalves(std::size_t n)
{
    std::vector<std::uint16_t> h(n);
    for (std::uint16_t& v : h)
    {
        v = std::uint16_t(YVecTestRandom()());
    }
    return h;
}

// Floats in and around the half range, exact multiples of small powers of two among them.
std::vector<float> HalfRangeFloats(std::size_t n)
{
    std::mt19937& rng = YVecTestRandom();
    const std::vector<std::uint32_t> specials = YVecSpecialFloatBits();
    std::vector<float> x(n);
    for (float& v : x)
    {
        switch (rng() % 4)
        {
        case 0:
            v = YVecFloatOf(specials[rng() % specials.size()]);
            break;
        case 1:
            // The integer is below 2^23, so the result stays below 2^-14, in the subnormal range
            // of a half. Exponents -38 and -39 leave bits under 2^-37, which exercise the first
            // rounding in ToHalf.
            v = std::ldexp(float(rng() % (1 << 23)), -37 - int(rng() % 3));
            break;
        default:
            // Taken for half of the draws. Magnitudes run from 2^-27 up to 8000000, far past
            // 65504, so overflow is covered too. The integers fit in 24 bits and ldexp adds no
            // rounding.
            v = std::ldexp(float(int(rng() % 4000000) - 2000000), int(rng() % 30) - 27);
            break;
        }
    }
    return x;
}

} // namespace

TEST(YVecConvertHalf, HalvesToFloatsAreExact)
{
    const std::vector<std::uint16_t> h = RandomHalves(std::size_t(Lengths().back()));
    // A conversion has a single source, so the same vector fills both source arguments and the
    // callback ignores its second source pointer.
    YVecExpectMap<std::uint16_t, float>(
        Lengths(), {1, 4}, false, h, h,
        [&](std::size_t i)
        {
            // A NaN keeps its payload, made quiet; every other half is its value.
            if (std::isnan(HalfValue(h[i])))
            {
                // The sign moves from bit 15 to 31 and the ten fraction bits to the top of the
                // float fraction: 0x7C01 becomes 0x7FC02000.
                return YVecAllowedBits(((h[i] & 0x8000u) << 16) | 0x7FC00000u |
                                       ((h[i] & 0x3FFu) << 13));
            }
            return YVecAllowedBits(YVecBitsOf(float(HalfValue(h[i]))));
        },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        {
            halfToFloat[level](reinterpret_cast<const std::uint16_t*>(src),
                               reinterpret_cast<float*>(dst), len);
        });
}

TEST(YVecConvertHalf, FloatsAndInt16ToHalvesRoundInBothModes)
{
    const std::size_t n = std::size_t(Lengths().back());
    const std::vector<float> x = HalfRangeFloats(n);
    std::vector<std::int16_t> k(n);
    for (std::int16_t& v : k)
    {
        v = std::int16_t(YVecTestRandom()());
    }
    // The extremes are set by hand because random draws may miss them.
    k[0] = -32768;
    k[1] = 32767;
    for (YVecRoundMode mode : {YVecRoundZero, YVecRoundNear})
    {
        SCOPED_TRACE(mode);
        const bool nearest = mode != YVecRoundZero;
        YVecExpectMap<float, std::uint16_t>(
            Lengths(), {1, 4}, false, x, x,
            [&](std::size_t i) { return YVecAllowedBits(ToHalf(x[i], nearest)); },
            [&](int level, Bytes dst, Bytes src, Bytes, int len)
            {
                floatToHalf[level](reinterpret_cast<const float*>(src),
                                   reinterpret_cast<std::uint16_t*>(dst), len, mode);
            });
        // An int16 fits the 24-bit significand of a float, so float(k[i]) is exact and ToHalf does
        // the only rounding.
        YVecExpectMap<std::int16_t, std::uint16_t>(
            Lengths(), {1, 4}, false, k, k,
            [&](std::size_t i) { return YVecAllowedBits(ToHalf(float(k[i]), nearest)); },
            [&](int level, Bytes dst, Bytes src, Bytes, int len)
            {
                int16ToHalf[level](reinterpret_cast<const std::int16_t*>(src),
                                   reinterpret_cast<std::uint16_t*>(dst), len, mode);
            });
    }
}

TEST(YVecConvertHalf, HalvesToInt16ScaleRoundAndSaturate)
{
    const std::vector<std::uint16_t> h = RandomHalves(std::size_t(Lengths().back()));
    for (YVecRoundMode mode : {YVecRoundZero, YVecRoundNear})
    {
        // At 17 the largest half, 65504, shrinks to 0.49976 and becomes 0; at -41 even 2^-24 grows
        // to 2^17 and saturates. The last value is the int minimum, whose negation would overflow,
        // so the reference clamps sf before negating it.
        for (int sf : {0, 1, -1, 2, 5, 16, 17, -10, -16, 41, -41, 2147483647, -2147483647 - 1})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", sf " + std::to_string(sf));
            YVecExpectMap<std::uint16_t, std::int16_t>(
                Lengths(), {1, 4}, false, h, h,
                [&](std::size_t i)
                {
                    double v = HalfValue(h[i]);
                    if (std::isnan(v))
                    {
                        return YVecAllowedBits(0);
                    }
                    // ldexp saturates to 0 or infinity for scales beyond the range, as needed.
                    v = std::ldexp(v, sf < -1000 ? 1000 : sf > 1000 ? -1000 : -sf);
                    v = mode == YVecRoundZero ? std::trunc(v) : std::nearbyint(v);
                    // Clamping comes before the cast, since converting an infinity or another
                    // out-of-range double to int16 is undefined.
                    return YVecAllowedBits(YVecBitsOf(std::int16_t(v < -32768  ? -32768
                                                                   : v > 32767 ? 32767
                                                                               : v)));
                },
                [&](int level, Bytes dst, Bytes src, Bytes, int len)
                {
                    halfToInt16[level](reinterpret_cast<const std::uint16_t*>(src),
                                       reinterpret_cast<std::int16_t*>(dst), len, mode, sf);
                });
        }
    }
}

TEST(YVecConvertHalf, WorkedCases)
{
    YVecForEachLevel(
        [&](int level)
        {
            // The return leaves only the callback, so the remaining levels still run.
            if (level == 0)
            {
                return;
            }
            // In order: smallest and largest subnormal, largest finite value, minus infinity, a
            // NaN and minus zero.
            const std::uint16_t halves[6] = {0x0001, 0x03FF, 0x7BFF, 0xFC00, 0x7E00, 0x8000};
            float f[6];
            halfToFloat[level](halves, f, 6);
            EXPECT_EQ(0x1p-24f, f[0]);
            EXPECT_EQ(1023 * 0x1p-24f, f[1]);
            EXPECT_EQ(65504.0f, f[2]);
            EXPECT_EQ(-std::numeric_limits<float>::infinity(), f[3]);
            EXPECT_TRUE(std::isnan(f[4]));
            // Minus zero compares equal to zero, so only the bits can show that the sign survived.
            EXPECT_EQ(0x80000000u, YVecBitsOf(f[5]));

            // 65519 lies just under the midpoint 65520. The last two are ties: 1 + 2^-11 falls
            // between 0x3C00 and 0x3C01, 1 + 3 * 2^-11 between 0x3C01 and 0x3C02, and each goes to
            // the even code.
            const float near[4] = {65519.0f, 65520.0f, 1.0f + 0x1p-11f, 1.0f + 3 * 0x1p-11f};
            std::uint16_t out[4];
            floatToHalf[level](near, out, 4, YVecRoundNear);
            EXPECT_EQ((std::vector<int>{0x7BFF, 0x7C00, 0x3C00, 0x3C02}),
                      (std::vector<int>{out[0], out[1], out[2], out[3]}));
            // Toward zero a finite overflow stops at 65504, but an infinite source stays infinite.
            const float zero[2] = {1.0e6f, -std::numeric_limits<float>::infinity()};
            floatToHalf[level](zero, out, 2, YVecRoundZero);
            EXPECT_EQ(0x7BFF, out[0]);
            EXPECT_EQ(0xFC00, out[1]);

            // Halves from 2048 to 4096 are 2 apart, so 2049 and 2051 are ties, going to 2048 and
            // 2052. Truncation turns 2051 into 2050 and 32767 into 32752.
            const std::int16_t ints[4] = {2049, 2051, 32767, -32768};
            int16ToHalf[level](ints, out, 4, YVecRoundNear);
            EXPECT_EQ((std::vector<int>{0x6800, 0x6802, 0x7800, 0xF800}),
                      (std::vector<int>{out[0], out[1], out[2], out[3]}));
            int16ToHalf[level](ints, out, 4, YVecRoundZero);
            EXPECT_EQ((std::vector<int>{0x6800, 0x6801, 0x77FF, 0xF800}),
                      (std::vector<int>{out[0], out[1], out[2], out[3]}));

            std::int16_t s[2];
            const std::uint16_t largest = 0x7BFF;
            // 65504 saturates unscaled, is halved to 32752 at 1, and falls below one half at 17.
            for (auto [sf, expected] : {std::pair{0, 32767}, {1, 32752}, {17, 0}})
            {
                halfToInt16[level](&largest, s, 1, YVecRoundNear, sf);
                EXPECT_EQ(expected, s[0]) << sf;
            }
            const std::uint16_t oneAndHalf = 0x3E00;
            halfToInt16[level](&oneAndHalf, s, 1, YVecRoundNear, 0);
            EXPECT_EQ(2, s[0]);
            halfToInt16[level](&oneAndHalf, s, 1, YVecRoundZero, 0);
            EXPECT_EQ(1, s[0]);
            // 0x0200 is 512 * 2^-24 = 2^-15; times 2^10 it is 2^-5 and rounds to 0. 0x3C00 is 1
            // and becomes 1024.
            const std::uint16_t small[2] = {0x0200, 0x3C00};
            halfToInt16[level](small, s, 2, YVecRoundNear, -10);
            EXPECT_EQ(0, s[0]);
            EXPECT_EQ(1024, s[1]);
        });
}
