// Float-to-integer and half-precision conversion kernels of levels 1-4, against references
// built from the C library (nearbyint, trunc, ldexp) in double precision.

#include "tests/vector/YVecElementwiseCheck.h"
#include "tests/vector/YVecReductionTestSupport.h"
#include "vector/YVecConvert.h"
#include "vector/companions/YVecCompanions.h"

#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{

using Bytes = std::uint8_t*;

// The tests take back() as the size of their sources, so the last length must be the longest.
std::vector<int> Lengths()
{
    return YVecTestLengths({1000, 1001});
}

// Floats around the integer ranges: halves (ties), fractions, large and tiny values, the
// harness's special values.
std::vector<float> Sources(std::size_t n)
{
    std::mt19937& rng = YVecTestRandom();
    std::vector<float> values;
    const std::vector<std::uint32_t> specials = YVecSpecialFloatBits();
    for (std::size_t i = 0; values.size() < n; ++i)
    {
        switch (rng() % 5)
        {
        case 0:
            values.push_back(YVecFloatOf(specials[rng() % specials.size()]));
            break;
        case 1:
            // Gives ties from -599.5 to 599.5, past both ends of the 8-bit ranges, so rounding and
            // saturation are mixed.
            values.push_back(float(int(rng() % 1200) - 600) + 0.5f);
            break;
        case 2:
            // Reaches about 5.2e11, beyond the int32 range, and goes down to 2^-20.
            values.push_back(
                std::ldexp(float(int(rng() % 2000001) - 1000000), int(rng() % 40) - 20));
            break;
        default:
            // A full-range int32 divided by 2^0 to 2^30 spreads the values over many magnitudes
            // with fractions. This branch takes two draws in five.
            values.push_back(float(std::int32_t(rng())) / float(1 << (rng() % 31)));
            break;
        }
    }
    return values;
}

// The value written: round(v) in the chosen mode, saturated, NaN 0.
template <typename T> T Saturated(double v, bool nearest)
{
    // NaN has to be caught first: both comparisons below are false for it, and it would reach the
    // cast, which is undefined.
    if (std::isnan(v))
    {
        return 0;
    }
    v = nearest ? std::nearbyint(v) : std::trunc(v);
    // A double holds the limits of all the destination types used here exactly; a float could not
    // hold 2147483647.
    const double lo = double(std::numeric_limits<T>::min());
    const double hi = double(std::numeric_limits<T>::max());
    // Clamping follows the rounding and precedes the cast, so 255.5 rounds to 256 and is then
    // limited to 255 for uint8. Infinities take the same path.
    return T(v < lo ? lo : v > hi ? hi : v);
}

// The source times 2^-sf with the product rounded to the source's precision.
double Scaled(float x, int sf)
{
    // Scaling by a power of two changes only the exponent, so the rounding to float matters only
    // where the product is subnormal in float or too large for it. In the latter case it becomes
    // an infinity, which Saturated then clamps.
    return sf == 0 ? double(x) : double(float(std::ldexp(double(x), -sf)));
}

// D is named by the caller because it selects the reference's limits. Taking the table by
// reference keeps its length part of the type, so a table of another size does not compile.
template <typename D, typename Kernel>
void ExpectFloatToInt(const Kernel (&kernels)[YVecLevelCount], const std::vector<float>& x,
                      YVecRoundMode mode, int sf)
{
    // Each mode other than YVecRoundZero counts as nearest; the value 7 used by the first test
    // depends on this.
    const bool nearest = mode != YVecRoundZero;
    YVecExpectMap<float, D>(
        Lengths(), {1, 4}, false, x, x,
        [&](std::size_t i)
        { return YVecAllowedBits(YVecBitsOf(Saturated<D>(Scaled(x[i], sf), nearest))); },
        [&](int level, Bytes dst, Bytes src, Bytes, int len)
        {
            kernels[level](reinterpret_cast<const float*>(src), reinterpret_cast<D*>(dst), len,
                           mode, sf);
            // 0x1F80 is the default MXCSR: exceptions masked, rounding to nearest, no flags
            // raised. An inexact or invalid flag left behind by a conversion would show here.
            EXPECT_EQ(0x1F80u, _mm_getcsr());
        });
}

using ToInt8 = void (*)(const float*, std::int8_t*, int, YVecRoundMode, int);
using ToUInt8 = void (*)(const float*, std::uint8_t*, int, YVecRoundMode, int);
using ToInt16 = void (*)(const float*, std::int16_t*, int, YVecRoundMode, int);
using ToUInt16 = void (*)(const float*, std::uint16_t*, int, YVecRoundMode, int);
using ToInt32 = void (*)(const float*, std::int32_t*, int, YVecRoundMode, int);
using DoubleToInt32 = void (*)(const double*, std::int32_t*, int, YVecRoundMode, int);

