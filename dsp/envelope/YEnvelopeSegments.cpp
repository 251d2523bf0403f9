/*
 * Builds the segment kinds of a compiled envelope and computes their values. Each constructor
 * reduces two end points and a curvature to coefficients once, so that rendering needs little work
 * per position. Smooth curves go to the block renderers in absolute x, stairs and pulses are
 * filled as runs of equal levels, and the remaining formulas are evaluated position by position.
 * Apart from the constant, a segment must have a width above 0, because the constructors divide by
 * it. Renderers do not check x against the segment's end, so the caller has to split a block where
 * segments meet.
 */
#include "dsp/envelope/YEnvelopeSegments.h"

#include <cmath>
#include <numbers>
#include <type_traits>

#include "dsp/envelope/YEnvelope.h"
#include "values/YValueMath.h"
#include "vector/YVecMemory.h"

namespace
{

// The run a stepping renderer fills: trunc(v) + 1 values, at least one so that every pass
// makes progress (a saturated or NaN position would otherwise stall), at most remaining.
int32_t RunLength(double v, int32_t remaining)
{
    // With v = 2.5 the positions at 0, 1 and 2 steps fit, so the run is 3. With v = 3 it is 4: a
    // position exactly on the boundary belongs to the run that ends there.
    double n = std::trunc(v) + 1.0;
    // Written as a negated comparison because NaN fails every comparison and has to land here.
    if (!(n >= 1.0))
        return 1;
    // Compared as double, so that a huge or infinite n is never cast to int32_t.
    return n < static_cast<double>(remaining) ? static_cast<int32_t>(n) : remaining;
}

// The index of the stair or half period that x lies in, truncated toward zero.
int32_t StepIndex(double x, double startX, double invWidth)
{
    // Truncation puts positions less than one width before startX into index 0, not -1.
    return YNumberFromDouble<int32_t>((x - startX) * invWidth);
}

void Fill(double* out, double level, int32_t n)
{
    YVecSetDouble(level, out, n);
}

void Fill(float* out, double level, int32_t n)
{
    YVecSet(static_cast<float>(level), out, n);
}

// Fills runs of equal levels: levelOf(k) is the level of run k, which ends at
// boundaryOf(k).
template <typename Out, typename Level, typename Boundary>
void RenderRuns(Out* out, double x, double step, int32_t count, double startX, double invWidth,
                const Level& levelOf, const Boundary& boundaryOf)
{
    // The index is taken afresh from x in each pass, so runs narrower than one step are skipped.
    // With width 1, step 0.375 and x = 0, the first pass fills 3 values (0, 0.375, 0.75) and the
    // next starts at 1.125 in run 1.
    while (count > 0)
    {
        int32_t k = StepIndex(x, startX, invWidth);
        int32_t n = RunLength((boundaryOf(k) - x) / step, count);
        Fill(out, levelOf(k), n);
        out += n;
        count -= n;
        // One multiplication per run, so rounding builds up per run and not per value.
        x += n * step;
    }
}

// The ends of the periodic kinds: From and To swap for a negative curvature.
void PeriodicEnds(const YEnvelopeComputer::Vertex& p1, const YEnvelopeComputer::Vertex& p2,
                  double c, double& from, double& to)
{
    // The tiny offset makes zero count as positive, so a curvature of 0 keeps the ends unswapped.
    if (c + 1e-50 >= 0)
    {
        from = p1.Y;
        to = p2.Y;
    }
    else
    {
        from = p2.Y;
        to = p1.Y;
    }
}

// A wave whose phase runs from 0 at X1 to phases at X2.
YEnvelopeWaveBlock Wave(const YEnvelopeComputer::Vertex& p1, const YEnvelopeComputer::Vertex& p2,
                        double c, double phases)
{
    YEnvelopeWaveBlock wave;
    wave.StartX = p1.X;
    PeriodicEnds(p1, p2, c, wave.From, wave.To);
    wave.Range = wave.To - wave.From;
    // Phases per unit of x; the kinds choose how many phases fill the segment and wrap them with
    // fmod.
    wave.Rate = phases / (p2.X - p1.X);
    return wave;
}

} // namespace

// Base.

void YEnvelopeComputer::Item::RenderFloat(float*, double, double, int32_t) const
{
}

// The base renderers leave the buffer untouched, so a kind that is rendered has to supply its own.
void YEnvelopeComputer::Item::RenderDouble(double*, double, double, int32_t) const
{
}

double YEnvelopeComputer::Item::Value(double) const
{
    return 0;
}

