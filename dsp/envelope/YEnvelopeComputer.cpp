#include "dsp/envelope/YEnvelopeComputer.h"

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeSegments.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "values/YValueMath.h"
#include "vector/YVecMemory.h"

namespace
{

using Item = YEnvelopeComputer::Item;
using Vertex = YEnvelopeComputer::Vertex;
using SegmentList = YEnvelopeComputer::SegmentList;

// Neighbours this close in x make a hold: the curve jumps between them.
constexpr double HoldWidth = 1e-8;

void Append(SegmentList& segments, Item* item)
{
    std::unique_ptr<Item> owned(item);
    segments.Add(owned.get());
    owned.release();
}

Vertex VertexOf(const YEnvelope::Point& point)
{
    return Vertex{point.X, point.Y};
}

using Kinds = YEnvelopeComputer::SegmentKinds;

// A plain kind, or its SSE twin.
template <typename Plain, typename Sse, typename... Args>
Item* NewKind(Kinds kinds, const Args&... args)
{
    if (kinds == Kinds::Sse)
        return new Sse(args...);
    return new Plain(args...);
}

Item* NewCubic(Kinds kinds, const Vertex& p1, double s1, const Vertex& p2, double s2)
{
    return NewKind<YEnvelopeComputer::ItemCubic, YEnvelopeComputer::ItemCubicSSE>(kinds, p1, s1, p2,
                                                                                  s2);
}

Item* NewHold(const YEnvelope::Point& left, const YEnvelope::Point& right)
{
    return new YEnvelopeComputer::ItemConstant(right.X, left.Y);
}

// The segment of the stretch from left to right, or null for a "Smooth" stretch, which is
// built once its neighbours exist.
Item* NewStretch(Kinds kinds, const YEnvelope::Point& left, const YEnvelope::Point& right)
{
    using C = YEnvelopeComputer;
    Vertex p1 = VertexOf(left);
    Vertex p2 = VertexOf(right);
    double c = left.CurvatureY;
    if (std::fabs(right.X - left.X) <= HoldWidth)
        return NewHold(left, right);
    switch (left.Type)
    {
    case YEnvelope::Stairs:
        if (YEnvelopeRepetitionCount(c) <= 1)
            return NewHold(left, right);
        return new C::ItemStairs(p1, p2, c);
    case YEnvelope::Pulses:
        return new C::ItemPulses(p1, p2, c);
    case YEnvelope::Saw:
        return new C::ItemSaw(p1, p2, c);
    case YEnvelope::Triangles:
        return new C::ItemTriangles(p1, p2, c);
    case YEnvelope::Sines:
        return new C::ItemSines(p1, p2, c);
    case YEnvelope::Smooth1:
    case YEnvelope::Smooth2:
        return nullptr;
    default:
        break;
    }
    if (std::fabs(left.Y - right.Y) < 1e-20)
        return NewHold(left, right);
    if (left.HasNoCurvature())
        return new C::ItemLinear(p1, p2);
    switch (left.Type)
    {
    case YEnvelope::Mode1:
        return NewKind<C::ItemQuadratic, C::ItemQuadraticSSE>(kinds, p1, p2, c);
    case YEnvelope::Mode2:
        return NewKind<C::ItemFourthOrder, C::ItemFourthOrderSSE>(kinds, p1, p2, c);
    case YEnvelope::Mode3:
        return new C::ItemExponencial(p1, p2, c);
    case YEnvelope::Free1:
        return NewKind<C::ItemBezier, C::ItemBezierSSE>(kinds, p1, p2, left.CurvatureX, c);
    default: // Double1; the type was checked before
        return new C::ItemDouble(p1, p2, c);
    }
}

// The slope "Smooth 2" gives the middle point b between a and c: 0 at a valley, the foot of
// a plateau or a repeated position, else the mean of the two chord slopes. A neighbour
// within a hold's width counts as repeated: the curve jumps there, and the jump's chord,
// steeper the closer the two lie (a point dragged onto another ends 1e-10 beside it),
// would throw the smooth stretch far outside its levels.
double MeanChordSlope(const Vertex& a, const Vertex& b, const Vertex& c)
{
    if (std::fabs(a.X - b.X) <= HoldWidth || std::fabs(b.X - c.X) <= HoldWidth)
        return 0;
    if (b.Y - 1e-20 <= std::fmin(a.Y, c.Y))
        return 0;
    return ((b.Y - a.Y) / (b.X - a.X) + (c.Y - b.Y) / (c.X - b.X)) * 0.5;
}

void FillDeferred(Kinds kinds, SegmentList& segments,
                  const YEnvelopeComputer::DeferredSegment& deferred)
{
    double s1;
    double s2;
    if (deferred.Type == YEnvelope::Smooth1)
    {
        s1 = segments[deferred.Index - 1]->SlopeLeft(deferred.P1.X);
        const Item* after = segments[deferred.Index + 1];
        s2 = after != nullptr ? after->SlopeRight(deferred.P2.X) : 0;
    }
    else
    {
        s1 = MeanChordSlope(deferred.P0, deferred.P1, deferred.P2);
        s2 = MeanChordSlope(deferred.P1, deferred.P2, deferred.P3);
    }
    segments[deferred.Index] = NewCubic(kinds, deferred.P1, s1, deferred.P2, s2);
}

// Rounds the corner at point i, which segment i ends and segment i + 1 starts: segment i
// ends sooner, and the segment of the rounded corner (null when none) goes between them.
Item* SmoothCorner(Kinds kinds, SegmentList& segments, const YEnvelope::PointList& points,
                   int32_t i)
{
    const int32_t n = points.Count();
    const YEnvelope::Point& point = *points[i];
    const double x = point.X;
    if (i < n - 1 && std::fabs(points[i + 1]->X - x) <= HoldWidth)
        return nullptr;
    if (i > 0 && std::fabs(x - points[i - 1]->X) <= HoldWidth)
        return nullptr;
    // Factors beyond [0, 1] would reach past the neighbours' corners and make the segment
    // ends run backwards.
    double smooth1 = YClamp01(point.SmoothX1);
    double smooth2 = YClamp01(point.SmoothX2);
    if (smooth2 < 1e-5 && smooth1 < 1e-5)
        return nullptr;

    double lb;
    double rb;
    if ((point.Flags & YEnvelope::Proportional) != 0)
    {
        double w = YEnvelopeComputer::OpenEnd;
        if (i > 0)
            w = std::fmin(w, x - (x + points[i - 1]->X) / 2);
        if (i < n - 1)
            w = std::fmin(w, (x + points[i + 1]->X) / 2 - x);
        lb = x - w;
        rb = x + w;
    }
    else
    {
        lb = i > 0 ? (points[i - 1]->X + x) / 2 : 0;
        rb = i < n - 1 ? (x + points[i + 1]->X) / 2 : 0;
        if (i == 0)
            lb = x - (rb - x);
        if (i == n - 1)
            rb = x + (x - lb);
    }

    double s1 = smooth1;
    double s2 = (point.Flags & YEnvelope::LockSides) != 0 ? smooth1 : smooth2;
    double a = (1 - s1) * x + s1 * lb;
    double b = (1 - s2) * x + s2 * rb;
    Item* before = segments[i];
    const Item* after = segments[i + 1];
    double ya = before->Value(a);
    double yb = after->Value(b);
    if (std::fabs(ya - yb) < 1e-50 && std::fabs(ya - point.Y) < 1e-50)
        return nullptr;
    double da = before->SlopeLeft(a);
    double db = after->SlopeRight(b);

    std::unique_ptr<Item> corner;
    if (point.SmoothingType == YEnvelope::SmoothingMode1 && std::fabs(da - db) >= 1e-50)
    {
        // Where the tangents at a and b cross, as a distance from a.
        double t = ((ya - yb) - (a - b) * db) / (db - da);
        if (t >= 1e-10 && t <= (b - a) - 1e-10)
            corner.reset(NewKind<YEnvelopeComputer::ItemBezier, YEnvelopeComputer::ItemBezierSSE>(
                kinds, Vertex{a, ya}, Vertex{a + t, ya + t * da}, Vertex{b, yb}));
    }
    if (corner == nullptr && (point.SmoothingType == YEnvelope::SmoothingMode1 ||
                              point.SmoothingType == YEnvelope::SmoothingMode2))
        corner.reset(NewCubic(kinds, Vertex{a, ya}, da, Vertex{b, yb}, db));
    before->End = a;
    return corner.release();
}

// Puts each corner (of point i) after segment i. The corners are worked out first and
// placed in one pass: inserting each where it goes would move all the segments after it,
// quadratic time in the number of points.
void PlaceCorners(SegmentList& segments, std::vector<std::unique_ptr<Item>>& corners)
{
    int32_t added = 0;
    for (const std::unique_ptr<Item>& corner : corners)
        added += corner != nullptr ? 1 : 0;
    if (added == 0)
        return;
    const int32_t count = segments.Count();
    segments.SetCount(count + added);
    // From the back, each segment and corner to its final slot: a slot is written only
    // after the item it held has moved.
    int32_t to = count + added - 1;
    for (int32_t k = count - 1; k >= 0; --k)
    {
        if (k < int32_t(corners.size()) && corners[size_t(k)] != nullptr)
            segments[to--] = corners[size_t(k)].release();
        segments[to--] = segments[k];
    }
}

// Steps of Compile for two or more points.
void BuildSegments(Kinds kinds, const YEnvelope& envelope, SegmentList& segments)
{
    const YEnvelope::PointList& points = envelope.Points;
    const int32_t n = points.Count();
    YList<YEnvelopeComputer::DeferredSegment> deferred;

    Append(segments, new YEnvelopeComputer::ItemConstant(points[0]->X, points[0]->Y));
    for (int32_t i = 1; i < n; ++i)
    {
        const YEnvelope::Point& left = *points[i - 1];
        if (left.Type < 0 || left.Type >= YEnvelope::PointTypeCount)
            throw YException(YTranslate("Invalid control point type."));
        Item* stretch = NewStretch(kinds, left, *points[i]);
        if (stretch == nullptr)
        {
            YEnvelopeComputer::DeferredSegment record;
            record.Index = segments.Count();
            record.Type = left.Type;
            record.P0 = VertexOf(*points[i >= 2 ? i - 2 : 0]);
            record.P1 = VertexOf(left);
            record.P2 = VertexOf(*points[i]);
            record.P3 = VertexOf(*points[i + 1 < n ? i + 1 : n - 1]);
            deferred.Add(record);
        }
        Append(segments, stretch);
    }
    Append(segments,
           new YEnvelopeComputer::ItemConstant(YEnvelopeComputer::OpenEnd, points[n - 1]->Y));

    // In index order, so that the segment before a placeholder is always built.
    for (const YEnvelopeComputer::DeferredSegment& record : deferred)
        FillDeferred(kinds, segments, record);

    // From the last point down, as before: the corner at point i - 1 reads segment i as the
    // corner at point i shortened it.
    std::vector<std::unique_ptr<Item>> corners(static_cast<size_t>(n));
    for (int32_t i = n - 1; i >= 0; --i)
        corners[size_t(i)].reset(SmoothCorner(kinds, segments, points, i));
    PlaceCorners(segments, corners);
}

// The run of positions x, x + step ... that lie before end: ceil((end - x) / step), worked
// out in double and limited to [0, remaining] before the conversion, as tiny steps and
// ends behind x give counts beyond the integer range or below 0.
int32_t RunBefore(double end, double x, double inverseStep, int32_t remaining)
{
    double n = std::ceil((end - x) * inverseStep);
    if (!(n > 0))
        return 0;
    return n < static_cast<double>(remaining) ? static_cast<int32_t>(n) : remaining;
}

} // namespace

