#pragma once

#include <cstdint>

#include "gui/layouts/YLayoutSideBase.h"

// Lines its controls up in one line that fills the whole area it is given: a vertical
// layout (direction other than 0) stacks them from top to bottom across the full
// width, a horizontal one (direction 0) from left to right across the full height. It
// uses the area up: what follows gets an empty rectangle.
class YLayoutClient : public YLayoutSideBase
{
public:
    YLayoutClient(YControl* owner, int32_t direction) : YLayoutSideBase(owner, direction) {}

    bool IsVertical() const noexcept { return m_direction != 0; }

    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;
    // Bit 0 where a visible control stretching horizontally may grow so, bit 1 the
    // same vertically.
    uint8_t GetResizeFlags() override;
};

class YLayoutHorizontal : public YLayoutClient
{
public:
    explicit YLayoutHorizontal(YControl* owner) : YLayoutClient(owner, 0) {}
};

class YLayoutVertical : public YLayoutClient
{
public:
    explicit YLayoutVertical(YControl* owner) : YLayoutClient(owner, 1) {}
};
