#pragma once

#include <cstdint>

#include "dsp/filters/YGrowableFloatBuffer.h"

// The circular buffer under the delay lines: the last Length() input samples, oldest first
// from Position(). Processing hands out each sample Length() samples after it came in and
// never allocates; only the length changes of the owning delay line grow the buffer.
class YSampleRing
{
public:
    YSampleRing() = default;

    // dst[n] = the input of Length() samples earlier, for n = 0..len-1. src may equal dst;
    // other overlaps are not allowed. With length 0 src is copied to dst.
    void Process(const float* src, float* dst, int32_t len);
    // Stores len samples as Process does without handing any out.
    void Feed(const float* src, int32_t len);
    // Where the len samples that Process would hand out next are held (len <= Length()):
    // `first` of them from `head`, the rest from `tail`. Feeding the input then does the rest of
    // Process, for a caller that reads them in place rather than through a copy.
    struct Due
    {
        const float* head;
        int32_t first;
        const float* tail;
    };
    Due Next(int32_t len) const noexcept
    {
        const float* buffer = m_buffer.Data();
        const int32_t first = len < m_length - m_position ? len : m_length - m_position;
        return {buffer + m_position, first, buffer};
    }

    // Puts the held samples in age order at the start of a buffer of at least minCapacity
    // floats (grown to a power of two, contents kept) and sets the position to 0.
    void Linearize(int32_t minCapacity);
    // The buffer reallocated to exactly the capacity for count floats (it may shrink).
    void Fit(int32_t count) { m_buffer.Fit(count); }

    float* Buffer() noexcept { return m_buffer.Data(); }
    const float* Buffer() const noexcept { return m_buffer.Data(); }
    int32_t Capacity() const noexcept { return m_buffer.Capacity(); }
    int32_t Length() const noexcept { return m_length; }
    int32_t Position() const noexcept { return m_position; }
    // Only after Linearize, with the buffer holding length floats.
    void SetLength(int32_t length) noexcept { m_length = length; }

private:
    // Hands out the len oldest samples (len <= length) into out and stores in their place.
    void Exchange(const float* in, float* out, int32_t len);
    // Asks the processor to bring the next len samples of the ring into its caches.
    void Prefetch(int32_t len) const;

    YGrowableFloatBuffer m_buffer;
    int32_t m_length = 0;
    int32_t m_position = 0;
};
