/*
 * Decodes MIDI channel messages, counts held notes and fans events out to listeners.
 * ProcessMIDIEvent splits the status byte: notes pass through ProcessNotePerform, which updates
 * the counts before it calls ProcessNote, while controllers go to ProcessMIDIController, which
 * picks the typed handler. Two rules tie the count tables together: the owed note-offs of a note
 * stay at or below its held count, and a channel's held count is the sum over its notes. Code that
 * lowers a count does so before it sends the event, because the event carries the counts that
 * remain.
 */
#include "plugin/YMIDIProcessor.h"

#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YRelaxedAtomic.h"

namespace
{

// Masks to seven bits, so the result stays within 0 and 1 whatever the byte: 0 gives 0 and 127
// gives 1. The sustain test at 0.5 splits between 63 (about 0.496) and 64 (about 0.504).
double DataValue(uint8_t byte)
{
    return (byte & 0x7F) / 127.0;
}

} // namespace

bool YMIDIProcessor::TakesChannel(uint8_t channel) const noexcept
{
    // A missing flag counts as enabled. The modulo keeps the shift below the 32 bits of the mask,
    // as a larger shift would be undefined; channel 33 shares bit 1.
    return (enableFlag == nullptr || *enableFlag != 0) &&
           (channelMask & (1u << (channel % 32))) != 0;
}

template <typename Call> void YMIDIProcessor::PassOn(uint8_t channel, Call call)
{
    for (YMIDIProcessor* listener : listeners)
    {
        // The filter belongs to the receiver: its own mask and flag decide, not those of the
        // processor that sends.
        if (listener->TakesChannel(channel))
            call(*listener);
    }
}

void YMIDIProcessor::ProcessNote(YMIDINoteEvent& event)
{
    // Listeners get ProcessNote and not ProcessNotePerform, so this path leaves their own count
    // tables alone. They share one event by reference: a change made by one is seen by the next.
    PassOn(event.channel, [&](YMIDIProcessor& listener) { listener.ProcessNote(event); });
}

void YMIDIProcessor::SendReleased(int32_t offset, double time, uint8_t row, uint8_t note)
{
    YMIDINoteEvent released;
    released.offset = offset;
    released.time = time;
    released.channel = row;
    released.note = note;
    released.noteHeldCount = heldCounts[row][note];
    released.channelHeldCount = channelHeldCounts[row];
    // ProcessNotePerform would lower the counts a second time. The fields not set above keep their
    // defaults: on is false, velocity 0 and sustained false.
    ProcessNote(released);
}

void YMIDIProcessor::ProcessAllNotesOff(int32_t offset, double time)
{
    YRunGuarded("YMIDIProcessor::ProcessAllNotesOff",
                [&]
                {
                    // No channel is given here, so listeners are called without the channel
                    // filter.
                    for (YMIDIProcessor* listener : listeners)
                        listener->ProcessAllNotesOff(offset, time);
                    for (int row = 0; row < ChannelRows; ++row)
                    {
                        for (int note = 0; note < Notes; ++note)
                        {
                            // Owed note-offs are part of the held instances, which the loop below
                            // releases in full; a leftover would make the next pedal release take
                            // a count below 0. The pedal state itself stays as it is.
                            sustainedCounts[row][note] = 0;
                            while (heldCounts[row][note] > 0)
                            {
                                // Both counts go down before each send, so two held instances
                                // report 1 and then 0 as the remaining note count.
                                --heldCounts[row][note];
                                --channelHeldCounts[row];
                                SendReleased(offset, time, static_cast<uint8_t>(row),
                                             static_cast<uint8_t>(note));
                            }
                        }
                    }
                });
}

void YMIDIProcessor::ProcessMonoModeOn(int32_t offset, double time, uint8_t channel)
{
    PassOn(channel,
           [&](YMIDIProcessor& listener) { listener.ProcessMonoModeOn(offset, time, channel); });
    // Releases the notes of all channels, not only those of the one named.
    ProcessAllNotesOff(offset, time);
}

void YMIDIProcessor::ProcessAftertouch(int32_t offset, double time, uint8_t channel, uint8_t note,
                                       double value)
{
    PassOn(channel, [&](YMIDIProcessor& listener)
           { listener.ProcessAftertouch(offset, time, channel, note, value); });
}