YEnvelopeComputer::YEnvelopeComputer() noexcept = default;

YEnvelopeComputer::YEnvelopeComputer(const YEnvelopeComputer& other)
{
    Assign(other);
}

YEnvelopeComputer& YEnvelopeComputer::operator=(const YEnvelopeComputer& other)
{
    Assign(other);
    return *this;
}

YEnvelopeComputer::~YEnvelopeComputer() = default;

void YEnvelopeComputer::Compile(const YEnvelope& envelope, SegmentKinds kinds)
{
    // Built aside and taken over only once complete, so that a failure leaves the segments
    // of the last successful compile.
    SegmentList segments;
    const int32_t n = envelope.Points.Count();
    if (n == 0)
        Append(segments, new ItemConstant(OpenEnd, (envelope.MinY + envelope.MaxY) / 2));
    else if (n == 1)
        Append(segments, new ItemConstant(OpenEnd, envelope.Points[0]->Y));
    else
        BuildSegments(kinds, envelope, segments);

    m_segments.Clear();
    m_segments.TakeOver(segments);
    m_cursor = 0;
    m_minX = envelope.MinX;
    m_maxX = envelope.MaxX;
    if (n >= 2)
        m_position = envelope.MinX;
}

void YEnvelopeComputer::Advance(double x) noexcept
{
    const int32_t last = m_segments.Count() - 1;
    while (m_cursor < last && x >= m_segments[m_cursor]->End)
        ++m_cursor;
}

