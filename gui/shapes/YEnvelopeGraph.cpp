/*
 * Paints an envelope in its graph editor and holds the ownership, mapping, state and notification
 * code around it. Painting copies the envelope under the synchronizer, compiles the copy and draws
 * curve, fill and handles from that copy with the lock released. The compiled curve stays in
 * computer, where the hit tests and the on-curve handles read it until the next paint. Edits leave
 * through NotifyChange, which posts both events at once or only records that a change is pending.
 */
#include "gui/shapes/YEnvelopeGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/YXMLArchive.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YFormat.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YClipScope.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/help/YHelpTexts.h"
#include "values/YValueText.h"

namespace
{
// Flags after construction: enabled, visible, the fill, immediate notification, an own
// envelope, and the three bits the graph carries without reading them.
constexpr uint32_t InitialFlags =
    YEnvelopeGraph::Enabled | YEnvelopeGraph::Visible | YEnvelopeGraph::FillUnderCurve | (1u << 6) |
    (1u << 8) | (1u << 9) | YEnvelopeGraph::NotifyImmediately | YEnvelopeGraph::OwnsEnvelope;

// Gives pixel 0 when YGraphPixel::Round reports that the value has no pixel.
int32_t Round(double value)
{
    int32_t pixel = 0;
    return YGraphPixel::Round(value, pixel) ? pixel : 0;
}

YRectangle Intersect(const YRectangle& a, const YRectangle& b)
{
    return YRectangle{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
}

} // namespace

// Compares addresses and never reads through point, so MoveLine can ask about a segment end that
// may have left the list.
int32_t IndexOfPoint(const YEnvelope& envelope, const YEnvelope::Point* point) noexcept
{
    for (int32_t i = 0; i < envelope.Points.Count(); ++i)
        if (envelope.Points[i] == point)
            return i;
    return -1;
}

namespace
{
bool IsUsableUnitCount(int32_t units)
{
    return units >= 3 && units <= 100;
}
} // namespace

// Colours derived once per paint from the graph's own colour, shared by the curve, the fill and
// the handles.
struct YEnvelopeGraph::Colours
{
    YColor c200, c100, dark, circleFill;
    int32_t alpha = 255;
};

YEnvelopeGraph::YEnvelopeGraph()
{
    SetFlags(InitialFlags);
    m_envelope = new YEnvelope();
    xUnits.SetRange(0, 10, 1);
    yUnits.SetRange(0, 10, 1);
    // Compiled at once so that computer holds a curve even before the first paint.
    computer.Compile(*m_envelope);
}

YEnvelopeGraph::~YEnvelopeGraph()
{
    FreeEnvelope();
}

void YEnvelopeGraph::FreeEnvelope()
{
    // OwnsEnvelope keeps its value here, so a caller that goes on using the graph must set the
    // flag again, as AttachEnvelope does.
    if (HasFlag(OwnsEnvelope))
        delete m_envelope;
    m_envelope = nullptr;
}

void YEnvelopeGraph::AttachEnvelope(YEnvelope* envelope, bool own)
{
    // Attaching the envelope already shown frees nothing and only changes who owns it: with own
    // false, the graph hands it over to the caller.
    if (envelope != m_envelope)
        FreeEnvelope();
    m_envelope = envelope;
    SetFlag(OwnsEnvelope, own && envelope != nullptr);
    // A drag refers to points of the earlier list by index or pointer, so it can't go on in
    // another envelope.
    SetFlag(Dragging, false);
}

void YEnvelopeGraph::GetRanges(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    if (m_envelope == nullptr)
    {
        xmin = ymin = 0.0;
        xmax = ymax = 1.0;
        return;
    }
    xmin = m_envelope->MinX;
    xmax = m_envelope->MaxX;
    ymin = m_envelope->MinY;
    ymax = m_envelope->MaxY;
}

bool YEnvelopeGraph::IsMapped() const noexcept
{
    // Converting between pixels and values needs finite scales and ranges that increase, so
    // painting, event handling and hit tests check this first. An extent of zero fails too.
    const YGraphMapping& m = mapping;
    return !m.IsEmpty() && std::isfinite(m.xmin) && std::isfinite(m.xmax) &&
           std::isfinite(m.ymin) && std::isfinite(m.ymax) && m.xmax > m.xmin && m.ymax > m.ymin &&
           std::isfinite(m.xScale) && std::isfinite(m.yScale) && std::isfinite(m.xStep) &&
           std::isfinite(m.yStep);
}

void YEnvelopeGraph::UpdateMapping(YGraphEditor& editor)
{
    YGraphWithRanges<YEnvelopeGraphBase>::UpdateMapping(editor);
    ApplyUnits(editor);
}

void YEnvelopeGraph::ApplyUnits(YGraphEditor& editor)
{
    if (m_envelope == nullptr)
        return;
    // The editor keeps the pointer to this graph's lock after the call, just as it keeps pointers
    // to xUnits and yUnits below, so the graph must stay alive while the editor uses them.
    if (editor.axisLock == nullptr)
        editor.axisLock = &lock;
    YSynchronizerLocker locked(editor.axisLock);
    const int32_t unitsX = m_envelope->OverrideUnitsX;
    const int32_t unitsY = m_envelope->OverrideUnitsY;
    if (IsUsableUnitCount(unitsX))
    {
        // Units count from 1: an override of 8 sets 1 to 8. A count of 2 or 101 is out of bounds
        // and clears the grid, which also removes one left by earlier settings.
        xUnits.SetRange(1, unitsX, 1);
        editor.bottomOverride = &xUnits;
    }
    else
        editor.bottomOverride = nullptr;
    if (IsUsableUnitCount(unitsY))
    {
        yUnits.SetRange(1, unitsY, 1);
        editor.leftOverride = &yUnits;
    }
    else
        editor.leftOverride = nullptr;
}

bool YEnvelopeGraph::StoreState(YXMLItem& element)
{
    YSynchronizerLocker locked(synchronizer);
    // The archive's first field picks the direction: 1 writes the envelope into the element, 0 in
    // RestoreState reads it back. Both need an attached envelope.
    m_envelope->Serialize(YXMLArchive{1, &element});
    return true;
}

void YEnvelopeGraph::RestoreState(YXMLItem& element)
{
    YSynchronizerLocker locked(synchronizer);
    // No change event is posted here; a caller that wants listeners to know must call
    // NotifyChanged itself.
    m_envelope->Serialize(YXMLArchive{0, &element});
}

void YEnvelopeGraph::NotifyChanged()
{
    YOnNotifyParams params;
    params.sender = this;
    onChange.Post(&YEventProcessor::GetGlobal(), params);
    onChange2.Post(&YEventProcessor::GetGlobal(), params);
}

void YEnvelopeGraph::GetHelpInfo(YXMLItem& help)
{
    YFillHelp(help, YHelpType::EnvelopeGraph);
}

void YEnvelopeGraph::NotifyChange(bool changed)
{
    // In immediate mode the events go out whatever changed says. In deferred mode the argument
    // overwrites the flag, so false forgets a pending change, and PostPending sends a recorded one
    // when the button is released.
    if (HasFlag(NotifyImmediately))
        NotifyChanged();
    else
        SetFlag(ChangePending, changed);
}

YString YEnvelopeGraph::PointText(YGraphEditor& editor, const YEnvelope::Point& point)
{
    if (pointToText != nullptr)
        return pointToText(*this, point);
    return editor.FormatPoint(YPointF{point.X, point.Y});
}

bool YEnvelopeGraph::CirclePosition(const YEnvelope& envelope, int32_t i, double& x, double& y)
{
    // The last point starts no segment and so has no circle.
    if (i < 0 || i + 1 >= envelope.Points.Count())
        return false;
    const YEnvelope::Point& a = *envelope.Points[i];
    const YEnvelope::Point& b = *envelope.Points[i + 1];
    const uint8_t properties = YEnvelope::PointTypeProperties(a.Type);
    if ((properties & (YEnvelope::UsesCurvatureX | YEnvelope::UsesCurvatureY)) == 0)
        return false;
    // Here the circle lies between the two ends by curvature: -1 is at a, 0 halfway, 1 at b. With
    // a.X 2, b.X 6 and CurvatureX 0.5 it is (0.5 * 2 + 1.5 * 6) / 2 = 5. MoveCurvature inverts
    // this formula, so the two must change together.
    if ((properties & YEnvelope::HandleOnCurve) == 0)
    {
        x = ((1 - a.CurvatureX) * a.X + (1 + a.CurvatureX) * b.X) / 2;
        y = ((1 - a.CurvatureY) * a.Y + (1 + a.CurvatureY) * b.Y) / 2;
        return true;
    }
    // On a nearly vertical segment one x stands for many heights, so the curve isn't asked and the
    // circle goes halfway between the ends.
    if (std::fabs(a.X - b.X) < 1e-05)
    {
        x = a.X;
        y = (a.Y + b.Y) / 2;
        return true;
    }
    x = (a.X + b.X) / 2;
    // The height comes from computer, so that must have been compiled from the envelope passed in:
    // Paint does so just before the handles, and hit tests rely on the last paint.
    computer.Rewind(x);
    y = computer.Evaluate(x);
    return true;
}

void YEnvelopeGraph::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    if (m_envelope == nullptr || !IsMapped())
        return;
    YEnvelope shown;
    {
        YSynchronizerLocker locked(synchronizer);
        if (m_envelope->Points.IsEmpty())
            return;
        shown.Assign(*m_envelope);
        // The copy has point objects of its own, so the dragged line's ends are looked up in the
        // original while the lock is held. The indices then address the same points in shown.
        m_lineIndices[0] = IndexOfPoint(*m_envelope, segmentA);
        m_lineIndices[1] = IndexOfPoint(*m_envelope, segmentB);
    }
    computer.Compile(shown);

