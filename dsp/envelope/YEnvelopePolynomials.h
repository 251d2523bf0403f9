#pragma once

#include <cstdint>

// Writes value(x) for count positions from x, advancing x by adding the step: the loop of
// the renderers that take one position per pass.
template <typename Out, typename Value>
void YEnvelopeRenderEach(const Value& value, Out* out, double x, double step, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<Out>(value(x));
        x += step;
    }
}

// The coefficient blocks of the polynomial envelope segments, stored expanded in absolute
// x, and their block evaluators. Every renderer writes count values for the positions x,
// x + step, x + 2 step ..., advancing x by adding the step; float output converts each
// double result at the store. A count below 1 writes nothing.

// C2 x^2 + C1 x + C0.
struct YQuadraticBlock
{
    double C2 = 0;
    double C1 = 0;
    double C0 = 0;
};

// C3 x^3 + C2 x^2 + C1 x + C0.
struct YCubicBlock
{
    double C3 = 0;
    double C2 = 0;
    double C1 = 0;
    double C0 = 0;
};

// C4 x^4 + C3 x^3 + C2 x^2 + C1 x + C0.
struct YFourthOrderBlock
{
    double C4 = 0;
    double C3 = 0;
    double C2 = 0;
    double C1 = 0;
    double C0 = 0;
};

// A quadratic Bezier curve as y = A t^2 + B t + C. With LinearInX 0 the parameter is
// t = sqrt(RootSlope x + RootOffset) InvRootSlope + TOffset; with LinearInX 1 it is x
// itself (A, B, C then hold the polynomial in x).
struct YBezierBlock
{
    double A = 0;
    double B = 0;
    double C = 0;
    int32_t LinearInX = 1;
    double TOffset = 0;
    double RootOffset = 0;
    double RootSlope = 0;
    double InvRootSlope = 0;
};

inline double YEvaluate(const YQuadraticBlock& p, double x)
{
    return (p.C2 * x + p.C1) * x + p.C0;
}
inline double YEvaluate(const YCubicBlock& p, double x)
{
    return ((p.C3 * x + p.C2) * x + p.C1) * x + p.C0;
}
inline double YEvaluate(const YFourthOrderBlock& p, double x)
{
    return (((p.C4 * x + p.C3) * x + p.C2) * x + p.C1) * x + p.C0;
}
// The Bezier parameter at x; the radicand is raised to 0 when negative, as the renderers
// do (the plain value of a segment takes the root as it is).
double YBezierParameterClamped(const YBezierBlock& p, double x);

// Fills the block with the curve from p0 through the control point pc to p2.
void YBezierSetup(YBezierBlock& block, double x0, double y0, double xc, double yc, double x2,
                  double y2);

// Replaces the unit-interval polynomial p[0..4] = p4..p0 of t = (x - x1) / (x2 - x1) by the
// coefficients C4..C0 of y1 + (y2 - y1) P(t) in powers of x.
void YFourthOrderToRange(double p[5], double x1, double y1, double x2, double y2);

// Four positions per loop pass, the rest one by one.
void YPolyRenderQuadratic(const YQuadraticBlock& p, double* out, double x, double step,
                          int32_t count);
void YPolyRenderQuadratic(const YQuadraticBlock& p, float* out, double x, double step,
                          int32_t count);
void YPolyRenderCubic(const YCubicBlock& p, double* out, double x, double step, int32_t count);
void YPolyRenderCubic(const YCubicBlock& p, float* out, double x, double step, int32_t count);
void YPolyRenderFourthOrder(const YFourthOrderBlock& p, double* out, double x, double step,
                            int32_t count);
void YPolyRenderFourthOrder(const YFourthOrderBlock& p, float* out, double x, double step,
                            int32_t count);
void YPolyRenderBezier(const YBezierBlock& p, double* out, double x, double step, int32_t count);
void YPolyRenderBezier(const YBezierBlock& p, float* out, double x, double step, int32_t count);

// The family of the SSE segment kinds: the same values, one position per loop pass, the
// start and step passed by address. The Bezier form is the LinearInX 0 case.
void YSseQuadraticDouble(const YQuadraticBlock& p, double* out, const double* x, const double* step,
                         int32_t count);
void YSseQuadraticFloat(const YQuadraticBlock& p, float* out, const double* x, const double* step,
                        int32_t count);
void YSseCubicDouble(const YCubicBlock& p, double* out, const double* x, const double* step,
                     int32_t count);
void YSseCubicFloat(const YCubicBlock& p, float* out, const double* x, const double* step,
                    int32_t count);
void YSseFourthOrderDouble(const YFourthOrderBlock& p, double* out, const double* x,
                           const double* step, int32_t count);
void YSseFourthOrderFloat(const YFourthOrderBlock& p, float* out, const double* x,
                          const double* step, int32_t count);
void YSseBezierDouble(const YBezierBlock& p, double* out, const double* x, const double* step,
                      int32_t count);
void YSseBezierFloat(const YBezierBlock& p, float* out, const double* x, const double* step,
                     int32_t count);
