#pragma once

#include <functional>

// The visible part of one editor axis: a start and a size in the range 0 to 1, moved and
// sized by zoom steps around a point, by a zoom ratio and by scroll steps. The editor
// reads and changes its axes through this only. A change with notification tells the
// listener; one without does not.
class YGraphZoomAxis
{
public:
    double zoomFactor = 0.8;
    // The scroll step as a share of the view.
    double stepRatio = 0.15;
    double minimumSize = 1e-8;
    // Told after every change with notification.
    std::function<void()> onChange;

    double GetStart() const noexcept { return m_start; }
    double GetSize() const noexcept { return m_size; }
    double GetEnd() const noexcept { return m_start + m_size; }

    // Each keeps the size within [minimum size, 1] and the view inside 0 to 1.
    void SetStart(double start, bool notify);
    void SetSize(double size, bool notify);
    // One zoom step that keeps the value at its place in the view.
    void ZoomInAt(double point, bool notify);
    void ZoomOutAt(double point, bool notify);
    // A view of the ratio times the range about the same centre.
    void SetZoom(double ratio, bool notify);
    // One scroll step back or forward, notified.
    void StepBack();
    void StepForward();

private:
    void Settle(bool notify);

    double m_start = 0.0;
    double m_size = 1.0;
};