    Colours colours;
    const YColor c = GetColor(drawer);
    colours.alpha = c.alpha;
    colours.c200 = c.WithAlphaScaled(200);
    colours.c100 = c.WithAlphaScaled(100);
    colours.dark = colours.c100;
    {
        const int32_t m = std::max({c.red, c.green, c.blue});
        const int32_t k = m < 128 ? 0 : m - 128;
        // Lowers the brightest channel by 128 and the others in proportion, which keeps the hue:
        // 200, 100, 50 gives m 200, k 72 and the result 72, 36, 18. A colour with no channel above
        // 128 becomes black, and the test for m == 0 avoids a division by zero.
        auto scale = [&](uint8_t channel) { return uint8_t(m == 0 ? k : channel * k / m); };
        colours.dark.red = scale(c.red);
        colours.dark.green = scale(c.green);
        colours.dark.blue = scale(c.blue);
    }
    {
        uint8_t h = 0, s = 0, v = 0;
        colours.c200.ToHSV(h, s, v);
        // Inverting the brightness makes the circle's inside stand out from its outline: a value
        // of 200 becomes 55.
        colours.circleFill.SetHSV(h, s, uint8_t(255 - v));
        colours.circleFill.alpha = colours.c200.alpha;
    }

    const YRectangle savedClip = drawer.GetClipRectangle();
    const YRectangle& plot = editor.GetPlotArea();
    {
        YClipScope curveClip(drawer, plot);
        // Only columns being repainted are sampled, so sample k belongs to column sampleArea.left
        // + k.
        const YRectangle sampleArea = Intersect(savedClip, plot);
        const int32_t n = sampleArea.right - sampleArea.left + 1;
        std::vector<double> samples(size_t(std::max(n, 0)));
        if (n > 0)
        {
            const double x0 = ValueX(sampleArea.left);
            const double step = (ValueX(sampleArea.right) - x0) / n;
            // A single column has equal left and right values and hence a step of 0; one evaluated
            // value then fills the samples.
            if (step > 0)
                computer.RenderDouble(samples.data(), x0, step, n);
            else
            {
                computer.Rewind(x0);
                std::fill(samples.begin(), samples.end(), computer.Evaluate(x0));
            }
        }
        if (HasFlag(FillUnderCurve))
        {
            const int32_t base = Round(PixelY(fillBase));
            for (int32_t k = 0; k < n; ++k)
            {
                // Keeps the fill inside the envelope's range where the curve overshoots it. The
                // line itself isn't limited.
                const double value = std::clamp(samples[size_t(k)], shown.MinY, shown.MaxY);
                const int32_t top = Round(PixelY(value));
                const int32_t column = sampleArea.left + k;
                drawer.FillRectangleGradient(
                    YRectangle{column, std::min(top, base), column, std::max(top, base)},
                    colours.c100, colours.dark, 2, YColorOp::Alphablend);
            }
        }
        const bool enabled = HasFlag(Enabled);
        for (int32_t i = 0; i + 1 < shown.Points.Count() && n > 0; ++i)
        {
            const YEnvelope::Point& a = *shown.Points[i];
            const YEnvelope::Point& b = *shown.Points[i + 1];
            const int32_t start = Round(PixelX(a.X)), end = Round(PixelX(b.X));
            if (end < sampleArea.left || start >= plot.right)
                continue;
            const int32_t first = std::max(start, sampleArea.left);
            const int32_t last = std::min(end, sampleArea.right);
            if (first > last)
                continue;
            auto sampleAt = [&](int32_t column) {
                return YPointF{double(column), PixelY(samples[size_t(column - sampleArea.left)])};
            };
            // A segment cut by the repaint's edge starts from the curve there, not the point.
            if (enabled && first == start)
                drawer.MoveToF(YPointF{double(first), PixelY(a.Y)});
            else
                drawer.MoveToF(sampleAt(first));
            // A vertical segment has first equal to last, so this loop draws nothing and the
            // closing line to b makes the stroke.
            for (int32_t column = first + 1; column <= last; ++column)
                drawer.LineToF(sampleAt(column), colours.c200, YColorOp::Alphablend);
            if (enabled)
                drawer.LineToF(YPointF{PixelX(b.X), PixelY(b.Y)}, colours.c200,
                               YColorOp::Alphablend);
        }
    }
    // In drawing mode a press draws instead of grabbing, so no handles are shown.
    if (HasFlag(Enabled) && shown.DrawingMode == 0)
        PaintHandles(editor, drawer, shown, colours);
    drawer.SetClipRectangle(savedClip);
}

