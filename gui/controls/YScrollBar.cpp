/*
 * Keeps an integer position inside a range and turns presses, drags, wheel turns and keys into
 * changes of it. OnEvent hands mouse input to the style and treats wheel and keys itself; steps,
 * pages and drags all end in MoveTo, which clamps, stores, repaints and posts the change. SetRange
 * replaces range, page and position in one go. ComputeThumb leaves the thumb's pixels in two
 * fields that HandleMouse compares the pointer with, so they have to match the bar as drawn.
 */
#include "gui/controls/YScrollBar.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"
#include "gui/controls/YControlAttributes.h"
#include "gui/controls/YControlInternal.h"
#include "gui/state/YControlState.h"
#include "platform/YWinConstants.h"
#include "services/YXMLItem.h"

namespace
{
constexpr int32_t Horizontal = 1;
constexpr int32_t Vertical = 2;
} // namespace

YScrollBar::YScrollBar(YControl* parent, const YString& name, int32_t orientation,
                       int32_t rangeMinimum, int32_t rangeMaximum, int32_t startPosition,
                       int32_t page, int32_t increase)
    : YControl(parent, name), pageSize(page), minimum(rangeMinimum), maximum(rangeMaximum),
      step(increase)
{
    Flags().SetTabStop(false);
    SetOrientation(orientation);
    Flags().SetHoverLook(true);
    // As its parent's client control the bar sits where it is placed, whatever the
    // parent's scroll offset.
    Flags().SetIgnoreOffset(true);
    Flags().SetUseParentHelp(true);
    SetDefaultSizeFromStyle();
    SetLayoutPlacement(0);
    YTreeLocker lock(this, YERWLock::Write);
    // The position is still 0 here, and the start position gets the same clamping as later moves:
    // range 0 to 100, page 10 and start 95 store 91. MoveTo returns early when nothing changes, so
    // the repaint is requested separately below.
    MoveTo(startPosition, false);
    Invalidate();
}

YScrollBar::YScrollBar(YControl* parent, const YString& name, bool vertical)
    : YScrollBar(parent, name, vertical ? Vertical : Horizontal, 0, 0, 0, 0, 1)
{
}

// Works first in shares of the range, then in pixels of the track, and adds the border at the end.
// Range 0 to 99, page 25 and position 50 give the shares 0.5 and 0.75; a bar of 120 pixels with
// border 10 has a track of 100, so the thumb runs from 60 to 85.
void YScrollBar::ComputeThumb(int32_t border, int32_t minimalLength)
{
    // Both ends belong to the range, hence the 1. The conversion to double comes before the
    // subtraction, so a range over all 32-bit values does not overflow.
    const double range = double(maximum) - minimum + 1;
    double start = 0;
    double end = 1;
    if (range > 0)
    {
        // Clamped because the fields are public and are also loaded unchecked, so the position or
        // the page can reach outside the range.
        start = std::clamp((double(position) - minimum) / range, 0.0, 1.0);
        end = std::clamp((double(position) - minimum + pageSize) / range, 0.0, 1.0);
    }
    const YSize size = GetCurrentSize();
    const double length = GetControlType() == YControlTypeHScrollBar ? size.width : size.height;
    const double track = length - 2.0 * border;
    if (track <= minimalLength)
    {
        // No room for the thumb to move: it fills the track.
        thumbFirst = border;
        thumbLast = int32_t(std::floor(track)) + border;
        return;
    }
    start *= track;
    end *= track;
    // A thumb that is too short grows equally on both sides and is then pushed back inside the
    // track. Start 96, end 100, track 100 and minimal length 15: 5 pixels are there, d is 5,
    // giving 91 to 105, which shifts to 86 to 100, again 15 pixels.
    if (minimalLength > end - start + 1)
    {
        const double d = (minimalLength - (end - start + 1)) * 0.5;
        end += d;
        start -= d;
        if (start < 0)
        {
            end -= start;
            start = 0;
        }
        if (end > track)
        {
            start -= end - track;
            end = track;
        }
        if (start < 0)
            start = 0;
    }
    auto round = [](double v) { return int32_t(std::floor(v + 0.5)); };
    thumbFirst = round(start) + border;
    thumbLast = round(end) + border;
}

