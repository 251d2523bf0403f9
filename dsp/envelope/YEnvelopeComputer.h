#pragma once

#include <cstdint>

#include "foundation/YList.h"

class YEnvelope;

// An envelope compiled into an ordered list of curve segments (YEnvelopeSegments.h), and
// its values: one at a time through a cursor that moves forward, or whole blocks at evenly
// spaced positions. The computer keeps no reference to the envelope; its owner recompiles
// after every change and guards both with its own lock.
class YEnvelopeComputer
{
public:
    // A position and value.
    struct Vertex
    {
        double X = 0;
        double Y = 0;
    };

    // The segment base and its kinds.
    class Item;
    class ItemConstant;
    class ItemLinear;
    class ItemQuadratic;
    class ItemQuadraticSSE;
    class ItemCubic;
    class ItemCubicSSE;
    class ItemFourthOrder;
    class ItemFourthOrderSSE;
    class ItemDouble;
    class ItemExponencial;
    class ItemBezier;
    class ItemBezierSSE;
    class ItemStairs;
    class ItemPulses;
    class ItemSaw;
    class ItemTriangles;
    class ItemSines;

    using SegmentList = YList<Item, 2>;

    // Compile's record of a "Smooth" stretch, filled once the segments around it exist.
    struct DeferredSegment
    {
        int32_t Index = 0; // place of the stretch in the segment list
        int32_t Type = 0;
        Vertex P0, P1, P2, P3; // the point before, the stretch's ends, the point after
    };

    // The last segment's end: finite, so that every position below it has a segment.
    static constexpr double OpenEnd = 1.7e308;

    // An empty computer: it answers 0 and renders zeros until compiled.
    YEnvelopeComputer() noexcept;
    YEnvelopeComputer(const YEnvelopeComputer& other);
    YEnvelopeComputer& operator=(const YEnvelopeComputer& other);
    ~YEnvelopeComputer();

    // Which twin the curved stretches get: the SSE kinds (one position per loop pass, numeric
    // slopes), which every processor of the vector library's levels runs, or the plain kinds
    // (four positions per pass, exact slopes).
    enum class SegmentKinds
    {
        Sse,
        Plain
    };

    // Rebuilds the segments from the envelope, whose points must be in order. Throws
    // "Invalid control point type." for a point type outside 0..11 that starts a stretch;
    // the computer then keeps what it held before.
    void Compile(const YEnvelope& envelope, SegmentKinds kinds = SegmentKinds::Sse);
    // The value at x; x must not lie before the segment under the cursor (Rewind first).
    double Evaluate(double x);
    // Moves the cursor back for an x that may lie before the last position.
    void Rewind(double x);
    // Writes the values at x, x + step ... (count values); step must be above 0.
    void RenderDouble(double* out, double x, double step, int32_t count);
    void RenderFloat(float* out, double x, double step, int32_t count);
    // Copies the other computer's segments (through Clone), position, cursor and range.
    void Assign(const YEnvelopeComputer& other);

    const SegmentList& GetSegments() const noexcept { return m_segments; }
    double GetPosition() const noexcept { return m_position; }
    int32_t GetCursor() const noexcept { return m_cursor; }
    double GetMinX() const noexcept { return m_minX; }
    double GetMaxX() const noexcept { return m_maxX; }

private:
    template <typename Out> void Render(Out* out, double x, double step, int32_t count);
    void Advance(double x) noexcept;

    SegmentList m_segments;
    double m_position = 0;
    int32_t m_cursor = 0;
    double m_minX = 0;
    double m_maxX = 1;
};
