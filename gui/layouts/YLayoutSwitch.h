#pragma once

#include <cstdint>

#include "gui/layouts/YLayout.h"

// Holds several controls in one place, pages of which the first visible one is shown
// (ShowOnly changes pages). Its minimal size is that of its largest page, visible or
// not, so that switching pages does not resize the window.
class YLayoutSwitch : public YLayout
{
public:
    explicit YLayoutSwitch(YControl* owner) : YLayout(owner) {}

    // A page that keeps its width (height) takes a column (row) of the area and leaves
    // the rest; one that stretches both ways uses the area up.
    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;
    uint8_t GetResizeFlags() override;
};
