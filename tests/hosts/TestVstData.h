#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "platform/YVst2.h"
#include "tests/hosts/TestProductState.h"

// What the VST 2.4 tests hand an effect: noise, zlib streams of their own (with the product's
// states) and a host's block of one MIDI event.
using Signal = std::vector<float>;

inline Signal Noise(size_t length, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> draw(-0.5f, 0.5f);
    Signal signal(length);
    for (float& sample : signal)
        sample = draw(generator);
    return signal;
}

// A block of one MIDI event as a host passes it (room for two entries, as the record has).
struct TestMidiBlock
{
    TestMidiBlock(uint8_t status, uint8_t data1, uint8_t data2)
    {
        note.type = Vst2::kVstMidiType;
        note.byteSize = sizeof(Vst2::VstMidiEvent);
        SetStatus(status);
        note.midiData[1] = static_cast<char>(data1);
        note.midiData[2] = static_cast<char>(data2);
    }
    TestMidiBlock(const TestMidiBlock&) = delete;
    TestMidiBlock& operator=(const TestMidiBlock&) = delete;

    void SetStatus(uint8_t status) { note.midiData[0] = static_cast<char>(status); }
    void* Get() { return &block; }

    Vst2::VstMidiEvent note{};
    struct
    {
        Vst2::VstInt32 numEvents;
        Vst2::VstIntPtr reserved;
        Vst2::VstEvent* events[2];
    } block{1, 0, {reinterpret_cast<Vst2::VstEvent*>(&note), nullptr}};
};
