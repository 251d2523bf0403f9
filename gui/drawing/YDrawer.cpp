/*
 * Passes drawing on to a target after adding the drawer's origin to every destination rectangle
 * and point, so callers work in coordinates that start at the origin. Clip queries go the other
 * way and have the origin taken off, while resources, sizes and state come from the target
 * unchanged. Without a target, drawing does nothing and queries give fixed defaults. Colours are
 * handed on as local copies, not as the caller's own objects.
 */
#include "gui/drawing/YDrawer.h"

// Both edges move by the same amount, so the size stays: with origin (10, 20), {0, 0, 9, 9}
// becomes {10, 20, 19, 29}.
YRectangle YDrawer::Shifted(YRectangle r) const noexcept
{
    return YRectangle{r.left + m_originX, r.top + m_originY, r.right + m_originX,
                      r.bottom + m_originY};
}

YPoint YDrawer::Shifted(YPoint p) const noexcept
{
    return YPoint{p.x + m_originX, p.y + m_originY};
}

int32_t YDrawer::GetWidth() const
{
    // 0 stands for no width of its own. The width is then what the target has to the right of the
    // origin: 100 with an origin of 30 gives 70, and an origin beyond the target's width gives a
    // negative number.
    if (m_width != 0)
        return m_width;
    return m_target != nullptr ? m_target->GetWidth() - m_originX : 0;
}

int32_t YDrawer::GetHeight() const
{
    // The same rule downwards: a height of its own wins, else the target's height below the
    // origin.
    if (m_height != 0)
        return m_height;
    return m_target != nullptr ? m_target->GetHeight() - m_originY : 0;
}

// Null without a target, which the content drawing takes as having no image.
YBitmap* YDrawer::GetIcon(int32_t id) const
{
    return m_target != nullptr ? m_target->GetIcon(id) : nullptr;
}

YBitmap* YDrawer::GetBitmap(int32_t id) const
{
    return m_target != nullptr ? m_target->GetBitmap(id) : nullptr;
}

YFont* YDrawer::GetFont(int32_t id) const
{
    return m_target != nullptr ? m_target->GetFont(id) : nullptr;
}

YColor YDrawer::GetColor(int32_t id) const
{
    return m_target != nullptr ? m_target->GetColor(id) : YColor{0, 0, 0, 255};
}

int32_t YDrawer::GetSize(int32_t id) const
{
    return m_target != nullptr ? m_target->GetSize(id) : 0;
}

int32_t YDrawer::GetStateAlpha() const
{
    // The default is 0, not 255, so image alpha scaled by it has no state alpha to build on when
    // there is no target.
    return m_target != nullptr ? m_target->GetStateAlpha() : 0;
}

int32_t YDrawer::ScaleX(int32_t value) const
{
    // Without a target the value comes back unscaled, unlike the sizes, which become 0.
    return m_target != nullptr ? m_target->ScaleX(value) : value;
}

int32_t YDrawer::ScaleY(int32_t value) const
{
    return m_target != nullptr ? m_target->ScaleY(value) : value;
}

YDrawState YDrawer::GetState() const
{
    return m_target != nullptr ? m_target->GetState() : 0;
}

void YDrawer::SetState(YDrawState state)
{
    if (m_target != nullptr)
        m_target->SetState(state);
}

// The exact reverse of the shift in SetClipRectangle, so a clip that is read and later set again
// reaches the target with its old coordinates. The tiled transfers rely on it too when they
// compare the clip with their destination.
YRectangle YDrawer::GetClipRectangle() const
{
    if (m_target == nullptr)
        return YRectangle();
    YRectangle clip = m_target->GetClipRectangle();
    return YRectangle{clip.left - m_originX, clip.top - m_originY, clip.right - m_originX,
                      clip.bottom - m_originY};
}

void YDrawer::SetClipRectangle(const YRectangle& rectangle)
{
    if (m_target != nullptr)
        m_target->SetClipRectangle(Shifted(rectangle));
}

// The tiled and banded transfers of the offset drawer (PatBlt, StretchBltH,
// StretchBltV) and AlignedBitBlt are the composite bitmap drawing
// (YCompositeDrawing.cpp), built from BitBlt and StretchBlt.

void YDrawer::BitBlt(YRectangle destination, YBitmap* source, YPoint sourcePoint, uint8_t alpha,
                     YColorOp op)
{
    // Only the destination moves; sourcePoint counts within the bitmap. The composite transfers
    // end here or in StretchBlt, so they must pass unshifted coordinates, or the origin would be
    // added twice.
    if (m_target != nullptr)
        m_target->BitBlt(Shifted(destination), source, sourcePoint, alpha, op);
}

