#pragma once

#include <cstdint>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "equalizer/YEqualizerBandAutomation.h"
#include "equalizer/YEqualizerProcessorPlugin.h"
#include "plugin/YAudioEffectPlugin.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginParameterGroup.h"
#include "plugin/YPluginParameterRecord.h"

// The product's effect: the four records (mode, dry/wet, gain, soft saturation), the bands'
// group, the equalizer and the analyzer.
class YEqualizerAudioEffectPlugin : public YAudioEffectPlugin
{
public:
    enum Record : int32_t
    {
        Mode = 0,
        DryWet = 1,
        Gain = 2,
        SoftSaturation = 3,
        RecordCount = 4,
    };

    YEqualizerAudioEffectPlugin();
    ~YEqualizerAudioEffectPlugin() override;

    void ParameterChanged(int32_t index) override;
    // Prepares the equalizer once the rate is known.
    void UpdateProcessing() override;
    // The equalizer's editor in the parent that the place holds, built by the GUI.
    void CreateEditorContents(void* place) override;
    void DestroyEditorContents(void* place) override;
    bool SaveSettings(YXMLItem* node) override;
    // Reads the equalizer's and the analyzer's settings (and settings of the older three-band
    // form) under the effect lock, then the records.
    bool LoadSettings(YXMLItem* node) override;
    // The records, then every band; the filters follow the new bands.
    int32_t Randomize(double amount) override;
    // Hands the analyzer the effect's lock and the editor mode; the analyzer's own set-up
    // follows in CompleteProcessingSetUp, as it must not run under the effect's lock.
    int32_t SetProcessingFormat(int32_t channels, double rate) override;
    void CompleteProcessingSetUp() override;
    // Runs on the audio thread: the effect lock is only tried, and a block that meets it
    // held elsewhere comes out silent.
    void Process(const YProcessingContext* context, float** inputs, float** outputs,
                 int32_t count) override;
    void ProcessLocked(const YProcessingContext* context, float** inputs, float** outputs,
                       int32_t count) override;
    void ProcessUpdate() override;
    int32_t GetLatency() override;
    int32_t GetTailSize() override;
    // Silence the host does not process still moves the analysis on.
    void HandleRequest104(uint32_t count) override;
    // The Linear-phase mode brings its own anti-alias filter to the shell's upsampling.
    UpsamplerFilters GetUpsamplerFilters(bool requested) const override;
    void SetProcessingUpsampling(int32_t factor) override;

    YPluginParameterRecord records[RecordCount];
    YPluginParameterGroup groups[2];
    YEqualizerProcessorPlugin equalizer;
    YEqualizerBandAutomation bandAutomation;
    YSpectralAnalyzerAdvancedT<float, 1024> analyzer;
    // The analyzer's graph editor while the editor shows it, repainted by ProcessUpdate while
    // the analyzer runs.
    YObject* analyzerEditor = nullptr;
    // Taken around the analyzer's element by saves, which read it, and by loads, which
    // replace the record under the effect's lock first; nothing else is locked inside it.
    YLock stateLock;

private:
    // A block under the effect lock.
    void ProcessHeld(float** inputs, float** outputs, int32_t count);
    void SetUpRecords();
    // Moves every band by the amount, drawing from the process-wide sequence.
    void RandomizeBands(double amount);
    // The bands of the older three-band settings into the 8 bands being loaded, when the
    // node has them.
    static void LoadLegacyBands(YXMLItem& node, YEqualizerBase::BandPoint* bands);
};

// The effect interface function of the product's effect, exported by the plug-in library.
extern "C" __attribute__((visibility("default"))) int64_t
YEqualizerAudioEffectPluginInterface(void* instance, int64_t request, YPluginRequestBlock* block);