// One table for each destination type, indexed by level; entry 0 is not called by these tests.
const ToInt8 toInt8[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToInt8Kernel);
const ToUInt8 toUInt8[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToUInt8Kernel);
const ToInt16 toInt16[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToInt16Kernel);
const ToUInt16 toUInt16[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToUInt16Kernel);
const ToInt32 toInt32[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertFloatToInt32Kernel);
const DoubleToInt32 doubleToInt32[YVecLevelCount] = YVEC_COMPANIONS(YVecConvertDoubleToInt32Kernel);

} // namespace

TEST(YVecConvertFloatToInt, RoundsScalesAndSaturatesAtLevelsOneToFour)
{
    const std::vector<float> x = Sources(std::size_t(Lengths().back()));
    // 7 is neither of the named modes and is expected to round to nearest.
    for (YVecRoundMode mode : {YVecRoundZero, YVecRoundNear, 7})
    {
        for (int sf : {0, 1, -2, 5, 31, -24})
        {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", sf " + std::to_string(sf));
            ExpectFloatToInt<std::int8_t>(toInt8, x, mode, sf);
            ExpectFloatToInt<std::uint8_t>(toUInt8, x, mode, sf);
            ExpectFloatToInt<std::int16_t>(toInt16, x, mode, sf);
            ExpectFloatToInt<std::uint16_t>(toUInt16, x, mode, sf);
            ExpectFloatToInt<std::int32_t>(toInt32, x, mode, sf);
        }
    }
}

TEST(YVecConvertFloatToInt, DoublesRoundScaleAndSaturate)
{
    const std::size_t n = std::size_t(Lengths().back());
    std::vector<double> x(n);
    const std::vector<std::uint64_t> bits = YVecRandomDoubleBits(n, YVecTestRandom());
    for (std::size_t i = 0; i < n; ++i)
    {
        // Copying the bytes keeps the random bit patterns exactly, NaN payloads included.
        std::memcpy(&x[i], &bits[i], 8);
        // Only every third value is enlarged, so values of the original size stay in the mix; NaNs
        // and infinities are left alone.
        if (i % 3 == 0 && std::isfinite(x[i]))
        {
            x[i] *= 3.0e6; // reach beyond the int32 range
        }
    }
    for (YVecRoundMode mode : {YVecRoundZero, YVecRoundNear})
    {
        for (int sf : {0, 3, -8})
        {
            const bool nearest = mode != YVecRoundZero;
            YVecExpectMap<double, std::int32_t>(
                Lengths(), {1, 4}, false, x, x,
                [&](std::size_t i) {
                    // Unlike Scaled, there is no detour through float: the scaled double goes
                    // straight to the integer rounding.
                    return YVecAllowedBits(
                        YVecBitsOf(Saturated<std::int32_t>(std::ldexp(x[i], -sf), nearest)));
                },
                [&](int level, Bytes dst, Bytes src, Bytes, int len)
                {
                    doubleToInt32[level](reinterpret_cast<const double*>(src),
                                         reinterpret_cast<std::int32_t*>(dst), len, mode, sf);
                });
        }
    }
}

TEST(YVecConvertFloatToInt, WorkedCases)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    YVecForEachLevel(
        [&](int level)
        {
            if (level == 0)
            {
                return;
            }
            // Ties to even: 2.5 goes down to 2, 3.5 up to 4 and -2.5 to -2. Rounding halves away
            // from zero would give 3, 4 and -3.
            const float ties[3] = {2.5f, 3.5f, -2.5f};
            std::int16_t s[3];
            toInt16[level](ties, s, 3, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<int>{2, 4, -2}), (std::vector<int>{s[0], s[1], s[2]}));
            const float cut[2] = {2.7f, -2.7f};
            toInt16[level](cut, s, 2, YVecRoundZero, 0);
            EXPECT_EQ(2, s[0]);
            EXPECT_EQ(-2, s[1]);
            const float five = 5.0f;
            toInt16[level](&five, s, 1, YVecRoundNear, 1); // 2.5 rounds to even
            EXPECT_EQ(2, s[0]);
            // A negative scale factor multiplies: 5 * 2^2 = 20.
            toInt16[level](&five, s, 1, YVecRoundNear, -2);
            EXPECT_EQ(20, s[0]);

            // Infinities saturate like large finite values, while NaN gives 0 and not one of the
            // limits.
            const float bytes[5] = {200.0f, -200.0f, inf, -inf, nan};
            std::int8_t i8[5];
            toInt8[level](bytes, i8, 5, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<int>{127, -128, 127, -128, 0}),
                      (std::vector<int>{i8[0], i8[1], i8[2], i8[3], i8[4]}));
            const float unsignedBytes[3] = {-5.0f, 300.0f, nan};
            std::uint8_t u8[3];
            toUInt8[level](unsignedBytes, u8, 3, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<int>{0, 255, 0}), (std::vector<int>{u8[0], u8[1], u8[2]}));
            // 3.0e9 exceeds int32, and the SSE conversion to int32 returns 0x80000000 for it. A
            // kernel that narrowed this negative number would write 0 where 65535 is expected.
            const float words[4] = {70000.0f, -1.0f, 3.0e9f, nan};
            std::uint16_t u16[4];
            toUInt16[level](words, u16, 4, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<int>{65535, 0, 65535, 0}),
                      (std::vector<int>{u16[0], u16[1], u16[2], u16[3]}));
            const float longs[4] = {3.0e9f, -3.0e9f, inf, nan};
            std::int32_t i32[4];
            toInt32[level](longs, i32, 4, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<std::int32_t>{2147483647, -2147483647 - 1, 2147483647, 0}),
                      (std::vector<std::int32_t>{i32[0], i32[1], i32[2], i32[3]}));
            // 2147483647.4 rounds to the int32 maximum without saturating, a distinction that
            // float precision could not express.
            const double doubles[3] = {2147483647.4, -1.0e12, std::nan("")};
            doubleToInt32[level](doubles, i32, 3, YVecRoundNear, 0);
            EXPECT_EQ((std::vector<std::int32_t>{2147483647, -2147483647 - 1, 0}),
                      (std::vector<std::int32_t>{i32[0], i32[1], i32[2]}));
        });
}

