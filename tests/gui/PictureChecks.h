#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/images/YBitmap.h"

// What a shot of a window must show, for the tests that leave pictures for people: a
// picture that only has the right size could still be blank or show the wrong values.

// The rectangle a control covers in a shot of its window.
inline YRectangle InShot(const YControl& control)
{
    const YPoint at = control.GetPositionInWindow();
    const YSize size = control.GetCurrentSize();
    return YRectangle{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1};
}

// How many pixels of the rectangle (clipped to the shot) pass the test.
template <class Test>
int32_t CountPixels(const YBitmap& shot, const YRectangle& area, const Test& test)
{
    int32_t count = 0;
    for (int32_t y = std::max(area.top, 0); y <= std::min(area.bottom, shot.GetHeight() - 1); ++y)
    {
        for (int32_t x = std::max(area.left, 0); x <= std::min(area.right, shot.GetWidth() - 1);
             ++x)
            count += test(shot.GetColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The brightness (the mean of the three channels) of the brightest pixel of the rectangle:
// what tells a disabled control's dimmed text from an enabled one's.
inline int32_t Brightest(const YBitmap& shot, const YRectangle& area)
{
    int32_t brightest = 0;
    for (int32_t y = std::max(area.top, 0); y <= std::min(area.bottom, shot.GetHeight() - 1); ++y)
    {
        for (int32_t x = std::max(area.left, 0); x <= std::min(area.right, shot.GetWidth() - 1);
             ++x)
        {
            const YColor c = shot.GetColor(x, y);
            brightest = std::max(brightest, (int32_t(c.red) + c.green + c.blue) / 3);
        }
    }
    return brightest;
}

// The blue that fills the bars of trackers and progress bars in the installed style.
inline bool IsBarFill(const YColor& c)
{
    return c.blue >= 150 && c.blue > c.red + 60;
}

// Light pixels: text and marks on the installed style's dark grounds.
inline bool IsLight(const YColor& c)
{
    return c.red > 120 && c.green > 120 && c.blue > 120;
}

// Where the fill of a bar ends along the middle row of its area, in pixels from the area's
// left edge (0 when nothing is filled).
inline int32_t FillEnd(const YBitmap& shot, const YRectangle& area)
{
    const int32_t y = (area.top + area.bottom) / 2;
    int32_t end = 0;
    for (int32_t x = area.left; x <= area.right; ++x)
    {
        if (IsBarFill(shot.GetColor(x, y)))
            end = x - area.left + 1;
    }
    return end;
}

// The fraction of its range that a tracker's picture shows: where its fill ends, read as the
// position a click there would set.
inline double ShownTrackerFraction(const YBitmap& shot, YControl& tracker)
{
    return tracker.GetStyle()->TrackerPositionToValue(&tracker, FillEnd(shot, InShot(tracker)));
}
