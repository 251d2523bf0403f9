/*
 * These tests check the segment items of the envelope computer, each of which maps x to y over one
 * stretch between two points. Items are built directly from vertices and curvatures, then compared
 * with closed forms, with their own slopes and with their block renderers. Tables of kinds,
 * stretches and curvatures let one test body run over many shapes, and the items are reached
 * through their common base. The stepped kinds have tests of their own, since their renderers and
 * Value may differ exactly on a boundary.
 */
#include "dsp/envelope/YEnvelopeSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

using C = YEnvelopeComputer;
using Vertex = C::Vertex;

namespace
{

using Factory = std::function<C::Item*(const Vertex&, const Vertex&, double)>;

// An item's dynamic type, read through a plain reference so typeid evaluates no call.
const std::type_info& TypeOf(const C::Item& item)
{
    return typeid(item);
}

struct Kind
{
    const char* name;
    // Returns a new item that the caller owns; the tests put it in a unique_ptr at once.
    Factory make;
    // The least error to allow: the Bezier's parameter is a square root, which costs half
    // the digits where x(t) turns flat at an end (a control point on an end's x).
    double tolerance = 0;
};

// Every kind built from two points and a curvature; the cubics take slopes derived from the
// curvature and the Bezier uses it on both axes (x mirrored).
const std::vector<Kind>& CurvedKinds()
{
    // Built on the first call and shared by the tests after that. The cubics get a start slope of
    // 3c and an end slope of -c, so a curvature of 0.3 asks for 0.9 and -0.3.
    static const std::vector<Kind> kinds = {
        {"quadratic", [](auto p1, auto p2, double c) { return new C::ItemQuadratic(p1, p2, c); }},
        {"quadratic SSE",
         [](auto p1, auto p2, double c) { return new C::ItemQuadraticSSE(p1, p2, c); }},
        {"cubic", [](auto p1, auto p2, double c) { return new C::ItemCubic(p1, 3 * c, p2, -c); }},
        {"cubic SSE",
         [](auto p1, auto p2, double c) { return new C::ItemCubicSSE(p1, 3 * c, p2, -c); }},
        {"fourth order",
         [](auto p1, auto p2, double c) { return new C::ItemFourthOrder(p1, p2, c); }},
        {"fourth order SSE",
         [](auto p1, auto p2, double c) { return new C::ItemFourthOrderSSE(p1, p2, c); }},
        {"double", [](auto p1, auto p2, double c) { return new C::ItemDouble(p1, p2, c); }},
        {"exponential",
         [](auto p1, auto p2, double c) { return new C::ItemExponencial(p1, p2, c); }},
        {"Bezier", [](auto p1, auto p2, double c) { return new C::ItemBezier(p1, p2, -c, c); },
         1e-7},
        {"Bezier SSE",
         [](auto p1, auto p2, double c) { return new C::ItemBezierSSE(p1, p2, -c, c); }, 1e-7},
    };
    return kinds;
}

// tolerance: the polynomial kinds keep their coefficients expanded in absolute x, so their
// rounding grows with (|X1| / (X2 - X1))^4 for stretches far from 0.
struct Stretch
{
    Vertex p1, p2;
    double tolerance;
};

// The last stretch has |X1| / (X2 - X1) = 100 / 4 = 25, and 25^4 is about 390,000. Times a
// double's rounding of about 2e-16 this is near 1e-10, so 1e-12 would be too strict and 1e-8
// leaves room.
const Stretch stretches[] = {
    {{0, 0}, {1, 1}, 1e-12},
    {{0.2, 0.9}, {0.45, 0.1}, 1e-12},
    {{-3, 2}, {5, 2.5}, 1e-12},
    {{100, -1}, {104, 1}, 1e-8},
};
// Zero, both signs, and the two extremes where a control point or a slope reaches its limit.
const double curvatures[] = {0, 0.3, -0.3, 0.9, -1, 1};

// Positions from x by repeated addition of the step, as the renderers advance.
std::vector<double> Positions(double x, double step, int32_t count)
{
    // Adding the step again and again gathers rounding, so these positions can differ in the last
    // digits from x + i * step.
    std::vector<double> xs;
    for (int32_t i = 0; i < count; ++i, x += step)
        xs.push_back(x);
    return xs;
}

} // namespace