// A one-sided difference over 1e-10: it looks back from x, so that at a segment's end it stays on
// that segment's curve. A line of slope 3 changes by 3e-10, which the factor brings back to 3.
double YEnvelopeComputer::Item::SlopeLeft(double x) const
{
    return (Value(x) - Value(x - 1e-10)) * 1e10;
}

// The forward counterpart, which stays on the curve at a segment's start.
double YEnvelopeComputer::Item::SlopeRight(double x) const
{
    return (Value(x + 1e-10) - Value(x)) * 1e10;
}

// Constant.

void YEnvelopeComputer::ItemConstant::RenderFloat(float* out, double, double, int32_t count) const
{
    if (count > 0)
        Fill(out, Level, count);
}

void YEnvelopeComputer::ItemConstant::RenderDouble(double* out, double, double, int32_t count) const
{
    if (count > 0)
        Fill(out, Level, count);
}

// Linear.

YEnvelopeComputer::ItemLinear::ItemLinear(const Vertex& p1, const Vertex& p2) noexcept
    : Item(p2.X), Slope((p2.Y - p1.Y) / (p2.X - p1.X))
{
    // The line's value at x = 0. From (1, 5) to (3, 9) the slope is 2 and the offset 3.
    Offset = p1.Y - Slope * p1.X;
}

template <typename Out>
void YEnvelopeComputer::ItemLinear::Render(Out* out, double x, double step, int32_t count) const
{
    // The line formula is used once; after that each value comes from the previous one by a single
    // addition, so rounding adds up along the block.
    double v = Slope * x + Offset;
    double d = Slope * step;
    for (int32_t i = 0; i < count; ++i)
    {
        out[i] = static_cast<Out>(v);
        v += d;
    }
}

// Quadratic.

YEnvelopeComputer::ItemQuadratic::ItemQuadratic(const Vertex& p1, const Vertex& p2,
                                                double c) noexcept
    : Item(p2.X)
{
    double dX = p2.X - p1.X;
    double dY = p2.Y - p1.Y;
    // The start slope is (1 - c) times the slope of the straight line, and q makes up the rest so
    // that the curve ends on p2 with (1 + c) times that slope. From (0, 0) to (2, 4) with c = 0.5,
    // s is 1 and q is 0.5, giving x + 0.5 x^2, which is 4 at 2. A c of 0 gives the straight line.
    double s = (1 - c) * dY / dX;
    double q = (dY - s * dX) / (dX * dX);
    C2 = q;
    // Multiplies out p1.Y + s (x - p1.X) + q (x - p1.X)^2.
    C1 = s - 2 * q * p1.X;
    C0 = p1.Y - s * p1.X + q * p1.X * p1.X;
}

template <typename Out>
void YEnvelopeComputer::ItemQuadratic::Render(Out* out, double x, double step, int32_t count) const
{
    YPolyRenderQuadratic(*this, out, x, step, count);
}

// Cubic.

YCubicBlock YEnvelopeComputer::ItemCubic::Curve(const Vertex& p1, double s1, const Vertex& p2,
                                                double s2) noexcept
{
    // The cubic a u^3 + b u^2 + s1 u + p1.Y with u = x - p1.X, solved so that it passes through
    // both points with slope s1 at the first and s2 at the second. From (0, 0) to (1, 1) with both
    // slopes 0, b is 3 and a is -2.
    double dX = p2.X - p1.X;
    double dY = p2.Y - p1.Y;
    double b = (3 * dY - (2 * s1 + s2) * dX) / (dX * dX);
    double a = (dY - b * dX * dX - s1 * dX) / (dX * dX * dX);
    double x1 = p1.X;
    YCubicBlock block;
    // The powers of (x - x1) multiplied out, because YEvaluate takes absolute x.
    block.C3 = a;
    block.C2 = b - 3 * a * x1;
    block.C1 = s1 - 2 * b * x1 + 3 * a * x1 * x1;
    block.C0 = p1.Y - s1 * x1 + b * x1 * x1 - a * x1 * x1 * x1;
    return block;
}

YEnvelopeComputer::ItemCubic::ItemCubic(const Vertex& p1, double s1, const Vertex& p2,
                                        double s2) noexcept
    : Item(p2.X), YCubicBlock(Curve(p1, s1, p2, s2))
{
}

template <typename Out>
void YEnvelopeComputer::ItemCubic::Render(Out* out, double x, double step, int32_t count) const
{
    YPolyRenderCubic(*this, out, x, step, count);
}

