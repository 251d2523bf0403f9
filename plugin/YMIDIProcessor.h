#pragma once

#include <cstdint>

#include "foundation/YList.h"

// A note event as decoded from MIDI or handed over by a host already decoded.
struct YMIDINoteEvent
{
    int32_t offset = 0;  // sample offset inside the current block
    double time = 0;     // musical position in quarter notes
    uint8_t channel = 0; // 0 to 15 for MIDI messages, 16 only for decoded events
    uint8_t note = 0;
    double velocity = 0; // 0 to 1
    bool on = false;
    // Filled by YMIDIProcessor::ProcessNotePerform from the state after the event.
    uint32_t noteHeldCount = 0;
    uint32_t channelHeldCount = 0;
    bool sustained = false;
};

// The MIDI state of a plug-in: the last volume, pan and pitch bend, the host's transport,
// and the counts of held and sustained notes per channel and note.
struct YMIDIState
{
    // Rows: MIDI channels 0 to 15 and one more that only decoded note events reach.
    static constexpr int ChannelRows = 17;
    static constexpr int Notes = 128;

    double volume = 0.5;  // controller 7, 0 to 1
    double pan = 0;       // controller 10, -1 to +1
    double pitchBend = 0; // -1 to +1
    double tempo = 120;   // beats per minute
    double position = 0;  // quarter notes, at the first sample of the current block
    double barStart = 0;  // quarter notes
    int32_t numerator = 4;
    int32_t denominator = 4;
    double sampleRate = 44100; // set-ups write it while MIDI reads it: relaxed accesses
    double cycleStart = -1;    // quarter notes; -1 without an active cycle
    double cycleEnd = -1;
    bool sustain = false;
    uint32_t sustainedCounts[ChannelRows][Notes] = {}; // note-offs owed while the pedal is down
    uint32_t heldCounts[ChannelRows][Notes] = {};
    uint32_t channelHeldCounts[ChannelRows] = {};
};

// The MIDI side of every plug-in object: decodes raw channel messages into typed calls, keeps
// the note counts, handles the sustain pedal, all-notes-off and mono mode, and passes every
// event on to its listeners, filtered by channel. A derived class overrides the typed calls;
// the base ones only keep state and pass events on. Everything runs on the thread that
// delivers MIDI (the host's audio thread): no locks, no allocation.
class YMIDIProcessor : public YMIDIState
{
public:
    // Controller numbers that the processor acts on.
    static constexpr uint8_t VolumeController = 7;
    static constexpr uint8_t PanController = 10;
    static constexpr uint8_t SustainController = 64;
    static constexpr uint8_t AllNotesOffController = 123;
    static constexpr uint8_t MonoModeOnController = 126;
    // The note of channel pressure, which has none.
    static constexpr uint8_t NoNote = 255;

    YMIDIProcessor() = default;
    virtual ~YMIDIProcessor() = default;
    YMIDIProcessor(const YMIDIProcessor&) = delete;
    YMIDIProcessor& operator=(const YMIDIProcessor&) = delete;

    virtual void ProcessNote(YMIDINoteEvent& event);
    // Releases every held note of every row, one note-off per held instance.
    virtual void ProcessAllNotesOff(int32_t offset, double time);
    virtual void ProcessMonoModeOn(int32_t offset, double time, uint8_t channel);
    virtual void ProcessAftertouch(int32_t offset, double time, uint8_t channel, uint8_t note,
                                   double value);
    virtual void ProcessProgramChange(int32_t offset, double time, uint8_t channel,
                                      uint8_t program);
    virtual void ProcessVolume(int32_t offset, double time, uint8_t channel, double value);
    virtual void ProcessPan(int32_t offset, double time, uint8_t channel, double value);
    virtual void ProcessPitchBend(int32_t offset, double time, uint8_t channel, double value);
    // Answers whether the controller was handled.
    virtual bool ProcessMIDIController(int32_t offset, double time, uint8_t channel,
                                       uint8_t controller, double value);
    // Decodes a raw three-byte channel message; answers whether it was handled.
    virtual bool ProcessMIDIEvent(int32_t offset, const uint8_t* message);
    // Builds a four-byte note message and sends it with GenerateMIDIEvent.
    virtual void GenerateNote(int32_t offset, uint8_t channel, uint8_t note, double velocity,
                              bool on);
    // Sends a raw message to the host; nothing here.
    virtual void GenerateMIDIEvent(int32_t offset, const uint8_t* message);

    // Updates the counts for a note event, fills in its count fields and calls ProcessNote.
    // A note-off for a note that is not held (under the pedal: whose held instances are all
    // owed already) is dropped, and so is an event of a channel beyond the rows.
    void ProcessNotePerform(YMIDINoteEvent& event);

    // Processors that receive what this one receives; not owned.
    YList<YMIDIProcessor*> listeners;
    // Bit c: as a listener, this processor takes events of channel c (modulo 32).
    uint32_t channelMask = 0xFFFFFFFFu;
    // When set and the byte is 0, this processor takes no filtered events as a listener.
    const uint8_t* enableFlag = nullptr;

private:
    bool TakesChannel(uint8_t channel) const noexcept;
    // Calls the operation on every listener that takes the channel.
    template <typename Call> void PassOn(uint8_t channel, Call call);
    // Sends ProcessNote a note-off after the counts of (row, note) went down.
    void SendReleased(int32_t offset, double time, uint8_t row, uint8_t note);
};