TEST(YEnvelopeSegments, CurvedKindsMeetBothEndPoints)
{
    for (const Kind& kind : CurvedKinds())
        for (const Stretch& s : stretches)
            for (double c : curvatures)
            {
                std::unique_ptr<C::Item> item(kind.make(s.p1, s.p2, c));
                // The looser bound wins, because the error may come from the stretch's distance
                // from 0 or from the kind's own formula.
                double tolerance = std::fmax(s.tolerance, kind.tolerance);
                EXPECT_NEAR(s.p1.Y, item->Value(s.p1.X), tolerance) << kind.name << " c " << c;
                EXPECT_NEAR(s.p2.Y, item->Value(s.p2.X), tolerance) << kind.name << " c " << c;
                // The end is compared exactly, as it must be the second point's x itself and not a
                // rounded result.
                EXPECT_EQ(s.p2.X, item->End) << kind.name;
            }
}

TEST(YEnvelopeSegments, PeriodicKindsEndWhereTheirShapeSays)
{
    // Triangles and sines finish at To, which is Y2, or Y1 for a negative curvature; the
    // saw starts its teeth at From.
    for (const Stretch& s : stretches)
        for (double c : {0.0, 0.5, -0.5})
        {
            // A negative curvature swaps the two levels: from (0, 0) to (1, 1) with -0.5 the shape
            // starts at 1 and ends at 0.
            double from = c < 0 ? s.p2.Y : s.p1.Y;
            double to = c < 0 ? s.p1.Y : s.p2.Y;
            double tolerance = s.tolerance;
            C::ItemTriangles triangles(s.p1, s.p2, c);
            C::ItemSines sines(s.p1, s.p2, c);
            C::ItemSaw saw(s.p1, s.p2, c);
            EXPECT_NEAR(from, triangles.Value(s.p1.X), tolerance) << c;
            EXPECT_NEAR(to, triangles.Value(s.p2.X), tolerance) << c;
            EXPECT_NEAR(from, sines.Value(s.p1.X), tolerance) << c;
            EXPECT_NEAR(to, sines.Value(s.p2.X), tolerance) << c;
            // The saw is checked at its start only. At the end a tooth has just finished and the
            // phase jumps, so rounding would decide between the two levels.
            EXPECT_NEAR(from, saw.Value(s.p1.X), tolerance) << c;
        }
}

TEST(YEnvelopeSegments, ZeroCurvatureGivesTheStraightLine)
{
    for (const Stretch& s : stretches)
    {
        // The order matters: the cast below takes the item at index 3 to be the Bezier.
        std::vector<std::unique_ptr<C::Item>> items;
        items.emplace_back(new C::ItemQuadratic(s.p1, s.p2, 0));
        items.emplace_back(new C::ItemFourthOrder(s.p1, s.p2, 0));
        items.emplace_back(new C::ItemExponencial(s.p1, s.p2, 0));
        items.emplace_back(new C::ItemBezier(s.p1, s.p2, 0, 0));
        items.emplace_back(new C::ItemDouble(s.p1, s.p2, 0));
        // With both curvatures 0 the control point is the midpoint, so the squared term of x(t),
        // X1 - 2 * Xc + X2, vanishes. Solving for t by the quadratic formula would then divide by
        // zero, hence the separate form.
        EXPECT_EQ(1, static_cast<C::ItemBezier&>(*items[3]).LinearInX);
        double tolerance = s.tolerance;
        for (double t : {0.1, 0.37, 0.5, 0.81})
        {
            double x = s.p1.X + t * (s.p2.X - s.p1.X);
            double line = s.p1.Y + t * (s.p2.Y - s.p1.Y);
            for (const auto& item : items)
                EXPECT_NEAR(line, item->Value(x), tolerance) << TypeOf(*item).name() << " " << t;
        }
    }
}

