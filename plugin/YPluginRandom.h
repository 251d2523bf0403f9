#pragma once

#include <cstdint>

// One draw of the process-wide random sequence that parameter randomisation shares with the
// other random settings of the plug-in: the state steps as x = x * 214013 + 2531011 and the
// draw answers x >> 16.
uint32_t YPluginRandomDraw();

// The unit value of a draw: its 15-bit result over 32767.
inline double YPluginRandomUnit(uint32_t draw)
{
    return static_cast<double>(draw & 0x7FFF) / 32767.0;
}