// Uses the same Curve as ItemCubic, so both twins hold identical coefficients.
YEnvelopeComputer::ItemCubicSSE::ItemCubicSSE(const Vertex& p1, double s1, const Vertex& p2,
                                              double s2) noexcept
    : Item(p2.X), YCubicBlock(ItemCubic::Curve(p1, s1, p2, s2))
{
}

// Fourth order.

YFourthOrderBlock YEnvelopeComputer::ItemFourthOrder::Curve(const Vertex& p1, const Vertex& p2,
                                                            double c) noexcept
{
    // The unit shape's coefficients p4..p0.
    double p[5];
    // Each branch's coefficients add up to 1, so the shape runs from 0 to 1. For c above 0 it is c
    // t^4 + (1 - c) t; the other branch is that shape turned half a turn about its centre. At t =
    // 0.5, c = 1 gives 0.0625 and c = -1 gives 0.9375. At c = 0 it is the line t.
    if (c <= 0)
    {
        p[0] = c;
        p[1] = -4 * c;
        p[2] = 6 * c;
        p[3] = 1 - 3 * c;
    }
    else
    {
        p[0] = c;
        p[1] = 0;
        p[2] = 0;
        p[3] = 1 - c;
    }
    p[4] = 0;
    // Rewrites p in place, from powers of t to powers of x.
    YFourthOrderToRange(p, p1.X, p1.Y, p2.X, p2.Y);
    return YFourthOrderBlock{p[0], p[1], p[2], p[3], p[4]};
}

YEnvelopeComputer::ItemFourthOrder::ItemFourthOrder(const Vertex& p1, const Vertex& p2,
                                                    double c) noexcept
    : Item(p2.X), YFourthOrderBlock(Curve(p1, p2, c))
{
}

template <typename Out>
void YEnvelopeComputer::ItemFourthOrder::Render(Out* out, double x, double step,
                                                int32_t count) const
{
    YPolyRenderFourthOrder(*this, out, x, step, count);
}

// Double.