TEST(YEnvelopeSegments, ShapesFollowTheirClosedForms)
{
    const Vertex p1{0.5, -1};
    const Vertex p2{2.5, 3};
    const double dX = p2.X - p1.X;
    const double dY = p2.Y - p1.Y;
    // Both signs are needed because the fourth order shape has a branch for each.
    for (double c : {-1.0, -0.4, 0.2, 0.7, 1.0})
    {
        C::ItemFourthOrder fourth(p1, p2, c);
        C::ItemExponencial exponential(p1, p2, c);
        C::ItemQuadratic quadratic(p1, p2, c);
        for (double t : {0.05, 0.3, 0.5, 0.77, 0.95})
        {
            double x = p1.X + t * dX;
            double u = 1 - t;
            // The negative branch is the positive one turned about the chord's middle. At t = 0.5,
            // c = 1 gives 0.0625 and so y = -1 + 4 * 0.0625 = -0.75, while c = -1 gives 0.9375 and
            // y = 2.75.
            double unit = c <= 0 ? c * (u * u * u * u - u) + t : c * (t * t * t * t - t) + t;
            EXPECT_NEAR(p1.Y + dY * unit, fourth.Value(x), 1e-12) << c << " " << t;
            // The exponent is 1 at c = 0, which would give the straight line, and grows to about
            // 20 at c = 1.
            double e = std::exp(3 * c);
            // The fmax keeps the base at 0 or above, since pow of a negative base with a
            // fractional exponent is NaN.
            double shape = 1 - std::pow(std::fmax(0.0, 1 - std::pow(t, e)), 1 / e);
            EXPECT_NEAR(p1.Y + dY * shape, exponential.Value(x), 1e-12) << c << " " << t;
            // The parabola whose start slope is (1 - c) times the chord's.
            double s = (1 - c) * dY / dX;
            // This coefficient makes the parabola reach dY at h = dX. For c = 1 the slope s is 0
            // and q = 4 / 4 = 1, so halfway, at h = 1, y is -1 + 1 = 0.
            double q = (dY - s * dX) / (dX * dX);
            double h = x - p1.X;
            EXPECT_NEAR(p1.Y + s * h + q * h * h, quadratic.Value(x), 1e-12) << c << " " << t;
        }
        // c = 1 starts the parabola level.
        if (c == 1.0)
        {
            EXPECT_NEAR(0, quadratic.SlopeRight(p1.X), 1e-12);
        }
    }
}

TEST(YEnvelopeSegments, DoubleBendsEachHalfTheOtherWay)
{
    const Vertex p1{0, 0};
    const Vertex p2{4, 2};
    // The midpoint of the chord, where the two halves join.
    const Vertex middle{2, 1};
    for (double c : {-0.8, 0.5})
    {
        C::ItemDouble item(p1, p2, c);
        C::ItemFourthOrder first(p1, middle, c);
        // The second half takes the opposite curvature, which turns the bend round and gives the S
        // shape.
        C::ItemFourthOrder second(middle, p2, -c);
        EXPECT_EQ(2, item.Middle);
        for (double x : {0.3, 1.0, 1.9})
            EXPECT_NEAR(first.Value(x), item.Value(x), 1e-13) << x;
        // The list starts on the joint itself, so it also shows that Value there agrees with the
        // second half.
        for (double x : {2.0, 2.6, 3.9})
            EXPECT_NEAR(second.Value(x), item.Value(x), 1e-13) << x;
        // Both halves give the mid point's y at Middle, so render and value agree there.
        EXPECT_NEAR(1, YEvaluate(item.First, 2), 1e-13);
        EXPECT_NEAR(1, YEvaluate(item.Second, 2), 1e-13);
        double rendered[3];
        // The first rendered position is exactly Middle, whichever half the renderer picks for it.
        item.RenderDouble(rendered, 2, 0.5, 3);
        EXPECT_NEAR(item.Value(2), rendered[0], 1e-13);
    }
}

