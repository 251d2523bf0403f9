/*
 * Supplies a controllable plug-in for host tests: it copies its inputs to its outputs through
 * delay lines, holds its parameter values in atomics and records the notes and MIDI messages that
 * reach it. The constructor makes the parameter adapter and registers it, so a test can read and
 * write values through the adapter pointer without going through a host. Public fields steer what
 * the next block sends and whether storing fails. The delay lengths are taken in InitProcessing,
 * so a changed latency reaches the audio only after that call.
 */
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "dsp/filters/YRingDelay.h"
#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "services/YXMLItem.h"
#include "tests/plugin/TestAudioPlugin.h"

namespace Vst3Test
{
// Parameters in atomics, without logging: safe from two threads, allocates
// nothing. Parameter 0 is a switch, 1 an enumeration, the rest continuous.
class ValueAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    ValueAdapter(YAudioPlugin* owner, int32_t count) : AutomationAdapter(owner, count)
    {
        // Every slot is cleared, whatever count is. The accessors test against parameterCount
        // alone, so count must stay within Capacity, 64.
        for (int32_t i = 0; i < Capacity; ++i)
            values[i] = 0.0;
    }
    static constexpr int32_t Capacity = 64;

    int32_t GetNumParameters() override { return parameterCount; }
    void SetParameter(int32_t local, double value, bool) override
    {
        // A number outside 0 to parameterCount - 1 is dropped here and reads as 0.0 in
        // GetParameter.
        if (local >= 0 && local < parameterCount)
            values[local] = value;
    }
    double GetParameter(int32_t local) override
    {
        return local >= 0 && local < parameterCount ? values[local].load() : 0.0;
    }
    YString GetParameterName(int32_t local) override
    {
        if (local == 2 && !longName.empty())
            return YString::FromAnsi(longName.c_str());
        return YString::ConcatLiteral("P", YString::FromInteger(local));
    }
    YString GetParameterValueNameFrom01(int32_t local, double value) override
    {
        if (!longValue.empty())
            return YString::FromAnsi(longValue.c_str());
        return YString::FromPrintf("v%d=%.2f", local, value);
    }
    double ParseParameterValueName(int32_t local, const YString& text) override
    {
        // Only parameter 1 with the text "half" gives 0.5. Anything else gives 0.125, so a test
        // can tell whether both the parameter and the text arrived.
        return local == 1 && text == YString::FromLiteral("half") ? 0.5 : 0.125;
    }
    int32_t GetParameterType(int32_t local) override { return local == 0 ? 4 : local == 1 ? 3 : 0; }
    double GetParameterDefaultValue(int32_t) override { return 0.1; }

    std::atomic<double> values[Capacity];
    std::string longName;
    std::string longValue;
};

// A plug-in that delays its channels by its latency and keeps its parameter
// values in the saved state; it records the MIDI it receives and can send MIDI
// and automation from its block.
class DelayPlugin : public TestAudioPlugin
{
public:
    explicit DelayPlugin(int32_t parameters = 4, int32_t inputBuses = 1)
    {
        name = YString::FromLiteral("Delay");
        CreatePinNames(inputBuses);
        adapter = new ValueAdapter(this, parameters);
        AddAutomationAdapter(adapter);
        RebuildParameterIndex();
        // Room for 4096 entries up front, so that recording inside a block does not allocate until
        // that is used up.
        notes.reserve(4096);
        messages.reserve(4096);
    }

    void InitProcessing() override
    {
        for (YRingDelay& delay : delays)
            delay.SetLength(processingLatency);
        TestAudioPlugin::InitProcessing();
        UpdateLatency();
    }
    void ResetProcessingState() override
    {
        for (YRingDelay& delay : delays)
            delay.Clear();
    }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        for (int32_t channel = 0; channel < processedChannels; ++channel)
            delays[channel].Process(inputs[channel], outputs[channel], count);
        // The offsets wrap at the block length: 5 notes in a block of 4 land on 0, 1, 2, 3 and 0.
        // A block with notes to send therefore needs a count above 0.
        for (int32_t n = 0; n < notesToSend; ++n)
        {
            const uint8_t on[3] = {0x93, 0x3C, 0x7F};
            GenerateMIDIEvent(n % count, on);
        }
        if (automationToSend >= 0)
            SendAutomation(automationToSend, 0.75);
    }
    void ProcessNote(YMIDINoteEvent& event) override
    {
        notes.push_back(event);
        TestAudioPlugin::ProcessNote(event);
    }
    bool ProcessMIDIEvent(int32_t offset, const uint8_t* message) override
    {
        messages.push_back({message[0], message[1], message[2]});
        return TestAudioPlugin::ProcessMIDIEvent(offset, message);
    }
    void ProcessAftertouch(int32_t offset, double time, uint8_t channel, uint8_t note,
                           double value) override
    {
        aftertouch = value;
        aftertouchNote = note;
        TestAudioPlugin::ProcessAftertouch(offset, time, channel, note, value);
    }
    void Store(YPluginStoreContext& context) override
    {
        if (storeFails)
            throw YException("Failed.");
        // As the product's plug-in object reports a failure it caught itself.
        if (storeReportsFailure)
        {
            lastStoreFailed = true;
            return;
        }
        // One loop serves both directions, chosen by context.saving. On loading, a key the node
        // lacks leaves its value as it was, so a state holding only p1 changes only parameter 1.
        for (int32_t i = 0; i < adapter->parameterCount; ++i)
        {
            const YString key = YString::ConcatLiteral("p", YString::FromInteger(i));
            if (context.saving != 0)
                context.node->SetDoubleAttribute(key, adapter->values[i]);
            else if (context.node->HasAttribute(key))
                adapter->values[i] =
                    YStringConversion::ToDouble(context.node->GetAttribute(key, YString()));
        }
    }

    using YAudioPlugin::GetProcessingContext;

    ValueAdapter* adapter;
    YRingDelay delays[BusStride];
    int32_t notesToSend = 0;
    // Negative means none; otherwise each Process call sends 0.75 for this parameter.
    int32_t automationToSend = -1;
    bool storeFails = false;
    bool storeReportsFailure = false;
    std::vector<YMIDINoteEvent> notes;
    std::vector<std::array<uint8_t, 3>> messages;
    // Starts at a value below the 0 to 1 range, so a test can see that no aftertouch has arrived
    // yet.
    double aftertouch = -1;
    uint8_t aftertouchNote = 0;
};
} // namespace Vst3Test