TEST(YVecConvertFloatToInt, CallersFloatingPointStateComesBackExactly)
{
    // A host audio thread may run with flush-to-zero, denormals-are-zero and its own rounding,
    // and may have flags raised already: all of it must survive, and the call's own flags
    // (invalid from the NaN and the overflow, inexact) must not be left behind. A caller that
    // unmasked the invalid operation gets no trap from the saturating conversion either.
    const float in[4] = {2.5f, -1.5f, std::numeric_limits<float>::quiet_NaN(), 1.0e20f};
    // In MXCSR terms: the default; rounding toward zero; flush-to-zero and denormals-are-zero with
    // rounding toward zero and the divide flag raised; rounding down with the inexact flag;
    // rounding up with the inexact flag; and the invalid exception unmasked.
    for (unsigned caller : {0x1F80u, 0x7F80u, 0xFFC0u | 0x04u, 0x3F80u | 0x20u, 0x5FA0u, 0x1F00u})
    {
        YVecForEachLevel(
            [&](int level)
            {
                if (level == 0)
                {
                    return;
                }
                for (YVecRoundMode mode : {YVecRoundZero, YVecRoundNear})
                {
                    std::int32_t out[4];
                    // Only the kernel runs under the caller's state. It is read back at once, and
                    // the default is restored before the checks, so that test framework code does
                    // not run with altered rounding or an unmasked exception.
                    _mm_setcsr(caller);
                    toInt32[level](in, out, 4, mode, 0);
                    const unsigned after = _mm_getcsr();
                    _mm_setcsr(0x1F80);
                    EXPECT_EQ(caller, after) << std::hex << caller;
                    // Nearest whatever the caller's rounding field says.
                    EXPECT_EQ(2, out[0]);
                    // -1.5 tells the modes apart: the tie goes to the even -2, truncation gives
                    // -1.
                    EXPECT_EQ(mode == YVecRoundNear ? -2 : -1, out[1]);
                    EXPECT_EQ(0, out[2]);
                    EXPECT_EQ(2147483647, out[3]);
                }
            });
    }
}

TEST(YVecConvertFloatToInt, ScaleFactorMultiplierHalvesOrDoubles)
{
    // The multiplier for a scale factor sf is 2^-sf as a float, so positive factors shrink and
    // negative ones enlarge.
    float (*const multipliers[YVecLevelCount])(int) = YVEC_COMPANIONS(YVecScaleFactorMultiplier);
    YForEachKernelLevel(multipliers,
                        [](auto multiplier)
                        {
                            EXPECT_EQ(1.0f, multiplier(0));
                            EXPECT_EQ(0.125f, multiplier(3));
                            EXPECT_EQ(1024.0f, multiplier(-10));
                            // 2^-149 is the smallest positive float. One step further, 2^-150 is
                            // halfway to zero, and the tie goes to zero.
                            EXPECT_EQ(0x1p-149f, multiplier(149));
                            EXPECT_EQ(0.0f, multiplier(150));
                            // The int minimum cannot be negated in an int, and the multiplier must
                            // still come out as infinity.
                            EXPECT_EQ(std::numeric_limits<float>::infinity(),
                                      multiplier(-2147483647 - 1));
                        });
}
