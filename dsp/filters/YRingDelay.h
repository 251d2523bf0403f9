#pragma once

#include <cstdint>

#include "dsp/filters/YSampleRing.h"

// A delay of a fixed number of samples for aligning paths of different latency (queues,
// bypass, dry and surround paths). Unlike YAudioFilters::Delay<float> a length change never
// resamples: a longer delay puts zeros before the held samples, a shorter one drops the
// oldest, so the newest samples come out exactly as before, only earlier or later.
// Processing never allocates; SetLength is set-up code and allocates when it grows beyond
// the largest length set so far.
class YRingDelay
{
public:
    YRingDelay() = default;

    // Length 0 (also for negative lengths) passes the signal through undelayed.
    void SetLength(int32_t length);
    int32_t Length() const noexcept { return m_ring.Length(); }
    // Silences the held samples, keeping the length; never allocates.
    void Clear();

    // Pushes len samples and pops the len samples that come due: dst[n] = the input of
    // Length() samples earlier. src may equal dst; other overlaps are not allowed.
    void Process(const float* src, float* dst, int32_t len) { m_ring.Process(src, dst, len); }
    // Pushes len samples and drops those that come due, for a delay whose output is only
    // wanted at times.
    void Feed(const float* src, int32_t len) { m_ring.Feed(src, len); }

    // The len samples that come due next (len <= Length()), read in place before a Feed of
    // the input, which then equals a Process.
    YSampleRing::Due Next(int32_t len) const noexcept { return m_ring.Next(len); }
    // The held samples, oldest first from Position().
    const YSampleRing& Ring() const noexcept { return m_ring; }

private:
    YSampleRing m_ring;
};
