#include "gui/controls/YScrollBar.h"

#include <algorithm>
#include <cmath>

#include "gui/YStyle.h"

YScrollBar::YScrollBar(YControl* parent, const YString& name, bool vertical)
    : YControl(parent, name)
{
    SetControlType(vertical ? YControlTypeVScrollBar : YControlTypeHScrollBar);
}

void YScrollBar::ComputeThumb(int32_t border, int32_t minimalLength)
{
    const double range = double(maximum) - minimum + 1;
    double start = 0;
    double end = 1;
    if (range > 0)
    {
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

bool YScrollBar::IsDragging() const
{
    return false;
}

int32_t YScrollBar::HandleMouse(const YControlEvent&, int32_t)
{
    return 0;
}