void YMIDIProcessor::ProcessProgramChange(int32_t offset, double time, uint8_t channel,
                                          uint8_t program)
{
    PassOn(channel, [&](YMIDIProcessor& listener)
           { listener.ProcessProgramChange(offset, time, channel, program); });
}

void YMIDIProcessor::ProcessVolume(int32_t offset, double time, uint8_t channel, double value)
{
    // One volume serves the whole processor: a message on any channel replaces it. Pan and pitch
    // bend work the same way.
    volume = value;
    PassOn(channel,
           [&](YMIDIProcessor& listener) { listener.ProcessVolume(offset, time, channel, value); });
}

void YMIDIProcessor::ProcessPan(int32_t offset, double time, uint8_t channel, double value)
{
    pan = value;
    PassOn(channel,
           [&](YMIDIProcessor& listener) { listener.ProcessPan(offset, time, channel, value); });
}

void YMIDIProcessor::ProcessPitchBend(int32_t offset, double time, uint8_t channel, double value)
{
    pitchBend = value;
    PassOn(channel, [&](YMIDIProcessor& listener)
           { listener.ProcessPitchBend(offset, time, channel, value); });
}

bool YMIDIProcessor::ProcessMIDIController(int32_t offset, double time, uint8_t channel,
                                           uint8_t controller, double value)
{
    bool handled = false;
    YRunGuarded(
        "YMIDIProcessor::ProcessMIDIController",
        [&]
        {
            // Listeners receive the raw controller first, even one without a case below. Their
            // answers are dropped: the result tells only whether a case here matched.
            PassOn(channel, [&](YMIDIProcessor& listener)
                   { listener.ProcessMIDIController(offset, time, channel, controller, value); });
            switch (controller)
            {
            case VolumeController:
                ProcessVolume(offset, time, channel, value);
                handled = true;
                break;
            case PanController:
                // Stretches 0 to 1 onto -1 to +1: data byte 0 gives -1, 127 gives +1 and 64 gives
                // about 0.008.
                ProcessPan(offset, time, channel, value * 2 - 1);
                handled = true;
                break;
            case SustainController:
                // One pedal for every channel; letting it up releases this channel's notes.
                sustain = value >= 0.5;
                // The tables have 17 rows while the channel can be any byte, so a larger one must
                // not index them.
                if (!sustain && channel < ChannelRows)
                {
                    for (int note = 0; note < Notes; ++note)
                    {
                        // Each owed note-off ends one held instance. With 3 held and 2 owed, the
                        // events report 2 and 1, and the instance whose key is still down stays
                        // held.
                        while (sustainedCounts[channel][note] > 0)
                        {
                            --sustainedCounts[channel][note];
                            --heldCounts[channel][note];
                            --channelHeldCounts[channel];
                            SendReleased(offset, time, channel, static_cast<uint8_t>(note));
                        }
                    }
                }
                handled = true;
                break;
            case AllNotesOffController:
                ProcessAllNotesOff(offset, time);
                handled = true;
                break;
            case MonoModeOnController:
                ProcessMonoModeOn(offset, time, channel);
                handled = true;
                break;
            default:
                break;
            }
        });
    return handled;
}