void YDrawer::AlphaMask(YRectangle destination, YAlphaMask* mask, YPoint maskPoint,
                        const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->AlphaMask(Shifted(destination), mask, maskPoint, copy, op);
}

void YDrawer::StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle,
                         uint8_t alpha, YColorOp op)
{
    // The source rectangle lies within the bitmap and so stays as it is.
    if (m_target != nullptr)
        m_target->StretchBlt(Shifted(destination), source, sourceRectangle, alpha, op);
}

void YDrawer::AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, uint8_t flags,
                             const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->AlignedTextOut(font, Shifted(rectangle), text, flags, copy, op);
}

void YDrawer::MoveTo(const YPoint& point)
{
    if (m_target == nullptr)
        return;
    // The origin is added at the time of the call, so a later change of origin does not move a
    // position already handed to the target.
    YPoint shifted = Shifted(point);
    m_target->MoveTo(shifted);
}

void YDrawer::LineTo(const YPoint& point, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YPoint shifted = Shifted(point);
    YColor copy = colour;
    m_target->LineTo(shifted, copy, op);
}

void YDrawer::MoveToF(const YPointF& point)
{
    if (m_target == nullptr)
        return;
    // The whole-number origin is added in double, which keeps the fraction: 1.25 with an origin of
    // 10 becomes 11.25.
    YPointF shifted{point.x + double(m_originX), point.y + double(m_originY)};
    m_target->MoveToF(shifted);
}

void YDrawer::LineToF(const YPointF& point, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YPointF shifted{point.x + double(m_originX), point.y + double(m_originY)};
    YColor copy = colour;
    m_target->LineToF(shifted, copy, op);
}

void YDrawer::Rectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->Rectangle(Shifted(rectangle), copy, op);
}

void YDrawer::FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->FillRectangle(Shifted(rectangle), copy, op);
}

void YDrawer::FillRectangleGradient(YRectangle rectangle, const YColor& first, const YColor& last,
                                    int32_t direction, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor firstCopy = first;
    YColor lastCopy = last;
    // The direction passes unchanged, as moving the rectangle does not turn the gradient.
    m_target->FillRectangleGradient(Shifted(rectangle), firstCopy, lastCopy, direction, op);
}

void YDrawer::RoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                             YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    // The radius is a length, not a position, so the origin does not touch it.
    m_target->RoundRectangle(Shifted(rectangle), radius, copy, op);
}

void YDrawer::FillRoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                                 YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->FillRoundRectangle(Shifted(rectangle), radius, copy, op);
}

void YDrawer::Circle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->Circle(Shifted(centre), radius, copy, op);
}

void YDrawer::FillCircle(YPoint centre, int32_t radius, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    m_target->FillCircle(Shifted(centre), radius, copy, op);
}

namespace
{
// The target draws the caller's own list at origin (0, 0), else a shifted copy
// (capacity the count's, as list copies have), freed also when it throws.
template <typename Draw>
void WithShiftedPoints(const YList<YPoint>& points, int32_t dx, int32_t dy, Draw&& draw)
{
    // Without a shift the copy is saved, which matters for long lists.
    if (dx == 0 && dy == 0)
    {
        draw(points);
        return;
    }
    // The caller's list is const and must keep its points, so the shift is made in a copy. That
    // copy is gone when this function returns, so the target may use the list only during the
    // call.
    YList<YPoint> shifted;
    shifted.Assign(points);
    for (YPoint& p : shifted)
        p = YPoint{p.x + dx, p.y + dy};
    draw(shifted);
}
} // namespace

void YDrawer::PolyLine(const YList<YPoint>& points, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    // The lambda runs before WithShiftedPoints returns, so its references to the local colour and
    // the operation stay valid.
    WithShiftedPoints(points, m_originX, m_originY,
                      [&](const YList<YPoint>& list) { m_target->PolyLine(list, copy, op); });
}

void YDrawer::FillPolygon(const YList<YPoint>& points, const YColor& colour, YColorOp op)
{
    if (m_target == nullptr)
        return;
    YColor copy = colour;
    WithShiftedPoints(points, m_originX, m_originY,
                      [&](const YList<YPoint>& list) { m_target->FillPolygon(list, copy, op); });
}

YColor YDrawer::GetPixel(const YPoint& point) const
{
    // The same value as GetColor gives without a target.
    if (m_target == nullptr)
        return YColor{0, 0, 0, 255};
    YPoint shifted = Shifted(point);
    return m_target->GetPixel(shifted);
}

void YDrawer::SetPixel(const YPoint& point, const YColor& colour)
{
    if (m_target == nullptr)
        return;
    // Shifted just as in GetPixel, so a pixel set at a point is read back from the same place
    // while the origin stays the same.
    YPoint shifted = Shifted(point);
    YColor copy = colour;
    m_target->SetPixel(shifted, copy);
}
