#pragma once

#include <cstdint>

#include "dsp/filters/YParameterGain.h"
#include "dsp/filters/YWaveshaper.h"
#include "equalizer/YEqualizerProcessor.h"

class YAudioEffectPlugin;
struct YPluginParameterRecord;

// The equalizer as an effect runs it: the processor bound to the effect's parameter records
// (mode, dry/wet, output gain, soft saturation), its lock, format and host.
//
// The effect calls, in this order: SetParameters and the indices once, and sets up the
// shaper (its curve, threshold and even amount; the soft saturation's value sets its wet and
// dry amounts at every block); ResetAllChannels and ReserveBlockSize (the host's largest
// block) for every new format; PrepareProcessing, holding its processing lock, after a change
// of the records or the format; Process for every block; GetLatency and GetTailSize when
// asked; UpdateFilters after any change of the model.
class YEqualizerProcessorPlugin : public YEqualizerProcessor
{
public:
    // The records the processing reads; -1 marks one the effect does not have.
    struct ParameterIndices
    {
        int32_t mode = -1;
        int32_t dryWet = -1;
        int32_t outputGain = -1;
        int32_t softSaturation = -1;
        int32_t extra = -1; // a further integer parameter, copied into the model only
    };

    explicit YEqualizerProcessorPlugin(YAudioEffectPlugin& effect);

    // The effect's records; they must live as long as this object.
    void SetParameters(YPluginParameterRecord* records, int32_t count,
                       const ParameterIndices& indices);

    // Sends request 3 with the value to the effect's host.
    void NotifyHost(int32_t value) override;

    // Takes over the records' mode and dry/wet and the effect's lock and sample rate,
    // rebuilds and prepares the effect's channels; a new mode restarts their delays. Without
    // wait it only tries the model lock and answers false, changing nothing, when it is busy.
    bool PrepareProcessing(bool wait = true);
    // One block of the effect's channels: each channel in its mode, then the output gain and
    // the soft saturation. A block that meets a running set-up comes out silent.
    void Process(const float* const* inputs, float* const* outputs, int32_t count,
                 int32_t channels);
    // The same block for a caller that holds the processing lock already.
    void ProcessHeld(const float* const* inputs, float* const* outputs, int32_t count,
                     int32_t channels);
    // (sections of the main list + 1) x 1024 samples.
    int32_t GetTailSize() const;

    YWaveshaper shaper;

protected:
    // Sends request 1 to the effect's host, then rebuilds.
    void RequestFilters() override;

private:
    // A record's value as a number, and as an index or integer; the fallback when the index
    // names no record.
    double RecordValue(int32_t index, double fallback) const;
    int32_t RecordInteger(int32_t index, int32_t fallback) const;
    // The output gain (ramped when it changed) and the soft saturation over the outputs.
    void ProcessOutputStage(float* const* outputs, int32_t channels, int32_t count);

    YAudioEffectPlugin& m_effect;
    YPluginParameterRecord* m_records = nullptr;
    int32_t m_recordCount = 0;
    ParameterIndices m_indices;
    // The output gain record's value in dB, and the value the last block ramped to.
    YGainParameter m_outputGain;
};
