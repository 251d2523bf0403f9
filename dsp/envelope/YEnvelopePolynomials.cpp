/*
 * Evaluates the polynomial and Bezier blocks over evenly spaced positions and computes the
 * coefficients of two of the curve forms. Small function objects wrap a block and give its value
 * at x; two loops, one taking four positions per pass and one taking a single position, are
 * instantiated with them for float and double output. Both loops advance x by the same chain of
 * additions, so they visit the same positions. The setup functions work in double and must run
 * before a block is rendered.
 */
#include "dsp/envelope/YEnvelopePolynomials.h"

#include <cmath>

namespace
{

// The value of a block at x, as the renderers compute it.
struct BezierCurve
{
    // Held by reference, so the block must outlive the render call that uses this object.
    const YBezierBlock& p;
    double operator()(double x) const
    {
        double t = YBezierParameterClamped(p, x);
        return (p.A * t + p.B) * t + p.C;
    }
};

template <typename Block> struct Polynomial
{
    const Block& p;
    double operator()(double x) const { return YEvaluate(p, x); }
};

// Four positions per pass, then the rest; positions advance by repeated addition.
template <typename Out, typename Curve>
void RenderFourPerPass(const Curve& curve, Out* out, double x, double step, int32_t count)
{
    int32_t i = 0;
    // With a count of 10 this loop writes 0 to 7 and the next one writes 8 and 9; a count below 1
    // enters neither.
    for (; i + 4 <= count; i += 4)
    {
        // Each position is built from the one before, not as x + 2 * step, which could round
        // differently from the loop that takes one position per pass.
        double x1 = x + step;
        double x2 = x1 + step;
        double x3 = x2 + step;
        out[i] = static_cast<Out>(curve(x));
        out[i + 1] = static_cast<Out>(curve(x1));
        out[i + 2] = static_cast<Out>(curve(x2));
        out[i + 3] = static_cast<Out>(curve(x3));
        x = x3 + step;
    }
    for (; i < count; ++i)
    {
        out[i] = static_cast<Out>(curve(x));
        x += step;
    }
}

// A Bezier block whose parameter is x itself, as a quadratic.
YQuadraticBlock QuadraticOf(const YBezierBlock& p)
{
    return YQuadraticBlock{p.A, p.B, p.C};
}

} // namespace

// Holds for blocks with LinearInX 0. Where the control point shares its x with an end of the
// curve, the radicand is 0 at that end, and rounding or a position just outside can push it below
// 0; the root would then be NaN.
double YBezierParameterClamped(const YBezierBlock& p, double x)
{
    double r = p.RootSlope * x + p.RootOffset;
    if (r < 0)
        r = 0;
    return std::sqrt(r) * p.InvRootSlope + p.TOffset;
}

void YBezierSetup(YBezierBlock& block, double x0, double y0, double xc, double yc, double x2,
                  double y2)
{
    // The Bernstein form (1-t)^2 y0 + 2t(1-t) yc + t^2 y2, collected by powers of t.
    block.A = y0 - 2 * yc + y2;
    block.B = 2 * (yc - y0);
    block.C = y0;
    double d = x0 - 2 * xc + x2;
    // A control point midway in x makes d vanish, and the root form divides by d.
    if (std::fabs(d) >= 1e-10)
    {
        // t is the root of x(t) = x0 + 2 t (xc - x0) + d t^2 that lies in [0, 1].
        block.LinearInX = 0;
        // The positive root is the right one while xc lies between x0 and x2. For x0 = 0, xc = 1,
        // x2 = 4, d is 2 and t = sqrt(2x + 1) * 0.5 - 0.5, which is 0 at x = 0 and 1 at x = 4.
        block.TOffset = (x0 - xc) / d;
        block.RootOffset = xc * xc - x2 * x0;
        block.RootSlope = d;
        block.InvRootSlope = 1 / d;
        return;
    }
    // x is linear in t: store the curve as a polynomial in x.
    block.LinearInX = 1;
    // Here t = (x + s) * k, which needs x2 to differ from x0. For x0 = 2, x2 = 4 and y values 0,
    // 0, 4, A is 4 and k is 0.5, so the result is x^2 - 4x + 4, which is 0 at 2 and 4 at 4.
    double k = 1 / (x2 - x0);
    double s = -x0;
    double a = block.A * k * k;
    double b = block.B * k;
    block.C = a * s * s + b * s + block.C;
    block.B = 2 * a * s + b;
    block.A = a;
    block.TOffset = 0;
    block.RootOffset = 0;
    block.RootSlope = 0;
    block.InvRootSlope = 0;
}

