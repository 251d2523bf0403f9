/*
 * Answers an effect's calls to its host: the static Callback finds the living host through
 * current, and Answer notes the call, copies out the events that came with it and picks the reply.
 * Tests steer the replies through public fields and read the records back by their counts. Build
 * the host before the effect, which may call while it is being made.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/YVst2.h"

// A VST 2.4 host that records what an effect asks of it in room reserved beforehand, so that
// recording allocates nothing on the audio thread. One at a time (the callback has no user
// pointer before the effect exists).
class TestVstHost
{
public:
    struct Call
    {
        Vst2::VstInt32 opcode;
        Vst2::VstInt32 index;
        Vst2::VstIntPtr value;
        float opt;
        int32_t events; // for audioMasterProcessEvents
    };
    struct SentEvent
    {
        int32_t deltaFrames;
        uint8_t status;
        uint8_t data1;
    };

    static constexpr int32_t Room = 1 << 16;

    TestVstHost()
    {
        calls.resize(Room);
        sent.resize(Room);
        current = this;
    }
    ~TestVstHost() { current = nullptr; }

    static Vst2::VstIntPtr Callback(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                    Vst2::VstIntPtr value, void* ptr, float opt)
    {
        TestVstHost* host = current;
        if (host == nullptr)
            return 0;
        return host->Answer(opcode, index, value, ptr, opt);
    }

    // The recorded calls with that opcode.
    std::vector<Call> Calls(Vst2::VstInt32 opcode) const
    {
        std::vector<Call> found;
        // callCount runs on past Room while the records stop there: after 70000 calls the loop
        // still ends at 65536.
        for (int32_t i = 0; i < std::min(callCount.load(), Room); ++i)
        {
            if (calls[i].opcode == opcode)
                found.push_back(calls[i]);
        }
        return found;
    }
    void Forget()
    {
        // Only the counts go back to 0. The old records stay until overwritten, so read no further
        // than the counts.
        callCount = 0;
        sentCount = 0;
    }

    Vst2::VstIntPtr version = 2400;
    bool answersTime = true;
    Vst2::VstTimeInfo time{};
    std::vector<Call> calls;
    std::atomic<int32_t> callCount{0};
    std::vector<SentEvent> sent;
    int32_t sentCount = 0;
    std::atomic<Vst2::VstInt32> lastTimeMask{0};

private:
    Vst2::VstIntPtr Answer(Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                           void* ptr, float opt)
    {
        int32_t events = 0;
        if (opcode == Vst2::audioMasterProcessEvents && ptr != nullptr)
        {
            const auto* block = static_cast<const Vst2::VstEvents*>(ptr);
            events = block->numEvents;
            for (int32_t e = 0; e < events && sentCount < Room; ++e)
            {
                const auto* midi = reinterpret_cast<const Vst2::VstMidiEvent*>(block->events[e]);
                sent[sentCount++] = {midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                                     static_cast<uint8_t>(midi->midiData[1])};
            }
        }
        // fetch_add gives each call a slot of its own, even from two threads. A call that gets
        // 65536 or more is counted but not stored.
        const int32_t slot = callCount.fetch_add(1);
        if (slot < Room)
            calls[slot] = {opcode, index, value, opt, events};
        switch (opcode)
        {
        case Vst2::audioMasterVersion:
            return version;
        case Vst2::audioMasterGetTime:
            lastTimeMask = static_cast<Vst2::VstInt32>(value);
            // The effect gets the address of the host's own time field, so a test changes what it
            // sees by writing there.
            return answersTime ? reinterpret_cast<Vst2::VstIntPtr>(&time) : 0;
        default:
            return 1;
        }
    }

    static inline TestVstHost* current = nullptr;
};