void YEnvelopeGraph::PaintHandles(YGraphEditor& editor, YDrawer& drawer, const YEnvelope& shown,
                                  const Colours& colours)
{
    const bool rectangle = HasFlag(Dragging) && dragMode == DragRectangle;
    double box[4] = {1, 1, 0, 0}; // x0, y0, x1, y1: empty unless a rectangle is drawn
    if (rectangle)
    {
        box[0] = std::min(selection[0], selection[2]);
        box[2] = std::max(selection[0], selection[2]);
        box[1] = std::min(selection[1], selection[3]);
        box[3] = std::max(selection[1], selection[3]);
    }
    const YColor green = YColor::FromRGBA(0, 255, 0, 255);
    const YColor red = YColor::FromRGBA(255, 0, 0, 255);
    {
        YClipScope handleClip(drawer, editor.GetOverlayArea());
        const int32_t count = shown.Points.Count();
        for (int32_t i = 0; i < count; ++i)
        {
            const YEnvelope::Point& p = *shown.Points[i];
            const int32_t px = Round(PixelX(p.X)), py = Round(PixelY(p.Y));
            // A lone point has no neighbour to smooth towards; HitTestSmoothingController also
            // asks for two points.
            if (count > 1)
            {
                double left = p.X, right = p.X;
                shown.GetSmoothingRange(i, left, right);
                const double s2 = (p.Flags & YEnvelope::LockSides) != 0 ? p.SmoothX1 : p.SmoothX2;
                // SmoothX1 is the share of the way from the point to the left bound: point 4,
                // bound 2 and 0.5 give 3. The bar reaches at least 8 pixels to each side so that
                // it can be grabbed at zero smoothing.
                const int32_t l =
                    std::min(Round(PixelX((1 - p.SmoothX1) * p.X + p.SmoothX1 * left)), px - 8);
                const int32_t r = std::max(Round(PixelX((1 - s2) * p.X + s2 * right)), px + 8);
                drawer.FillRectangle(YRectangle{l, py - 1, r, py + 1}, colours.c200,
                                     YColorOp::Alphablend);
                drawer.FillRectangle(YRectangle{l - 1, py - 5, l + 1, py + 5}, colours.c200,
                                     YColorOp::Alphablend);
                drawer.FillRectangle(YRectangle{r - 1, py - 5, r + 1, py + 5}, colours.c200,
                                     YColorOp::Alphablend);
            }
            // Shows during the drag which dots the release will select. The bounds and the
            // tolerance match those in OnLeftRelease and must stay equal to them.
            const bool inBox = p.X >= box[0] - 1e-50 && p.X <= box[2] + 1e-50 &&
                               p.Y >= box[1] - 1e-50 && p.Y <= box[3] + 1e-50;
            const YColor dot = (p.Flags & YEnvelope::Selected) != 0 || inBox ? green
                               : (p.Flags & YEnvelope::Locked) != 0          ? red
                                                                             : colours.c200;
            drawer.FillCircle(YPoint{px, py}, 2, dot, YColorOp::Alphablend);
        }
    }
    {
        YClipScope curveClip(drawer, editor.GetPlotArea());
        for (int32_t i = 0; i + 1 < shown.Points.Count(); ++i)
        {
            double x = 0, y = 0;
            if (!CirclePosition(shown, i, x, y))
                continue;
            const YPoint centre{YGraphPixel::Clamp(PixelX(x)), YGraphPixel::Clamp(PixelY(y))};
            drawer.FillCircle(centre, 3, colours.circleFill, YColorOp::Alphablend);
            drawer.Circle(centre, 3, colours.c200, YColorOp::Alphablend);
        }
    }
    if (!HasFlag(Dragging))
        return;
    YString text;
    // dragIndex is -1 once validation has removed the dragged point, and the copy may be shorter
    // than when the drag began.
    const YEnvelope::Point* dragged =
        dragIndex >= 0 && dragIndex < shown.Points.Count() ? shown.Points[dragIndex] : nullptr;
    switch (dragMode)
    {
    case DragRectangle:
    {
        // Pixel rows grow downwards, so the greatest y, box[3], gives the top edge.
        const YRectangle area{Round(PixelX(box[0])), Round(PixelY(box[3])), Round(PixelX(box[2])),
                              Round(PixelY(box[1]))};
        YDrawSelectionRectangle(drawer, area, 6);
        // The text uses the unsorted corners: first where the drag started, then where the pointer
        // is.
        text = YFormat("{0}, {1}\n{2}, {3}")
                   .Arg(editor.FormatX(selection[0]))
                   .Arg(editor.YValueToText(selection[1]))
                   .Arg(editor.FormatX(selection[2]))
                   .Arg(editor.YValueToText(selection[3]))
                   .ToString();
        break;
    }
    case DragPoint:
    case DragSelection:
        if (dragged != nullptr)
            text = PointText(editor, *dragged);
        break;
    case DragCurvature:
        if (dragged != nullptr)
            dragged->CurvatureText(text);
        break;
    case DragLine:
    {
        const int32_t a = m_lineIndices[0], b = m_lineIndices[1];
        if (a >= 0 && b >= 0)
            text = YFormat("A = {0}\nB = {1}")
                       .Arg(PointText(editor, *shown.Points[a]))
                       .Arg(PointText(editor, *shown.Points[b]))
                       .ToString();
        break;
    }
    case DragSmoothingLeft:
    case DragSmoothingRight:
        if (dragged != nullptr)
            text = YFormatPercents(dragMode == DragSmoothingLeft ? dragged->SmoothX1
                                                                 : dragged->SmoothX2);
        break;
    default:
        break;
    }
    if (text.Length() != 0)
        editor.SetInfoText(text, YColor{});
}
