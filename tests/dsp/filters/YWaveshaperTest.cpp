/*
 * Compares the shaper with a second computation of the same curves, built from unit curves of
 * slope 1 at zero. Setup takes a curve type and a threshold and fixes the normalisation; Shape
 * then maps single values, and Saturate mixes the shaped and the plain signal by the gains set in
 * the shaper's fields. The tests walk a dense grid of inputs and then probe the points where
 * formulas meet: zero, the threshold and full scale.
 */
#include "dsp/filters/YWaveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{

// Each curve in normalised form: u(z) on the span z = 0..1 above the threshold, slope 1 at 0,
// its turning or saturation point at z = 1.
struct UnitCurve
{
    int type;
    const char* name;
    std::function<double(double)> u;
};

// About 1.194, where the slope of y - 0.15y^2 - 0.15y^3 falls to zero. Scaling z by it puts the
// turning point at z = 1, and dividing by it again keeps the slope at 0 equal to 1.
const double CubicTop = (-0.3 + std::sqrt(0.09 + 1.8)) / 0.9; // root of 1 - 0.3y - 0.45y^2

const UnitCurve UnitCurves[] = {
    {0, "sine", [](double z) { return std::sin(M_PI / 2 * z) * 2 / M_PI; }},
    {1, "cubic",
     [](double z)
     {
         const double y = CubicTop * z;
         return (y - 0.15 * y * y - 0.15 * y * y * y) / CubicTop;
     }},
    {2, "parabolic", [](double z) { return z - z * z / 2; }},
    {3, "rational", [](double z) { return z / (1 + z * z); }},
    {4, "tanh", [](double z) { return std::tanh(M_PI * z) / M_PI; }},
    {5, "tanh rational",
     [](double z)
     {
         // At z = 1 this is y = 3, where the fraction is 3 * 36 / 108 = 1 with slope 0; the final
         // division by 3 undoes the scaling and leaves slope 1 at z = 0.
         const double y = 3 * z;
         return y * (y * y + 27) / (9 * y * y + 27) / 3;
     }},
    {6, "arctan", [](double z) { return std::atan(2 * M_PI * z) / (2 * M_PI); }},
    {7, "linear (7)", [](double z) { return z; }},
    {-1, "linear (-1)", [](double z) { return z; }},
};

// The shaper from the normalised curve: linear below t, t + (1 - t) u((a - t) / (1 - t))
// above, everything divided by its value at a = 1.
double Reference(const UnitCurve& c, double t, double x)
{
    const double a = std::abs(x);
    // For the sine with t = 0.5 this is 0.5 + 0.5 * 0.6366 = 0.818, so the linear part rises with
    // slope 1 / 0.818 = 1.222.
    const double top = t + (1 - t) * c.u(1.0);
    double y = 1.0;
    if (a < t)
    {
        y = a / top;
    }
    else if (a < 1)
    {
        y = (t + (1 - t) * c.u((a - t) / (1 - t))) / top;
    }
    return x < 0 ? -y : y;
}

} // namespace