bool YMIDIProcessor::ProcessMIDIEvent(int32_t offset, const uint8_t* message)
{
    if (message == nullptr)
        return false;
    bool handled = false;
    YRunGuarded("YMIDIProcessor::ProcessMIDIEvent",
                [&]
                {
                    // Offsets 0 and 1 both become 0 and higher ones move one sample earlier; the
                    // time below uses the lowered offset.
                    if (offset > 0)
                        --offset;
                    uint8_t channel = message[0] & 0x0F;
                    // Samples become quarter notes: at tempo 120 and 44100 samples per second, a
                    // lowered offset of 22050 adds 22050 * 120 / 2646000 = 1.
                    double time = position + offset * tempo / (YRelaxedLoad(sampleRate) * 60);
                    switch (message[0] & 0xF0)
                    {
                    case 0x80:
                    case 0x90:
                    {
                        YMIDINoteEvent event;
                        event.offset = offset;
                        event.time = time;
                        event.channel = channel;
                        event.note = message[1] & 0x7F;
                        int v = message[2] & 0x7F;
                        // Velocity bytes 1 to 127 map to 0 up to 126/127 (about 0.992); the test
                        // keeps byte 0 from going negative.
                        event.velocity = (v != 0 ? v - 1 : 0) / 127.0;
                        // A 0x90 message with a velocity byte of 0 is a note-off, as MIDI defines
                        // it.
                        event.on = (message[0] & 0xF0) == 0x90 && message[2] != 0;
                        ProcessNotePerform(event);
                        handled = true;
                        break;
                    }
                    case 0xA0:
                        ProcessAftertouch(offset, time, channel, message[1], DataValue(message[2]));
                        handled = true;
                        break;
                    case 0xB0:
                        handled = ProcessMIDIController(offset, time, channel, message[1],
                                                        DataValue(message[2]));
                        break;
                    case 0xC0:
                        ProcessProgramChange(offset, time, channel, message[1]);
                        break;
                    case 0xD0:
                        // NoNote lies beyond 0 to 127, so a handler can tell channel pressure from
                        // the pressure of a single key.
                        ProcessAftertouch(offset, time, channel, NoNote, DataValue(message[1]));
                        handled = true;
                        break;
                    case 0xE0:
                    {
                        // The low seven bits come first in the message. The value runs from 0 to
                        // 16383, which the next line maps to -1 and +1; the centre 8192 gives
                        // about 0.00006, not exactly 0.
                        int raw = (message[2] & 0x7F) * 128 + (message[1] & 0x7F);
                        ProcessPitchBend(offset, time, channel, raw / 8191.5 - 1);
                        handled = true;
                        break;
                    }
                    default:
                        break;
                    }
                });
    return handled;
}

void YMIDIProcessor::GenerateNote(int32_t offset, uint8_t channel, uint8_t note, double velocity,
                                  bool on)
{
    // Each byte stays in its MIDI range, so that no argument turns a data byte into a status
    // byte or changes the message's kind.
    double scaled = velocity * 127;
    // The velocity is cut, not rounded: 0.5 gives 63. Values above 1 give 127, and a negative one
    // or NaN fails both comparisons and gives 0, so the cast to int never sees a value it cannot
    // hold.
    uint8_t message[4] = {
        static_cast<uint8_t>((on ? 0x90 : 0x80) | (channel & 0x0F)),
        static_cast<uint8_t>(note & 0x7F),
        static_cast<uint8_t>(scaled >= 127 ? 127 : (scaled > 0 ? static_cast<int>(scaled) : 0)),
        1,
    };
    GenerateMIDIEvent(offset, message);
}

// A derived class overrides this to deliver messages. GenerateNote passes an array on its stack,
// so an override that sends later must copy the bytes.
void YMIDIProcessor::GenerateMIDIEvent(int32_t, const uint8_t*)
{
}

void YMIDIProcessor::ProcessNotePerform(YMIDINoteEvent& event)
{
    YRunGuarded("YMIDIProcessor::ProcessNotePerform",
                [&]
                {
                    // Checked before any reference into the tables is formed. The return leaves
                    // only the lambda, and the event's count fields stay untouched.
                    if (event.channel >= ChannelRows || event.note >= Notes)
                        return;
                    uint32_t& held = heldCounts[event.channel][event.note];
                    uint32_t& channelHeld = channelHeldCounts[event.channel];
                    if (event.on)
                    {
                        ++held;
                        ++channelHeld;
                    }
                    else
                    {
                        uint32_t& sustained = sustainedCounts[event.channel][event.note];
                        // Under the pedal a note-off is owed only for a held instance that
                        // no earlier note-off claimed, so that letting the pedal up never
                        // takes the counts below 0.
                        if (held < 1 || (sustain && sustained >= held))
                            return;
                        // Under the pedal the key is up but the instance stays held, so only the
                        // debt grows. With 2 held, two note-offs raise it to 2 and a third is
                        // dropped above.
                        if (sustain)
                            ++sustained;
                        else
                        {
                            --held;
                            --channelHeld;
                            // The pedal went up on another channel: no more note-offs are owed
                            // than instances are held, or the next pedal would release one
                            // that is gone.
                            sustained = std::min(sustained, held);
                        }
                    }
                    // A note-off under the pedal still goes out, with sustained true and the count
                    // not lowered; SendReleased sends another with sustained false once the
                    // instance is released. Handlers of ProcessNote tell the two apart by that
                    // field.
                    event.noteHeldCount = held;
                    event.channelHeldCount = channelHeld;
                    event.sustained = sustain;
                    ProcessNote(event);
                });
}
