/*
 * Builds a VstEvents record whose pointer table can be longer than the two entries its type
 * declares. One byte buffer holds the header and the table, a second array holds the MIDI events,
 * and each filled slot points into that array. Reserve has to run before Add can store anything.
 * Clear only rewinds the count, so the same room is filled again.
 */
#include "hosts/YVstEventBlock.h"

#include <cstddef>
#include <new>

namespace Vst2
{
void YVstEventBlock::Reserve(int32_t capacity)
{
    if (capacity < 0)
        capacity = 0;
    const size_t slotBytes = static_cast<size_t>(capacity) * sizeof(VstEvent*);
    // For capacity 1 the slots need 8 bytes but the declared array takes 16, so the larger is used
    // and the VstEvents built here fits.
    const size_t bytes =
        offsetof(VstEvents, events) +
        (slotBytes > sizeof(VstEvents::events) ? slotBytes : sizeof(VstEvents::events));
    m_storage.reset(new unsigned char[bytes]());
    m_events.reset(new VstMidiEvent[static_cast<size_t>(capacity)]());
    m_header = new (m_storage.get()) VstEvents{};
    m_slots = reinterpret_cast<VstEvent**>(m_storage.get() + offsetof(VstEvents, events));
    m_capacity = capacity;
}

bool YVstEventBlock::Add(int32_t deltaFrames, uint8_t status, uint8_t data1, uint8_t data2)
{
    if (m_header == nullptr || m_header->numEvents >= m_capacity)
        return false;
    const int32_t index = m_header->numEvents;
    VstMidiEvent& event = m_events[static_cast<size_t>(index)];
    event = VstMidiEvent{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    m_slots[index] = reinterpret_cast<VstEvent*>(&event);
    m_header->numEvents = index + 1;
    return true;
}

void YVstEventBlock::Clear() noexcept
{
    if (m_header != nullptr)
        m_header->numEvents = 0;
}
} // namespace Vst2
