/*
 * Shows the morph as a draggable point in a square and turns mouse positions into morph
 * coordinates. The morph alone stores the position, as fractions from 0 to 1; GetPointPixel
 * converts it to a pixel for painting and hit tests, and MoveTo converts a pixel back. OnEvent
 * runs the drag: a press sets m_dragging and m_grabOffset, and moves feed MoveTo until the
 * release.
 */
#include "shell/YABCDEditor.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/YColor.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControlEvent.h"
#include "gui/drawing/YDrawer.h"
#include "foundation/YColorOp.h"
#include "gui/layouts/YButtonRows.h"

namespace
{

constexpr int32_t PointRadius = 8;

double Clamped(double v)
{
    return v > 1.0 ? 1.0 : (v < 0.0 ? 0.0 : v);
}

} // namespace

// The morph is held by reference, so it must outlive this window.
YABCDEditor::YABCDEditor(YControl* parent, YKorvantaAudioEffectPlugin::ABCDMorph& morph)
    : YWindow(YString::FromLiteral("ABCDEditor")), m_morph(morph)
{
    CreateWindow(parent, YTranslate(YString::FromLiteral("ABCD morphing")), 1, YPoint{0, 0},
                 YSize{1, 1});
    YOkCancelButtonRow row(this, true);
    m_okButton = row.okButton;
    m_cancelButton = row.cancelButton;
    SetMinimalClientSize(YSize{300, 300});
}

YRectangle YABCDEditor::GetInnerRect() const
{
    const YRectangle& client = GetClientRect();
    // Client edges 0 and 299 give 8 and 291. Edges 0 and 10 would give 8 and 2, so the right edge
    // is raised to 8 below.
    YRectangle inner{client.left + Inset, client.top + Inset, client.right - Inset,
                     client.bottom - Inset};
    // A client too small for the square still divides by a width of at least one.
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    return inner;
}

YPoint YABCDEditor::GetPointPixel() const
{
    const YRectangle inner = GetInnerRect();
    return YPoint{inner.left + static_cast<int32_t>(inner.Width() * m_morph.GetX()),
                  inner.top + static_cast<int32_t>(inner.Height() * m_morph.GetY())};
}

bool YABCDEditor::NearPoint(int32_t x, int32_t y) const
{
    const YPoint point = GetPointPixel();
    // The hit area is a square, so a press 8 pixels off on both axes counts although it lies
    // outside the drawn circle.
    return std::abs(x - point.x) <= PointRadius && std::abs(y - point.y) <= PointRadius;
}

void YABCDEditor::MoveTo(int32_t x, int32_t y)
{
    const YRectangle inner = GetInnerRect();
    // The cast keeps the fraction, which integer division would drop. With left 8 and width 284, x
    // = 150 gives 142 / 284 = 0.5, and x = -20 is clamped to 0.
    const double px = Clamped(double(x - inner.left) / inner.Width());
    const double py = Clamped(double(y - inner.top) / inner.Height());
    Invalidate();
    m_morph.MovePoint(px, py);
}

void YABCDEditor::Paint(YDrawer& drawer)
{
    YWindow::Paint(drawer);
    const YRectangle& c = GetClientRect();
    const int32_t l = c.left, t = c.top, r = c.right, b = c.bottom;
    const int32_t cx = (l + r) / 2, cy = (t + b) / 2;
    constexpr YColorOp op = YColorOp::Alphablend;

    const YColor blue = drawer.GetColor(YStdColorBlue);
    const YColor faint = blue.WithAlphaScaled(80);
    const YPoint lines[4][2] = {
        {{l, t}, {r, b}}, {{l, b}, {r, t}}, {{cx, t}, {cx, b}}, {{l, cy}, {r, cy}}};
    for (const auto& line : lines)
    {
        drawer.MoveTo(line[0]);
        drawer.LineTo(line[1], faint, op);
    }
    drawer.FillCircle(YPoint{cx, cy}, 3, blue, op);

    // The order here must match the letters below: A top left, B top right, C bottom left, D
    // bottom right.
    const YRectangle corners[4] = {{l, t, l + CornerSize, t + CornerSize},
                                   {r - CornerSize, t, r, t + CornerSize},
                                   {l, b - CornerSize, l + CornerSize, b},
                                   {r - CornerSize, b - CornerSize, r, b}};
    const char* const letters[4] = {"A", "B", "C", "D"};
    const YColor black = YColor::FromRGBA(0, 0, 0, 255);
    for (int32_t i = 0; i < 4; ++i)
    {
        drawer.FillRectangle(corners[i], blue, op);
        drawer.AlignedTextOut(drawer.GetFont(-1), corners[i], YString::FromLiteral(letters[i]), 9,
                              black, op);
    }

    const YColor shape = drawer.GetColor(YStdColorShape);
    const YColor soft = shape.WithAlphaScaled(60);
    // The point is drawn last so that it stays visible over the lines and corner squares.
    const YPoint point = GetPointPixel();
    drawer.FillCircle(point, PointRadius, soft, op);
    drawer.Circle(point, PointRadius, shape, op);
    drawer.FillCircle(point, 2, shape, op);
}

int32_t YABCDEditor::GetCursor(int32_t x, int32_t y, YCursor*& custom)
{
    // Dragging is tested first because the pointer can leave the point once the point is held at
    // an edge.
    if (m_dragging)
        return YStdCursorHollow;
    if (NearPoint(x, y))
        return YStdCursorMove;
    return YWindow::GetCursor(x, y, custom);
}

int32_t YABCDEditor::OnEvent(const YControlEvent& event)
{
    // Event positions are turned into control coordinates, which the client rectangle and the
    // point use.
    const YPoint at = GetPositionInWindow();
    const int32_t x = event.x - at.x, y = event.y - at.y;
    switch (event.code)
    {
    case YControlEvent::LeftPress:
    {
        if (!GetClientRect().Contains(x, y))
            break;
        if (!NearPoint(x, y))
            MoveTo(x, y);
        // The pixel is read after a possible MoveTo, so the offset belongs to the point's new
        // place. Grabbing 3 pixels right of the centre keeps that distance during the drag;
        // without it the point would jump to the pointer.
        const YPoint point = GetPointPixel();
        m_dragging = true;
        m_grabOffset = YPoint{x - point.x, y - point.y};
        return 1;
    }
    case YControlEvent::LeftRelease:
        m_dragging = false;
        return 1;
    case YControlEvent::MouseMove:
        if (!m_dragging)
            break;
        MoveTo(x - m_grabOffset.x, y - m_grabOffset.y);
        return 1;
    default:
        break;
    }
    return YWindow::OnEvent(event);
}
