// Reduction of large angles modulo pi/2, compiled for the levels of
// vector/elementary/YVecElementRoutines.h. Below 2^30 the multiple of pi/4 is
// taken off in parts short enough that their products with it are exact
// (Cody-Waite); from 2^30 on the angle is multiplied by the stored bits of
// 4/pi, keeping only the products that reach below 8 (Payne-Hanek): the
// integer part gives the quadrant and the fraction the reduced angle.

#include "vector/elementary/YVecElementRoutines.h"

#include "vector/elementary/YReduceLargeAngleTable.h"
#include "vector/elementary/YVecElementHelpers.h"

#if YVEC_BUILDS_HERE(YVecElementRoutineBuilds)

namespace YVEC_NS
{
namespace
{

constexpr double Split = 100663296.0; // 1.5 2^26

inline double Chunk(int j)
{
    return DoubleOf(YFourOverPiChunks[j]);
}

// The quadrant of the even multiple n + n mod 2 of pi/4, for a of sign `negative`.
inline std::int32_t Quadrant(std::int64_t n, bool negative)
{
    const std::int64_t k = (n + 1) >> 1;
    return std::int32_t((negative ? -k : k) & 3);
}

// a - N pi/4 for a below 2^30, N the even number at or above floor(a 4/pi); returns the
// quadrant and the reduced angle as high and low part (not yet signed).
inline std::int32_t CodyWaite(double a, double& high, double& low)
{
    const std::int64_t n = std::int64_t(a * DoubleOf(YReduceFourOverPi)); // truncates: floor
    const double big = double(n + (n & 1));
    if (ExponentField(a) < 1046)
    {
        const double h1 = a - big * DoubleOf(YReduceA1);
        const double h2 = h1 - big * DoubleOf(YReduceA2);
        double error = (h1 - h2) - big * DoubleOf(YReduceA2);
        const double h3 = h2 - big * DoubleOf(YReduceA3);
        error = error + ((h2 - h3) - big * DoubleOf(YReduceA3));
        error = error - big * DoubleOf(YReduceA4);
        high = h3;
        low = error;
    }
    else
    {
        const double h1 = a - big * DoubleOf(YReduceB1);
        const double h2 = h1 - big * DoubleOf(YReduceB2);
        const double e1 = (h1 - h2) - big * DoubleOf(YReduceB2);
        const double h3 = h2 - big * DoubleOf(YReduceB3);
        const double e2 = (h2 - h3) - big * DoubleOf(YReduceB3);
        const double h4 = h3 + (e1 + e2);
        const double e3 = (h3 - h4) + (e1 + e2);
        const double h5 = h4 - big * DoubleOf(YReduceB4);
        const double e4 = (h4 - h5) - big * DoubleOf(YReduceB4);
        high = h5;
        low = (e3 + e4) - big * DoubleOf(YReduceB5);
    }
    return std::int32_t(n);
}

// a 4/pi modulo 8 for a from 2^30 on, from the chunks of (4/pi) 2^200: returns the integer part
// n (before rounding up to even) and the fraction as high and low part, in [-1, 1).
inline std::int64_t PayneHanek(double a, double& high, double& low)
{
    const int e = ExponentField(a);
    const double scaled = DoubleOf(BitsOf(a) - (std::uint64_t(200) << 52)); // a 2^-200
    const double aHi = DoubleOf(BitsOf(scaled) & ~((std::uint64_t(1) << 27) - 1));
    const double aLo = scaled - aHi;          // exact
    const int i = ((e - 1052) * 83886) >> 21; // (e - 1052) / 25
    const int rem = e - 1052 - 25 * i;

    // Products of lower chunks are multiples of 8 and never formed. The leading part of the
    // first sum is one too: cleared to leave what lies below it. The rounding errors of the
    // first sums stay apart, so that none of them is rounded before it joins the fraction.
    double sum, errors[3];
    TwoSum(Chunk(i) * aLo, aHi * Chunk(i + 1), sum, errors[0]);
    const std::uint64_t keep = ~((std::uint64_t(1) << (38 - rem)) - 1);
    sum = sum - DoubleOf(BitsOf(sum + errors[0]) & keep);
    TwoSum(sum, Chunk(i + 1) * aLo, sum, errors[1]);
    TwoSum(sum, aHi * Chunk(i + 2), sum, errors[2]);

    // The integer part, taken off so that the fraction lies in [-1, 1) with an even integer.
    const double whole =
        sum + (errors[0] + errors[1] + errors[2]) + Chunk(i + 2) * aLo + aHi * Chunk(i + 3);
    const std::int64_t n = std::int64_t(whole); // below 2^31: truncates
    sum = sum - double(n);
    if (n & 1)
    {
        sum = sum - 1.0;
    }

    const double terms[] = {errors[0],
                            errors[1],
                            errors[2],
                            Chunk(i + 2) * aLo,
                            aHi * Chunk(i + 3),
                            Chunk(i + 3) * aLo,
                            aHi * Chunk(i + 4),
                            Chunk(i + 4) * aLo,
                            aHi * Chunk(i + 5),
                            Chunk(i + 5) * aLo + aHi * Chunk(i + 6),
                            Chunk(i + 6) * aLo + aHi * Chunk(i + 7)};
    double collected = 0.0, error;
    for (const double term : terms)
    {
        TwoSum(sum, term, sum, error);
        collected += error;
    }
    const double last = Chunk(i + 7) * aLo + aHi * Chunk(i + 8);
    const double before = sum;
    sum = sum + last;

    // The fraction times pi/4 as a sum of exact products and rounding errors, pi/4 in three
    // parts: a plain product with the double pi/4 would lose up to 1.6e-23.
    const double fs = (sum + sum * Split) - sum * Split; // 26 bits
    const double rest = ((before - fs) + last) + collected;
    const double pio4Lo = DoubleOf(YReducePio4Lo);
    const double pio4LoHigh = DoubleOf(YReducePio4Lo & ~((std::uint64_t(1) << 27) - 1));
    double e1, e2;
    TwoSum(fs * DoubleOf(YReducePio4Hi), rest * DoubleOf(YReducePio4Hi), high, e1);
    TwoSum(high, fs * pio4LoHigh, high, e2);
    low = (e1 + e2) +
          ((fs * (pio4Lo - pio4LoHigh) + rest * pio4Lo) + (fs + rest) * DoubleOf(YReducePio4Lo2));
    return n;
}

} // namespace
} // namespace YVEC_NS

std::int32_t YVEC_ENTRY(YReduceLargeAngle)(double x, double* out)
{
    using namespace YVEC_NS;
    const bool negative = BitsOf(x) >> 63;
    const double a = negative ? -x : x;
    double high, low;
    const std::int64_t n =
        ExponentField(a) < 1053 ? CodyWaite(a, high, low) : PayneHanek(a, high, low);
    if (negative)
    {
        high = -high;
        low = -low;
    }
    // Normalised so that the low part is at most half an ulp of the high part.
    out[0] = high + low;
    out[1] = (high - out[0]) + low;
    return Quadrant(n, negative);
}

#endif
