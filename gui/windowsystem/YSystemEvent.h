#pragma once

#include <cstdint>

#include "foundation/YPoint.h"

class YWindow;

// The buttons and modifiers held during an input event: 1 left, 2 middle, 4 right button,
// 16 Ctrl, 32 Alt, 64 Shift (the values of ywin::INPUT_*).
using YInputFlags = uint8_t;

// One input event as the window system hands it to the control tree. The fields a type does
// not use are zero.
struct YSystemEvent
{
    enum Type : uint32_t
    {
        LeftButtonDown = 0,
        RightButtonDown = 1,
        MiddleButtonDown = 2,
        LeftButtonUp = 3,
        RightButtonUp = 4,
        MiddleButtonUp = 5,
        LeftDoubleClick = 6,
        RightDoubleClick = 7,
        MiddleDoubleClick = 8,
        MouseMove = 9,
        MouseWheel = 10,
        // Made by the controls themselves, never by the window system.
        MouseEnter = 11,
        MouseLeave = 12,
        KeyDown = 13,
        KeyUp = 14,
        Character = 15,
        Focus = 18,
    };

    uint32_t type = 0;
    // In the top-level window's client coordinates.
    YPoint position;
    YInputFlags input = 0;
    uint32_t keyCode = 0;           // virtual-key code of key events
    char16_t character = 0;         // UTF-16 code unit of character events
    int32_t wheelDelta = 0;         // 120 per notch
    bool gained = false;            // focus events: the window gained the focus
    YWindow* otherWindow = nullptr; // focus events: the own window that takes the focus

    // The notches of a wheel event: the delta over 120, toward zero; a delta smaller than a
    // notch still counts as one in its direction.
    int32_t GetWheelSteps() const noexcept;
};
