#pragma once

#include "platform/YVst2.h"
#include "plugin/YMIDIProcessor.h"

namespace Vst2
{
// The masks of the host transport requests: before a block, and with events.
constexpr VstInt32 kBlockTransportMask = 0x3EC7;
constexpr VstInt32 kEventTransportMask = 0x2E00;

// Copies the host's transport into the plug-in's state, each field only when the
// host marks it valid (the others keep their values): tempo, position, time
// signature, bar start (rounded to the nearest 1/q quarter note, q = denominator
// / 4 but at least 1, halves up) and, with withCycle, the cycle (both -1 when it
// is empty).
void YCopyVstTransport(const VstTimeInfo& info, YMIDIState& state, bool withCycle);

// The bar start snapped to the nearest 1/q quarter note, q = denominator / 4 but
// at least 1 (for x/8 metres to eighths), halves up.
double YSnapBarStart(double barStart, int32_t denominator);
} // namespace Vst2
