#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

struct YControlEvent;

// A horizontal or vertical scroll bar over an integer range, both ends included:
// the position is the first unit in view, the page how many units are in view
// at once, the step how far an arrow, an arrow key or a wheel notch moves. Its
// orientation is its control type ("hscrollbar" or "vscrollbar"). Every user
// change goes through SetPosition with notification, so onChange reports it.
//
// The style draws the bar and writes where it drew the thumb (ComputeThumb);
// its hit test and its mouse handling read that back.
class YScrollBar : public YControl
{
public:
    // Orientation 1 is horizontal, any other value vertical (2 by convention).
    // The page is taken as given; the position is clamped into the range.
    YScrollBar(YControl* parent, const YString& name, int32_t orientation, int32_t minimum,
               int32_t maximum, int32_t position, int32_t pageSize, int32_t step);
    // An empty bar: range, page and position 0, step 1.
    YScrollBar(YControl* parent, const YString& name, bool vertical);

    int32_t position = 0;
    int32_t pageSize = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;
    // The thumb's first and last pixel along the bar, from the bar's start, as
    // last drawn.
    int32_t thumbFirst = 0;
    int32_t thumbLast = 0;

    // Measures the thumb: the page's share of the range along the track
    // between the two borders, at least minimalLength long and kept inside
    // the track. An empty range gives the whole track, and so does a track
    // no longer than minimalLength.
    void ComputeThumb(int32_t border, int32_t minimalLength);

    // The fields read under the tree lock (GetPosition is the control's place).
    int32_t GetScrollPosition() const;
    int32_t GetPageSize() const;
    int32_t GetMinimum() const;
    int32_t GetMaximum() const;
    bool IsHorizontal() const noexcept { return GetControlType() == 12; }

    // Sets the whole range: the page is held to the range's length (0 at
    // least), the position to the last full page and then to the minimum. The
    // bar is enabled exactly when the page is shorter than the range.
    void SetRange(int32_t minimum, int32_t maximum, int32_t position, int32_t pageSize,
                  bool notify);
    // Nothing to scroll: range 0 to 100, position 0, page 100, the bar disabled
    // (the focus moves on when it had it).
    void Reset(bool notify);
    // 1 horizontal, other values vertical; the bar stretches along its length
    // and takes the style's default size.
    void SetOrientation(int32_t orientation);
    // A position below the minimum becomes the minimum, else one whose page
    // would end beyond the maximum becomes the last full page. A change
    // repaints and, with notify, posts onChange. The control's placement
    // (SetPosition with a point) stays reachable beside it.
    using YControl::SetPosition;
    void SetPosition(int32_t position, bool notify);
    void StepBack(bool notify);
    void StepForward(bool notify);
    void PageBack(bool notify);
    void PageForward(bool notify);
    void MoveToMinimum(bool notify);
    void MoveToMaximum(bool notify);

    // The thumb is being dragged.
    virtual bool IsDragging() const;
    // The mouse on the bar, as the style hands it over with its arrow length:
    // steps on the arrows, pages beside the thumb, drags the thumb. A bar with
    // no track between its arrows starts no drag. Answers 1 (handled).
    virtual int32_t HandleMouse(const YControlEvent& event, int32_t arrowSize);

    void LoadFromXml(YXMLItem& element) override;
    // "mmin", "mmax", "pos" and "pagesize"; restored through SetRange without a change event.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    int32_t OnEvent(const YControlEvent& event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;

private:
    // SetPosition on a position of any size.
    void MoveTo(int64_t position, bool notify);
    // The step of a wheel delta (120 a notch), rounded with halves up.
    int64_t WheelAmount(int64_t delta) const;

    // Where the thumb was grabbed, in pixels from its start; -1 while no drag runs.
    int32_t m_grabOffset = -1;
    bool m_dragging = false;
};
