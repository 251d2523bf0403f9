#pragma once

#include <cstdint>

// A float buffer that grows to the next power of two of the size asked and keeps its
// contents. Reserve never shrinks it, so that the audio path stops allocating once set-up has
// reserved the largest block; only Fit, a set-up operation, gives memory back.
class YGrowableFloatBuffer
{
public:
    YGrowableFloatBuffer() = default;
    ~YGrowableFloatBuffer();
    YGrowableFloatBuffer(const YGrowableFloatBuffer&) = delete;
    YGrowableFloatBuffer& operator=(const YGrowableFloatBuffer&) = delete;

    // Makes the buffer hold at least count floats; allocates only when it is smaller. Inline:
    // the audio path asks every block, and nearly always finds the buffer large enough.
    void Reserve(int32_t count)
    {
        if (count > m_capacity)
            Grow(count);
    }
    // Reallocates to exactly the capacity for count floats (at least 1) when that differs,
    // shrinking too; the first min(count, old capacity) floats are kept.
    void Fit(int32_t count);

    float* Data() noexcept { return m_buffer; }
    const float* Data() const noexcept { return m_buffer; }
    int32_t Capacity() const noexcept { return m_capacity; }

private:
    void Grow(int32_t count);
    void Reallocate(int32_t capacity);

    int32_t m_capacity = 0;
    float* m_buffer = nullptr;
};
