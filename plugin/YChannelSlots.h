#pragma once

#include <cstdint>
#include <cstring>

// The slot tables of the audio road are handled a bus of eight pointers at a time. A copy of a
// fixed size is a few vector moves; one whose length is known only at run time becomes the
// processor's string instructions, whose start-up costs a short block more than its routing.
inline constexpr int32_t YSlotsPerBus = 8;

inline void YCopySlotBuses(float* const* from, float** to, int32_t buses) noexcept
{
    for (int32_t bus = 0; bus < buses; ++bus)
    {
        float* slots[YSlotsPerBus];
        std::memcpy(slots, from + bus * YSlotsPerBus, sizeof slots);
        std::memcpy(to + bus * YSlotsPerBus, slots, sizeof slots);
    }
}

inline void YClearSlotBuses(float** slots, int32_t buses) noexcept
{
    static constexpr float* Empty[YSlotsPerBus] = {};
    for (int32_t bus = 0; bus < buses; ++bus)
        std::memcpy(slots + bus * YSlotsPerBus, Empty, sizeof Empty);
}
