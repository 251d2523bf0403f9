#pragma once

#include <cstdint>

// The bytes of one mode icon of the signal-generator editor: an 11 x 50 alpha-mask file with
// its four tiles stored as blocks.
inline constexpr int32_t YSignalGeneratorModeIconBytes = 20 + 4 * (4 + 256) + 4;

// The "Shape" icon, then the "Harmonics" icon (tools/make_mode_icons.cpp).
extern const uint8_t YSignalGeneratorModeIcons[2 * YSignalGeneratorModeIconBytes];
