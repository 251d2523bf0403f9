#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YPluginInterface.h"
#include "tests/plugin/TestEffect.h"

// An effect for the effect adapter's tests: its records are the test's, its output is its
// input times a gain, its latency depends on its format, and its set-up operations are logged
// (processing is not, so that the audio thread allocates nothing).
class AdapterTestEffect : public YAudioEffectPlugin
{
public:
    AdapterTestEffect() { lastCreated = this; }

    void Publish()
    {
        parameters.records = records.data();
        parameters.recordCount = static_cast<int32_t>(records.size());
    }

    int32_t SetProcessingFormat(int32_t channels, double rate) override
    {
        log.push_back("SetProcessingFormat " + std::to_string(channels) + " " +
                      std::to_string(static_cast<int64_t>(rate)) +
                      (LockHeldElsewhere() ? " locked" : " unlocked"));
        YAudioEffectPlugin::SetProcessingFormat(channels, rate);
        latency = formattedLatency;
        return 0;
    }
    void UpdateProcessing() override
    {
        ++updates;
        if (!quiet)
            log.push_back("UpdateProcessing");
    }
    void CommitParameterValues() override
    {
        log.push_back("CommitParameterValues");
        YAudioEffectPlugin::CommitParameterValues();
    }
    void HandleRequest107() override { log.push_back("HandleRequest107"); }
    // With tryLock, a block first tries the effect's lock, as an effect whose blocks can meet
    // a set-up does, and a block that meets it held elsewhere is silent; ProcessLocked does
    // not try it.
    void Process(const YProcessingContext* context, float** inputs, float** outputs,
                 int32_t count) override
    {
        if (tryLock && lock->Acquire(0) != 0)
        {
            ++refusedBlocks;
            for (int32_t c = 0; c < channelCount && c < 8; ++c)
                std::fill(outputs[c], outputs[c] + count, 0.0f);
            return;
        }
        ProcessHeld(context, inputs, outputs, count);
        if (tryLock)
            lock->Release();
    }
    void ProcessLocked(const YProcessingContext* context, float** inputs, float** outputs,
                       int32_t count) override
    {
        ++lockedBlocks;
        ProcessHeld(context, inputs, outputs, count);
    }
    void ProcessHeld(const YProcessingContext* context, float** inputs, float** outputs,
                     int32_t count)
    {
        lastContext = *context;
        ++processCalls;
        for (int32_t c = 0; c < channelCount && c < 8; ++c)
        {
            for (int32_t i = 0; i < count; ++i)
                outputs[c][i] = inputs[c][i] * gain;
        }
    }
    bool LoadSettings(YXMLItem* node) override
    {
        if (failLoading)
            throw YException("The settings are damaged.");
        return YAudioEffectPlugin::LoadSettings(node);
    }
    void ProcessUpdate() override { ++processUpdates; }
    int32_t GetLatency() override { return latency; }
    int32_t GetTailSize() override { return tail; }
    void HandleRequest104(uint32_t) override {}

    bool LockHeldElsewhere() { return LockHeldByAnotherThread(*lock); }

    std::vector<YPluginParameterRecord> records;
    std::vector<std::string> log;
    YProcessingContext lastContext;
    int32_t processCalls = 0;
    bool tryLock = false;
    int32_t refusedBlocks = 0;
    int32_t lockedBlocks = 0;
    int32_t processUpdates = 0;
    int32_t updates = 0;
    bool failLoading = false;
    bool quiet = false; // no logging: the audio thread calls UpdateProcessing too
    float gain = 1.0f;
    int32_t latency = 1024;          // before a format is set
    int32_t formattedLatency = 1024; // once it is
    int32_t tail = 0;

    // Runs on every new effect before the adapter sees it.
    static inline std::function<void(AdapterTestEffect&)> configure;
    static inline AdapterTestEffect* lastCreated = nullptr;
};

inline YPlugin* CreateAdapterTestEffect()
{
    auto* effect = new AdapterTestEffect();
    if (AdapterTestEffect::configure)
        AdapterTestEffect::configure(*effect);
    effect->Publish();
    return effect;
}

inline int64_t AdapterTestEffectInterface(void* instance, int64_t request,
                                          YPluginRequestBlock* block)
{
    return YRunPluginInterface("AdapterTestEffectInterface", &CreateAdapterTestEffect, instance,
                               request, block);
}

// A float record as effects fill them.
inline YPluginParameterRecord MakeFloatRecord(const char* name, double minimum, double maximum,
                                              double value)
{
    YPluginParameterRecord record;
    record.type = YPluginParameterType::Float;
    record.name = YString::FromLiteral(name);
    record.key = YString::FromLiteral(name);
    record.floating = {minimum, maximum, value, value, value, value, YPluginFloatValue::Linear};
    return record;
}
