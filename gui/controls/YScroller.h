#pragma once

#include <cstdint>

#include "gui/controls/YControl.h"

class YScrollBar;

// Shows a content control that may be larger than its own area through two scroll
// bars: the content takes at least the area and its own minimal size, and its offset
// is minus the bars' positions. The wheel scrolls vertically.
class YScroller : public YControl
{
public:
    // Options: bit 0 shows the horizontal bar, bit 1 the vertical one.
    static constexpr uint8_t HorizontalBar = 1;
    static constexpr uint8_t VerticalBar = 2;

    YScroller(YControl* parent, const YString& name, uint8_t options, int32_t controlType);

    YScrollBar* verticalScrollBar = nullptr;
    YScrollBar* horizontalScrollBar = nullptr;
    // The scrolled panel ("container"); what it holds is scrolled.
    YControl* content = nullptr;

    void LoadFromXml(YXMLItem& element) override;
    // A direction whose bar is hidden needs the content's minimal extent; one whose bar
    // shows needs nothing of it.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    uint8_t GetResizeFlags() override;
    void UpdateVisibleRect() override;
    void Actualise() override;
    int32_t OnEvent(const YControlEvent& event) override;

private:
    YScrollBar* MakeBar(const char* name, int32_t orientation, bool shown, int32_t side);
    void OnScroll(const YOnNotifyParams& change);
    // Sizes the content along one axis from the bar (when it shows) and answers the
    // content's extent; the offset along the axis is minus the bar's position.
    static int32_t FitAxis(YScrollBar* bar, int32_t area, int32_t content, int32_t& offset);
};
