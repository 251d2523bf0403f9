/*
 * Holds the bitmap drawer's work that needs no pixel kernel: readying source pictures, size, clip,
 * pens and single pixels. Clip and pens are stored in the target bitmap, so a move made here is
 * where a later line on that bitmap starts. Without a target bitmap the queries give neutral
 * values and the setters do nothing.
 */
#include "gui/drawing/YDrawerToYBitmap.h"

#include "foundation/YDebugLog.h"
#include "gui/images/YBitmap.h"

bool YDrawerToYBitmap::PrepareBitmap(YBitmap* bitmap)
{
    // No premultiplied copy: nothing on the kernel route reads one.
    bool ready = false;
    YRunGuarded("YDrawerToYBitmap::PrepareBitmap",
                [&]
                {
                    if (bitmap == nullptr || bitmap->IsEmpty())
                        return;
                    bitmap->CreateExpandedCopy();
                    // Set last, so an exception from the copy leaves the answer false.
                    ready = true;
                });
    return ready;
}

void YDrawerToYBitmap::UpdateBitmap(YBitmap* bitmap)
{
    YRunGuarded("YDrawerToYBitmap::UpdateBitmap",
                [&]
                {
                    if (bitmap != nullptr && !bitmap->IsEmpty())
                        bitmap->ReleaseSystemBitmap();
                });
}

bool YDrawerToYBitmap::SystemBlends(YColorOp op) const noexcept
{
    // The bitmap is used without a null test, so callers must have checked that there is a target.
    return op == YColorOp::Alphablend && m_bitmap->HasSystemBitmap();
}

YBitmap* YDrawerToYBitmap::KernelTarget() const noexcept
{
    return m_bitmap != nullptr && !m_bitmap->IsIndexed() ? m_bitmap : nullptr;
}

int32_t YDrawerToYBitmap::GetWidth() const
{
    return m_bitmap != nullptr ? m_bitmap->GetWidth() : 0;
}

int32_t YDrawerToYBitmap::GetHeight() const
{
    return m_bitmap != nullptr ? m_bitmap->GetHeight() : 0;
}

YRectangle YDrawerToYBitmap::GetClipRectangle() const
{
    return m_bitmap != nullptr ? m_bitmap->GetClipRectangle() : YRectangle();
}

void YDrawerToYBitmap::SetClipRectangle(const YRectangle& rectangle)
{
    if (m_bitmap != nullptr)
        m_bitmap->SetClipRectangle(rectangle);
}

void YDrawerToYBitmap::MoveTo(const YPoint& point)
{
    YRunGuarded("YDrawerToYBitmap::MoveTo",
                [&]
                {
                    if (m_bitmap != nullptr)
                        m_bitmap->Pen() = point;
                });
}

void YDrawerToYBitmap::MoveToF(const YPointF& point)
{
    YRunGuarded("YDrawerToYBitmap::MoveToF",
                [&]
                {
                    if (m_bitmap != nullptr)
                        m_bitmap->PenF() = point;
                });
}

YColor YDrawerToYBitmap::GetPixel(const YPoint& point) const
{
    // This value also stands when the point is outside the clip or the read throws.
    YColor pixel{0, 0, 0, 255};
    YRunGuarded("YDrawerToYBitmap::GetPixel",
                [&]
                {
                    if (m_bitmap != nullptr &&
                        m_bitmap->GetClipRectangle().Contains(point.x, point.y))
                        pixel = m_bitmap->GetColor(point.x, point.y);
                });
    return pixel;
}

void YDrawerToYBitmap::SetPixel(const YPoint& point, const YColor& colour)
{
    YRunGuarded("YDrawerToYBitmap::SetPixel",
                [&]
                {
                    // Reading goes through the palette, but writing needs 32-bit pixels, so an
                    // indexed target is left alone.
                    YBitmap* target = KernelTarget();
                    // The clip test is also the bounds check for the index. With a width of 100,
                    // point (3, 2) is pixel 2 * 100 + 3 = 203; the 64-bit product cannot overflow.
                    if (target != nullptr && target->GetClipRectangle().Contains(point.x, point.y))
                        target->GetPixels()[int64_t(point.y) * target->GetWidth() + point.x] =
                            colour;
                });
}