YEnvelopeComputer::ItemDouble::ItemDouble(const Vertex& p1, const Vertex& p2, double c) noexcept
    : Item(p2.X)
{
    // Two fourth-order halves with opposite curvature meet at the midpoint. Since one shape is the
    // other turned around, their slopes agree there: with c = 0.5 both are 2.5 times the slope of
    // the straight line, so the join has no corner.
    Vertex middle{(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2};
    First = ItemFourthOrder::Curve(p1, middle, c);
    Second = ItemFourthOrder::Curve(middle, p2, -c);
    Middle = middle.X;
}

template <typename Out>
void YEnvelopeComputer::ItemDouble::Render(Out* out, double x, double step, int32_t count) const
{
    // RunLength expects at least one remaining value.
    if (count < 1)
        return;
    // Stays 0 when x is at or past the middle, and the second half then takes the whole block.
    // With Middle 5, x 4, step 0.5 and count 6, the first half writes 3 values (4, 4.5, 5) and the
    // second continues from 5.5.
    int32_t n = 0;
    if (Middle > x)
    {
        n = RunLength((Middle - x) / step, count);
        YPolyRenderFourthOrder(First, out, x, step, n);
    }
    if (n < count)
        YPolyRenderFourthOrder(Second, out + n, x + n * step, step, count - n);
}

// Exponential.

YEnvelopeComputer::ItemExponencial::ItemExponencial(const Vertex& p1, const Vertex& p2,
                                                    double c) noexcept
    : Item(p2.X), NegStartX(-p1.X), InvWidth(1 / (p2.X - p1.X)), StartY(p1.Y), Height(p2.Y - p1.Y),
      Exponent(std::exp(3 * c)), InvExponent(1 / Exponent)
{
}

// The curve 1 - (1 - t^E)^(1/E) with E = exp(3c). With c = 0, E is 1 and the result is t itself;
// with E = 2 it is a quarter circle, where t = 0.6 gives w = 0.64 and a height of 0.2.
double YEnvelopeComputer::ItemExponencial::Value(double x) const
{
    double t = (x + NegStartX) * InvWidth;
    double w = 1 - std::pow(t, Exponent);
    // A position slightly past the end makes w negative, and pow of a negative base with a
    // fractional exponent is NaN.
    if (w < 0)
        w = 0;
    return StartY + Height * (1 - std::pow(w, InvExponent));
}

// Bezier.

YEnvelopeComputer::ItemBezier::ItemBezier(const Vertex& p1, const Vertex& p2, double cx,
                                          double cy) noexcept
    : Item(p2.X)
{
    // Maps cx and cy from -1..1 onto the box between the two points: -1 is p1, 0 the middle, 1 is
    // p2. With X from 2 to 6, cx = 0.5 puts the control point at 5. Keeping cx in that range keeps
    // xc between the ends, which the root chosen in YBezierSetup needs.
    double xc = p1.X + (p2.X - p1.X) * (cx + 1) / 2;
    double yc = p1.Y + (p2.Y - p1.Y) * (cy + 1) / 2;
    YBezierSetup(*this, p1.X, p1.Y, xc, yc, p2.X, p2.Y);
}

YEnvelopeComputer::ItemBezier::ItemBezier(const Vertex& start, const Vertex& control,
                                          const Vertex& end) noexcept
    : Item(end.X)
{
    YBezierSetup(*this, start.X, start.Y, control.X, control.Y, end.X, end.Y);
}

double YEnvelopeComputer::ItemBezier::Value(double x) const
{
    // With LinearInX set, A, B and C are already coefficients in x, so x takes the place of t.
    double t = LinearInX != 0 ? x : std::sqrt(RootSlope * x + RootOffset) * InvRootSlope + TOffset;
    return (A * t + B) * t + C;
}

template <typename Out>
void YEnvelopeComputer::ItemBezier::Render(Out* out, double x, double step, int32_t count) const
{
    YPolyRenderBezier(*this, out, x, step, count);
}

template <typename Out>
void YEnvelopeComputer::ItemBezierSSE::Render(Out* out, double x, double step, int32_t count) const
{
    // The Sse Bezier functions handle only the root form, so a block linear in x goes out as a
    // quadratic.
    if (LinearInX != 0)
    {
        YQuadraticBlock quadratic{A, B, C};
        if constexpr (std::is_same_v<Out, float>)
            YSseQuadraticFloat(quadratic, out, &x, &step, count);
        else
            YSseQuadraticDouble(quadratic, out, &x, &step, count);
    }
    else if constexpr (std::is_same_v<Out, float>)
        YSseBezierFloat(*this, out, &x, &step, count);
    else
        YSseBezierDouble(*this, out, &x, &step, count);
}

// Stairs.

YEnvelopeComputer::ItemStairs::ItemStairs(const Vertex& p1, const Vertex& p2, double c) noexcept
    : Item(p2.X), StartX(p1.X), StartY(p1.Y)
{
    // The count divides both width and height, so it must be at least 1. From (0, 0) to (4, 8)
    // with 4 stairs, the levels are 0, 2, 4 and 6; the last stair stays one height below p2.Y.
    int32_t n = YEnvelopeRepetitionCount(c);
    StepWidth = (p2.X - p1.X) / n;
    InvStepWidth = 1 / StepWidth;
    StepHeight = (p2.Y - p1.Y) / n;
}

double YEnvelopeComputer::ItemStairs::Value(double x) const
{
    return StartY + StepIndex(x, StartX, InvStepWidth) * StepHeight;
}

template <typename Out>
void YEnvelopeComputer::ItemStairs::Render(Out* out, double x, double step, int32_t count) const
{
    // The index is widened to double before 1 is added, so the largest int32_t index cannot
    // overflow.
    RenderRuns(
        out, x, step, count, StartX, InvStepWidth,
        [this](int32_t k) { return StartY + k * StepHeight; },
        [this](int32_t k) { return StartX + (static_cast<double>(k) + 1) * StepWidth; });
}

// Pulses.

YEnvelopeComputer::ItemPulses::ItemPulses(const Vertex& p1, const Vertex& p2, double c) noexcept
    : Item(p2.X), StartX(p1.X)
{
    int32_t n = YEnvelopeRepetitionCount(c);
    // A positive curvature starts on p2's level, zero or a negative one on p1's.
    if (c - 1e-20 > 0)
    {
        Levels[0] = p2.Y;
        Levels[1] = p1.Y;
    }
    else
    {
        Levels[0] = p1.Y;
        Levels[1] = p2.Y;
    }
    // Each pulse has two halves, one per level: a width of 8 with 2 pulses gives halves of 2, and
    // the last half has Levels[1].
    HalfPeriod = (p2.X - p1.X) / (2 * n);
    InvHalfPeriod = 1 / HalfPeriod;
}

double YEnvelopeComputer::ItemPulses::Value(double x) const
{
    // The lowest bit alternates between the levels and stays 0 or 1 for a negative index too,
    // where % 2 could give -1.
    return Levels[StepIndex(x, StartX, InvHalfPeriod) & 1];
}

template <typename Out>
void YEnvelopeComputer::ItemPulses::Render(Out* out, double x, double step, int32_t count) const
{
    RenderRuns(
        out, x, step, count, StartX, InvHalfPeriod, [this](int32_t k) { return Levels[k & 1]; },
        [this](int32_t k) { return StartX + (static_cast<double>(k) + 1) * HalfPeriod; });
}

// Saw.

YEnvelopeComputer::ItemSaw::ItemSaw(const Vertex& p1, const Vertex& p2, double c) noexcept
    : Item(p2.X), YEnvelopeWaveBlock(Wave(p1, p2, c, YEnvelopeRepetitionCount(c)))
{
}

// The phase gains one whole unit per tooth, and its fraction climbs from From towards To, then
// drops back to From.
double YEnvelopeComputer::ItemSaw::Value(double x) const
{
    return From + Range * std::fmod((x - StartX) * Rate, 1.0);
}

// Triangles.

YEnvelopeComputer::ItemTriangles::ItemTriangles(const Vertex& p1, const Vertex& p2,
                                                double c) noexcept
    : Item(p2.X), YEnvelopeWaveBlock(Wave(p1, p2, c, 2.0 * YEnvelopeRepetitionCount(c) - 1))
{
}

// The phase folds at odd values: 0 gives From, 1 gives To and 1.5 lies halfway back. The
// constructor's 2n - 1 phases are odd, so the segment ends on To; with n = 1 it is a single ramp.
double YEnvelopeComputer::ItemTriangles::Value(double x) const
{
    double u = std::fmod((x - StartX) * Rate, 2.0) - 1;
    return From + Range * (1 - std::fabs(u));
}

// Sines.

YEnvelopeComputer::ItemSines::ItemSines(const Vertex& p1, const Vertex& p2, double c) noexcept
    : Item(p2.X), StartX(p1.X)
{
    double from;
    double to;
    PeriodicEnds(p1, p2, c, from, to);
    // Half the distance between the ends, signed, so swapped ends turn the wave over. From 2 to 6
    // gives an amplitude of 2 around a middle of 4.
    Amplitude = (to - from) / 2;
    Middle = from + Amplitude;
    // Half a turn less than n full waves. Value starts a quarter turn back, at the sine's lowest
    // point, so the segment begins on from and ends on the peak at to.
    AngularRate =
        (2 * std::numbers::pi * YEnvelopeRepetitionCount(c) - std::numbers::pi) / (p2.X - p1.X);
}

double YEnvelopeComputer::ItemSines::Value(double x) const
{
    return Middle + Amplitude * std::sin((x - StartX) * AngularRate - std::numbers::pi / 2);
}

// The float and double renders of every kind that has a template Render<Out>.
#define Y_DEFINE_RENDERS(Kind)                                                                     \
    void YEnvelopeComputer::Kind::RenderFloat(float* out, double x, double step, int32_t count)    \
        const                                                                                      \
    {                                                                                              \
        Render(out, x, step, count);                                                               \
    }                                                                                              \
    void YEnvelopeComputer::Kind::RenderDouble(double* out, double x, double step, int32_t count)  \
        const                                                                                      \
    {                                                                                              \
        Render(out, x, step, count);                                                               \
    }

// Each line defines both virtual-style entry points of a kind; the type of out selects the float
// or double instance of its Render template.
Y_DEFINE_RENDERS(ItemLinear)
Y_DEFINE_RENDERS(ItemQuadratic)
Y_DEFINE_RENDERS(ItemCubic)
Y_DEFINE_RENDERS(ItemFourthOrder)
Y_DEFINE_RENDERS(ItemDouble)
Y_DEFINE_RENDERS(ItemBezier)
Y_DEFINE_RENDERS(ItemBezierSSE)
Y_DEFINE_RENDERS(ItemStairs)
Y_DEFINE_RENDERS(ItemPulses)

// The kinds that evaluate their formula at every position.
#define Y_DEFINE_RENDERS_EACH(Kind)                                                                \
    void YEnvelopeComputer::Kind::RenderFloat(float* out, double x, double step, int32_t count)    \
        const                                                                                      \
    {                                                                                              \
        YEnvelopeRenderEach([this](double v) { return Kind::Value(v); }, out, x, step, count);     \
    }                                                                                              \
    void YEnvelopeComputer::Kind::RenderDouble(double* out, double x, double step, int32_t count)  \
        const                                                                                      \
    {                                                                                              \
        YEnvelopeRenderEach([this](double v) { return Kind::Value(v); }, out, x, step, count);     \
    }

Y_DEFINE_RENDERS_EACH(ItemExponencial)
Y_DEFINE_RENDERS_EACH(ItemSaw)
Y_DEFINE_RENDERS_EACH(ItemTriangles)
Y_DEFINE_RENDERS_EACH(ItemSines)
