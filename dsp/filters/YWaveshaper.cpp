/*
 * Shapes a sample by its magnitude and puts the sign back afterwards, so the curves only see
 * values from 0 up. Setup picks a curve row and works out the scales and the normalisation; Shape
 * applies them, and Saturate adds the even term and the dry signal.
 */
#include "dsp/filters/YWaveshaper.h"

#include <cmath>
#include <iterator>

namespace
{

struct CurveRow
{
    YWaveshaper::Curve curve;
    double inputFactor;
    double outputFactor;
};

// The curves by type, with the factors that put their turning or saturation point at the
// end of the span and give them slope 1 at 0.
const CurveRow Curves[] = {
    {&YWaveshaper::CurveSine, 1.5707963267948966, 0.6366197723675814},
    // 1.1941918983186133 is where 1 - 0.3 y - 0.45 y^2 = 0, the cubic's maximum.
    {&YWaveshaper::CurveCubic, 1.1941918983186133, 0.837386354243376},
    {&YWaveshaper::CurveParabolic, 1.0, 0.5},
    {&YWaveshaper::CurveRational, 1.0, 1.0},
    {&YWaveshaper::CurveTanh, 3.141592653589793, 0.3183098861837907},
    {&YWaveshaper::CurveTanhRational, 3.0, 1.0 / 3.0},
    {&YWaveshaper::CurveArctan, 6.283185307179586, 0.15915494309189535},
};
const CurveRow LinearRow = {&YWaveshaper::CurveLinear, 1.0, 1.0};

} // namespace

void YWaveshaper::Setup(int32_t type, double t)
{
    threshold = t;
    // A threshold of 1 leaves no span to bend, and the test avoids dividing by 0.
    inputScale = t == 1.0 ? 1.0 : 1.0 / (1.0 - t);
    outputScale = 1.0 - t;
    const bool known = type >= 0 && type < static_cast<int32_t>(std::size(Curves));
    const CurveRow& row = known ? Curves[type] : LinearRow;
    inputScale *= row.inputFactor;
    outputScale *= row.outputFactor;
    curve = row.curve;
    // The curve reads the scales from this object, so they must be set first. For Sine with t =
    // 0.5 the curve ends at 0.318, giving 1 / 0.818 = 1.222.
    normalisation = 1.0 / (curve(*this, 1.0 - t) + t);
}

double YWaveshaper::Shape(double x) const
{
    const double a = std::abs(x);
    // Kept for magnitudes of 1 and more, and for a NaN, which fails both comparisons.
    double y = 1.0;
    if (a < threshold)
    {
        y = a * normalisation;
    }
    else if (a < 1.0)
    {
        y = (curve(*this, a - threshold) + threshold) * normalisation;
    }
    return std::signbit(x) ? -y : y;
}

double YWaveshaper::Saturate(double x) const
{
    const double y = Shape(x);
    const double clamped = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
    // Squaring makes the term equal for x and -x, which adds even harmonics.
    const double d = y - clamped;
    return wetGain * (y + evenAmount * d * d) + dryGain * x;
}

double YWaveshaper::CurveSine(const YWaveshaper& s, double x)
{
    return s.outputScale * std::sin(s.inputScale * x);
}

double YWaveshaper::CurveCubic(const YWaveshaper& s, double x)
{
    const double y = s.inputScale * x;
    return s.outputScale * (y - 0.15 * y * y - 0.15 * y * y * y);
}

double YWaveshaper::CurveParabolic(const YWaveshaper& s, double x)
{
    // 1 - (1 - y)^2 starts with slope 2, which the output factor 0.5 brings to 1.
    const double d = s.inputScale * x - 1.0;
    return s.outputScale * (1.0 - d * d);
}

double YWaveshaper::CurveRational(const YWaveshaper& s, double x)
{
    const double y = s.inputScale * x;
    // Uses x itself rather than outputScale; the peak lies at y = 1, where the result is x / 2.
    return x / (1.0 + y * y);
}

double YWaveshaper::CurveTanh(const YWaveshaper& s, double x)
{
    return s.outputScale * std::tanh(s.inputScale * x);
}

double YWaveshaper::CurveTanhRational(const YWaveshaper& s, double x)
{
    const double y = s.inputScale * x;
    // At y = 3 the fraction is 3 x 36 / 108 = 1, exactly the saturation level.
    return s.outputScale * y * (y * y + 27.0) / (9.0 * y * y + 27.0);
}

double YWaveshaper::CurveArctan(const YWaveshaper& s, double x)
{
    return s.outputScale * std::atan(s.inputScale * x);
}

double YWaveshaper::CurveLinear(const YWaveshaper&, double x)
{
    return x;
}
