#pragma once

#include <cstdint>

// The transfer curve of the soft saturation: linear below the threshold t, bending along
// one of seven curves between t and full scale, flat at full scale and above, normalised so
// that an input magnitude of 1 gives 1. Set up once by its owner, then only read.
class YWaveshaper
{
public:
    // A curve of the span above the threshold: slope 1 at 0, its turning or saturation
    // point at 1 - t.
    using Curve = double (*)(const YWaveshaper& shaper, double x);

    enum CurveType : int32_t
    {
        Sine = 0,
        Cubic = 1,
        Parabolic = 2,
        Rational = 3,
        Tanh = 4,
        TanhRational = 5,
        Arctan = 6,
        // any other value: linear
    };

    // Stores the threshold (0..1, not checked) and the curve of the type with its scales
    // and normalisation; the wet, dry and even amounts stay as they are.
    void Setup(int32_t type, double t);

    // y with the sign of x: |x| x normalisation below t, (curve(|x| - t) + t) x normalisation
    // up to 1, and 1 from there on.
    double Shape(double x) const;
    // The saturation stage: wet * (y + even * (y - xc)^2) + dry * x, with y = Shape(x) and xc
    // the input limited to -1..1, so that the even term stays bounded for peaks above full
    // scale (for |x| <= 1 this is the plain formula with x).
    double Saturate(double x) const;

    static double CurveSine(const YWaveshaper& s, double x);
    static double CurveCubic(const YWaveshaper& s, double x);
    static double CurveParabolic(const YWaveshaper& s, double x);
    static double CurveRational(const YWaveshaper& s, double x);
    static double CurveTanh(const YWaveshaper& s, double x);
    static double CurveTanhRational(const YWaveshaper& s, double x);
    static double CurveArctan(const YWaveshaper& s, double x);
    static double CurveLinear(const YWaveshaper& s, double x);

    double threshold = 0.0;
    double normalisation = 1.0;
    double inputScale = 1.0;  // k
    double outputScale = 1.0; // m
    Curve curve = &CurveLinear;
    double wetGain = 1.0;
    double dryGain = 0.0;
    double evenAmount = 0.0;
};
