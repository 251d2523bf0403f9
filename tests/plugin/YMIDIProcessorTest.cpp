/*
 * Feeds raw MIDI bytes, and in places ready-made note events, to a processor whose overrides log
 * each typed call before passing it to the base class. The tests compare that log, in order, with
 * the calls expected, and then look at the state the base keeps: held and sustained counts,
 * volume, pan and pitch bend. Since the counts build up from message to message, a test sets the
 * scene first, clears the log, and checks only what the last messages caused. One test goes the
 * other way and checks the bytes made from a note.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "plugin/YMIDIProcessor.h"

namespace
{

// One typed call as the processor made it.
struct Call
{
    // The helpers below fill these fields by position, so their order matters; fields a helper
    // leaves out keep the defaults given here.
    std::string kind;
    uint8_t channel = 0;
    int number = 0; // note, controller or program
    double value = 0;
    bool on = false;
    uint32_t held = 0;
    uint32_t channelHeld = 0;
    bool sustained = false;

    // Doubles are compared exactly, so expected values have to be written with arithmetic that
    // rounds as the processor's does, such as 8192 / 8191.5 - 1 instead of a shortened decimal.
    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& c, std::ostream* os)
{
    *os << c.kind << " ch" << int(c.channel) << " #" << c.number << " v" << c.value
        << (c.on ? " on" : " off") << " held " << c.held << "/" << c.channelHeld
        << (c.sustained ? " sustained" : "");
}

Call Note(uint8_t channel, int note, double velocity, bool on, uint32_t held, uint32_t channelHeld,
          bool sustained = false)
{
    return {"Note", channel, note, velocity, on, held, channelHeld, sustained};
}

Call Typed(const char* kind, uint8_t channel, int number, double value)
{
    return {kind, channel, number, value};
}

// Logs every typed call with its arguments, then does what the base does.
class Recorder : public YMIDIProcessor
{
public:
    // The entry is made before the base runs, so it shows the event as it arrived, with counts
    // that already include this note: a first note-on logs 1 and 1.
    void ProcessNote(YMIDINoteEvent& e) override
    {
        calls.push_back(Note(e.channel, e.note, e.velocity, e.on, e.noteHeldCount,
                             e.channelHeldCount, e.sustained));
        offsets.push_back(e.offset);
        times.push_back(e.time);
        YMIDIProcessor::ProcessNote(e);
    }
    void ProcessAllNotesOff(int32_t offset, double time) override
    {
        calls.push_back(Typed("AllNotesOff", 0, 0, 0));
        YMIDIProcessor::ProcessAllNotesOff(offset, time);
    }
    void ProcessMonoModeOn(int32_t offset, double time, uint8_t channel) override
    {
        calls.push_back(Typed("MonoModeOn", channel, 0, 0));
        YMIDIProcessor::ProcessMonoModeOn(offset, time, channel);
    }
    void ProcessAftertouch(int32_t offset, double time, uint8_t channel, uint8_t note,
                           double value) override
    {
        calls.push_back(Typed("Aftertouch", channel, note, value));
        YMIDIProcessor::ProcessAftertouch(offset, time, channel, note, value);
    }
    void ProcessProgramChange(int32_t offset, double time, uint8_t channel,
                              uint8_t program) override
    {
        calls.push_back(Typed("ProgramChange", channel, program, 0));
        YMIDIProcessor::ProcessProgramChange(offset, time, channel, program);
    }
    void ProcessVolume(int32_t offset, double time, uint8_t channel, double value) override
    {
        // Throwing ahead of the log entry and the base call leaves neither a Volume entry nor a
        // changed volume behind.
        if (throwOnVolume)
            throw YException("Failed.");
        calls.push_back(Typed("Volume", channel, 0, value));
        YMIDIProcessor::ProcessVolume(offset, time, channel, value);
    }
    void ProcessPan(int32_t offset, double time, uint8_t channel, double value) override
    {
        calls.push_back(Typed("Pan", channel, 0, value));
        YMIDIProcessor::ProcessPan(offset, time, channel, value);
    }
    void ProcessPitchBend(int32_t offset, double time, uint8_t channel, double value) override
    {
        calls.push_back(Typed("PitchBend", channel, 0, value));
        YMIDIProcessor::ProcessPitchBend(offset, time, channel, value);
    }
    bool ProcessMIDIController(int32_t offset, double time, uint8_t channel, uint8_t controller,
                               double value) override
    {
        calls.push_back(Typed("Controller", channel, controller, value));
        return YMIDIProcessor::ProcessMIDIController(offset, time, channel, controller, value);
    }
    // Captures the outgoing bytes instead of calling the base. It reads four bytes, so the message
    // must be at least that long.
    void GenerateMIDIEvent(int32_t offset, const uint8_t* message) override
    {
        generated.push_back({message[0], message[1], message[2], message[3]});
        offsets.push_back(offset);
    }

    // Returns whether the processor took the message as handled. The bytes live in the parameter,
    // so the pointer is good only during the call.
    bool Send(std::array<uint8_t, 3> message, int32_t offset = 0)
    {
        return ProcessMIDIEvent(offset, message.data());
    }

    std::vector<Call> calls;
    // Filled by both incoming notes and generated messages, in the order they happen.
    std::vector<int32_t> offsets;
    std::vector<double> times;
    std::vector<std::array<uint8_t, 4>> generated;
    bool throwOnVolume = false;
};

using Message = std::array<uint8_t, 3>;

// Raw channel messages with the meaning the MIDI standard gives them: the status byte's high
// nibble the kind, its low nibble the channel, data bytes of 7 bits, pitch bend's 14 bits with
// the least significant byte first, a note-on of velocity 0 a note-off.
TEST(YMIDIProcessorTest, DecodesRawChannelMessages)
{
    struct Case
    {
        const char* name;
        std::vector<Message> before;
        Message message;
        // Handled is not the same as having caused a call: the modulation wheel and the program
        // change both reach a typed method and still return false.
        bool handled;
        std::vector<Call> calls;
    };
    // Note velocities are the data byte less one over 127, and not below 0: 100 gives 99 / 127,
    // while 1 and 0 both give 0. Controllers use the byte over 127 directly. Pitch bend is (first
    // + 128 * second) / 8191.5 - 1, so bytes 0 and 64 make 8192, just above centre, and 127 and
    // 127 make 16383, exactly 1. Bytes of 0xFF count as 127.
    const std::vector<Case> cases = {
        {"note on", {}, {0x90, 60, 100}, true, {Note(0, 60, 99 / 127.0, true, 1, 1)}},
        {"note on, channel 16",
         {},
         {0x9F, 0x7F, 127},
         true,
         {Note(15, 127, 126 / 127.0, true, 1, 1)}},
        {"note on, velocity 1", {}, {0x95, 64, 1}, true, {Note(5, 64, 0, true, 1, 1)}},
        {"note on, velocity 0 is a note-off",
         {{0x90, 60, 100}},
         {0x90, 60, 0},
         true,
         {Note(0, 60, 0, false, 0, 0)}},
        {"note off",
         {{0x92, 61, 100}},
         {0x82, 61, 127},
         true,
         {Note(2, 61, 126 / 127.0, false, 0, 0)}},
        {"note off of a note not held", {}, {0x80, 60, 64}, true, {}},
        {"polyphonic key pressure", {}, {0xA3, 64, 127}, true, {Typed("Aftertouch", 3, 64, 1.0)}},
        {"volume",
         {},
         {0xB0, 7, 127},
         true,
         {Typed("Controller", 0, 7, 1.0), Typed("Volume", 0, 0, 1.0)}},
        {"pan left",
         {},
         {0xB2, 10, 0},
         true,
         {Typed("Controller", 2, 10, 0.0), Typed("Pan", 2, 0, -1.0)}},
        {"pan right",
         {},
         {0xB2, 10, 127},
         true,
         {Typed("Controller", 2, 10, 1.0), Typed("Pan", 2, 0, 1.0)}},
        {"modulation wheel", {}, {0xB1, 1, 64}, false, {Typed("Controller", 1, 1, 64 / 127.0)}},
        {"all notes off",
         {{0x90, 60, 100}, {0x91, 62, 100}},
         {0xB5, 123, 0},
         true,
         {Typed("Controller", 5, 123, 0), Typed("AllNotesOff", 0, 0, 0),
          Note(0, 60, 0, false, 0, 0), Note(1, 62, 0, false, 0, 0)}},
        {"mono mode on",
         {{0x90, 60, 100}},
         {0xB0, 126, 1},
         true,
         {Typed("Controller", 0, 126, 1 / 127.0), Typed("MonoModeOn", 0, 0, 0),
          Typed("AllNotesOff", 0, 0, 0), Note(0, 60, 0, false, 0, 0)}},
        {"program change", {}, {0xC4, 5, 0}, false, {Typed("ProgramChange", 4, 5, 0)}},
        {"channel pressure", {}, {0xD1, 100, 0}, true, {Typed("Aftertouch", 1, 255, 100 / 127.0)}},
        {"pitch bend lowest", {}, {0xE0, 0, 0}, true, {Typed("PitchBend", 0, 0, -1.0)}},
        {"pitch bend centre",
         {},
         {0xE0, 0, 64},
         true,
         {Typed("PitchBend", 0, 0, 8192 / 8191.5 - 1)}},
        {"pitch bend highest", {}, {0xE7, 127, 127}, true, {Typed("PitchBend", 7, 0, 1.0)}},
        {"pitch bend, least significant byte first",
         {},
         {0xE0, 1, 0},
         true,
         {Typed("PitchBend", 0, 0, 1 / 8191.5 - 1)}},
        {"pitch bend, stray high bits of its data bytes",
         {},
         {0xE0, 0xFF, 0xFF},
         true,
         {Typed("PitchBend", 0, 0, 1.0)}},
        {"timing clock", {}, {0xF8, 0, 0}, false, {}},
        {"system exclusive start", {}, {0xF0, 0x7E, 0x7F}, false, {}},
        {"a data byte", {}, {0x3C, 0x40, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new processor for each case keeps held notes from one case out of the counts of the
        // next.
        Recorder midi;
        for (const Message& m : c.before)
            midi.Send(m);
        // The setup messages log calls too; only those of the message under test may remain.
        midi.calls.clear();
        EXPECT_EQ(midi.Send(c.message), c.handled);
        EXPECT_EQ(midi.calls, c.calls);
    }
}

TEST(YMIDIProcessorTest, KeepsTheLastVolumePanAndPitchBend)
{
    // All three messages come on channel 3, yet the values are read from single members of the
    // processor, not from a slot for that channel.
    Recorder midi;
    EXPECT_EQ(midi.volume, 0.5);
    midi.Send({0xB3, 7, 0});
    midi.Send({0xB3, 10, 127});
    midi.Send({0xE3, 0, 0});
    EXPECT_EQ(midi.volume, 0);
    EXPECT_EQ(midi.pan, 1);
    EXPECT_EQ(midi.pitchBend, -1);
}

TEST(YMIDIProcessorTest, EventsTakeTheOffsetLessOneAndTheirMusicalTime)
{
    Recorder midi;
    midi.position = 8;
    midi.tempo = 90;
    midi.sampleRate = 48000;
    // Only positive offsets lose one: 1 becomes 0 and 481 becomes 480, while 0 and -3 stay as they
    // are. Repeating the same note-on is fine here, as each one reaches ProcessNote.
    for (int32_t offset : {0, 1, 481, -3})
        midi.Send({0x90, 60, 100}, offset);
    EXPECT_EQ(midi.offsets, (std::vector<int32_t>{0, 0, 480, -3}));
    // The time follows the reduced offset: 480 samples at 48000 a second are 0.01 seconds, which
    // at 90 beats a minute is 0.015 quarter notes, giving 8.015.
    EXPECT_EQ(midi.times[2], 8 + 480 * 90 / (48000.0 * 60)) << "quarter notes at 90 beats a minute";
    EXPECT_EQ(midi.times[0], 8);
}

TEST(YMIDIProcessorTest, TheSustainPedalHoldsNoteOffsUntilItGoesUp)
{
    Recorder midi;
    midi.Send({0xB0, 64, 127});
    midi.Send({0x90, 60, 100});
    midi.calls.clear();
    midi.Send({0x80, 60, 0});
    // The note-off is still reported, but marked as sustained and with both held counts left at 1,
    // because the release itself is owed until the pedal goes up.
    EXPECT_EQ(midi.calls, (std::vector<Call>{Note(0, 60, 0, false, 1, 1, true)}));
    EXPECT_EQ(midi.heldCounts[0][60], 1u);
    EXPECT_EQ(midi.sustainedCounts[0][60], 1u);

    // A repeated note-off claims no second held instance.
    midi.calls.clear();
    midi.Send({0x80, 60, 0});
    EXPECT_TRUE(midi.calls.empty());
    EXPECT_EQ(midi.sustainedCounts[0][60], 1u);

    midi.calls.clear();
    EXPECT_TRUE(midi.Send({0xB0, 64, 0}));
    // Letting the pedal up pays the debt: a second note-off follows the controller call, now
    // unsustained and with the counts down to 0.
    EXPECT_EQ(midi.calls, (std::vector<Call>{Typed("Controller", 0, 64, 0),
                                             Note(0, 60, 0, false, 0, 0, false)}));
    EXPECT_EQ(midi.heldCounts[0][60], 0u);
    EXPECT_EQ(midi.sustainedCounts[0][60], 0u);
    EXPECT_EQ(midi.channelHeldCounts[0], 0u);
}

// The pedal is one for every channel but lets up only the channel it comes on: a note held
// under it on another channel and released after it went up owes no note-off any more. Once
// such a debt outlived the note, the next pedal took the held count below zero and the next
// all-notes-off sent four billion note-offs on the audio thread.
TEST(YMIDIProcessorTest, ANoteReleasedAfterThePedalWentUpOnAnotherChannelOwesNothing)
{
    Recorder midi;
    // The pedal goes down and up on channel 2 while the note is on channel 0, so the pedal going
    // up does not release the note.
    midi.Send({0xB2, 64, 127});
    midi.Send({0x90, 60, 100});
    midi.Send({0x80, 60, 0});
    midi.Send({0xB2, 64, 0});
    midi.calls.clear();
    midi.Send({0x80, 60, 0});
    EXPECT_EQ(midi.calls, (std::vector<Call>{Note(0, 60, 0, false, 0, 0, false)}));
    EXPECT_EQ(midi.sustainedCounts[0][60], 0u);

    midi.calls.clear();
    midi.Send({0xB0, 64, 127});
    midi.Send({0xB0, 64, 0});
    // With no debt left, a full press and release on the note's own channel logs just the two
    // controller calls.
    EXPECT_EQ(midi.calls, (std::vector<Call>{Typed("Controller", 0, 64, 1),
                                             Typed("Controller", 0, 64, 0)}));
    EXPECT_EQ(midi.heldCounts[0][60], 0u);
    EXPECT_EQ(midi.channelHeldCounts[0], 0u);
}

TEST(YMIDIProcessorTest, EveryNoteOnNeedsItsOwnNoteOff)
{
    Recorder midi;
    midi.Send({0x90, 60, 100});
    midi.Send({0x90, 60, 100});
    midi.Send({0x90, 61, 100});
    midi.calls.clear();
    midi.Send({0x80, 60, 0});
    midi.Send({0x80, 60, 0});
    midi.Send({0x80, 60, 0});
    // Note 60 is held twice and note 61 once, so the channel starts at 3. The two note-offs take
    // the counts to 1 and 2, then 0 and 1; the third finds nothing held and makes no call.
    EXPECT_EQ(midi.calls,
              (std::vector<Call>{Note(0, 60, 0, false, 1, 2), Note(0, 60, 0, false, 0, 1)}));
    EXPECT_EQ(midi.channelHeldCounts[0], 1u);
}

TEST(YMIDIProcessorTest, AllNotesOffReleasesEveryRowWithOneNoteOffPerHeldInstance)
{
    Recorder midi;
    // A status byte's low nibble reaches channels 0 to 15 only, so row 16 has to be filled through
    // ProcessNotePerform.
    for (uint8_t channel : {0, 15, 16})
    {
        YMIDINoteEvent on;
        on.channel = channel;
        on.note = 5;
        on.on = true;
        midi.ProcessNotePerform(on);
        midi.ProcessNotePerform(on);
    }
    // A sustained count with no held note behind it must be cleared without sending any note-off
    // for note 9.
    midi.sustainedCounts[16][9] = 3;
    midi.calls.clear();
    midi.Send({0xB0, 123, 0});
    std::vector<Call> expected = {Typed("Controller", 0, 123, 0), Typed("AllNotesOff", 0, 0, 0)};
    for (uint8_t channel : {0, 15, 16})
    {
        // Rows are released in rising order, and each held instance gets its own call: the counts
        // read 1 and 1, then 0 and 0.
        expected.push_back(Note(channel, 5, 0, false, 1, 1));
        expected.push_back(Note(channel, 5, 0, false, 0, 0));
    }
    EXPECT_EQ(midi.calls, expected);
    EXPECT_EQ(midi.sustainedCounts[16][9], 0u);
}

TEST(YMIDIProcessorTest, ANoteEventBeyondTheRowsIsDropped)
{
    Recorder midi;
    YMIDINoteEvent event;
    // Channel 17 is one past row 16, the highest row the tests use. Note 200 is tried on a valid
    // channel so that each limit is checked on its own.
    event.channel = 17;
    event.note = 5;
    event.on = true;
    midi.ProcessNotePerform(event);
    event.channel = 0;
    event.note = 200;
    midi.ProcessNotePerform(event);
    EXPECT_TRUE(midi.calls.empty());
}

TEST(YMIDIProcessorTest, ListenersTakeOnlyTheirChannelsButEveryAllNotesOff)
{
    Recorder midi;
    Recorder listener;
    listener.channelMask = 1u << 1;
    Recorder disabled;
    uint8_t enabled = 0;
    // The listener keeps a pointer to the flag, so the later write to it takes effect without
    // adding the listener again.
    disabled.enableFlag = &enabled;
    midi.listeners.Add(&listener);
    midi.listeners.Add(&disabled);

    midi.Send({0x90, 60, 100});
    midi.Send({0x91, 60, 100});
    midi.Send({0xC0, 3, 0});
    midi.Send({0xC1, 3, 0});
    midi.Send({0xB0, 123, 0});
    // The messages on channel 0 are masked out, except that all-notes-off gets through although it
    // was sent on channel 0. The Controller call that led to it is not passed on.
    EXPECT_EQ(
        listener.calls,
        (std::vector<Call>{Note(1, 60, 99 / 127.0, true, 1, 1), Typed("ProgramChange", 1, 3, 0),
                           Typed("AllNotesOff", 0, 0, 0), Note(1, 60, 0, false, 0, 0)}))
        << "the sender's release of its channel 1 note reaches it too";
    EXPECT_EQ(disabled.calls, (std::vector<Call>{Typed("AllNotesOff", 0, 0, 0)}));
    enabled = 1;
    midi.Send({0xE4, 0, 64});
    // The default channel mask lets channel 4 through, so the flag alone had kept this listener
    // quiet.
    EXPECT_EQ(disabled.calls.back(), Typed("PitchBend", 4, 0, 8192 / 8191.5 - 1));
}

TEST(YMIDIProcessorTest, AFailingOperationEndsTheEventAsNotHandled)
{
    Recorder midi;
    midi.throwOnVolume = true;
    // The exception does not leave ProcessMIDIEvent; it comes back as a false result.
    EXPECT_FALSE(midi.Send({0xB0, 7, 100}));
    EXPECT_EQ(midi.volume, 0.5);
    EXPECT_TRUE(midi.Send({0x90, 60, 100})) << "the processor goes on";
    // Send can't pass a null message, so this calls the processor directly; null counts as not
    // handled.
    EXPECT_FALSE(midi.ProcessMIDIEvent(0, nullptr));
}

TEST(YMIDIProcessorTest, GeneratesNoteMessagesWithinTheirByteRanges)
{
    struct Case
    {
        uint8_t channel;
        uint8_t note;
        double velocity;
        bool on;
        std::array<uint8_t, 4> bytes;
    };
    // Channel and note wrap to their bit widths, while velocity is clamped: channel 18 becomes 2,
    // note 200 becomes 72, and velocity 2.0 becomes 127. Scaling cuts off the fraction, so 0.5 *
    // 127 = 63.5 gives 63.
    const std::vector<Case> cases = {
        {3, 60, 1.0, true, {0x93, 60, 127, 1}}, {0, 60, 0.5, false, {0x80, 60, 63, 1}},
        {15, 0, 0.0, true, {0x9F, 0, 0, 1}},    {18, 200, 2.0, true, {0x92, 72, 127, 1}},
        {1, 64, -0.5, false, {0x81, 64, 0, 1}},
    };
    for (const Case& c : cases)
    {
        Recorder midi;
        midi.GenerateNote(17, c.channel, c.note, c.velocity, c.on);
        ASSERT_EQ(midi.generated.size(), 1u);
        EXPECT_EQ(midi.generated[0], c.bytes);
        // Outgoing messages keep the offset they were given, unlike incoming notes, which lose one
        // from a positive offset.
        EXPECT_EQ(midi.offsets[0], 17);
    }
}

} // namespace
