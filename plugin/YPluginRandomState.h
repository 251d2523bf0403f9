#pragma once

#include <cstdint>

// STAND-IN: the 32-bit state of the process random states that the signal-processing layer
// owns. YPluginRandomDraw moves onto those states once they exist; this state and its
// setter then go away. Tests set it; nothing relies on its start value.
uint32_t& YPluginRandomState();
