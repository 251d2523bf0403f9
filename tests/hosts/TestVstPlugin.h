#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "dsp/filters/YRingDelay.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "services/YXMLItem.h"
#include "tests/plugin/TestAudioPlugin.h"

// Two parameters in atomics: the gain (value x 2) and a spare one. Safe to use from two
// threads, and it allocates nothing.
class GainAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    explicit GainAdapter(YAudioPlugin* owner) : AutomationAdapter(owner, 2) {}
    int32_t GetNumParameters() override { return 2; }
    void SetParameter(int32_t local, double value, bool) override
    {
        if (local >= 0 && local < 2)
            values[local] = value;
    }
    double GetParameter(int32_t local) override
    {
        return local >= 0 && local < 2 ? values[local].load() : 0.0;
    }
    YString GetParameterName(int32_t local) override
    {
        return YString::FromLiteral(local == 0 ? "Gain"
                                               : "A parameter name well beyond the host's buffer");
    }
    YString GetParameterValueName(int32_t local) override
    {
        return YString::FromDouble(GetParameter(local) * 2.0, 3);
    }
    YString GetParameterUnitsName(int32_t) override { return "x"; }

    std::atomic<double> values[2] = {0.5, 0.0};
};

// A plug-in that delays each processed channel by its latency and scales it by the gain
// parameter; it keeps the gain in its saved state, counts the MIDI events it is handed and can
// send MIDI from its processing. Nothing on its audio road allocates.
class VstTestPlugin : public TestAudioPlugin
{
public:
    static constexpr int32_t MaximumEvents = 64;

    // Stereo buses; inputBuses 0 gives a plug-in without inputs.
    explicit VstTestPlugin(int32_t inputBuses = 1)
    {
        ++alive;
        name = "Vellumbra";
        CreatePinNames(inputBuses > 0 ? inputBuses : 1);
        if (inputBuses == 0)
            CutPinNames(0, 2);
        gains = new GainAdapter(this);
        AddAutomationAdapter(gains);
        RebuildParameterIndex();
    }
    ~VstTestPlugin() override { --alive; }

    void InitProcessing() override
    {
        for (YRingDelay& delay : delays)
            delay.SetLength(processingLatency);
        TestAudioPlugin::InitProcessing();
    }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        ++blocks;
        // The first two buses' slots, as the block was handed them.
        if (inputs != nullptr)
            std::copy(inputs, inputs + 2 * BusStride, lastInputs);
        const float gain = static_cast<float>(2.0 * gains->values[0].load());
        for (int32_t channel = 0; channel < processedChannels; ++channel)
        {
            delays[channel].Process(inputs[channel], outputs[channel], count);
            for (int32_t n = 0; n < count; ++n)
                outputs[channel][n] *= gain;
        }
        for (int32_t e = 0; e < eventsPerBlock; ++e)
        {
            const uint8_t note[3] = {0x90, static_cast<uint8_t>(60 + e), 100};
            GenerateMIDIEvent(e, note);
        }
    }
    bool ProcessMIDIEvent(int32_t offset, const uint8_t* message) override
    {
        if (receivedCount < MaximumEvents)
        {
            receivedOffsets[receivedCount] = offset;
            receivedStatus[receivedCount] = message[0];
            ++receivedCount;
        }
        if (echo)
            GenerateMIDIEvent(offset, message);
        return TestAudioPlugin::ProcessMIDIEvent(offset, message);
    }
    void Store(YPluginStoreContext& context) override
    {
        TestAudioPlugin::Store(context);
        // As the product's plug-in object reports a failure it caught itself.
        if (storeReportsFailure)
        {
            lastStoreFailed = true;
            return;
        }
        if (context.saving != 0)
        {
            context.node->SetAttribute("gain", YString::FromDouble(gains->values[0], 12));
            return;
        }
        const YString text = context.node->GetAttribute("gain", "");
        if (!text.IsEmpty())
            gains->values[0] = std::strtod(Ascii(text).c_str(), nullptr);
    }

    using YAudioPlugin::RebuildParameterIndex;

    GainAdapter* gains = nullptr;
    YRingDelay delays[BusStride];
    int32_t eventsPerBlock = 0;
    bool echo = false; // sends every MIDI event it is handed back out
    bool storeReportsFailure = false;
    std::atomic<int32_t> blocks{0};
    float* lastInputs[2 * BusStride] = {};
    int32_t receivedCount = 0;
    int32_t receivedOffsets[MaximumEvents] = {};
    uint8_t receivedStatus[MaximumEvents] = {};

    static inline int alive = 0;
};
