// The accurate sine and cosine of one element, compiled for the levels of
// vector/elementary/YVecElementRoutines.h. In double precision: angles from
// 2^17 on are first reduced modulo pi/2 (YReduceLargeAngle); then
// x = k pi/32 + r + c with |r| <= pi/64, the small correction c carrying what
// the three-part pi/32 and the reduction leave, and
//   sin(k pi/32 + t) = S cos t + C sin t
// from a table of the 64 angles, in a main sum that keeps its rounding errors
// and a tail. Every finite float gives correctly rounded results.

#include "vector/elementary/YVecElementRoutines.h"

#include "vector/YVecMathWarnings.h"
#include "vector/elementary/YSinCosTable.h"
#include "vector/elementary/YVecElementHelpers.h"

#if YVEC_BUILDS_HERE(YVecElementRoutineBuilds)

namespace YVEC_NS
{
namespace
{

constexpr double Shifter = 6755399441055744.0; // 1.5 2^52
// The Taylor terms of sin r - r and cos r - 1.
constexpr double S1 = -1.0 / 6, S2 = 1.0 / 120, S3 = -1.0 / 5040, S4 = 1.0 / 362880;
constexpr double C1 = -1.0 / 2, C2 = 1.0 / 24, C3 = -1.0 / 720, C4 = 1.0 / 40320;
constexpr std::uint32_t DefaultNaN = 0xFFC00000;

// sin(a + r + c) for the angle a of a table row, with s = sin r - r and cc = cos r - 1.
inline double RowSine(int row, double r, double c, double s, double cc)
{
    const double cLo = DoubleOf(YSinCosTable[row][0]);
    const double sHi = DoubleOf(YSinCosTable[row][1]);
    const double sLo = DoubleOf(YSinCosTable[row][2]);
    const double cHi = DoubleOf(YSinCosTable[row][3]); // a power of two: cHi r is exact
    const double cosine = cLo + cHi;
    const double t1 = sHi + cHi * r;
    const double e1 = cHi * r + (sHi - t1);
    const double main = t1 + cLo * r;
    const double e2 = cLo * r + (t1 - main);
    const double tail = (((cosine * s + sHi * cc) + ((cosine - sHi * r) * c + sLo)) + e1) + e2;
    return main + tail;
}

// The sine and cosine of a finite non-zero double.
inline void YSinCosDouble(double x, double* sinOut, double* cosOut)
{
    std::int32_t quadrant = 0;
    double high = x, low = 0.0;
    if (ExponentField(x) >= 1040) // |x| >= 2^17
    {
        double reduced[2];
        quadrant = YVEC_SERVING(YVecSlots(YReduceLargeAngleFamily()))(x, reduced);
        high = reduced[0];
        low = reduced[1];
    }
    const double shifted = high * DoubleOf(YSinCosInvStep) + Shifter;
    const double kd = shifted - Shifter;
    const std::int32_t k = std::int32_t(std::uint32_t(BitsOf(shifted)));
    const double a = high - kd * DoubleOf(YSinCosStep1);
    const double b = kd * DoubleOf(YSinCosStep2);
    const double r = a - b;
    const double c = (((a - r) - b) - kd * DoubleOf(YSinCosStep3)) + low;
    const double z = r * r;
    const double s = ((((S4 * z + S3) * z + S2) * z + S1) * z) * r;
    const double cc = (((C4 * z + C3) * z + C2) * z + C1) * z;
    const std::int32_t row = k + 16 * quadrant;
    *sinOut = RowSine(row & 63, r, c, s, cc);
    *cosOut = RowSine((row + 16) & 63, r, c, s, cc); // cos t = sin(t + pi/2)
}

inline void SinCosElement(std::int32_t index, const float* src, float* sinDst, float* cosDst,
                          YVecStatus* status, const char* name)
{
    const float x = FloatAt(src, index);
    if ((FloatBits(x) & 0x7FFFFFFF) == 0x7F800000)
    {
        StoreFloatAt(sinDst, index, FloatOfBits(DefaultNaN));
        StoreFloatAt(cosDst, index, FloatOfBits(DefaultNaN));
        YVEC_SERVING(YVecSlots(YVecErrorCallbackFamily()))
        (YVecWarnDomain, index, src, src, sinDst, cosDst, name);
        *status = YVecWarnDomain;
        return;
    }
    const double xd = x;
    if (xd != xd)
    {
        const float quiet = float(xd * xd);
        StoreFloatAt(sinDst, index, quiet);
        StoreFloatAt(cosDst, index, quiet);
        return;
    }
    if (xd == 0.0)
    {
        StoreFloatAt(sinDst, index, x);
        StoreFloatAt(cosDst, index, 1.0f);
        return;
    }
    double sine, cosine;
    YSinCosDouble(xd, &sine, &cosine);
    StoreFloatAt(sinDst, index, float(sine));
    StoreFloatAt(cosDst, index, float(cosine));
}

} // namespace
} // namespace YVEC_NS

void YVEC_ENTRY(YSinCosElement)(std::int32_t index, const float* src, float* sinDst, float* cosDst,
                                YVecStatus* status)
{
    YVEC_NS::SinCosElement(index, src, sinDst, cosDst, status, "sSinCos_HA");
}

void YVEC_ENTRY(YSinCosElementA11)(std::int32_t index, const float* src, float* sinDst,
                                   float* cosDst, YVecStatus* status)
{
    YVEC_NS::SinCosElement(index, src, sinDst, cosDst, status, "sSinCos_A11");
}

#endif
