#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

struct YControlEvent;

// A scroll bar, as far as the style draws and measures it: the range, the
// page and the step, and the thumb the style computes before it draws it.
// The scroll bar controls complete the class.
class YScrollBar : public YControl
{
public:
    YScrollBar(YControl* parent, const YString& name, bool vertical);

    int32_t position = 0;
    int32_t pageSize = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t step = 1;
    // The thumb's first and last pixel along the bar.
    int32_t thumbFirst = 0;
    int32_t thumbLast = 0;

    // Measures the thumb: the page's share of the range along the track
    // between the two borders, at least minimalLength long and kept inside
    // the track. An empty range gives the whole track, and so does a track
    // no longer than minimalLength.
    void ComputeThumb(int32_t border, int32_t minimalLength);

    // The thumb is being dragged.
    virtual bool IsDragging() const;
    // Steps inside the arrow parts, pages beside the thumb and drags it; the
    // answer is the bar's. Nothing here.
    virtual int32_t HandleMouse(const YControlEvent& event, int32_t arrowSize);
};