TEST(YEnvelopeSegments, BezierFollowsItsParametricCurve)
{
    struct Case
    {
        Vertex p1, p2;
        double cx, cy;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0.6, -0.6},     {{0, 0}, {1, 1}, -1, 1},       {{0, 0}, {1, 1}, 1, -1},
        {{0.2, 1}, {0.7, 0}, -0.3, 0.9}, {{-2, 5}, {6, -1}, 0.95, 0.1}, {{3, 1}, {4, 1}, 0.4, 0.4},
    };
    for (const Case& c : cases)
    {
        // The control point that the curvatures give, and the curve's own parametric form.
        double xc = c.p1.X + (c.p2.X - c.p1.X) * (c.cx + 1) / 2;
        // A curvature of -1 puts the control point on the first point's coordinate, 1 on the
        // second's and 0 halfway. In the first case 0.6 and -0.6 give xc = 0.8 and yc = 0.2.
        double yc = c.p1.Y + (c.p2.Y - c.p1.Y) * (c.cy + 1) / 2;
        C::ItemBezier plain(c.p1, c.p2, c.cx, c.cy);
        C::ItemBezierSSE sse(c.p1, c.p2, c.cx, c.cy);
        // No case has a zero x curvature, so all of them take the square root form.
        EXPECT_EQ(0, plain.LinearInX);
        std::vector<double> xs;
        std::vector<double> ys;
        // Walking t and computing both coordinates avoids solving for t here, so the expected
        // values do not depend on the inversion under test. In the first case t = 0.5 gives x =
        // 0.65 and y = 0.35.
        for (int i = 0; i <= 20; ++i)
        {
            double t = i / 20.0;
            double u = 1 - t;
            xs.push_back(u * u * c.p1.X + 2 * u * t * xc + t * t * c.p2.X);
            ys.push_back(u * u * c.p1.Y + 2 * u * t * yc + t * t * c.p2.Y);
        }
        for (size_t i = 0; i < xs.size(); ++i)
        {
            // Near the ends the root's argument may round below 0; the renderers clamp it.
            double out[2];
            // A count of 1 renders a single position, so the step plays no part in the result.
            plain.RenderDouble(out, xs[i], 1, 1);
            sse.RenderDouble(out + 1, xs[i], 1, 1);
            EXPECT_NEAR(ys[i], out[0], 1e-7) << c.cx << " " << c.cy << " t " << i / 20.0;
            EXPECT_NEAR(ys[i], out[1], 1e-7) << c.cx << " " << c.cy << " t " << i / 20.0;
            // Value is held to a tighter bound and only between the ends, because the root loses
            // digits where x(t) turns flat.
            if (i > 0 && i < xs.size() - 1)
            {
                EXPECT_NEAR(ys[i], plain.Value(xs[i]), 1e-9) << c.cx << " " << c.cy;
            }
        }
    }
}

TEST(YEnvelopeSegments, BezierFromThreePointsUsesTheControlPoint)
{
    // The corner piece: tangent to the lines into and out of the control point.
    C::ItemBezier item(Vertex{0, 0}, Vertex{1, 2}, Vertex{3, 1});
    EXPECT_EQ(3, item.End);
    EXPECT_NEAR(0, item.Value(0), 1e-12);
    EXPECT_NEAR(1, item.Value(3), 1e-12);
    // The tangents are the slopes of the two lines: (2 - 0) / (1 - 0) = 2 at the start and (1 - 2)
    // / (3 - 1) = -0.5 at the end. The probes sit 1e-6 inside the segment.
    EXPECT_NEAR(2.0, item.SlopeRight(1e-6), 1e-3);
    EXPECT_NEAR(-0.5, item.SlopeLeft(3 - 1e-6), 1e-3);
}