void YFourthOrderToRange(double p[5], double x1, double y1, double x2, double y2)
{
    double dY = y2 - y1;
    double k = 1 / (x2 - x1);
    double s = -x1;
    // The scaled coefficients are read into locals first because p is both input and output.
    double q4 = dY * p[0] * k * k * k * k;
    double q3 = dY * p[1] * k * k * k;
    double q2 = dY * p[2] * k * k;
    double q1 = dY * p[3] * k;
    double q0 = dY * p[4];
    double s2 = s * s;
    double s3 = s2 * s;
    // The powers of (x + s) multiplied out. The plain line P(t) = t from (2, 10) to (4, 20) has q1
    // = 5 and s = -2, which gives p[3] = 5 and p[4] = -10 + 10 = 0, so y = 5x.
    p[0] = q4;
    p[1] = 4 * q4 * s + q3;
    p[2] = 6 * q4 * s2 + 3 * q3 * s + q2;
    p[3] = 4 * q4 * s3 + 3 * q3 * s2 + 2 * q2 * s + q1;
    p[4] = q4 * s2 * s2 + q3 * s3 + q2 * s2 + q1 * s + q0 + y1;
}

void YPolyRenderQuadratic(const YQuadraticBlock& p, double* out, double x, double step,
                          int32_t count)
{
    RenderFourPerPass(Polynomial<YQuadraticBlock>{p}, out, x, step, count);
}
void YPolyRenderQuadratic(const YQuadraticBlock& p, float* out, double x, double step,
                          int32_t count)
{
    RenderFourPerPass(Polynomial<YQuadraticBlock>{p}, out, x, step, count);
}
void YPolyRenderCubic(const YCubicBlock& p, double* out, double x, double step, int32_t count)
{
    RenderFourPerPass(Polynomial<YCubicBlock>{p}, out, x, step, count);
}
void YPolyRenderCubic(const YCubicBlock& p, float* out, double x, double step, int32_t count)
{
    RenderFourPerPass(Polynomial<YCubicBlock>{p}, out, x, step, count);
}
void YPolyRenderFourthOrder(const YFourthOrderBlock& p, double* out, double x, double step,
                            int32_t count)
{
    RenderFourPerPass(Polynomial<YFourthOrderBlock>{p}, out, x, step, count);
}
void YPolyRenderFourthOrder(const YFourthOrderBlock& p, float* out, double x, double step,
                            int32_t count)
{
    RenderFourPerPass(Polynomial<YFourthOrderBlock>{p}, out, x, step, count);
}
void YPolyRenderBezier(const YBezierBlock& p, double* out, double x, double step, int32_t count)
{
    // A linear block has zeros in its root fields, so the root form would give t = 0 and the
    // constant C at every position.
    if (p.LinearInX != 0)
        YPolyRenderQuadratic(QuadraticOf(p), out, x, step, count);
    else
        RenderFourPerPass(BezierCurve{p}, out, x, step, count);
}
void YPolyRenderBezier(const YBezierBlock& p, float* out, double x, double step, int32_t count)
{
    if (p.LinearInX != 0)
        YPolyRenderQuadratic(QuadraticOf(p), out, x, step, count);
    else
        RenderFourPerPass(BezierCurve{p}, out, x, step, count);
}

// The start and step are read once here and passed on by value, so the caller's variables keep
// their values.
void YSseQuadraticDouble(const YQuadraticBlock& p, double* out, const double* x, const double* step,
                         int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YQuadraticBlock>{p}, out, *x, *step, count);
}
void YSseQuadraticFloat(const YQuadraticBlock& p, float* out, const double* x, const double* step,
                        int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YQuadraticBlock>{p}, out, *x, *step, count);
}
void YSseCubicDouble(const YCubicBlock& p, double* out, const double* x, const double* step,
                     int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YCubicBlock>{p}, out, *x, *step, count);
}
void YSseCubicFloat(const YCubicBlock& p, float* out, const double* x, const double* step,
                    int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YCubicBlock>{p}, out, *x, *step, count);
}
void YSseFourthOrderDouble(const YFourthOrderBlock& p, double* out, const double* x,
                           const double* step, int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YFourthOrderBlock>{p}, out, *x, *step, count);
}
void YSseFourthOrderFloat(const YFourthOrderBlock& p, float* out, const double* x,
                          const double* step, int32_t count)
{
    YEnvelopeRenderEach(Polynomial<YFourthOrderBlock>{p}, out, *x, *step, count);
}
// LinearInX is not looked at, so the caller must send linear blocks to the quadratic renderer, as
// ItemBezierSSE::Render does.
void YSseBezierDouble(const YBezierBlock& p, double* out, const double* x, const double* step,
                      int32_t count)
{
    YEnvelopeRenderEach(BezierCurve{p}, out, *x, *step, count);
}
void YSseBezierFloat(const YBezierBlock& p, float* out, const double* x, const double* step,
                     int32_t count)
{
    YEnvelopeRenderEach(BezierCurve{p}, out, *x, *step, count);
}
