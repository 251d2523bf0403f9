#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

class YButton;
class YScrollBar;

// Zooms and moves a one-dimensional view [viewStart, viewStart + viewSize] of the
// range [rangeMinimum, rangeMaximum], shown as a scroll bar (in units of 2^30 per
// range) with up to three buttons beside it: zoom in, zoom out and the whole range.
// After every Update the view lies in the range and is at least minimumSize (and one
// scroll unit) large; a range whose maximum lies below its minimum counts as empty.
class YZoomer : public YControl
{
public:
    // Button bits of the second constructor.
    static constexpr uint8_t ZoomInButton = 1;
    static constexpr uint8_t ZoomOutButton = 2;
    static constexpr uint8_t ZoomDefaultButton = 4;

    // An empty zoomer without children; LoadFromXml makes them.
    YZoomer(YControl* parent, const YString& name);
    // A zoomer over the range showing all of it, with the buttons whose bits are set;
    // orientation 1 is horizontal, others vertical.
    YZoomer(YControl* parent, const YString& name, int32_t orientation, double minimum,
            double maximum, uint8_t buttons, double minimumSize);

    YScrollBar* scrollBar = nullptr;
    YButton* zoomInButton = nullptr;
    YButton* zoomOutButton = nullptr;
    YButton* zoomDefaultButton = nullptr;
    double rangeMinimum = 0.0;
    double rangeMaximum = 1.0;
    double minimumSize = 0.1;
    double viewStart = 0.0;
    double viewSize = 1.0;
    // When set, receive the view's start and end after every update.
    double* linkedStart = nullptr;
    double* linkedEnd = nullptr;
    // When set, repainted after every notifying update.
    YControl* linkedView = nullptr;
    double zoomFactor = 0.8;
    // The scroll bar's step as a share of the view.
    double scrollStepRatio = 0.15;

    // Brings the view into the range and the scroll bar and the buttons into line with
    // it; with notify posts onChange and repaints the linked view.
    void Update(bool notify);
    // One step about the view's centre.
    void ZoomIn(bool notify);
    void ZoomOut(bool notify);
    // One step that keeps the value at its place in the view.
    void ZoomInAt(double point, bool notify);
    void ZoomOutAt(double point, bool notify);
    // A view of ratio times the range about the same centre.
    void SetZoom(double ratio, bool notify);
    // The whole range, notified.
    void ZoomDefault();
    // Each changes and updates only when the value differs from the stored one.
    void SetViewStart(double start, bool notify);
    void SetViewSize(double size, bool notify);
    void SetAll(double minimum, double maximum, double start, double size, bool notify);
    // A zoom button showing the standard icon, docked beside the scroll bar, whose
    // click calls the handler.
    YButton* AddButton(const char* name, int32_t icon,
                       void (YZoomer::*handler)(const YOnClickParams&));

    void LoadFromXml(YXMLItem& element) override;
    // The range and the view as "mmin", "mmax", "pos" and "pagesize"; restored through
    // SetAll without a change event. A range whose length is no finite number is refused.
    bool StoreState(YXMLItem& element) override;
    void RestoreState(YXMLItem& element) override;
    void GetHelpInfo(YXMLItem& description) override;
    bool HasBuiltInHelp() override { return true; }

private:
    void CreateChildren(int32_t orientation, uint8_t buttons);
    void OnScrollBarChange(const YOnNotifyParams& change);
    void OnZoomIn(const YOnClickParams& click);
    void OnZoomOut(const YOnClickParams& click);
    void OnZoomDefault(const YOnClickParams& click);
};
