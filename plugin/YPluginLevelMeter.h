#pragma once

#include <cstdint>

#include "foundation/YObject.h"

// A level meter of the effect adapter's editor, as the adapter's processing feeds it. The GUI
// implements it; the audio thread feeds levels and samples without a lock, the GUI thread
// shows them.
class YPluginLevelMeter : public YObject
{
public:
    virtual void SetChannelCount(int32_t count) = 0;
    // The siblings are the adapter's four meters (input, side chain, output, gain reduction).
    virtual void SetSampleRate(double rate, YPluginLevelMeter* const* siblings) = 0;
    virtual void ResetLevels() = 0;
    // The peak (or the gain factor) of one shown channel over count samples.
    virtual void FeedLevel(int32_t channel, double level, int32_t count) = 0;
    // The meter takes the block's peak itself.
    virtual void FeedSamples(int32_t channel, const float* samples, int32_t count) = 0;
    // The per-block display step.
    virtual void UpdateDisplay() = 0;
    virtual void Relayout() = 0;
};
