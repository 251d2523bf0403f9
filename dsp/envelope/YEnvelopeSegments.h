#pragma once

#include <cstdint>

#include "dsp/envelope/YEnvelopeComputer.h"
#include "dsp/envelope/YEnvelopePolynomials.h"

// The segment kinds of a compiled envelope. A segment covers the positions from the end of
// the one before it up to, not including, its own End. The constructors build the curve
// between two points P1 = (X1, Y1) and P2 = (X2, Y2) and set End = X2; they are public so
// that the type menu can draw a picture of each curve type. No operation fails: degenerate
// input gives what the formulas give, and every float-to-integer step saturates.

class YEnvelopeComputer::Item
{
public:
    double End = 0; // the first position that no longer belongs to the segment

    explicit Item(double end = 0) noexcept : End(end) {}
    virtual ~Item() = default;

    // A new segment of the same kind with every field copied; the caller owns it.
    virtual Item* Clone() const { return nullptr; }
    // count values for x, x + step, ...; a count of 0 writes nothing.
    virtual void RenderFloat(float* out, double x, double step, int32_t count) const;
    virtual void RenderDouble(double* out, double x, double step, int32_t count) const;
    virtual double Value(double x) const;
    // Numeric slopes with a step of 1e-10 unless the kind knows its derivative.
    virtual double SlopeLeft(double x) const;
    virtual double SlopeRight(double x) const;

protected:
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
};

// Both render overrides of a kind.
#define Y_ENVELOPE_ITEM_RENDERS                                                                    \
    void RenderFloat(float* out, double x, double step, int32_t count) const override;             \
    void RenderDouble(double* out, double x, double step, int32_t count) const override;

class YEnvelopeComputer::ItemConstant : public Item
{
public:
    double Level = 0;

    ItemConstant(double end, double level) noexcept : Item(end), Level(level) {}
    Item* Clone() const override { return new ItemConstant(*this); }
    void RenderFloat(float* out, double x, double step, int32_t count) const override;
    void RenderDouble(double* out, double x, double step, int32_t count) const override;
    double Value(double) const override { return Level; }
    double SlopeLeft(double) const override { return 0; }
    double SlopeRight(double) const override { return 0; }
};

class YEnvelopeComputer::ItemLinear : public Item
{
public:
    double Offset = 0;
    double Slope = 0;