TEST(YEnvelopeSegments, HermiteCubicHasTheRequestedEndSlopes)
{
    struct Case
    {
        Vertex p1, p2;
        double s1, s2;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0, 0},       {{0, 0}, {1, 1}, 3, -2}, {{0.25, 0.8}, {0.5, 0.2}, -7, 4},
        {{-4, 1}, {10, 3}, 0.1, 0.5}, {{2, 5}, {3, 5}, 1, 1},
    };
    for (const Case& c : cases)
    {
        C::ItemCubic cubic(c.p1, c.s1, c.p2, c.s2);
        C::ItemCubicSSE sse(c.p1, c.s1, c.p2, c.s2);
        // One polynomial runs through both ends, so the left and right slopes must agree even
        // where one side lies outside the segment.
        EXPECT_NEAR(c.s1, cubic.SlopeRight(c.p1.X), 1e-9);
        EXPECT_NEAR(c.s1, cubic.SlopeLeft(c.p1.X), 1e-9);
        EXPECT_NEAR(c.s2, cubic.SlopeLeft(c.p2.X), 1e-9);
        EXPECT_NEAR(c.s2, cubic.SlopeRight(c.p2.X), 1e-9);
        // The SSE twin's slopes are the numeric differences of its values.
        for (double x : {c.p1.X, c.p2.X})
        {
            // Exact equality needs the same step and the same order of operations as here; another
            // step size or a division in place of the product could change the last bits.
            EXPECT_EQ((sse.Value(x) - sse.Value(x - 1e-10)) * 1e10, sse.SlopeLeft(x));
            EXPECT_EQ((sse.Value(x + 1e-10) - sse.Value(x)) * 1e10, sse.SlopeRight(x));
        }
        // The difference is multiplied by 1e10, which lifts a rounding of 1e-16 to about 1e-6, so
        // 1e-9 is out of reach here. The spacing of doubles grows with |x|, and the allowance
        // grows with it.
        EXPECT_NEAR(c.s1, sse.SlopeRight(c.p1.X), 1e-4 * std::fmax(1, std::fabs(c.p1.X)));
        EXPECT_NEAR(c.s2, sse.SlopeLeft(c.p2.X), 1e-4 * std::fmax(1, std::fabs(c.p2.X)));
        // Against the Hermite basis.
        double dX = c.p2.X - c.p1.X;
        for (double t : {0.0, 0.2, 0.5, 0.9, 1.0})
        {
            // h00 and h01 weight the end values, h10 and h11 the end slopes. With both slopes 0
            // and t = 0.2, h01 is -0.016 + 0.12 = 0.104, which is also y in the first case.
            double h00 = 2 * t * t * t - 3 * t * t + 1;
            double h10 = t * t * t - 2 * t * t + t;
            double h01 = -2 * t * t * t + 3 * t * t;
            double h11 = t * t * t - t * t;
            // The slopes are per unit of x while the basis runs in t, so each is scaled by dX.
            double y = h00 * c.p1.Y + h10 * dX * c.s1 + h01 * c.p2.Y + h11 * dX * c.s2;
            EXPECT_NEAR(y, cubic.Value(c.p1.X + t * dX), 1e-10);
            EXPECT_NEAR(y, sse.Value(c.p1.X + t * dX), 1e-10);
        }
    }
}

TEST(YEnvelopeSegments, PolynomialSlopesAreExactDerivatives)
{
    const Vertex p1{0.1, 0.2};
    const Vertex p2{0.9, -0.4};
    C::ItemQuadratic quadratic(p1, p2, 0.6);
    C::ItemFourthOrder fourth(p1, p2, -0.6);
    for (double x : {0.15, 0.5, 0.85})
    {
        // A central difference errs by about h^2 = 1e-12, and rounding divided by 2h adds about
        // 1e-10, so both stay well below the 1e-7 allowed.
        double h = 1e-6;
        EXPECT_NEAR((quadratic.Value(x + h) - quadratic.Value(x - h)) / (2 * h),
                    quadratic.SlopeLeft(x), 1e-7);
        // Inside the segment the curve has no corner, so the two sides must give the identical
        // number.
        EXPECT_EQ(quadratic.SlopeLeft(x), quadratic.SlopeRight(x));
        EXPECT_NEAR((fourth.Value(x + h) - fourth.Value(x - h)) / (2 * h), fourth.SlopeLeft(x),
                    1e-7);
        EXPECT_EQ(fourth.SlopeLeft(x), fourth.SlopeRight(x));
    }
}

