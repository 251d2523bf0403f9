#pragma once

#include <atomic>
#include <cstdint>

// While non-zero, controls never move the mouse pointer: the user works with a
// pen or a touch screen. 0 at start; loaded from and stored in the plug-in
// configuration.
extern std::atomic<int8_t> YTabletMode;

// The framework-wide default of the controls' close-on-focus-loss flag, which
// every control copies when it is created: a dialog or menu that carries it
// closes when its window loses the focus. False at start; the product's module
// switches it on.
extern std::atomic<bool> YControlCloseOnFocusLoss;
