#pragma once

#include <cstdint>
#include <cstring>

// The slot tables of the audio road are handled a bus of eight pointers at a time. A copy of a
// fixed size is a few vector moves; one whose length is known only at run time becomes the
// processor's string instructions, whose start-up costs a short block more than its routing.
inline constexpr int32_t YSlotsPerBus = 8;

// The tables are distinct arrays: a bus goes straight from one to the other.
inline void YCopySlotBuses(float* const* from, float** to, int32_t buses) noexcept
{
    for (int32_t bus = 0; bus < buses; ++bus)
        std::memcpy(to + bus * YSlotsPerBus, from + bus * YSlotsPerBus,
                    sizeof(float*) * YSlotsPerBus);
}

inline void YClearSlotBuses(float** slots, int32_t buses) noexcept
{
    static constexpr float* Empty[YSlotsPerBus] = {};
    for (int32_t bus = 0; bus < buses; ++bus)
        std::memcpy(slots + bus * YSlotsPerBus, Empty, sizeof Empty);
}

// The first `taken` buses of a slot table copied and the rest of the first `buses` cleared, so
// that no slot of the buses in use is written twice.
inline void YTakeSlotBuses(float* const* from, float** to, int32_t taken, int32_t buses) noexcept
{
    YCopySlotBuses(from, to, taken);
    if (taken < buses)
        YClearSlotBuses(to + taken * YSlotsPerBus, buses - taken);
}