TEST(YEnvelopeSegments, RendersMatchValues)
{
    const Vertex p1{0.25, 0.1};
    const Vertex p2{1.25, 0.9};
    std::vector<std::unique_ptr<C::Item>> items;
    for (const Kind& kind : CurvedKinds())
        items.emplace_back(kind.make(p1, p2, 0.45));
    items.emplace_back(new C::ItemConstant(2, 0.3));
    items.emplace_back(new C::ItemLinear(p1, p2));
    items.emplace_back(new C::ItemSaw(p1, p2, 0.4));
    items.emplace_back(new C::ItemTriangles(p1, p2, -0.4));
    items.emplace_back(new C::ItemSines(p1, p2, 0.4));
    items.emplace_back(new C::ItemBezier(p1, p2, 0, 0)); // the form linear in x
    items.emplace_back(new C::ItemBezierSSE(p1, p2, 0, 0));
    // The ninth position is 0.25 + 8 / 7, about 1.39, which lies past the end at 1.25, so
    // rendering and Value must also agree beyond the segment.
    const double step = 1.0 / 7;
    for (const auto& item : items)
        for (int32_t count : {0, 1, 3, 4, 5, 9})
        {
            // This number is exact in both float and double, so the guard checks can compare for
            // equality.
            const float guard = -123.0f;
            // The extra element catches a write past the count. For a count of 0 it is the whole
            // buffer and must stay untouched. Odd and even counts also exercise what is left over
            // when a renderer works on several values at once.
            std::vector<double> doubles(count + 1, guard);
            std::vector<float> floats(count + 1, guard);
            item->RenderDouble(doubles.data(), p1.X, step, count);
            item->RenderFloat(floats.data(), p1.X, step, count);
            std::vector<double> xs = Positions(p1.X, step, count);
            for (int32_t i = 0; i < count; ++i)
            {
                EXPECT_NEAR(item->Value(xs[i]), doubles[i], 1e-12)
                    << TypeOf(*item).name() << " " << i;
                // The float renderer must compute in double and narrow once at the end; arithmetic
                // done in float would differ in the last bits.
                EXPECT_EQ(static_cast<float>(doubles[i]), floats[i])
                    << TypeOf(*item).name() << " " << i;
            }
            EXPECT_EQ(guard, doubles[count]) << TypeOf(*item).name() << " count " << count;
            EXPECT_EQ(guard, floats[count]) << TypeOf(*item).name() << " count " << count;
        }
}

TEST(YEnvelopeSegments, StairsAndPulsesCountsAndBoundaries)
{
    // 64 c^2 = 2.56 gives 3 stairs: 0 on [0, 1), 1 on [1, 2), 2 on [2, 3).
    C::ItemStairs stairs(Vertex{0, 0}, Vertex{3, 3}, 0.2);
    struct Sample
    {
        double x, y;
    };
    // The last stair stays at 2, so the end point's level of 3 is not reached within the segment.
    for (Sample s : {Sample{0, 0}, {0.99, 0}, {1, 1}, {1.5, 1}, {2, 2}, {2.999, 2}})
        EXPECT_EQ(s.y, stairs.Value(s.x)) << s.x;
    // The renderer fills by runs and writes a position on a boundary with the lower stair.
    double rendered[6];
    stairs.RenderDouble(rendered, 0, 0.5, 6);
    // The positions are 0, 0.5, 1, 1.5, 2 and 2.5. At x = 1 the renderer writes 0 where Value
    // gives 1, and at x = 2 it writes 1 where Value gives 2.
    const double expected[6] = {0, 0, 0, 1, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], rendered[i]) << i;

    // A curvature of 0 still gives one pulse: the lower level up to 0.5 and the upper one from 0.5
    // on.
    C::ItemPulses one(Vertex{0, 0}, Vertex{1, 1}, 0);
    for (Sample s : {Sample{0, 0}, {0.49, 0}, {0.5, 1}, {0.99, 1}})
        EXPECT_EQ(s.y, one.Value(s.x)) << s.x;
    // c = 0.5 gives 16 pulses; a positive curvature starts at the end point's level.
    for (double c : {0.5, -0.5})
    {
        C::ItemPulses pulses(Vertex{0, 0}, Vertex{1, 1}, c);
        // 64 * 0.25 = 16 pulses make 32 half pulses, each 1/32 wide and alternating from this
        // level.
        double first = c > 0 ? 1 : 0;
        for (int k = 0; k < 32; ++k)
        {
            // The middle of each half pulse keeps the sample away from the boundaries, where
            // renderer and Value may differ.
            double x = (k + 0.5) / 32;
            EXPECT_EQ(k % 2 == 0 ? first : 1 - first, pulses.Value(x)) << c << " " << k;
        }
        std::vector<float> out(32);
        // The same middles again. These sums are exact in binary, so the repeated addition cannot
        // drift onto a boundary.
        pulses.RenderFloat(out.data(), 0.5 / 32, 1.0 / 32, 32);
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ(k % 2 == 0 ? first : 1 - first, out[k]) << c << " " << k;
    }
}

