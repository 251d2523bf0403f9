#pragma once

#include <cstdint>

// The drawing-state bits of a control that the drawers hand to the style
// (enabled, focused, under the pointer, pressed: bits 0 to 3).
using YDrawState = uint8_t;

// Set when the control and all its ancestors are enabled.
inline constexpr YDrawState YDrawStateEnabled = 1;
