#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/YException.h"
#include "foundation/YList.h"
#include "foundation/YTranslate.h"
#include "vector/YVecAlignedMemory.h"

// A float or double array for the analyzer's buffers: capacity, data, count, with the
// capacity kept at YListCapacityFor(count) (0, 1, 2, then the next power of two). The
// storage comes 32-byte aligned from the vector library's allocator, whose hooks the tests
// watch. Set-up code sizes and swaps these arrays; the audio thread only reads and writes
// their elements.
template <typename T> class YAlignedArrayT
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    YAlignedArrayT() noexcept = default;
    ~YAlignedArrayT() { Free(); }
    YAlignedArrayT(const YAlignedArrayT&) = delete;
    YAlignedArrayT& operator=(const YAlignedArrayT&) = delete;
    YAlignedArrayT(YAlignedArrayT&& other) noexcept { Swap(other); }
    YAlignedArrayT& operator=(YAlignedArrayT&& other) noexcept
    {
        if (this != &other)
        {
            Free();
            Swap(other);
        }
        return *this;
    }

    int32_t Capacity() const noexcept { return m_capacity; }
    int32_t Count() const noexcept { return m_count; }
    T* Data() noexcept { return m_data; }
    const T* Data() const noexcept { return m_data; }
    T& operator[](int32_t index) noexcept { return m_data[index]; }
    const T& operator[](int32_t index) const noexcept { return m_data[index]; }

    // Whether Resize(count) would keep the storage.
    bool Fits(int32_t count) const noexcept { return m_capacity == YListCapacityFor(count); }

    // Sets the count; the storage is replaced when the capacity for the count differs, and
    // then the old contents are gone (new elements are not initialised). Throws "Out of
    // memory." and then leaves the array as it was.
    void Resize(int32_t count)
    {
        count = count > 0 ? count : 0;
        if (!Fits(count))
        {
            Reallocate(YListCapacityFor(count));
        }
        m_count = count;
    }

    // Sets the count, replacing the storage only when it is too small: the work lists that
    // only grow.
    void Grow(int32_t count)
    {
        count = count > 0 ? count : 0;
        if (count > m_capacity)
        {
            Reallocate(YListCapacityFor(count));
        }
        m_count = count;
    }

    void Fill(T value) noexcept
    {
        for (int32_t i = 0; i < m_count; ++i)
        {
            m_data[i] = value;
        }
    }

    void Free() noexcept
    {
        YVecAlignedFree(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

    void Swap(YAlignedArrayT& other) noexcept
    {
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
    }

private:
    void Reallocate(int32_t capacity)
    {
        T* data = nullptr;
        if (capacity > 0)
        {
            // The allocator counts bytes in 32 bits.
            if (static_cast<int64_t>(capacity) * static_cast<int64_t>(sizeof(T)) > (1 << 30))
            {
                throw YException(YTranslate("Out of memory."));
            }
            data = static_cast<T*>(YVecAlignedAlloc(capacity * static_cast<int32_t>(sizeof(T))));
            if (data == nullptr)
            {
                throw YException(YTranslate("Out of memory."));
            }
        }
        YVecAlignedFree(m_data);
        m_data = data;
        m_capacity = capacity;
        m_count = 0;
    }

    int32_t m_capacity = 0;
    T* m_data = nullptr;
    int32_t m_count = 0;
};