// --- Fields and range ---

int32_t YScrollBar::GetScrollPosition() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return position;
}

int32_t YScrollBar::GetPageSize() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return pageSize;
}

int32_t YScrollBar::GetMinimum() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return minimum;
}

int32_t YScrollBar::GetMaximum() const
{
    YTreeLocker lock(this, YERWLock::Read);
    return maximum;
}

// Range arithmetic is done in 64 bits: ranges read from descriptions may span the
// whole 32-bit range, whose length and last page do not fit in 32 bits.
void YScrollBar::SetRange(int32_t newMinimum, int32_t newMaximum, int32_t newPosition,
                          int32_t newPageSize, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    minimum = newMinimum;
    maximum = newMaximum;
    const int64_t length = int64_t{newMaximum} - newMinimum + 1;
    // A reversed range has a length of zero or less, so the page becomes 0, the position the new
    // minimum, and the bar is disabled. In the normal case, range 0 to 99 with page 20 and wanted
    // position 95 gives position 80.
    const int64_t page = std::max<int64_t>(std::min<int64_t>(length, newPageSize), 0);
    pageSize = static_cast<int32_t>(page);
    // The last full page first, so that a page longer than the range starts at the
    // minimum.
    position = static_cast<int32_t>(std::max<int64_t>(
        std::min<int64_t>(int64_t{newMaximum} - page + 1, newPosition), newMinimum));
    Enable(page + newMinimum <= newMaximum);
    Invalidate();
    // Posted even when all the values stayed the same, unlike in MoveTo.
    if (notify)
        PostChange();
}

void YScrollBar::Reset(bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    SetRange(0, 100, 0, 100, notify);
    // Has to follow SetRange: 0 to 100 holds 101 units, one more than the page of 100, so SetRange
    // has just enabled the bar.
    Enable(false);
}

void YScrollBar::SetOrientation(int32_t orientation)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (orientation == Horizontal)
    {
        SetControlType(YControlTypeHScrollBar);
        SetLayoutRatio(YPoint{100, 0});
    }
    else
    {
        SetControlType(YControlTypeVScrollBar);
        SetLayoutRatio(YPoint{0, 100});
    }
    SetDefaultSizeFromStyle();
}

// The common end of all single moves. It takes 64 bits so that callers can add a step or page to
// any position without overflow and leave the clamping to this place. With range 0 to 100 and page
// 10, -5 becomes 0 and 97 becomes 91.
void YScrollBar::MoveTo(int64_t wanted, bool notify)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (wanted < minimum)
        wanted = minimum;
    else if (wanted + pageSize - 1 > maximum)
        wanted = int64_t{maximum} - pageSize + 1;
    const int32_t stored = YSaturate(wanted);
    // Compared after clamping, so pushing on against an end neither repaints nor posts a change.
    if (stored == position)
        return;
    position = stored;
    Invalidate();
    if (notify)
        PostChange();
}

void YScrollBar::SetPosition(int32_t wanted, bool notify)
{
    MoveTo(wanted, notify);
}

void YScrollBar::StepBack(bool notify)
{
    // Widened before the subtraction: near the lowest 32-bit value the difference would overflow
    // before MoveTo could clamp it. The forward step and both page moves do the same.
    MoveTo(int64_t{position} - step, notify);
}

void YScrollBar::StepForward(bool notify)
{
    MoveTo(int64_t{position} + step, notify);
}

void YScrollBar::PageBack(bool notify)
{
    MoveTo(int64_t{position} - pageSize, notify);
}

void YScrollBar::PageForward(bool notify)
{
    MoveTo(int64_t{position} + pageSize, notify);
}

void YScrollBar::MoveToMinimum(bool notify)
{
    MoveTo(minimum, notify);
}

void YScrollBar::MoveToMaximum(bool notify)
{
    // MoveTo pulls this back to the last full page: 91 for range 0 to 100 with page 10.
    MoveTo(maximum, notify);
}

// --- Mouse ---

bool YScrollBar::IsDragging() const
{
    return m_dragging;
}

