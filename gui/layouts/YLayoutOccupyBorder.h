#pragma once

#include <cstdint>

#include "gui/layouts/YLayout.h"

// Places no control: it takes a fixed border from each side of the area before the
// following layouts.
class YLayoutOccupyBorder : public YLayout
{
public:
    YLayoutOccupyBorder(YControl* owner, int32_t left, int32_t top, int32_t right, int32_t bottom)
        : YLayout(owner), m_borderLeft(left), m_borderTop(top), m_borderRight(right),
          m_borderBottom(bottom)
    {
    }

    int32_t GetBorderLeft() const noexcept { return m_borderLeft; }
    int32_t GetBorderTop() const noexcept { return m_borderTop; }
    int32_t GetBorderRight() const noexcept { return m_borderRight; }
    int32_t GetBorderBottom() const noexcept { return m_borderBottom; }

    // The base settings, then the borders "x1" (left), "y1" (top), "x2" (right) and
    // "y2" (bottom) where present.
    void Load(YXMLItem& element) override;
    // Throws "Service "add control to occupy-space layout" is not implemented.",
    // attaching nothing.
    void AddControl(YControl* control) override;
    // The area less the borders, never turned inside out: at least one pixel stays
    // in each direction.
    YRectangle Arrange(YControl* owner, const YRectangle& area) override;
    void ComputeSize(YControl* owner, YLayoutSizes& sizes, const SizeComputer& computer) override;

private:
    int32_t m_borderLeft;
    int32_t m_borderTop;
    int32_t m_borderRight;
    int32_t m_borderBottom;
};
