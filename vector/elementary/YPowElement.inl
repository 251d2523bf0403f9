// The power of one element, compiled for the levels of
// vector/elementary/YVecElementRoutines.h: in double, x^y = 2^(n/128) e^rd
// with y ln x = n ln2/128 + rd, rounded once to float; the special values by
// a fixed list. Both forms (an exponent array, one exponent for all) share it.

#include "vector/elementary/YVecElementRoutines.h"

#include "vector/YVecMathWarnings.h"
#include "vector/elementary/YVecElementHelpers.h"
#include "vector/kernels/YVecPowLog.h"

#if YVEC_BUILDS_HERE(YVecElementRoutineBuilds)

namespace YVEC_NS
{
namespace
{

constexpr double InvLn2Over128 = __builtin_bit_cast(double, 0x40671547652B82FEull); // 128/ln 2
constexpr double Ln2Over128 = __builtin_bit_cast(double, 0x3F762E42FEFA39EFull);
constexpr double Shifter = __builtin_bit_cast(double, 0x4338000000000000ull); // 1.5 2^52
constexpr double E1 = 0.5;
constexpr double E2 = __builtin_bit_cast(double, 0x3FC5555555555555ull);
constexpr double ESubnormal = __builtin_bit_cast(double, 0x420226AF33B1FDC1ull); // e^23
constexpr double Huge = __builtin_bit_cast(double, 0x7F8000007F800000ull);       // far above floats
constexpr std::uint32_t SaturationHigh = 0x4086232B; // |t| from 708.39648 on saturates

constexpr std::uint32_t One = 0x3F800000, MinusOne = 0xBF800000;
constexpr std::uint32_t PlusInfinity = 0x7F800000, MinusInfinity = 0xFF800000;
constexpr std::uint32_t PlusZero = 0x00000000, MinusZero = 0x80000000;
constexpr std::uint32_t DefaultNaN = 0xFFC00000;

enum class IntegerClass
{
    None,
    Odd,
    Even
};

// Infinities, NaNs, zero and |y| < 1 are no integer; every |y| >= 2^24 is even.
inline IntegerClass ClassOf(std::uint32_t y)
{
    const std::uint32_t ay = y & 0x7FFFFFFF;
    if (ay < 0x3F800000 || ay >= 0x7F800000)
    {
        return IntegerClass::None;
    }
    if (ay >= 0x4B800000)
    {
        return IntegerClass::Even;
    }
    const std::uint32_t shifted = ay << ((ay >> 23) - 127);
    if (shifted & 0x007FFFFF)
    {
        return IntegerClass::None;
    }
    return shifted & 0x00800000 ? IntegerClass::Odd : IntegerClass::Even;
}

// The special values, first matching row first; *error marks a domain or pole error.
inline std::uint32_t SpecialValue(std::uint32_t x, std::uint32_t y, IntegerClass yClass,
                                  bool* error)
{
    const std::uint32_t ax = x & 0x7FFFFFFF, ay = y & 0x7FFFFFFF;
    const bool yPositive = !(y >> 31), odd = yClass == IntegerClass::Odd;
    if (ay == 0 || x == One || (x == MinusOne && ay == PlusInfinity))
    {
        return One;
    }
    if (ax > PlusInfinity)
    {
        return x;
    }
    if (ay > PlusInfinity)
    {
        return y;
    }
    if (ax == 0 && y == MinusInfinity)
    {
        *error = true;
        return PlusInfinity;
    }
    if (ay == PlusInfinity) // |x| is not 1 here
    {
        return (ax > One) == yPositive ? PlusInfinity : PlusZero;
    }
    if (x == PlusInfinity)
    {
        return yPositive ? PlusInfinity : PlusZero;
    }
    if (x == PlusZero)
    {
        *error = !yPositive;
        return yPositive ? PlusZero : PlusInfinity;
    }
    if (x == MinusInfinity)
    {
        return yPositive ? (odd ? MinusInfinity : PlusInfinity) : (odd ? MinusZero : PlusZero);
    }
    if (x != MinusZero) // negative, finite, with an exponent that is no integer
    {
        *error = true;
        return DefaultNaN;
    }
    *error = !yPositive;
    return yPositive ? (odd ? MinusZero : PlusZero) : (odd ? MinusInfinity : PlusInfinity);
}

// x^y as float bits; *error marks a domain or pole error.
inline std::uint32_t PowBits(std::uint32_t x, std::uint32_t y, bool* error)
{
    const std::uint32_t ax = x & 0x7FFFFFFF, ay = y & 0x7FFFFFFF;
    const IntegerClass yClass = ClassOf(y);
    const bool negative = x >> 31;
    if (ay == 0 || ay >= PlusInfinity || ax == 0 || ax >= PlusInfinity ||
        (negative && yClass == IntegerClass::None))
    {
        return SpecialValue(x, y, yClass, error);
    }
    const double sign = negative && yClass == IntegerClass::Odd ? -1.0 : 1.0;
    double base = double(FloatOfBits(ax));
    double bias = 0.0;
    if (ax < 0x00800000)
    {
        base = base * ESubnormal;
        bias = 23.0;
    }
    const double t = double(FloatOfBits(y)) * (PowTableLog(base) - bias);
    double value;
    if (std::uint32_t(BitsOf(t) >> 32 & 0x7FFFFFFF) > SaturationHigh)
    {
        value = t > 0 ? Huge : 0.0;
    }
    else
    {
        const double k = t * InvLn2Over128 + Shifter;
        const std::int32_t n = std::int32_t(std::uint32_t(BitsOf(k)));
        const double rd = t - (k - Shifter) * Ln2Over128;
        const double p = ((E2 * rd + E1) * rd) * rd + rd;
        const double scale = DoubleOf(YVecPowExp2Fractions[n & 127] |
                                      std::uint64_t(std::int64_t((n >> 7) + 1023)) << 52);
        value = scale + p * scale;
    }
    // Overflow and underflow come from this rounding, with their usual flags.
    return FloatBits(float(value * sign));
}

inline void ReportError(std::int32_t index, const float* src1, const float* src2, float* dst,
                        YVecStatus* status)
{
    *status = YVecWarnDomain;
    YVEC_SERVING(YVecSlots(YVecErrorCallbackFamily()))
    (YVecWarnDomain, index, src1, src2, dst, dst, "");
}

} // namespace
} // namespace YVEC_NS

void YVEC_ENTRY(YPowElement)(const float* src1, const float* src2, float* dst, std::int32_t index,
                             YVecStatus* status)
{
    using namespace YVEC_NS;
    bool error = false;
    const std::uint32_t result =
        PowBits(FloatBits(FloatAt(src1, index)), FloatBits(FloatAt(src2, index)), &error);
    StoreFloatAt(dst, index, FloatOfBits(result));
    if (error)
    {
        ReportError(index, src1, src2, dst, status);
    }
}

void YVEC_ENTRY(YVecPowConstElement)(const float* src, float y, float* dst, std::int32_t index,
                                     YVecStatus* status)
{
    using namespace YVEC_NS;
    bool error = false;
    const std::uint32_t result = PowBits(FloatBits(FloatAt(src, index)), FloatBits(y), &error);
    StoreFloatAt(dst, index, FloatOfBits(result));
    if (error)
    {
        ReportError(index, src, src, dst, status);
    }
}

#endif