TEST(YWaveshaper, EveryCurveMatchesItsNormalisedForm)
{
    for (const UnitCurve& c : UnitCurves)
    {
        for (double t : {0.0, 0.3, 0.5, 0.9})
        {
            const std::string what = std::string(c.name) + ", threshold " + std::to_string(t);
            YWaveshaper shaper;
            shaper.Setup(c.type, t);
            EXPECT_NEAR(1.0 / (t + (1 - t) * c.u(1.0)), shaper.normalisation, 1e-12) << what;
            double previous = 0.0;
            // The step is an exact binary fraction, so the grid meets 0.5 and 1.0 exactly, and the
            // stretch up to 1.25 covers the flat part, where equal neighbours still pass the
            // rising check.
            for (double x = 0.0; x <= 1.25; x += 1.0 / 512)
            {
                const double y = shaper.Shape(x);
                ASSERT_NEAR(Reference(c, t, x), y, 1e-12) << what << " at " << x;
                ASSERT_EQ(-y, shaper.Shape(-x)) << what << " is odd at " << x;
                ASSERT_GE(y, previous) << what << " rises at " << x;
                previous = y;
            }

            EXPECT_EQ(1.0, shaper.Shape(1.0)) << what;
            EXPECT_EQ(-1.0, shaper.Shape(-1.0)) << what;
            EXPECT_EQ(1.0, shaper.Shape(7.0)) << what;
            EXPECT_NEAR(1.0, shaper.Shape(1.0 - 1e-12), 1e-9) << what;
            EXPECT_NEAR(-1.0, shaper.Shape(-(1.0 - 1e-12)), 1e-9) << what;
            // Continuous where the curve takes over, with the normalisation as the slope at 0.
            EXPECT_NEAR(shaper.Shape(t), shaper.Shape(t - 1e-9), 1.5e-9 * shaper.normalisation)
                << what;
            // The curve starts from u(0) = 0, so at the threshold itself only the normalised
            // linear value remains.
            EXPECT_NEAR(t * shaper.normalisation, shaper.Shape(t), 1e-12) << what;
            const double h = 1e-7;
            EXPECT_NEAR(shaper.normalisation, shaper.Shape(h) / h, 1e-6) << what;
        }
    }
}

TEST(YWaveshaper, EdgeThresholdsAndTypes)
{
    YWaveshaper sine;
    // With threshold 0 the normalisation is pi/2, which cancels the 2/pi of the unit curve and
    // leaves the bare sine.
    sine.Setup(YWaveshaper::Sine, 0.0);
    for (double x : {0.1, 0.5, 0.9, -0.3})
    {
        EXPECT_NEAR(std::sin(M_PI * x / 2), sine.Shape(x), 1e-15) << x;
    }

    YWaveshaper half;
    half.Setup(YWaveshaper::Tanh, 0.5);
    EXPECT_DOUBLE_EQ(0.25 * half.normalisation, half.Shape(0.25));

    for (int type : {0, 1, 2, 3, 4, 5, 6, 7})
    {
        YWaveshaper full;
        // Threshold 1 leaves no span for a curve, so whatever the type, inputs below full scale
        // pass unchanged.
        full.Setup(type, 1.0);
        EXPECT_EQ(1.0, full.normalisation) << type;
        EXPECT_EQ(0.4, full.Shape(0.4)) << type;
    }
    YWaveshaper linear;
    linear.Setup(9, 0.3);
    EXPECT_EQ(1.0, linear.normalisation);
    EXPECT_DOUBLE_EQ(0.7, linear.Shape(0.7));
}

TEST(YWaveshaper, SaturationStaysBoundedAboveFullScale)
{
    // The equalizer's stage: curve 0, threshold 0, even amount 0.8, wet s and dry 1 - s.
    for (double s : {0.25, 0.5, 1.0})
    {
        YWaveshaper shaper;
        shaper.Setup(YWaveshaper::Sine, 0.0);
        shaper.wetGain = s;
        shaper.dryGain = 1.0 - s;
        // The even term needs the input held: taken unchanged at x = 10 it would be 0.8 * (1 -
        // 10)^2 = 64.8, far beyond the bound of 1.05 times the wet gain.
        shaper.evenAmount = 0.8;
        for (double x = -10.0; x <= 10.0; x += 1.0 / 64)
        {
            const double out = shaper.Saturate(x);
            const double wetPart = out - (1.0 - s) * x;
            ASSERT_LE(std::abs(wetPart), s * 1.05) << "s " << s << ", x " << x;
            ASSERT_EQ(x < 0, out < 0) << "the sign follows the input: s " << s << ", x " << x;
            if (std::abs(x) <= 1.0)
            {
                // Within full scale it is the stage's plain formula.
                const double y = std::sin(M_PI * x / 2);
                ASSERT_NEAR(s * (y + 0.8 * (y - x) * (y - x)) + (1 - s) * x, out, 1e-14) << x;
            }
        }
    }
}