double YEnvelopeComputer::Evaluate(double x)
{
    m_position = x;
    if (m_segments.IsEmpty())
        return 0;
    Advance(x);
    return m_segments[m_cursor]->Value(x);
}

void YEnvelopeComputer::Rewind(double x)
{
    if (!(x < m_position))
        return;
    while (m_cursor > 0 && m_segments[m_cursor - 1]->End > x)
        --m_cursor;
    m_position = x;
}

template <typename Out>
void YEnvelopeComputer::Render(Out* out, double x, double step, int32_t count)
{
    if (m_segments.IsEmpty())
    {
        if (count > 0)
        {
            if constexpr (std::is_same_v<Out, float>)
                YVecZero(out, count);
            else
                YVecZeroDouble(out, count);
        }
        m_position = x;
        return;
    }
    Advance(x);
    const int32_t last = m_segments.Count() - 1;
    const double inverseStep = 1 / step;
    int32_t remaining = count;
    while (remaining > 0)
    {
        const Item* segment = m_segments[m_cursor];
        int32_t n = remaining;
        bool advance = false;
        if (m_cursor < last)
        {
            int32_t run = RunBefore(segment->End, x, inverseStep, remaining);
            if (run < remaining)
            {
                n = run;
                advance = true;
            }
        }
        if constexpr (std::is_same_v<Out, float>)
            segment->RenderFloat(out, x, step, n);
        else
            segment->RenderDouble(out, x, step, n);
        x += n * step;
        if constexpr (std::is_same_v<Out, float>)
        {
            if (advance && x <= segment->End)
                x = segment->End;
        }
        if (advance)
            ++m_cursor;
        out += n;
        remaining -= n;
    }
    m_position = x;
}

void YEnvelopeComputer::RenderDouble(double* out, double x, double step, int32_t count)
{
    Render(out, x, step, count);
}

void YEnvelopeComputer::RenderFloat(float* out, double x, double step, int32_t count)
{
    Render(out, x, step, count);
}

void YEnvelopeComputer::Assign(const YEnvelopeComputer& other)
{
    if (this == &other)
        return;
    SegmentList segments;
    segments.AppendCopies(other.m_segments);
    m_segments.Clear();
    m_segments.TakeOver(segments);
    m_position = other.m_position;
    m_cursor = other.m_cursor;
    m_minX = other.m_minX;
    m_maxX = other.m_maxX;
}