// With no drag running, the place of the pointer decides first: arrow, beside the thumb, or on it,
// and only the last gets as far as the switch. During a drag those tests are skipped, so the
// pointer may run ahead of the thumb or over the arrows without stepping or paging.
int32_t YScrollBar::HandleMouse(const YControlEvent& event, int32_t arrowSize)
{
    YTreeLocker lock(this, YERWLock::Write);
    const bool horizontal = IsHorizontal();
    const YSize size = GetCurrentSize();
    const int64_t length = horizontal ? size.width : size.height;
    const YPoint origin = GetOrigin();
    int64_t p = horizontal ? int64_t{event.x} - origin.x : int64_t{event.y} - origin.y;
    // A pointer beyond either end counts as the nearest pixel of the bar, which lets a drag
    // continue outside it. For a bar of length 0 the outer max still yields 0.
    p = std::max<int64_t>(std::min<int64_t>(p, length - 1), 0);
    const int64_t a = arrowSize;
    const int64_t track = length - 2 * a;
    auto page = [&]
    {
        m_grabOffset = -1;
        if (p >= thumbFirst)
            PageForward(true);
        else
            PageBack(true);
    };
    if (!m_dragging)
    {
        if (p < a)
        {
            StepBack(true);
            return 1;
        }
        if (p > length - a)
        {
            StepForward(true);
            return 1;
        }
        if (p < thumbFirst || p > thumbLast)
        {
            page();
            return 1;
        }
    }
    switch (event.code)
    {
    case YControlEvent::LeftPress:
        // Between arrows that meet or overlap there is no track to drag along.
        if (track > 0)
        {
            // Kept for the whole drag, so the thumb follows the pointer without jumping to it: a
            // thumb starting at 60 and pressed at 70 gives 10.
            m_grabOffset = static_cast<int32_t>(p - thumbFirst);
            m_dragging = true;
        }
        break;
    case YControlEvent::LeftRelease:
        m_grabOffset = -1;
        m_dragging = false;
        break;
    case YControlEvent::MouseMove:
        if (m_grabOffset < 0)
            page();
        else if (track > 0)
        {
            const __int128 range = int64_t{maximum} - minimum + 1;
            // The pointer less the grab offset is the thumb's new first pixel; less the arrow it
            // is the distance along the track, which is scaled to units. With 100 units, track
            // 200, arrow 10, grab offset 10 and pointer 120, that is 100 * 100 / 200 = 50.
            // Multiplying first keeps the precision, and the 128-bit type holds the product of a
            // full 32-bit range and a large pixel distance.
            const __int128 moved = range * (p - m_grabOffset - a) / track;
            // Beyond the 32-bit range the result clamps alike.
            const int64_t limit = int64_t{1} << 40;
            MoveTo(int64_t{minimum} +
                       static_cast<int64_t>(std::clamp<__int128>(moved, -limit, limit)),
                   true);
        }
        break;
    default:
        break;
    }
    return 1;
}

int32_t YScrollBar::GetCursor(int32_t x, int32_t y, YCursor*&)
{
    YTreeLocker lock(this, YERWLock::Read);
    YStyle* style = GetStyle();
    return style != nullptr ? style->HitTestScrollBar(this, x, y) : YStdCursorArrow;
}

// --- Events ---

int64_t YScrollBar::WheelAmount(int64_t delta) const
{
    double notches = double(delta) / 120.0;
    // Less than a notch counts as a whole one, so a delta of 30 still moves by one step. Larger
    // deltas stay proportional: 180 is 1.5 notches, which at step 1 rounds to 2, and -180 rounds
    // to -1.
    if (delta != 0 && delta > -120 && delta < 120)
        notches = delta > 0 ? 1.0 : -1.0;
    const double amount = double(step) * notches;
    const double whole = std::floor(amount);
    const double rounded = amount - whole >= 0.5 ? whole + 1 : whole;
    // Far beyond any 32-bit position, so MoveTo's clamping gives the same result, yet small enough
    // for the cast and the addition in OnEvent.
    const double limit = double(int64_t{1} << 40);
    return static_cast<int64_t>(std::clamp(rounded, -limit, limit));
}

