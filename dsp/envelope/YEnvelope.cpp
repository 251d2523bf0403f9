/*
 * Holds the rules that keep an envelope's points usable: clamping, separating, sorting and
 * rescaling them, plus the type tables and names that the editor and stored envelopes share. The
 * tables are indexed by the enum values, so their order must follow the enums. Methods change the
 * points in place and take no lock.
 */
#include "dsp/envelope/YEnvelope.h"

#include <cmath>

#include "values/YValueMath.h"

int64_t YEnvelopeRound(double v) noexcept
{
    double whole = std::floor(v);
    // For -2.5 the floor is -3 and the fraction 0.5, giving -2. Testing the fraction avoids
    // computing v + 0.5, which would turn 0.49999999999999994 into 1.
    return YTruncateToInt64(v - whole >= 0.5 ? whole + 1.0 : whole);
}

int32_t YEnvelopeRepetitionCount(double c) noexcept
{
    // Squaring drops the sign: 0.5 and -0.5 both give 16, while 0.1 gives 0.64 and so 1.
    double v = 64.0 * c * c;
    if (v >= 64.0)
        return 64;                 // curvatures beyond 1 from editors and adapters
    int64_t n = YEnvelopeRound(v); // NaN gives 0, so 1
    return n < 1 ? 1 : static_cast<int32_t>(n);
}

const YEnvelope::PointTypeInfo YEnvelope::PointTypes[PointTypeCount] = {
    {"Fastest, minimal curvature freedom.", UsesCurvatureY | HandleOnCurve},
    {"Fast, average curvature freedom.", UsesCurvatureY | HandleOnCurve},
    {"Very slow, very high curvature freedom.", UsesCurvatureY | HandleOnCurve},
    {"Normal speed, curvature adjustable in both axes.", UsesCurvatureX | UsesCurvatureY},
    {"Double curved shape.", UsesCurvatureY | HandleOnCurve},
    {"Fast, no curvature, provides smooth connection between neighboring segments.", HandleOnCurve},
    {"Fast, no curvature, provides smooth connection between neighboring segments.", HandleOnCurve},
    {"Stairs-like image, curvature controls number of stairs.", UsesCurvatureY},
    {"Pulses, curvature controls number of pulses.", UsesCurvatureY},
    {"Saw, curvature controls number of saw teeth.", UsesCurvatureY},
    {"Triangles, curvature controls number of triangles.", UsesCurvatureY},
    {"Sines, curvature controls number of waves.", UsesCurvatureY},
};

const char* const YEnvelope::SmoothingModeDescriptions[2] = {
    "Slower, but usually gives less unnecessary curving.",
    "Faster, but can give unnecessary curving.",
};

uint8_t YEnvelope::PointTypeProperties(int32_t type) noexcept
{
    // Type is a plain integer that can hold a value outside the enum, so the index is checked
    // before the table is read.
    return type >= 0 && type < PointTypeCount ? PointTypes[type].properties : 0;
}

bool YEnvelope::Point::HasNoCurvature() const noexcept
{
    // Curvatures the type does not use are ignored, whatever they hold. The negated comparisons
    // make NaN count as curvature.
    uint8_t properties = PointTypeProperties(Type);
    if ((properties & UsesCurvatureX) != 0 && !(std::fabs(CurvatureX) < 1e-20))
        return false;
    if ((properties & UsesCurvatureY) != 0 && !(std::fabs(CurvatureY) < 1e-20))
        return false;
    return true;
}

