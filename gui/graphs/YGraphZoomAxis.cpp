/*
 * Moves and sizes the visible part of an axis: the setters, zooms and steps write raw values, and
 * Settle then brings them into range and tells the listener.
 */
#include "gui/graphs/YGraphZoomAxis.h"

#include <algorithm>
#include <cmath>

void YGraphZoomAxis::Settle(bool notify)
{
    const double smallest = std::clamp(minimumSize, 0.0, 1.0);
    if (!std::isfinite(m_size))
        m_size = 1.0;
    m_size = std::clamp(m_size, smallest, 1.0);
    if (!std::isfinite(m_start))
        m_start = 0.0;
    // The size is settled first because it sets this limit: a start of 0.9 with a size of 0.5
    // becomes 0.5.
    m_start = std::clamp(m_start, 0.0, 1.0 - m_size);
    if (notify && onChange)
        onChange();
}

void YGraphZoomAxis::SetStart(double start, bool notify)
{
    m_start = start;
    Settle(notify);
}

void YGraphZoomAxis::SetSize(double size, bool notify)
{
    m_size = size;
    Settle(notify);
}

void YGraphZoomAxis::ZoomInAt(double point, bool notify)
{
    // The point keeps its share of the view: start 0.2, size 0.5 and point 0.3 give 0.2, then size
    // 0.4 and start 0.22.
    const double fraction = m_size > 0.0 ? (point - m_start) / m_size : 0.5;
    m_size *= zoomFactor;
    m_start = point - fraction * m_size;
    Settle(notify);
}

void YGraphZoomAxis::ZoomOutAt(double point, bool notify)
{
    const double fraction = m_size > 0.0 ? (point - m_start) / m_size : 0.5;
    m_size /= zoomFactor;
    m_start = point - fraction * m_size;
    Settle(notify);
}

void YGraphZoomAxis::SetZoom(double ratio, bool notify)
{
    const double centre = m_start + m_size / 2.0;
    m_size = ratio;
    m_start = centre - ratio / 2.0;
    Settle(notify);
}

void YGraphZoomAxis::StepBack()
{
    m_start -= m_size * stepRatio;
    Settle(true);
}

void YGraphZoomAxis::StepForward()
{
    m_start += m_size * stepRatio;
    Settle(true);
}
