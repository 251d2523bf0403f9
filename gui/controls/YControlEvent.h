#pragma once

#include <cstdint>

class YObject;

// One event as the control tree hands it on: input from the window system, and the
// notifications the controls send each other (focus, collapse, hiding).
struct YControlEvent
{
    enum Code : uint32_t
    {
        LeftPress = 0,
        RightPress = 1,
        MiddlePress = 2,
        LeftRelease = 3,
        RightRelease = 4,
        MiddleRelease = 5,
        LeftDoubleClick = 6,
        RightDoubleClick = 7,
        MiddleDoubleClick = 8,
        MouseMove = 9,
        Wheel = 10,
        MouseEnter = 11,
        MouseLeave = 12,
        KeyPress = 13,
        KeyRelease = 14,
        Character = 15,
        FocusGained = 16,
        FocusLost = 17,
        Activation = 18,
        CollapsedChanged = 19,
        Hidden = 20,
        // A menu shown for a notify target ended: sender the menu, extra the result.
        MenuEnded = 21,
    };

    uint32_t code = 0;
    // The pointer in top-level-window coordinates, also for keyboard events.
    int32_t x = 0;
    int32_t y = 0;
    // 1 left, 2 middle, 4 right button, 16 Ctrl, 32 Alt, 64 Shift held.
    uint8_t modifiers = 0;
    // The virtual-key code of key events, the character of a character event.
    uint32_t key = 0;
    // The wheel delta (120 a notch).
    int64_t extra = 0;
    // Activation: 1 the window became active, 0 it stopped being active.
    uint8_t active = 0;
    // MenuEnded: the menu that ended.
    YObject* sender = nullptr;
};
