#pragma once

#include <cstdint>
#include <memory>

#include "platform/YVst2.h"

namespace Vst2
{
// The block of outgoing MIDI events handed to the host. Its room is reserved
// once, at set-up, so that the audio thread only fills and clears it: events
// beyond the capacity are dropped.
class YVstEventBlock
{
public:
    static constexpr int32_t DefaultCapacity = 1024;

    YVstEventBlock() = default;
    YVstEventBlock(const YVstEventBlock&) = delete;
    YVstEventBlock& operator=(const YVstEventBlock&) = delete;

    // Allocates room for capacity events (not on the audio thread); the block is empty after it.
    void Reserve(int32_t capacity = DefaultCapacity);
    // Appends a short MIDI message; false when it was dropped for want of room.
    bool Add(int32_t deltaFrames, uint8_t status, uint8_t data1, uint8_t data2);
    void Clear() noexcept;

    int32_t Count() const noexcept { return m_header != nullptr ? m_header->numEvents : 0; }
    int32_t Capacity() const noexcept { return m_capacity; }
    // The block as the host reads it; null before Reserve.
    VstEvents* Get() noexcept { return m_header; }

private:
    std::unique_ptr<unsigned char[]> m_storage;
    std::unique_ptr<VstMidiEvent[]> m_events;
    VstEvents* m_header = nullptr;
    VstEvent** m_slots = nullptr;
    int32_t m_capacity = 0;
};

// Calls each (const VstMidiEvent&) for every MIDI event of a host's block in
// order, skipping null entries and events of other types (SysEx among them).
template <typename Each> void YForEachMidiEvent(const VstEvents& events, Each&& each)
{
    VstEvent* const* slots = reinterpret_cast<VstEvent* const*>(
        reinterpret_cast<const unsigned char*>(&events) + offsetof(VstEvents, events));
    for (VstInt32 i = 0; i < events.numEvents; ++i)
    {
        const VstEvent* event = slots[i];
        if (event != nullptr && event->type == kVstMidiType)
            each(*reinterpret_cast<const VstMidiEvent*>(event));
    }
}
} // namespace Vst2
