#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YPoint.h"
#include "gui/controls/YControlEvent.h"

class YControl;

// A key a host hands to the editor (VST 2.4 and VST 3 number their key codes alike): the
// character (0 for none) and the host's key code, pressed or released. The modifiers are
// the keyboard's (16 Ctrl, 32 Alt, 64 Shift), the position the pointer's in the window.
// Sends a character event for a pressed character, then a key event for the key it is on
// (or the key code's virtual key when no character comes); answers whether the window
// handled any of them.
using YVSTKeySink = std::function<int32_t(const YControlEvent& event)>;
bool YSendVSTKey(int32_t key, int32_t keyCode, bool down, uint8_t modifiers, YPoint mouse,
                 const YVSTKeySink& send);
// The host's virtual key of a key code without a character; 0 for none.
uint32_t YVSTKeyCodeToVirtualKey(int32_t keyCode) noexcept;
// YSendVSTKey to the window, with the keyboard's modifiers and the pointer in it; false for
// no window and after a failure (what was sent before it counts).
bool ProcessVSTKeyDown(int32_t key, int32_t keyCode, YControl* window, bool down);
