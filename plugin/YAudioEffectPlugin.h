#pragma once

#include <cstdint>

#include "plugin/YPlugin.h"
#include "plugin/YProcessingContext.h"

// An effect that processes audio: it answers requests 100 to 107 and passes the others on to
// YPlugin::Dispatch. The effect itself defines the processing operations.
class YAudioEffectPlugin : public YPlugin
{
public:
    YAudioEffectPlugin() = default;

    int64_t Dispatch(int64_t request, YPluginRequestBlock* block) override;

    // Stores the format; answers 0. Until ProcessingFormatComplete, a block that finds the
    // effect busy silences no more channels than the old and the new format both have.
    virtual int32_t SetProcessingFormat(int32_t channels, double sampleRate);
    // Ends a format change once all of its set-up is done: from now on blocks come with the
    // new format's arrays.
    void ProcessingFormatComplete() noexcept;
    // The rest of a processing set-up, called after SetProcessingFormat on the same thread
    // once the caller has released the effect's lock: work whose locks come before it.
    virtual void CompleteProcessingSetUp() {}
    // CompleteProcessingSetUp once this thread holds no plug-in instance locks: at once, or
    // when the outermost set-up, load or random change around it has released them.
    void CompleteProcessingSetUpUnlocked();
    // A notice from the GUI part of the effect adapter's processing set-up.
    virtual void HandleRequest107();
    // Inputs and outputs are arrays of channel buffers.
    virtual void Process(const YProcessingContext* context, float** inputs, float** outputs,
                         int32_t count) = 0;
    // Process for a caller on this thread that holds the effect's lock already (the plug-in
    // object's block, whose processing lock the effect shares): an effect that tries its lock
    // for a block need not try it again. Process unless the effect says otherwise.
    virtual void ProcessLocked(const YProcessingContext* context, float** inputs,
                               float** outputs, int32_t count)
    {
        Process(context, inputs, outputs, count);
    }
    // Per-block work outside the audio processing.
    virtual void ProcessUpdate() = 0;
    virtual int32_t HandleRequest102();
    virtual int32_t GetLatency() = 0;  // in samples
    virtual int32_t GetTailSize() = 0; // in samples
    // A block of that many samples that the host does not process.
    virtual void HandleRequest104(uint32_t count) = 0;

    // What a shell that upsamples around the effect asks of it; an effect that has no say
    // keeps these defaults, and the shell's upsamplers stay as they were built.
    // How the upsamplers filter in the effect's mode: with their minimum-phase filters, or
    // without them where the mode brings its own anti-aliasing. Of the mode the processing
    // runs in, or (requested) of the one the effect's parameters ask for.
    enum class UpsamplerFilters : int32_t
    {
        Unknown = -1,
        MinimumPhase,
        EffectsOwn,
    };
    virtual UpsamplerFilters GetUpsamplerFilters(bool /*requested*/) const
    {
        return UpsamplerFilters::Unknown;
    }
    // The multiple of the host's rate the effect processes at; set under the plug-in's
    // instance locks.
    virtual void SetProcessingUpsampling(int32_t /*factor*/) {}

    int32_t channelCount = 0;
    // The channels a block that finds the effect busy may silence, read without the lock:
    // while a format change runs, a host's block may still bring the arrays of the format
    // before it, so the smaller count of the two.
    int32_t busyChannelCount = 0;
    double sampleRate = 0;
    // The most samples one Process call is given, set before SetProcessingFormat so that the
    // effect can reserve its buffers outside the audio thread; 0 while the host has not said.
    int32_t maximumBlockLength = 0;
    YObject* editorDisplay = nullptr; // null while no editor is open
};