    ItemLinear(const Vertex& p1, const Vertex& p2) noexcept;
    Item* Clone() const override { return new ItemLinear(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override { return Slope * x + Offset; }
    double SlopeLeft(double) const override { return Slope; }
    double SlopeRight(double) const override { return Slope; }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// Y1 + s (x - X1) + q (x - X1)^2 with start slope s = (1 - c) dY / dX.
class YEnvelopeComputer::ItemQuadratic : public Item, public YQuadraticBlock
{
public:
    ItemQuadratic(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemQuadratic(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override { return YEvaluate(*this, x); }
    double SlopeLeft(double x) const override { return 2 * C2 * x + C1; }
    double SlopeRight(double x) const override { return 2 * C2 * x + C1; }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

class YEnvelopeComputer::ItemQuadraticSSE : public ItemQuadratic
{
public:
    using ItemQuadratic::ItemQuadratic;
    Item* Clone() const override { return new ItemQuadraticSSE(*this); }
    void RenderFloat(float* out, double x, double step, int32_t count) const override
    {
        YSseQuadraticFloat(*this, out, &x, &step, count);
    }
    void RenderDouble(double* out, double x, double step, int32_t count) const override
    {
        YSseQuadraticDouble(*this, out, &x, &step, count);
    }
};

// The Hermite cubic from P1 with slope s1 to P2 with slope s2.
class YEnvelopeComputer::ItemCubic : public Item, public YCubicBlock
{
public:
    ItemCubic(const Vertex& p1, double s1, const Vertex& p2, double s2) noexcept;
    Item* Clone() const override { return new ItemCubic(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override { return YEvaluate(*this, x); }
    double SlopeLeft(double x) const override { return Derivative(x); }
    double SlopeRight(double x) const override { return Derivative(x); }

    // The coefficients of that curve.
    static YCubicBlock Curve(const Vertex& p1, double s1, const Vertex& p2, double s2) noexcept;

private:
    double Derivative(double x) const { return (3 * C3 * x + 2 * C2) * x + C1; }
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// The same curve through the SSE evaluators, with the numeric slopes of the base.
class YEnvelopeComputer::ItemCubicSSE : public Item, public YCubicBlock
{
public:
    ItemCubicSSE(const Vertex& p1, double s1, const Vertex& p2, double s2) noexcept;
    Item* Clone() const override { return new ItemCubicSSE(*this); }
    void RenderFloat(float* out, double x, double step, int32_t count) const override
    {
        YSseCubicFloat(*this, out, &x, &step, count);
    }
    void RenderDouble(double* out, double x, double step, int32_t count) const override
    {
        YSseCubicDouble(*this, out, &x, &step, count);
    }
    double Value(double x) const override { return YEvaluate(*this, x); }
};

// Y1 + dY P((x - X1) / dX) with the unit shape P(t) = c ((1 - t)^4 - (1 - t)) + t for
// c <= 0 and c (t^4 - t) + t for c > 0.
class YEnvelopeComputer::ItemFourthOrder : public Item, public YFourthOrderBlock
{
public:
    ItemFourthOrder(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemFourthOrder(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override { return YEvaluate(*this, x); }
    double SlopeLeft(double x) const override { return Derivative(x); }
    double SlopeRight(double x) const override { return Derivative(x); }

    // The coefficients of that curve.
    static YFourthOrderBlock Curve(const Vertex& p1, const Vertex& p2, double c) noexcept;

private:
    double Derivative(double x) const { return ((4 * C4 * x + 3 * C3) * x + 2 * C2) * x + C1; }
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

class YEnvelopeComputer::ItemFourthOrderSSE : public ItemFourthOrder
{
public:
    using ItemFourthOrder::ItemFourthOrder;
    Item* Clone() const override { return new ItemFourthOrderSSE(*this); }
    void RenderFloat(float* out, double x, double step, int32_t count) const override
    {
        YSseFourthOrderFloat(*this, out, &x, &step, count);
    }
    void RenderDouble(double* out, double x, double step, int32_t count) const override
    {
        YSseFourthOrderDouble(*this, out, &x, &step, count);
    }
};

// Two fourth-order halves meeting at the mid point, curved one way (c) and then the
// other (-c).
class YEnvelopeComputer::ItemDouble : public Item
{
public:
    YFourthOrderBlock First;
    YFourthOrderBlock Second;
    double Middle = 0;

    ItemDouble(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemDouble(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override
    {
        return x < Middle ? YEvaluate(First, x) : YEvaluate(Second, x);
    }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// StartY + Height (1 - w^(1/e)) with w = max(0, 1 - t^e), t = (x - X1) / dX, e = exp(3 c).
class YEnvelopeComputer::ItemExponencial : public Item
{
public:
    double NegStartX = 0;
    double InvWidth = 0;
    double StartY = 0;
    double Height = 0;
    double Exponent = 1;
    double InvExponent = 1;

    ItemExponencial(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemExponencial(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
};

// A quadratic Bezier curve; (P1, P2, cx, cy) puts the control point at
// (X1 + dX (cx + 1) / 2, Y1 + dY (cy + 1) / 2).
class YEnvelopeComputer::ItemBezier : public Item, public YBezierBlock
{
public:
    ItemBezier(const Vertex& p1, const Vertex& p2, double cx, double cy) noexcept;
    // The curve from start through control to end, End = end.X (corner smoothing).
    ItemBezier(const Vertex& start, const Vertex& control, const Vertex& end) noexcept;
    Item* Clone() const override { return new ItemBezier(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    // The root is taken as it is: outside the segment this may be NaN.
    double Value(double x) const override;

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

class YEnvelopeComputer::ItemBezierSSE : public ItemBezier
{
public:
    using ItemBezier::ItemBezier;
    Item* Clone() const override { return new ItemBezierSSE(*this); }
    Y_ENVELOPE_ITEM_RENDERS

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// n stairs (YEnvelopeRepetitionCount of c) from Y1 up to one stair below Y2. Value puts a
// position on a stair boundary on the upper stair; the renderer, which steps by runs, may
// write the lower one there.
class YEnvelopeComputer::ItemStairs : public Item
{
public:
    double StartX = 0;
    double StartY = 0;
    double StepWidth = 0;
    double InvStepWidth = 0;
    double StepHeight = 0;

    ItemStairs(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemStairs(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
    double SlopeLeft(double) const override { return 0; }
    double SlopeRight(double) const override { return 0; }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// n pulses alternating between the two levels, each half period long; a positive curvature
// starts at the end point's level.
class YEnvelopeComputer::ItemPulses : public Item
{
public:
    double StartX = 0;
    double Levels[2] = {0, 0};
    double HalfPeriod = 0;
    double InvHalfPeriod = 0;

    ItemPulses(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemPulses(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
    double SlopeLeft(double) const override { return 0; }
    double SlopeRight(double) const override { return 0; }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count) const;
};

// The fields of the saw and the triangles: the ends From and To (swapped for a negative
// curvature), Range = To - From, and the phase's Rate per unit of x from StartX.
struct YEnvelopeWaveBlock
{
    double StartX = 0;
    double From = 0;
    double To = 0;
    double Range = 0;
    double Rate = 0;
};

// n teeth, each rising from From toward To.
class YEnvelopeComputer::ItemSaw : public Item, public YEnvelopeWaveBlock
{
public:
    ItemSaw(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemSaw(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
};

// n rises and n - 1 falls between From and To, ending at To.
class YEnvelopeComputer::ItemTriangles : public Item, public YEnvelopeWaveBlock
{
public:
    ItemTriangles(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemTriangles(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
};

// n - 1/2 cycles of a sine from From to To.
class YEnvelopeComputer::ItemSines : public Item
{
public:
    double StartX = 0;
    double Middle = 0;
    double Amplitude = 0;
    double AngularRate = 0;

    ItemSines(const Vertex& p1, const Vertex& p2, double c) noexcept;
    Item* Clone() const override { return new ItemSines(*this); }
    Y_ENVELOPE_ITEM_RENDERS
    double Value(double x) const override;
};

#undef Y_ENVELOPE_ITEM_RENDERS
