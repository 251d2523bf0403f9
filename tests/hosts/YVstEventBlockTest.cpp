/*
 * Checks both directions of VST 2 event passing: a block filled for a host to read, and a host's
 * block walked for its MIDI events. The first test fills a YVstEventBlock and reads it back
 * through the raw VstEvents records, as a host would. The second lays out a host's block by hand
 * in raw bytes and collects what YForEachMidiEvent passes on.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "hosts/YVstEventBlock.h"

using namespace Vst2;

namespace
{
// Reads a block the way a host does: through the record's own fields.
std::vector<VstMidiEvent> AsHostReadsIt(VstEvents* events)
{
    std::vector<VstMidiEvent> read;
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        VstEvent* event = events->events[i];
        EXPECT_EQ(event->type, kVstMidiType);
        EXPECT_EQ(event->byteSize, 32);
        VstMidiEvent midi;
        // Copying the bytes gives a full MIDI record that stays as it was when the block is later
        // cleared and refilled.
        std::memcpy(&midi, event, sizeof(midi));
        read.push_back(midi);
    }
    return read;
}

TEST(YVstEventBlockTest, HoldsEventsUpToItsCapacityAndDropsTheRest)
{
    YVstEventBlock block;
    EXPECT_EQ(block.Get(), nullptr);
    EXPECT_FALSE(block.Add(0, 0x90, 60, 100)) << "no room before Reserve";

    block.Reserve(3);
    // Taken before any Add, so the later reads through it also show that adding does not move the
    // block.
    VstEvents* events = block.Get();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->numEvents, 0);
    EXPECT_TRUE(block.Add(5, 0x90, 60, 100));
    EXPECT_TRUE(block.Add(7, 0x80, 60, 0));
    EXPECT_TRUE(block.Add(9, 0xB0, 7, 127));
    EXPECT_FALSE(block.Add(11, 0x90, 61, 1));
    EXPECT_EQ(block.Count(), 3);

    const std::vector<VstMidiEvent> read = AsHostReadsIt(events);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].deltaFrames, 5);
    // Where char is signed, 0x90 reads back as -112, so the status byte is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned char>(read[0].midiData[0]), 0x90);
    EXPECT_EQ(read[0].midiData[1], 60);
    EXPECT_EQ(read[0].midiData[2], 100);
    EXPECT_EQ(read[2].deltaFrames, 9);
    EXPECT_EQ(static_cast<unsigned char>(read[2].midiData[0]), 0xB0);

    // Clearing keeps the room: the block and its records stay where they are.
    VstEvent* first = events->events[0];
    block.Clear();
    EXPECT_EQ(block.Count(), 0);
    EXPECT_TRUE(block.Add(1, 0x90, 62, 50));
    EXPECT_EQ(block.Get(), events);
    EXPECT_EQ(events->events[0], first);
    EXPECT_EQ(AsHostReadsIt(events)[0].midiData[1], 62);
}

TEST(YVstEventBlockTest, AHostsBlockYieldsOnlyItsMidiEvents)
{
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof(note);
    note.deltaFrames = 3;
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    VstMidiEvent late = note;
    late.deltaFrames = 8;

    // A host's block with room for four entries, one of them null.
    alignas(VstEvents) unsigned char storage[offsetof(VstEvents, events) + 4 * sizeof(VstEvent*)];
    VstEvents* host = new (storage) VstEvents{};
    // The slots are filled only after the placement new, whose value-initialization would
    // overwrite entries written earlier.
    VstEvent** slots = reinterpret_cast<VstEvent**>(storage + offsetof(VstEvents, events));
    slots[0] = reinterpret_cast<VstEvent*>(&note);
    slots[1] = &sysex;
    slots[2] = nullptr;
    slots[3] = reinterpret_cast<VstEvent*>(&late);
    host->numEvents = 4;
    std::vector<VstInt32> deltas;
    const auto collect = [&](const VstMidiEvent& event) { deltas.push_back(event.deltaFrames); };
    YForEachMidiEvent(*host, collect);
    EXPECT_EQ(deltas, (std::vector<VstInt32>{3, 8}));

    // The slots still hold both notes, so an empty result shows that the count alone stops the
    // walk.
    host->numEvents = -3;
    deltas.clear();
    YForEachMidiEvent(*host, collect);
    EXPECT_TRUE(deltas.empty());
}
} // namespace