void YEnvelope::Validate()
{
    // Clamp pass; a clamped x below the one before it means the list must be sorted.
    bool broken = false;
    double previousX = MinX;
    for (Point* point : Points)
    {
        if (point->X > MaxX)
            point->X = MaxX;
        if (MinX > point->X)
            point->X = MinX;
        if (point->Y > MaxY)
            point->Y = MaxY;
        if (MinY > point->Y)
            point->Y = MinY;
        if (previousX > point->X)
            broken = true;
        previousX = point->X;
    }

    // Separation pass: a free point that meets a neighbour moves just beside it, or goes
    // when there is no room left inside the range.
    int32_t i = 0;
    while (i < Points.Count())
    {
        Point* point = Points[i];
        // Fixed and locked points keep their x here; free neighbours have to give way to them.
        if ((point->Flags & (FixedX | Locked)) != 0)
        {
            ++i;
            continue;
        }
        if (i > 0 && Points[i - 1]->X >= point->X)
        {
            point->X = Points[i - 1]->X + 1e-10;
            if (point->X > MaxX)
            {
                // The next point slides into index i, so i must not advance after a removal.
                Points.RemoveAt(i);
                continue;
            }
        }
        if (i < Points.Count() - 1 && point->X >= Points[i + 1]->X)
        {
            // Two free points at 0.5: the first moves to 0.4999999999, and the second then needs
            // no move. If both lie at MinX, the first would fall below the range and is removed
            // instead.
            point->X = Points[i + 1]->X - 1e-10;
            if (MinX > point->X)
            {
                Points.RemoveAt(i);
                continue;
            }
        }
        ++i;
    }

    if (broken)
        SortPoints();
}

void YEnvelope::SortPoints()
{
    constexpr uint8_t fixedXY = FixedX | FixedY;
    Points.StableSort(
        [](const Point* a, const Point* b)
        {
            // At ordinary magnitudes different doubles lie much further apart than 1e-50, so the
            // flags decide only between points at practically the same x.
            double d = a->X - b->X;
            if (d < -1e-50)
                return -1;
            if (d > 1e-50)
                return 1;
            if ((a->Flags & fixedXY) == fixedXY)
                return -1;
            if ((b->Flags & fixedXY) == fixedXY)
                return 1;
            return 0;
        });
}

void YEnvelope::NormalizeY()
{
    if (Points.Count() < 2)
        return;
    double lowest = Points[0]->Y;
    double highest = Points[0]->Y;
    for (const Point* point : Points)
    {
        if (point->Y < lowest)
            lowest = point->Y;
        if (point->Y > highest)
            highest = point->Y;
    }
    // Level points would divide by zero below, so they stay as they are.
    if (!(highest - 1e-20 > lowest))
        return;
    // Maps [lowest, highest] onto [MinY, MaxY]; the first point keeps its y.
    double scale = (MaxY - MinY) / (highest - lowest);
    // With the range 0 to 1, levels 0.2, 0.6 and 0.4 give a scale of 2.5 and become 0.2, 1 and
    // 0.5. YADSR relies on the untouched first point to join its release to the curve before it.
    for (int32_t i = 1; i < Points.Count(); ++i)
        Points[i]->Y = MinY + (Points[i]->Y - lowest) * scale;
}

bool YEnvelope::IsConstant(double level) const noexcept
{
    for (const Point* point : Points)
    {
        // Written as a negation so that a NaN level counts as not constant.
        if (!(std::fabs(point->Y - level) < 1e-50))
            return false;
    }
    return true;
}

void YEnvelope::AddEndPoints(double yStart, double yEnd)
{
    // On a list that already has points, the start lands behind them, out of x order until
    // SortPoints runs. FixedX keeps Validate's separation pass from moving or removing either end.
    Point* start = new Point(MinX, yStart);
    start->Flags |= FixedX;
    Points.Add(start);
    Point* end = new Point(MaxX, yEnd);
    end->Flags |= FixedX;
    Points.Add(end);
}

namespace
{
// A name's position is its PointType value, and envelopes are stored under these names, so
// renaming or reordering entries changes how stored ones load.
const char* const s_envelopePointTypes[12] = {
    "Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Smooth 1",
    "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines",
};
const char* const s_envelopeSmoothingTypes[2] = {
    "Mode 1",
    "Mode 2",
};
} // namespace

const YNameTable YEnvelopePointTypeNames = YNameTable::Of(s_envelopePointTypes);
const YNameTable YEnvelopeSmoothingTypeNames = YNameTable::Of(s_envelopeSmoothingTypes);

int32_t YParseEnvelopePointType(const YString& text)
{
    // The array itself is the template argument, so it needs static storage and cannot become a
    // local.
    return YParseName<s_envelopePointTypes>(text);
}

int32_t YParseEnvelopeSmoothingType(const YString& text)
{
    return YParseName<s_envelopeSmoothingTypes>(text);
}
