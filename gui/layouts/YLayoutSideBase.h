#pragma once

#include <cstdint>

#include "gui/layouts/YLayout.h"

// The base of the layouts that line their controls up along one direction: the side
// layouts (direction 0 left, 1 top, 2 right, 3 bottom) and the client layouts (0
// horizontal, anything else vertical). A control's layout space is the extra spacing
// after it in the line.
class YLayoutSideBase : public YLayout
{
public:
    YLayoutSideBase(YControl* owner, int32_t direction) : YLayout(owner), m_direction(direction) {}

    int32_t GetDirection() const noexcept { return m_direction; }

    // "space": the extra spacing after the control, when present.
    void LoadControlSettings(YControl* control, YXMLItem& element) override;

protected:
    int32_t m_direction;
};
