#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YMemory.h"
#include "foundation/YObject.h"
#include "foundation/YTranslate.h"

// A growable first-in first-out queue of plain values (floats between audio blocks
// of different sizes). The buffer grows by the list growth rule and never shrinks,
// so a steady stream of equal pushes and pops allocates only at the start.
//
// The queued values are Buffer()[0..Count()-1] in order, unless the queue is
// rotated by a front offset r > 0: then the order is Buffer()[r..Count()-1]
// followed by Buffer()[0..r-1]. Normalize undoes a rotation; after it owners may
// read and write the buffer directly.
template <typename T> class YArrayQueue : public YObject
{
    static_assert(std::is_trivially_copyable_v<T>, "the queue moves its values as bytes");

public:
    YArrayQueue() = default;
    YArrayQueue(const YArrayQueue&) = delete;
    YArrayQueue& operator=(const YArrayQueue&) = delete;
    ~YArrayQueue() override { Free(); }

    // Appends n values (nothing for n below 1).
    void Push(const T* values, int32_t n)
    {
        if (n < 1)
            return;
        Normalize();
        Grow(static_cast<int64_t>(m_count) + n);
        std::memcpy(m_buffer + m_count, values, Bytes(n));
        m_count += n;
    }

    // Removes the n oldest values into the destination (nothing for n below 1).
    // Throws "Not enough data in the queue." and changes nothing when fewer are queued.
    void Pop(T* destination, int32_t n)
    {
        if (m_count < n)
            throw YException(YTranslate("Not enough data in the queue."));
        if (n < 1)
            return;
        Normalize();
        std::memcpy(destination, m_buffer, Bytes(n));
        std::memmove(m_buffer, m_buffer + n, Bytes(m_count - n));
        m_count -= n;
    }

    // Puts the queued values in order at the start of the buffer.
    void Normalize()
    {
        int32_t r = m_offset;
        if (r == 0)
            return;
        Grow(static_cast<int64_t>(m_count) + r);
        std::memcpy(m_buffer + m_count, m_buffer, Bytes(r));
        std::memmove(m_buffer, m_buffer + r, Bytes(m_count));
        m_offset = 0;
    }

    // Drops the queued values and keeps the buffer.
    void Empty() noexcept
    {
        m_count = 0;
        m_offset = 0;
    }
    // Drops the queued values and frees the buffer.
    void Free() noexcept
    {
        if (m_buffer != nullptr)
            YFree(m_buffer);
        m_buffer = nullptr;
        m_capacity = 0;
        m_size = 0;
        m_count = 0;
        m_offset = 0;
    }

    // Rotates the queue so that its front is Buffer()[offset] (0 to Count()).
    void SetFrontOffset(int32_t offset) noexcept
    {
        m_offset = offset < 0 ? 0 : (offset > m_count ? m_count : offset);
    }

    int32_t Count() const noexcept { return m_count; }
    int32_t Capacity() const noexcept { return m_capacity; }
    // The most values the buffer has had to hold; it only grows.
    int32_t Size() const noexcept { return m_size; }
    int32_t FrontOffset() const noexcept { return m_offset; }
    T* Buffer() noexcept { return m_buffer; }
    const T* Buffer() const noexcept { return m_buffer; }

private:
    static size_t Bytes(int32_t n) noexcept { return static_cast<size_t>(n) * sizeof(T); }

    void Grow(int64_t needed)
    {
        if (m_size >= needed)
            return;
        // Counts above 2^30 values have no signed 32-bit capacity.
        if (needed > (1 << 30))
            throw YException(YTranslate("Out of memory."));
        m_size = static_cast<int32_t>(needed);
        int32_t wanted = YListCapacityFor(m_size);
        if (wanted > m_capacity)
        {
            m_buffer =
                static_cast<T*>(YReallocate(m_buffer, static_cast<uint64_t>(wanted) * sizeof(T)));
            m_capacity = wanted;
        }
    }

    int32_t m_capacity = 0;
    T* m_buffer = nullptr;
    int32_t m_size = 0;
    int32_t m_count = 0;
    int32_t m_offset = 0;
};
