/*
 * Turns the editor's mouse, wheel and key events into edits of the envelope. A left press chooses
 * a target and stores it in dragMode with dragIndex, the segment pointers or the selection
 * rectangle; moves apply the drag step by step, and the release ends it and posts a pending
 * change. Hit tests use the last mapping and the last compiled curve, so they answer for what is
 * on screen. Handlers that hold the synchronizer call hit tests that lock it again, so one thread
 * must be able to take it more than once. Edits that can disturb the order of points end in
 * Validate, after which points are found again by address.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "gui/controls/YControlEvent.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/shapes/YEnvelopeGraph.h"

namespace
{
// Mouse buttons and keys share the one modifiers byte of an event, which lets OnMove see both
// which button is held and whether Ctrl is down.
constexpr uint8_t LeftButton = 1;
constexpr uint8_t MiddleButton = 2;
constexpr uint8_t RightButton = 4;
constexpr uint8_t CtrlKey = 16;
constexpr uint8_t AltKey = 32;
constexpr uint8_t ShiftKey = 64;
constexpr uint32_t DeleteKey = 46;
constexpr uint32_t AKey = 65;

using Point = YEnvelope::Point;

// Hit tests place points with this, while Paint places the dots with Round, so the two can differ
// by a pixel.
int32_t Truncate(double value)
{
    return YGraphPixel::Clamp(value);
}

int32_t Round(double value)
{
    int32_t pixel = 0;
    return YGraphPixel::Round(value, pixel) ? pixel : 0;
}

// The arguments are 64 bits wide so that the difference of two extreme pixel positions can't
// overflow.
bool Within(int64_t a, int64_t b, int64_t reach)
{
    return std::llabs(a - b) <= reach;
}

// A point fixed in either axis can't be erased, drawn over or deleted by a double click.
bool IsFixed(const Point& p)
{
    return (p.Flags & (YEnvelope::FixedX | YEnvelope::FixedY)) != 0;
}

// Only a point fixed in both axes refuses a drag; one fixed in x can still move in y.
bool IsFixedInBoth(const Point& p)
{
    return (p.Flags & (YEnvelope::FixedX | YEnvelope::FixedY)) ==
           (YEnvelope::FixedX | YEnvelope::FixedY);
}

bool IsLocked(const Point& p)
{
    return (p.Flags & YEnvelope::Locked) != 0;
}

bool IsSelected(const Point& p)
{
    return (p.Flags & YEnvelope::Selected) != 0;
}

// A value limited to lo..hi; NaN gives the fallback.
double Clamp(double value, double lo, double hi, double fallback)
{
    // Callers divide by extents that may be zero. Infinity is cut to a bound below, but 0/0 gives
    // NaN, which has no place between the bounds and needs the fallback.
    if (std::isnan(value))
        return fallback;
    return std::min(std::max(value, lo), hi);
}

// The wheel's notches: the delta over 120, or its sign when smaller.
int32_t WheelSteps(int64_t delta)
{
    // A delta of 240 gives 2 notches and -30 gives -1, so fine wheels still have an effect. The
    // limit of a million keeps the cast to 32 bits in range.
    const int64_t steps = delta / 120;
    if (steps != 0)
        return int32_t(std::clamp<int64_t>(steps, -1000000, 1000000));
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}
} // namespace

// --- Hit tests

int32_t YEnvelopeGraph::HitTestPoint(int32_t x, int32_t y)
{
    if (m_envelope == nullptr || !IsMapped())
        return -1;
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    // The first match in list order wins, so of two overlapping points the earlier one is taken.
    for (int32_t i = 0; i < points.Count(); ++i)
    {
        if (Within(Truncate(PixelX(points[i]->X)), x, 5) &&
            Within(Truncate(PixelY(points[i]->Y)), y, 5))
            return i;
    }
    return -1;
}

int32_t YEnvelopeGraph::HitTestCurvatureCircle(int32_t x, int32_t y)
{
    if (m_envelope == nullptr || !IsMapped())
        return -1;
    YSynchronizerLocker locked(synchronizer);
    // The index names the segment by its first point, which is where the curvature is stored.
    for (int32_t i = 0; i + 1 < m_envelope->Points.Count(); ++i)
    {
        double cx = 0, cy = 0;
        if (CirclePosition(*m_envelope, i, cx, cy) && Within(Truncate(PixelX(cx)), x, 4) &&
            Within(Truncate(PixelY(cy)), y, 4))
            return i;
    }
    return -1;
}

int32_t YEnvelopeGraph::HitTestLine(int32_t x, int32_t y)
{
    if (m_envelope == nullptr || !IsMapped())
        return -1;
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    const int32_t count = points.Count();
    const double vx = ValueX(x);
    // The last point's own x is excluded because no segment starts there.
    if (count < 2 || vx < points[0]->X || vx >= points[count - 1]->X)
        return -1;
    // Only the vertical distance at the pointer's column counts, so a steep line has to be met
    // within 2 rows of its height there.
    computer.Rewind(vx);
    if (!Within(Truncate(PixelY(computer.Evaluate(vx))), y, 2))
        return -1;
    int32_t segment = 0;
    // Stops at the last point not right of vx. With points at 0, 2, 2 and 5 and vx 2 the answer is
    // 2, the segment from 2 to 5, which skips the one without width.
    while (segment + 1 < count && points[segment + 1]->X <= vx)
        ++segment;
    return segment < count - 1 ? segment : -1;
}

int32_t YEnvelopeGraph::HitTestSmoothingController(int32_t x, int32_t y, bool& left)
{
    if (m_envelope == nullptr || !IsMapped())
        return -1;
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    if (points.Count() < 2)
        return -1;
    for (int32_t i = 0; i < points.Count(); ++i)
    {
        const Point& p = *points[i];
        const int32_t py = Truncate(PixelY(p.Y));
        if (!Within(py, y, 5))
            continue;
        const int32_t px = Truncate(PixelX(p.X));
        double l = p.X, r = p.X;
        m_envelope->GetSmoothingRange(i, l, r);
        const double s2 = (p.Flags & YEnvelope::LockSides) != 0 ? p.SmoothX1 : p.SmoothX2;
        // The ends follow the same formula as the bars in PaintHandles, including the shared
        // SmoothX1 when the sides are locked; a change there has to be made here too.
        const int32_t leftEnd = Truncate(PixelX((1 - p.SmoothX1) * p.X + p.SmoothX1 * l));
        const int32_t rightEnd = Truncate(PixelX((1 - s2) * p.X + s2 * r));
        if (Within(px, x, 8) || (x >= leftEnd && x <= rightEnd))
        {
            // The point's own column counts as the right side.
            left = x < px;
            return i;
        }
    }
    return -1;
}

// --- Snapping

double YEnvelopeGraph::SnapX(YGraphEditor& editor, double x) const
{
    const double span = m_envelope->MaxX - m_envelope->MinX;
    // The editor's grid works on the share of the range, so the value is converted and then scaled
    // back. With a range of 10 to 30, x 16 is the share 0.3; if the grid answers 0.25, the result
    // is 15. The range must have an extent.
    return m_envelope->MinX + span * editor.SnapToGridX((x - m_envelope->MinX) / span);
}

double YEnvelopeGraph::SnapY(YGraphEditor& editor, double y) const
{
    const double span = m_envelope->MaxY - m_envelope->MinY;
    return m_envelope->MinY + span * editor.SnapToGridY((y - m_envelope->MinY) / span);
}

// --- Events

bool YEnvelopeGraph::OnEvent(YGraphEditor& editor, const YControlEvent& event)
{
    // A graph that cannot be mapped has no pixels to hit or values to take.
    if (m_envelope == nullptr || !IsMapped())
        return false;
    const YPoint origin = editor.GetOrigin();
    // From here on positions are relative to the editor. They can be negative or beyond its size,
    // and only a left press and a double click insist on being inside.
    const YPoint p{event.x - origin.x, event.y - origin.y};
    const YSize size = editor.GetCurrentSize();
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        // The tree is locked before the handlers take the synchronizer; keep this order in every
        // handler that needs both, or two threads could block each other.
        YTreeLocker tree(&editor, YERWLock::Write);
        return OnLeftPress(editor, event, p, inside);
    }
    case YControlEvent::RightPress:
    {
        // Without Ctrl the press is left alone, since the point menu opens on the release.
        if ((event.modifiers & CtrlKey) == 0)
            return false;
        YTreeLocker tree(&editor, YERWLock::Write);
        // Passing the pointer as its own previous position covers just a narrow strip; lastPointer
        // then lets the next move continue from here.
        ErasePoints(editor, p.x, p.y, p.x);
        lastPointer = p;
        return true;
    }
    case YControlEvent::MiddlePress:
        DrawAt(editor, p.x, p.y, p.x);
        lastPointer = p;
        return true;
    case YControlEvent::LeftRelease:
    {
        YTreeLocker tree(&editor, YERWLock::Write);
        return OnLeftRelease(editor, event);
    }
    case YControlEvent::RightRelease:
        return OnRightRelease(editor, event, p);
    case YControlEvent::MiddleRelease:
        return PostPending();
    case YControlEvent::LeftDoubleClick:
    {
        YTreeLocker tree(&editor, YERWLock::Write);
        return OnDoubleClick(editor, p, inside);
    }
    case YControlEvent::MouseMove:
    {
        YTreeLocker tree(&editor, YERWLock::Write);
        return OnMove(editor, event, p);
    }
    case YControlEvent::Wheel:
        return OnWheel(editor, event, p);
    case YControlEvent::KeyRelease:
        return OnKeyRelease(editor, event);
    default:
        return false;
    }
}

bool YEnvelopeGraph::PostPending()
{
    if (!HasFlag(ChangePending))
        return false;
    // The flag is cleared before posting, so a change recorded while the events go out isn't lost.
    SetFlag(ChangePending, false);
    NotifyChanged();
    return true;
}

bool YEnvelopeGraph::OnLeftPress(YGraphEditor& editor, const YControlEvent& event, YPoint p,
                                 bool inside)
{
    // In deferred mode this forgets a change left over from an earlier gesture.
    NotifyChange(false);
    SetFlag(Dragging, false);
    if (!inside)
        return false;
    // Dragging stays off while drawing; OnMove recognises the gesture by the button and key bits
    // instead.
    if ((event.modifiers & CtrlKey) != 0 || m_envelope->DrawingMode != 0)
    {
        DrawAt(editor, p.x, p.y, p.x);
        lastPointer = p;
        return true;
    }
    YSynchronizerLocker locked(synchronizer);
    SetFlag(Dragging, true);
    lastPointer = p;
    const YEnvelope::PointList& points = m_envelope->Points;
    // Targets are tried from the smallest to the widest: point, curvature circle, smoothing
    // controller, line, empty space. A locked target is passed over and the next kind gets its
    // chance. GetCursor tries the same order, so the cursor announces what a press will grab.
    const int32_t hit = HitTestPoint(p.x, p.y);
    if (hit >= 0 && !IsFixedInBoth(*points[hit]) && !IsLocked(*points[hit]))
    {
        // The whole selection moves only when the hit point belongs to it and isn't alone in it.
        dragMode =
            IsSelected(*points[hit]) && m_envelope->CountSelected() > 1 ? DragSelection : DragPoint;
        dragIndex = hit;
        return true;
    }
    const int32_t circle = HitTestCurvatureCircle(p.x, p.y);
    if (circle >= 0 && !IsLocked(*points[circle]))
    {
        dragMode = DragCurvature;
        dragIndex = circle;
        return true;
    }
    bool left = false;
    const int32_t smoothing = HitTestSmoothingController(p.x, p.y, left);
    if (smoothing >= 0 && !IsLocked(*points[smoothing]))
    {
        dragMode = left ? DragSmoothingLeft : DragSmoothingRight;
        dragIndex = smoothing;
        return true;
    }
    const int32_t line = HitTestLine(p.x, p.y);
    if (line >= 0 && !IsLocked(*points[line]) && !IsLocked(*points[line + 1]))
    {
        dragMode = DragLine;
        // The ends are kept as pointers because validation during the drag may shift their
        // indices.
        segmentA = points[line];
        segmentB = points[line + 1];
        return true;
    }
    dragMode = DragRectangle;
    // Both corners start at the pointer, so a click without movement gives a rectangle of no size.
    selection[0] = selection[2] = ValueX(p.x);
    selection[1] = selection[3] = ValueY(p.y);
    // Shift keeps the earlier selection, here and again in OnLeftRelease, so that the rectangle
    // adds to it.
    if ((event.modifiers & ShiftKey) == 0)
        m_envelope->DeselectAll();
    editor.Invalidate();
    return true;
}

bool YEnvelopeGraph::OnMove(YGraphEditor& editor, const YControlEvent& event, YPoint p)
{
    if (HasFlag(Dragging))
    {
        switch (dragMode)
        {
        case DragRectangle:
            selection[2] = ValueX(p.x);
            selection[3] = ValueY(p.y);
            editor.Invalidate();
            break;
        case DragPoint:
        case DragSelection:
            MovePoints(editor, event, p);
            break;
        case DragCurvature:
            MoveCurvature(p);
            break;
        case DragLine:
            MoveLine(editor, event, p);
            break;
        default:
            MoveSmoothing(p);
            break;
        }
        // A rectangle changes no point until the release, so it is no change of the envelope.
        if (dragMode != DragRectangle)
        {
            NotifyChange(true);
            editor.Invalidate();
        }
        // Must come after the step, because fine movement and relative curvature measure from the
        // previous position.
        lastPointer = p;
        return true;
    }
    const uint8_t keys = event.modifiers;
    // Outside a drag, drawing goes on while the middle button is held, or the left one with Ctrl
    // or in drawing mode. The previous x lets a fast move cover the columns it jumped over.
    if ((keys & MiddleButton) != 0 ||
        ((keys & LeftButton) != 0 && (m_envelope->DrawingMode != 0 || (keys & CtrlKey) != 0)))
        DrawAt(editor, p.x, p.y, lastPointer.x);
    else if ((keys & CtrlKey) != 0 && (keys & RightButton) != 0)
        ErasePoints(editor, p.x, p.y, lastPointer.x);
    lastPointer = p;
    return true;
}

void YEnvelopeGraph::MovePoints(YGraphEditor& editor, const YControlEvent& event, YPoint p)
{
    YSynchronizerLocker locked(synchronizer);
    YEnvelope& envelope = *m_envelope;
    // Validation may have removed the dragged point; the drag then waits for the release.
    if (dragIndex < 0 || dragIndex >= envelope.Points.Count())
        return;
    Point* dragged = envelope.Points[dragIndex];
    if (IsFixedInBoth(*dragged) || IsLocked(*dragged))
        return;
    const bool fine = (event.modifiers & ShiftKey) != 0;
    auto isMoved = [&](const Point& point, uint8_t fixedFlag)
    {
        // A single drag moves the grabbed point whether or not it is selected; a group drag moves
        // the selected ones. The flag is tested per axis, so a member fixed in x still follows in
        // y.
        const bool included = dragMode == DragPoint ? &point == dragged : IsSelected(point);
        return included && (point.Flags & fixedFlag) == 0 && !IsLocked(point);
    };
    // Validation parts two points at one x by moving the earlier 1e-10 left, and deletes it
    // when that leaves the range; a moved point that meets the point after it is put 1e-10
    // before that point. So the moved points keep their spacing and stop as a group: when the
    // leftmost of them meets MinX, 2e-10 short of it when a free point stands before it,
    // which they would push out; and when the rightmost meets MaxX, or 1e-10 before the
    // point after it.
    int32_t leftmost = -1, rightmost = -1;
    for (int32_t i = 0; i < envelope.Points.Count(); ++i)
        if (isMoved(*envelope.Points[i], YEnvelope::FixedX))
        {
            // For equal x the first point counts as leftmost and the last as rightmost, so that
            // the neighbours looked up below lie outside a run of moved points at one x.
            const double x = envelope.Points[i]->X;
            if (leftmost < 0 || x < envelope.Points[leftmost]->X)
                leftmost = i;
            if (rightmost < 0 || x >= envelope.Points[rightmost]->X)
                rightmost = i;
        }
    double leastDeltaX = -std::numeric_limits<double>::infinity();
    double greatestDeltaX = std::numeric_limits<double>::infinity();
    if (leftmost >= 0)
    {
        const Point* before = leftmost > 0 ? envelope.Points[leftmost - 1] : nullptr;
        const bool pushes = before != nullptr && (before->Flags & YEnvelope::FixedX) == 0 &&
                            !IsLocked(*before);
        // With MinX 0 and the leftmost point at 3 the group may move by -3 at most, or by 2e-10
        // less when a free point stands before it.
        leastDeltaX = envelope.MinX + (pushes ? 2e-10 : 0.0) - envelope.Points[leftmost]->X;
        // Never below zero: closer than 1e-10 to the point after it (a range too narrow to
        // part them), the group would be sent left, out of the range, and squeezed at MinX.
        const bool last = rightmost + 1 == envelope.Points.Count();
        // With the rightmost point at 4 and the next one at 5 the group may move by 1 less 1e-10.
        greatestDeltaX = std::max(
            0.0, (last ? envelope.MaxX : envelope.Points[rightmost + 1]->X - 1e-10) -
                     envelope.Points[rightmost]->X);
    }
    auto moveAxis = [&](double Point::*axis, uint8_t fixedFlag, double lo, double hi,
                        double fineDelta, double target)
    {
        // The dragged point sets the distance for all, so nothing moves along an axis in which it
        // is fixed.
        if ((dragged->Flags & fixedFlag) != 0)
            return;
        double delta = fine ? fineDelta : target - dragged->*axis;
        // Limits where the dragged point would land and turns that back into a distance; a NaN
        // target falls back to the current position and so to no movement. In x the group's own
        // limits then narrow the distance further.
        delta = Clamp(dragged->*axis + delta, lo, hi, dragged->*axis) - dragged->*axis;
        if (axis == &Point::X)
            delta = std::min(std::max(delta, leastDeltaX), greatestDeltaX);
        for (Point* moved : envelope.Points)
            if (isMoved(*moved, fixedFlag))
                moved->*axis += delta;
        if (fine)
            NotifyChange(true);
    };
    double targetX = ValueX(p.x), targetY = ValueY(p.y);
    // Fine movement ignores the grid, whose steps would swallow such small distances.
    if (!fine && envelope.SnapToGridX != 0)
        targetX = SnapX(editor, targetX);
    if (!fine && envelope.SnapToGridY != 0)
        targetY = SnapY(editor, targetY);
    // Fine movement takes a ten-thousandth of the range per pixel: 10 pixels over a range of 1
    // move the points by 0.001.
    moveAxis(&Point::X, YEnvelope::FixedX, envelope.MinX, envelope.MaxX,
             (p.x - lastPointer.x) * 0.0001 * (envelope.MaxX - envelope.MinX), targetX);
    // The y difference is reversed because pixel rows grow downwards while values grow upwards.
    moveAxis(&Point::Y, YEnvelope::FixedY, envelope.MinY, envelope.MaxY,
             (lastPointer.y - p.y) * 0.0001 * (envelope.MaxY - envelope.MinY), targetY);
    envelope.Validate();
    // Validation can shift the list or delete the dragged point. When it is gone the index becomes
    // -1 and later moves do nothing.
    dragIndex = IndexOfPoint(envelope, dragged);
}

void YEnvelopeGraph::MoveCurvature(YPoint p)
{
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    if (dragIndex < 0 || dragIndex + 1 >= points.Count())
        return;
    Point& a = *points[dragIndex];
    const Point& b = *points[dragIndex + 1];
    const uint8_t properties = YEnvelope::PointTypeProperties(a.Type);
    if ((properties & YEnvelope::HandleOnCurve) == 0)
    {
        // Inverse of the position in CirclePosition: ends at 2 and 6 with the pointer at 5 give 2
        // * 3 / 4 - 1 = 0.5.
        if ((properties & YEnvelope::UsesCurvatureX) != 0)
            a.CurvatureX = 2 * (ValueX(p.x) - a.X) / (b.X - a.X) - 1;
        if ((properties & YEnvelope::UsesCurvatureY) != 0)
            a.CurvatureY = 2 * (ValueY(p.y) - a.Y) / (b.Y - a.Y) - 1;
    }
    else
    {
        // A handle on the curve has no direct inverse here, so the pointer's movement is added up
        // instead: 0.005 per pixel, 400 pixels for the whole way from -1 to 1.
        if ((properties & YEnvelope::UsesCurvatureX) != 0)
            a.CurvatureX += (lastPointer.x - p.x) * 0.005;
        if ((properties & YEnvelope::UsesCurvatureY) != 0)
        {
            const double d = lastPointer.y - p.y;
            // The sign depends on the slope. On a rising segment, moving the pointer up by 20
            // pixels lowers CurvatureY by 0.1; on a falling or level one it raises it by 0.1.
            a.CurvatureY += (a.Y < b.Y ? -d : d) * 0.005;
        }
    }
    // Also catches the divisions above when both ends share an x or a y: an infinite result goes
    // to the nearer bound and NaN to -1.
    a.CurvatureX = Clamp(a.CurvatureX, -1, 1, -1);
    a.CurvatureY = Clamp(a.CurvatureY, -1, 1, -1);
}

void YEnvelopeGraph::MoveLine(YGraphEditor& editor, const YControlEvent& event, YPoint p)
{
    YSynchronizerLocker locked(synchronizer);
    YEnvelope& envelope = *m_envelope;
    // The ends are taken at the press; one that has gone since is not touched.
    if (IndexOfPoint(envelope, segmentA) < 0 || IndexOfPoint(envelope, segmentB) < 0)
        return;
    double delta = 0;
    if ((event.modifiers & CtrlKey) != 0)
        delta = (envelope.MaxY - envelope.MinY) * (lastPointer.y - p.y) * 0.0001;
    else
    {
        double tx = ValueX(p.x), ty = ValueY(p.y);
        if (envelope.SnapToGridX != 0)
            tx = SnapX(editor, tx);
        if (envelope.SnapToGridY != 0)
            ty = SnapY(editor, ty);
        // Measured afresh from the envelope on each move, so rounding doesn't add up. If the line
        // is at 0.4 under the pointer and the pointer at 0.55, both ends rise by 0.15. GetValueAt
        // reads the envelope as it is now, whereas computer still holds the last paint.
        delta = ty - envelope.GetValueAt(tx);
    }
    for (Point* end : {segmentA, segmentB})
    {
        // An end that is fixed in y or locked stays, and the line then tilts instead of shifting.
        if ((end->Flags & YEnvelope::FixedY) == 0 && !IsLocked(*end))
            end->Y += delta;
    }
    envelope.Validate();
}

void YEnvelopeGraph::MoveSmoothing(YPoint p)
{
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    if (dragIndex < 0 || dragIndex >= points.Count())
        return;
    Point& point = *points[dragIndex];
    double left = point.X, right = point.X;
    m_envelope->GetSmoothingRange(dragIndex, left, right);
    const double bound = dragMode == DragSmoothingLeft ? left : right;
    // The share of the way from the point to its bound, the inverse of the bars in PaintHandles:
    // point 4, bound 2 and pointer 3 give 0.5. A pointer on the wrong side gives a negative share
    // and so 0, as does 0/0 when the bound is the point itself.
    const double s = Clamp((ValueX(p.x) - point.X) / (bound - point.X), 0, 1, 0);
    if (dragMode == DragSmoothingLeft)
        point.SmoothX1 = s;
    else
        point.SmoothX2 = s;
    // Locked sides stay equal whichever one is dragged.
    if ((point.Flags & YEnvelope::LockSides) != 0)
        point.SmoothX1 = point.SmoothX2 = s;
}

bool YEnvelopeGraph::OnLeftRelease(YGraphEditor& editor, const YControlEvent& event)
{
    bool handled = false;
    if (HasFlag(Dragging))
    {
        SetFlag(Dragging, false);
        if (dragMode == DragRectangle)
        {
            YSynchronizerLocker locked(synchronizer);
            if ((event.modifiers & ShiftKey) == 0)
                m_envelope->DeselectAll();
            // The rectangle may have been dragged in any direction, so its corners are sorted
            // first.
            const double x0 = std::min(selection[0], selection[2]) - 1e-50;
            const double x1 = std::max(selection[0], selection[2]) + 1e-50;
            const double y0 = std::min(selection[1], selection[3]) - 1e-50;
            const double y1 = std::max(selection[1], selection[3]) + 1e-50;
            for (Point* point : m_envelope->Points)
            {
                if (point->X >= x0 && point->X <= x1 && point->Y >= y0 && point->Y <= y1)
                    point->Flags |= YEnvelope::Selected;
            }
            editor.Invalidate();
        }
        handled = true;
    }
    // PostPending has to stand first: after a true handled it would be skipped and the change
    // never sent.
    return PostPending() || handled;
}

bool YEnvelopeGraph::OnDoubleClick(YGraphEditor& editor, YPoint p, bool inside)
{
    if (!inside)
        return false;
    // Where no point may be deleted, because none is hit, it is fixed or locked, or too few are
    // left, the double click goes on to the other targets.
    if (DeletePointAt(editor, p.x, p.y))
        return true;
    {
        YSynchronizerLocker locked(synchronizer);
        const YEnvelope::PointList& points = m_envelope->Points;
        const int32_t circle = HitTestCurvatureCircle(p.x, p.y);
        bool left = false;
        // An unlocked circle takes precedence over a controller beneath it.
        const int32_t smoothing = circle >= 0 && !IsLocked(*points[circle])
                                      ? -1
                                      : HitTestSmoothingController(p.x, p.y, left);
        if (circle >= 0 && !IsLocked(*points[circle]))
            points[circle]->CurvatureX = points[circle]->CurvatureY = 0;
        else if (smoothing >= 0 && !IsLocked(*points[smoothing]))
            points[smoothing]->SmoothX1 = points[smoothing]->SmoothX2 = 0;
        else
        {
            m_envelope->DeselectAll();
            dragMode = DragPoint;
            // Set before AddPoint, which clears the flag again when the envelope is full.
            // Otherwise the drag lets the user place the new point while the button is still down.
            SetFlag(Dragging, true);
            AddPoint(editor, p.x, p.y, 0);
            lastPointer = p;
            return true;
        }
    }
    // Reached only after a curvature or smoothing reset; the other ways out have already repainted
    // and notified.
    editor.Invalidate();
    NotifyChanged();
    return true;
}

bool YEnvelopeGraph::OnWheel(YGraphEditor& editor, const YControlEvent& event, YPoint p)
{
    if (m_envelope->DrawingMode != 0)
        return false;
    {
        YSynchronizerLocker locked(synchronizer);
        bool left = false;
        const int32_t hit = HitTestSmoothingController(p.x, p.y, left);
        if (hit < 0)
            return false;
        const YEnvelope::PointList& points = m_envelope->Points;
        const Point* hitPoint = points[hit];
        // One notch changes smoothing by 0.05, so a delta of 240 adds 0.1.
        const double change = 0.05 * WheelSteps(event.extra);
        for (Point* point : points)
        {
            // Over a selected point the wheel changes the whole selection, over another one just
            // that point.
            if (IsSelected(*hitPoint) ? !IsSelected(*point) : point != hitPoint)
                continue;
            point->SmoothX1 = Clamp(point->SmoothX1 + change, 0, 1, 0);
            point->SmoothX2 = (point->Flags & YEnvelope::LockSides) != 0
                                  ? point->SmoothX1
                                  : Clamp(point->SmoothX2 + change, 0, 1, 0);
        }
    }
    // Posted directly, because no button release follows a wheel turn to send a pending change.
    NotifyChanged();
    editor.Invalidate();
    return true;
}

bool YEnvelopeGraph::OnKeyRelease(YGraphEditor& editor, const YControlEvent& event)
{
    if (event.key == DeleteKey)
    {
        {
            YSynchronizerLocker locked(synchronizer);
            // With nothing selected the key counts as unhandled.
            if (m_envelope->CountSelected() == 0)
                return false;
            m_envelope->DeleteSelected();
        }
        NotifyChanged();
        editor.Invalidate();
        return true;
    }
    if (event.key == AKey && (event.modifiers & CtrlKey) != 0)
    {
        {
            YSynchronizerLocker locked(synchronizer);
            m_envelope->SelectAll();
        }
        // Selecting isn't a change of the envelope, so it only repaints.
        editor.Invalidate();
        return true;
    }
    return false;
}

bool YEnvelopeGraph::OnRightRelease(YGraphEditor& editor, const YControlEvent& event, YPoint p)
{
    // With Ctrl held this release ends an erasing gesture, so the pending change is sent and no
    // menu opens.
    if ((event.modifiers & (ShiftKey | CtrlKey)) != 0)
        return PostPending();
    YList<Point*> listed;
    // Inserting is offered everywhere except on an existing point.
    bool offerInsert = true;
    {
        YSynchronizerLocker locked(synchronizer);
        const YEnvelope::PointList& points = m_envelope->Points;
        int32_t hit = -1;
        bool left = false;
        if (m_envelope->DrawingMode != 0)
            GetMenuPoints(listed);
        else if ((hit = HitTestPoint(p.x, p.y)) >= 0)
        {
            offerInsert = false;
            if (IsSelected(*points[hit]) && m_envelope->CountSelected() > 1)
            {
                for (Point* point : points)
                    if (IsSelected(*point))
                        listed.Add(point);
            }
            else
                listed.Add(points[hit]);
        }
        else if ((hit = HitTestCurvatureCircle(p.x, p.y)) >= 0)
            listed.Add(points[hit]);
        else if ((hit = HitTestSmoothingController(p.x, p.y, left)) >= 0)
            listed.Add(points[hit]);
        else if ((hit = HitTestLine(p.x, p.y)) >= 0)
        {
            // A line has settings at both ends, so both points are listed.
            listed.Add(points[hit]);
            listed.Add(points[hit + 1]);
        }
        else
            GetMenuPoints(listed);
    }
    // Called after the block above has released the synchronizer, so the lock isn't held here
    // while the menu is set up.
    RunMenu(editor, p, listed, offerInsert);
    return true;
}

void YEnvelopeGraph::GetMenuPoints(YList<Point*>& listed)
{
    YSynchronizerLocker locked(synchronizer);
    const bool any = m_envelope->CountSelected() > 0;
    // Points are appended; what the list already holds stays.
    for (Point* point : m_envelope->Points)
        if (!any || IsSelected(*point))
            listed.Add(point);
}

// --- Adding, drawing, erasing, deleting

void YEnvelopeGraph::AddPoint(YGraphEditor& editor, int32_t x, int32_t y, int32_t direction)
{
    if (m_envelope == nullptr || !IsMapped())
        return;
    if (m_envelope->Points.Count() >= maxPoints)
    {
        // Ends the drag that OnDoubleClick began, which would otherwise move whichever point
        // dragIndex last named.
        SetFlag(Dragging, false);
        return;
    }
    {
        YSynchronizerLocker locked(synchronizer);
        YEnvelope& envelope = *m_envelope;
        YEnvelope::PointList& points = envelope.Points;
        double vx = ValueX(x), vy = ValueY(y);
        if (envelope.SnapToGridX != 0)
            vx = SnapX(editor, vx);
        if (envelope.SnapToGridY != 0)
            vy = SnapY(editor, vy);
        // Counts the points not right of the new one, so it goes behind those at the same x: 0, 2,
        // 2, 5 and vx 2 give index 3. This relies on the list being sorted by x.
        int32_t index = 0;
        for (const Point* point : points)
            index += point->X <= vx ? 1 : 0;
        Point* added = new Point(vx, vy);
        added->Type = YEnvelope::Mode2;
        added->Flags = YEnvelope::LockSides | YEnvelope::Proportional;
        // The new point takes after the one before it, or after the first point when it goes to
        // the front. In an empty envelope the defaults above remain.
        const Point* model =
            index > 0 ? points[index - 1] : (points.IsEmpty() ? nullptr : points[0]);
        if (model != nullptr)
        {
            added->Type = model->Type;
            added->SmoothingType = model->SmoothingType;
            // Copies just these two flags, so the new point doesn't start out selected, locked or
            // fixed.
            added->Flags = model->Flags & (YEnvelope::LockSides | YEnvelope::Proportional);
        }
        points.InsertAt(index, added);
        envelope.Validate();
        // Validation may move or delete the new point, so its index is looked up again and can be
        // -1.
        dragIndex = IndexOfPoint(envelope, added);

        // Drawing leaves out a neighbour that lies within half a pixel of the straight line
        // from the point beyond it to the pointer.
        auto nearLine = [&](const Point& a, const Point& b)
        {
            const double ax = PixelX(a.X), ay = PixelY(a.Y);
            // A vertical line has no slope to divide by, so nothing is left out.
            if (x - ax == 0.0)
                return false;
            // Compares b with the line at b's own column. With a at 0, 0 and the pointer at 10, 10
            // the line has height 5 at column 5; a point there at 5.3 is 0.3 off and is dropped.
            return std::fabs(ay + (PixelX(b.X) - ax) / (x - ax) * (y - ay) - PixelY(b.Y)) < 0.5;
        };
        auto removable = [](const Point& p) { return !IsFixed(p) && !IsLocked(p); };
        const int32_t at = dragIndex;
        // direction is previousX - x, so a negative one means the pointer went right and the
        // neighbour to thin is on the left. The bounds on at spare the first and last points, and
        // direction 0, as from a double click, thins nothing.
        if (at >= 0 && direction < 0 && at > 1 && removable(*points[at - 1]) &&
            nearLine(*points[at - 2], *points[at - 1]))
        {
            points.RemoveAt(at - 1);
            dragIndex = at - 1;
        }
        else if (at >= 0 && direction > 0 && at < points.Count() - 2 &&
                 removable(*points[at + 1]) && nearLine(*points[at + 2], *points[at + 1]))
            points.RemoveAt(at + 1);
    }
    editor.Invalidate();
    NotifyChange(true);
}

void YEnvelopeGraph::DrawAt(YGraphEditor& editor, int32_t x, int32_t y, int32_t previousX)
{
    // Becomes true when an existing point takes the drawn height, in which case no new point is
    // added.
    bool held = false;
    {
        YSynchronizerLocker locked(synchronizer);
        YEnvelope& envelope = *m_envelope;
        YEnvelope::PointList& points = envelope.Points;
        // Covers the columns crossed since the previous event plus 3 ahead, without the previous
        // column, so the point just drawn there survives. From 10 to 20 it is 11..23, from 20 to
        // 10 it is 7..19, and a press at 10 covers 7..13.
        int64_t from = 0, to = 0;
        if (previousX < x)
            from = int64_t(previousX) + 1, to = int64_t(x) + 3;
        else if (previousX == x)
            from = int64_t(x) - 3, to = int64_t(x) + 3;
        else
            from = int64_t(x) - 3, to = int64_t(previousX) - 1;
        const bool snapX = envelope.SnapToGridX != 0;
        if (snapX)
        {
            // Extends the strip to the grid positions, with a pixel to spare on each side for
            // truncation, so that points sitting on the grid are found.
            from = Truncate(PixelX(SnapX(editor, ValueX(double(from))))) - 1;
            to = Truncate(PixelX(SnapX(editor, ValueX(double(to))))) + 1;
        }
        const int64_t lo = Round(PixelX(envelope.MinX)), hi = Round(PixelX(envelope.MaxX));
        from = std::clamp(from, lo, hi);
        to = std::clamp(to, lo, hi);
        double vy = ValueY(y);
        if (envelope.SnapToGridY != 0)
            vy = SnapY(editor, vy);
        // Runs backwards so that removing a point doesn't shift those still to be visited.
        for (int32_t i = points.Count() - 1; i >= 0; --i)
        {
            Point& point = *points[i];
            const int64_t px = Truncate(PixelX(point.X));
            if (px < from || px > to)
                continue;
            // Free points under the strip are replaced by the new one. Fixed or locked points, and
            // all points when x snaps to the grid, stay and take the pointer's height unless y is
            // fixed.
            if (!IsFixed(point) && !IsLocked(point) && !snapX)
                points.RemoveAt(i);
            else
            {
                if ((point.Flags & YEnvelope::FixedY) == 0)
                    point.Y = vy;
                held = true;
            }
        }
        envelope.Validate();
        for (int32_t i = points.Count() - 1; i > 0; --i)
        {
            const Point& point = *points[i];
            const Point& before = *points[i - 1];
            // Of two points at one place the later goes, or the earlier if the later is fixed; two
            // fixed ones both stay.
            if (std::fabs(point.X - before.X) < 1e-50 && std::fabs(point.Y - before.Y) < 1e-50)
            {
                if (!IsFixed(point))
                    points.RemoveAt(i);
                else if (!IsFixed(before))
                    points.RemoveAt(i - 1);
            }
        }
    }
    NotifyChange(true);
    editor.Invalidate();
    // The synchronizer is free again here, and AddPoint takes it for itself.
    if (!held && m_envelope->Points.Count() < maxPoints)
        AddPoint(editor, x, y, previousX - x);
}

void YEnvelopeGraph::ErasePoints(YGraphEditor& editor, int32_t x, int32_t, int32_t previousX)
{
    {
        YSynchronizerLocker locked(synchronizer);
        YEnvelope::PointList& points = m_envelope->Points;
        // Erasing goes by column alone and ignores the pointer's height. A press at 10 covers
        // 10..13, while moves cover the same strips as in DrawAt.
        int64_t from = 0, to = 0;
        if (previousX < x)
            from = int64_t(previousX) + 1, to = int64_t(x) + 3;
        else if (previousX == x)
            from = x, to = int64_t(x) + 3;
        else
            from = int64_t(x) - 3, to = int64_t(previousX) - 1;
        for (int32_t i = points.Count() - 1; i >= 0; --i)
        {
            const Point& point = *points[i];
            const int64_t px = Truncate(PixelX(point.X));
            // Fixed and locked points survive the eraser.
            if (px >= from && px <= to && !IsFixed(point) && !IsLocked(point))
            {
                points.RemoveAt(i);
                NotifyChange(true);
            }
        }
        m_envelope->Validate();
    }
    editor.Invalidate();
}

bool YEnvelopeGraph::DeletePointAt(YGraphEditor& editor, int32_t x, int32_t y)
{
    if (m_envelope->Points.Count() <= minPoints)
        return false;
    {
        YSynchronizerLocker locked(synchronizer);
        // The hit is stored in dragIndex, so a miss leaves -1 there.
        dragIndex = HitTestPoint(x, y);
        if (dragIndex < 0 || IsFixed(*m_envelope->Points[dragIndex]) ||
            IsLocked(*m_envelope->Points[dragIndex]))
            return false;
        m_envelope->Points.RemoveAt(dragIndex);
        NotifyChange(true);
        // Runs while the lock is still held, so no other holder of the synchronizer sees the list
        // before it is validated.
        m_envelope->Validate();
    }
    editor.Invalidate();
    return true;
}

// --- The cursor

int32_t YEnvelopeGraph::GetCursor(YGraphEditor& editor, YPoint point)
{
    // During a drag the cursor follows the grabbed target, whatever now lies under the pointer.
    if (HasFlag(Dragging))
    {
        switch (dragMode)
        {
        case DragRectangle:
            return CursorArrow;
        case DragPoint:
        case DragSelection:
            return CursorMove;
        case DragCurvature:
            return CursorLink;
        case DragLine:
            return CursorUpDown;
        default:
            return CursorLeftRight;
        }
    }
    const uint8_t keys = editor.GetModifierKeys();
    // Returns -1, no cursor of its own, while Alt is held or when there is nothing on screen to
    // hit.
    if ((keys & AltKey) != 0 || m_envelope == nullptr || !IsMapped())
        return -1;
    if (m_envelope->DrawingMode != 0)
        return CursorPen;
    const YPoint origin = editor.GetOrigin();
    const int32_t x = point.x - origin.x, y = point.y - origin.y;
    YSynchronizerLocker locked(synchronizer);
    const YEnvelope::PointList& points = m_envelope->Points;
    int32_t hit = HitTestPoint(x, y);
    if (hit >= 0 && !IsFixedInBoth(*points[hit]) && !IsLocked(*points[hit]))
        return CursorMove;
    hit = HitTestCurvatureCircle(x, y);
    if (hit >= 0 && !IsLocked(*points[hit]))
        return CursorLink;
    bool left = false;
    hit = HitTestSmoothingController(x, y, left);
    if (hit >= 0 && !IsLocked(*points[hit]))
        return CursorLeftRight;
    hit = HitTestLine(x, y);
    if (hit >= 0 && !IsLocked(*points[hit]) && !IsLocked(*points[hit + 1]))
        return CursorUpDown;
    return (keys & CtrlKey) != 0 ? CursorPen : CursorArrow;
}