TEST(YEnvelopeSegments, SawTeethRiseFromTheStartLevel)
{
    for (double c : {0.25, -0.25}) // four teeth
    {
        C::ItemSaw saw(Vertex{1, 2}, Vertex{3, 4}, c);
        double from = c > 0 ? 2 : 4;
        double to = c > 0 ? 4 : 2;
        for (double t : {0.0, 0.1, 0.3, 0.55, 0.9})
        {
            // The fraction within the current tooth. At t = 0.3, 4t = 1.2 leaves 0.2, which gives
            // 2 + 2 * 0.2 = 2.4 for the positive curvature and 4 - 2 * 0.2 = 3.6 for the negative
            // one.
            double phase = 4 * t - std::floor(4 * t);
            EXPECT_NEAR(from + (to - from) * phase, saw.Value(1 + 2 * t), 1e-12) << c << " " << t;
        }
    }
}

TEST(YEnvelopeSegments, SteppedKindsSaturateInsteadOfOverflowing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    C::ItemStairs stairs(Vertex{0, 0}, Vertex{1, 1}, 0.5);
    C::ItemPulses pulses(Vertex{0, 0}, Vertex{1, 1}, 0.5);
    // Curvatures beyond 1 give the largest count rather than an overflowing one.
    C::ItemStairs steep(Vertex{0, 0}, Vertex{1, 1}, 40);
    // Unlimited, 64 * 40^2 would be 102,400 stairs; the largest count is 64, one for each 1/64 of
    // the segment.
    EXPECT_DOUBLE_EQ(1.0 / 64, steep.StepWidth);
    for (const C::Item* item : std::initializer_list<const C::Item*>{&stairs, &pulses, &steep})
    {
        // 3e9 is above 2,147,483,647, the largest 32-bit int, and 1e300 is beyond 64-bit ints too.
        // Converting a double to an integer type that cannot hold it is undefined behaviour, so
        // the index must be limited first.
        for (double x : {1e300, -1e300, 3e9, -3e9})
            EXPECT_TRUE(std::isfinite(item->Value(x))) << TypeOf(*item).name() << " " << x;
        // Runs at positions whose index saturates still end, one value at least per pass.
        for (double x : {1e300, -1e300, nan})
            for (double step : {1e-300, 1.0, nan})
            {
                // Only the end of the loop and the guard at index 16 are checked, not the values.
                // Adding 1e-300 to 1e300 leaves x unchanged, and comparisons with NaN are false,
                // so a run length taken from either could otherwise stay at 0 forever.
                std::vector<double> out(17, -5);
                item->RenderDouble(out.data(), x, step, 16);
                EXPECT_EQ(-5, out[16]);
                std::vector<float> floats(17, -5);
                item->RenderFloat(floats.data(), x, step, 16);
                EXPECT_EQ(-5, floats[16]);
            }
    }
}

TEST(YEnvelopeSegments, ClonesCopyKindAndFields)
{
    const Vertex p1{0.1, 0.3};
    const Vertex p2{0.8, 0.6};
    std::vector<std::unique_ptr<C::Item>> items;
    // The SSE twins are among these kinds, so each must clone as itself and not as its plain
    // counterpart.
    for (const Kind& kind : CurvedKinds())
        items.emplace_back(kind.make(p1, p2, -0.7));
    items.emplace_back(new C::ItemConstant(0.5, 0.25));
    items.emplace_back(new C::ItemLinear(p1, p2));
    items.emplace_back(new C::ItemStairs(p1, p2, 0.4));
    items.emplace_back(new C::ItemPulses(p1, p2, 0.4));
    items.emplace_back(new C::ItemSaw(p1, p2, 0.4));
    items.emplace_back(new C::ItemTriangles(p1, p2, 0.4));
    items.emplace_back(new C::ItemSines(p1, p2, 0.4));
    for (const auto& item : items)
    {
        std::unique_ptr<C::Item> copy(item->Clone());
        // This one stops the test on failure, because the lines below dereference the copy.
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(item.get(), copy.get());
        // The dynamic type is compared because a kind that inherited another's Clone could give
        // the right values for a while and still be the wrong class.
        EXPECT_EQ(TypeOf(*item), TypeOf(*copy));
        // The end and the values are compared exactly, since equal fields put through the same
        // arithmetic give equal bits. The three positions lie inside the stretch from 0.1 to 0.8.
        EXPECT_EQ(item->End, copy->End);
        for (double x : {0.15, 0.4, 0.75})
            EXPECT_EQ(item->Value(x), copy->Value(x)) << TypeOf(*item).name();
    }
}