int32_t YScrollBar::OnEvent(const YControlEvent& event)
{
    switch (event.code)
    {
    case YControlEvent::MouseMove:
        // Without the left button a move is left to the base class; with it held, the move is
        // treated like a press or release.
        if (!Flags().LeftButtonHeld())
            return YControl::OnEvent(event);
        [[fallthrough]];
    case YControlEvent::LeftPress:
    case YControlEvent::LeftRelease:
        if (YStyle* style = GetStyle())
            style->HandleScrollBarMouse(this, event);
        // Answered as handled even when there is no style to pass the event to.
        return 1;
    case YControlEvent::Wheel:
    {
        // Held from reading the position to storing the new one. With step 16, a delta of 240
        // takes position 100 to 68 on a vertical bar and to 132 on a horizontal one, if the range
        // allows it.
        YTreeLocker lock(this, YERWLock::Write);
        const int64_t amount = WheelAmount(event.extra);
        // A positive delta scrolls a vertical bar back and a horizontal bar forward.
        MoveTo(IsHorizontal() ? int64_t{position} + amount : int64_t{position} - amount, true);
        return 1;
    }
    case YControlEvent::KeyPress:
        switch (event.key)
        {
        case ywin::VK_PRIOR:
            PageBack(true);
            return 1;
        case ywin::VK_NEXT:
            PageForward(true);
            return 1;
        case ywin::VK_END:
            MoveToMaximum(true);
            return 1;
        case ywin::VK_HOME:
            MoveToMinimum(true);
            return 1;
        // Both orientations pair the arrows alike.
        case ywin::VK_UP:
        case ywin::VK_RIGHT:
            StepBack(true);
            return 1;
        case ywin::VK_LEFT:
        case ywin::VK_DOWN:
            StepForward(true);
            return 1;
        default:
            return YControl::OnEvent(event);
        }
    case YControlEvent::KeyRelease:
        // The eight keys handled on press have consecutive codes from VK_PRIOR to VK_DOWN, so one
        // range test consumes their releases too.
        if (event.key >= ywin::VK_PRIOR && event.key <= ywin::VK_DOWN)
            return 1;
        return YControl::OnEvent(event);
    default:
        return YControl::OnEvent(event);
    }
}

// --- XML ---

void YScrollBar::LoadFromXml(YXMLItem& element)
{
    YControl::LoadFromXml(element);
    int32_t vertical = 1;
    YReadIntegerAttribute(element, "vertical", vertical);
    // Just the low byte counts: 256 reads as 0 and makes the bar horizontal.
    SetOrientation((vertical & 0xFF) != 0 ? Vertical : Horizontal);
    // Stored as read: a later SetRange brings them into order.
    YReadIntegerAttribute(element, "mmin", minimum);
    YReadIntegerAttribute(element, "mmax", maximum);
    YReadIntegerAttribute(element, "pagesize", pageSize);
    YReadIntegerAttribute(element, "increase", step);
    YReadIntegerAttribute(element, "position", position);
}

bool YScrollBar::StoreState(YXMLItem& element)
{
    // One lock around all four getters, so the stored values belong to the same moment. The
    // position is saved as "pos", whereas LoadFromXml reads it as "position"; RestoreState has to
    // use the name written here.
    YTreeLocker lock(this, YERWLock::Read);
    YControl::StoreState(element);
    element.SetAttribute(YString::FromLiteral("mmin"), YString::FromInteger(GetMinimum()));
    element.SetAttribute(YString::FromLiteral("mmax"), YString::FromInteger(GetMaximum()));
    element.SetAttribute(YString::FromLiteral("pos"), YString::FromInteger(GetScrollPosition()));
    element.SetAttribute(YString::FromLiteral("pagesize"), YString::FromInteger(GetPageSize()));
    return true;
}

void YScrollBar::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YControl::RestoreState(element);
    const int32_t page =
        YReadStateInteger(element, YString::FromLiteral("pagesize"), GetPageSize());
    // This local and the two below hide the fields of the same name. The fields stay untouched
    // until SetRange takes all four values together and clamps them against each other.
    const int32_t position =
        YReadStateInteger(element, YString::FromLiteral("pos"), GetScrollPosition());
    const int32_t maximum = YReadStateInteger(element, YString::FromLiteral("mmax"), GetMaximum());
    const int32_t minimum = YReadStateInteger(element, YString::FromLiteral("mmin"), GetMinimum());
    SetRange(minimum, maximum, position, page, false);
}
