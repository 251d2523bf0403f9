#pragma once

#include <cstdint>

#include "dsp/filters/YSampleRing.h"
#include "foundation/YObject.h"

namespace YAudioFilters
{

template <typename T> class Delay;

// Delays one channel by a whole number of samples. A length change keeps the signal
// continuous: the held samples are stretched or squeezed in time to the new length (linear
// interpolation keeping the first and last), so nothing is dropped or padded. The AGC delays
// its input by the plug-in's latency with it; fixed-length delays use YRingDelay.
template <> class Delay<float> : public YObject
{
public:
    Delay() = default;

    // Sets L = max(length, 1); true when L changed. Set-up code: may allocate. The buffer
    // only shrinks for delays of ShrinkLength samples or more.
    bool SetLength(int32_t length);
    // dst[n] = the input of L samples earlier; the first L outputs after a change are the
    // samples held. src equal to dst runs in place; other overlaps are not allowed. A delay
    // whose length was never set copies src to dst.
    void Process(const float* src, float* dst, int32_t len) { m_ring.Process(src, dst, len); }
    void ProcessInPlace(float* srcDst, int32_t len) { m_ring.Process(srcDst, srcDst, len); }

    int32_t Length() const noexcept { return m_ring.Length(); }
    // The held samples, oldest first from Position().
    const YSampleRing& Ring() const noexcept { return m_ring; }

    static constexpr int32_t ShrinkLength = 1250000;

private:
    YSampleRing m_ring;
};

} // namespace YAudioFilters
