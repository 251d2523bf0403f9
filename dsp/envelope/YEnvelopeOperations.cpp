/*
 * Copies an envelope, looks up a single value, finds the x range around one point and works on the
 * selection flags. The operations rely on the points standing in x order and take no lock
 * themselves.
 */
#include <algorithm>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/envelope/YEnvelopeComputer.h"

void YEnvelope::Assign(const YEnvelope& other)
{
    // Without this test the Clear below would empty the source before it is copied.
    if (this == &other)
        return;
    Points.Clear(false);
    Points.AppendCopies(other.Points);
    MinX = other.MinX;
    MaxX = other.MaxX;
    MinY = other.MinY;
    MaxY = other.MaxY;
    DrawingMode = other.DrawingMode;
    SnapToGridX = other.SnapToGridX;
    SnapToGridY = other.SnapToGridY;
    OverrideUnitsX = other.OverrideUnitsX;
    OverrideUnitsY = other.OverrideUnitsY;
    SerializeRanges = other.SerializeRanges;
}

double YEnvelope::GetValueAt(double x) const
{
    // Each call compiles the whole envelope for one value, so for many positions a computer that
    // is kept compiled is cheaper.
    YEnvelopeComputer computer;
    computer.Compile(*this);
    return computer.Evaluate(x);
}

// The range reaches halfway to each neighbour: with X at 0, 2 and 10, index 1 gives 1 to 6, or 1
// to 3 under Proportional, which uses the smaller half on both sides. A bad index, or a lone point
// without Proportional, leaves left and right as they were.
void YEnvelope::GetSmoothingRange(int32_t index, double& left, double& right) const noexcept
{
    const int32_t n = Points.Count();
    if (index < 0 || index >= n)
        return;
    const double x = Points[index]->X;
    if ((Points[index]->Flags & Proportional) != 0)
    {
        double half = 1.7e308;
        if (index > 0)
            half = std::min(half, x - (Points[index - 1]->X + x) / 2);
        if (index < n - 1)
            half = std::min(half, (x + Points[index + 1]->X) / 2 - x);
        left = x - half;
        right = x + half;
        return;
    }
    if (n < 2)
        return;
    if (index > 0)
        left = (Points[index - 1]->X + x) / 2;
    if (index < n - 1)
        right = (x + Points[index + 1]->X) / 2;
    // An end point has one neighbour, so its open side mirrors the side set just above.
    if (index == 0)
        left = x - (right - x);
    if (index == n - 1)
        right = x + (x - left);
}

int32_t YEnvelope::CountSelected() const noexcept
{
    int32_t count = 0;
    for (const Point* point : Points)
        count += (point->Flags & Selected) != 0 ? 1 : 0;
    return count;
}

void YEnvelope::SelectAll() noexcept
{
    for (Point* point : Points)
        point->Flags |= Selected;
}

void YEnvelope::DeselectAll() noexcept
{
    for (Point* point : Points)
        point->Flags &= uint8_t(~Selected);
}

void YEnvelope::DeleteSelected()
{
    // Runs backward so that a removal shifts only places already visited. A point fixed on either
    // axis stays.
    for (int32_t i = Points.Count() - 1; i >= 0; --i)
    {
        const uint8_t flags = Points[i]->Flags;
        if ((flags & Selected) != 0 && (flags & (FixedX | FixedY)) == 0)
            Points.RemoveAt(i);
    }
}
