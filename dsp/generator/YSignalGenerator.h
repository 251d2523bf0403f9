#pragma once

#include <cstdint>

#include "dsp/audiofiles/YAudioData.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/spectral/YFFTConvolver.h"
#include "dsp/spectral/YRealFFT.h"
#include "foundation/YNameTable.h"
#include "foundation/YString.h"
#include "foundation/YSynchronizer.h"
#include "presets/model/YPluginPresetManager.h"
#include "presets/model/YPresetManagerT.h"
#include "values/YGaussianKernel.h"

class YXMLItem;
struct YXMLArchive;

enum YSignalGeneratorMode : int32_t
{
    YSignalGeneratorModeNormal = 0,
    YSignalGeneratorModeHarmonics = 1,
};

// An empty text, or one that is no name, gives 0 (Normal).
extern const YNameTable YSignalGeneratorModeNames;
int32_t YParseSignalGeneratorMode(const YString& text);
// clang-format off
template <> struct YEnumNames<YSignalGeneratorMode>
    : YEnumNamesOf<YSignalGeneratorModeNames, YParseSignalGeneratorMode, 2> {};
// clang-format on

class YSignalGenerator;

// The generator's presets ("YSignalGeneratorpresets.xml"), which the plug-in core also asks for
// random settings when it randomizes the generator's parameter group.
class YSignalGeneratorPresets final : public YPresetManagerT<YSignalGenerator>,
                                      public YPluginPresetManager
{
public:
    using YPresetManagerT<YSignalGenerator>::LoadRandomPreset;

    // The presets are read afresh on every use: nothing to bring up to date.
    void Refresh() override {}
    // Random settings mixed from the presets (GenerateRandomSettingsUsingPresets).
    void LoadRandomPreset() override;
    YObject* CreateRandomButton(YObject* panel) override
    {
        return YPresetManagerT<YSignalGenerator>::CreateRandomButton(panel);
    }
    YObject* CreatePresetBar(YObject* panel, bool withArrows, bool menuMode) override
    {
        return YPresetManagerT<YSignalGenerator>::CreatePresetBar(panel, withArrows, menuMode);
    }
    // The signal-type menu's "Presets" entry: a fresh preset window over the owner.
    bool ShowPresetWindow(YObject* owner) { return OpenPresetWindow(owner); }
};

// One period of a generated signal, computed by Update from the settings as 8192 float
// samples plus a copy of the first. "Normal" mode blends basic shapes, a drawn envelope, a
// step sequence and a custom period, then applies the operations; "Harmonics" mode sums up to
// 256 harmonics. The owner changes fields, then calls Update and reads Waveform. Update, the
// harmonics analysis and the sample analysis run under Lock (re-entrant); the settings
// operations take no lock of their own.
class YSignalGenerator
{
public:
    static constexpr int32_t PeriodLength = 8192;
    static constexpr int32_t HarmonicCount = 256;
    static constexpr int32_t MaxSteps = 32;
    static constexpr int32_t AddedHarmonicCount = 7; // the period 2 to 8 times faster

    struct PostProcessSettings
    {
        double Sharpen = 0;  // -1 to 1
        double Noise = 0;    // 0 to 1
        double Clean = 0;    // 0 to 1
        double Compress = 0; // 0 to 1
        double Harmonize = 0;
    };

    // Computed by Update.
    double CycleRatio = 1.0;
    double SamplesPerCycle = PeriodLength;
    double ShapeBlend = 0.0;
    float Waveform[PeriodLength + 1] = {};
    float WorkA[PeriodLength];
    float WorkB[PeriodLength];
    float WorkC[PeriodLength];

    int32_t Mode = YSignalGeneratorModeNormal;
    double Shape = 5.0; // 0 to 15
    double LengthScale = 1.0;
    double PeriodScale = 1.0;
    YEnvelope Envelope;
    double EnvelopeDepth = 0;
    uint8_t CustomSampleEnabled = 0;
    // Silence until a sample is loaded: an owner may switch the layer on before that.
    float CustomSample[PeriodLength] = {};
    double CustomSampleDepth = 0;
    double Smoothness = 0; // 0 to 1
    YGaussianKernel SmoothingKernel{1.0};
    YFFTConvolver SmoothingConvolver;
    YSynchronizer* Lock = nullptr;
    YLock OwnLock;
    YSignalGeneratorPresets Presets;

    float StepValues[MaxSteps] = {};
    int32_t StepItemCount = 8; // 1 to 32
    int8_t StepTypes[MaxSteps] = {};
    uint8_t StepBaseLowest = 1;
    double StepDepth = 0;

    // The operations.
    double Phase = 0;
    double Skew = 0;
    double FullSkew = 0;
    double Halve = 0;
    double Harmonic[AddedHarmonicCount] = {};
    double HarmonicPhase[AddedHarmonicCount] = {};
    uint8_t TransformEnable = 0;
    uint8_t AmplitudeTransformEnable = 0;
    YEnvelope Transform;
    YEnvelope AmplitudeTransform;

    // The harmonics.
    int32_t Count = 32; // 0 to 256
    float Magnitudes[HarmonicCount] = {};
    float Phases[HarmonicCount] = {};
    YRealFFT HarmonicsFFT;
    double Harmonicity = 0.5;
    double Slope = -0.5;
    double Fullness = 0.5;
    double FundamentalMinimum = 0.75;
    uint64_t Seed = 0;
    double SampleRatio = 1.0;
    double SamplePosition = 0.2;
    YString SampleFilePath;
    YAudioData Sample;
    YAudioData SamplePeriod;
    YString SampleInfo;
    PostProcessSettings PostProcess;

    // Set by the parameter adapters when they change a setting (the second for the
    // harmonics generator's settings); read by the generator's owner.
    uint8_t Changed = 0;
    uint8_t GeneratorSettingsChanged = 0;

    YSignalGenerator();
    ~YSignalGenerator() = default;
    YSignalGenerator(const YSignalGenerator&) = delete;
    // Copies every field but OwnLock and Presets; the copy takes over the source's Lock.
    YSignalGenerator& operator=(const YSignalGenerator& source);
    YSignalGenerator& Assign(const YSignalGenerator& source) { return *this = source; }

    // Default harmonics, harmonics-generator settings, depths and operations; then Update.
    void Reset();
    // Recomputes Waveform from the settings.
    void Update();
    // Writes the 8192 samples of the step sequence with every level scaled by depth.
    void RenderSteps(float* destination, double depth) const;

    // Analyses a period of 8192 samples (which may be Waveform) into Magnitudes and
    // Phases, switches to "Harmonics" mode and updates.
    void SetHarmonicsFromWaveform(const float* period);
    void ConvertToHarmonics(const float* period) { SetHarmonicsFromWaveform(period); }
    // Draws the harmonics generator's settings afresh (amount 1 or more) or moves them by
    // a random step scaled by the amount.
    void RandomizeHarmonicsGenerator(double amount);
    void RandomizeGeneratorSettings(double amount) { RandomizeHarmonicsGenerator(amount); }
    // Regenerates Magnitudes and Phases from Sample and the harmonics generator's settings
    // and sets SampleInfo; the caller runs Update afterwards.
    void AnalyzeSample();
    // The whole sample squeezed into the custom period, peak 1. Throws "Specified sample is
    // empty" for a sample without frames.
    void SetCustomSample(const YAudioData& sample);

    // The settings of the current mode. LoadFromXml throws YException on malformed data
    // and then leaves the generator as it was.
    bool StoreToXml(YXMLItem& item);
    void LoadFromXml(YXMLItem& item);

    // Brings the counts, step types and operation values into the ranges Update reads
    // within.
    void ClampSettings() noexcept;

private:
    struct StagingTag
    {
    };
    // The fields' initial values only: no tables, no Reset, no Update.
    explicit YSignalGenerator(StagingTag) {}

    void ReadSettings(YXMLItem& item);
    void SynthesizeNormal();
    void SynthesizeHarmonics();
    void ApplyOperations();
    void RenderEnvelope(const YEnvelope& envelope, float* destination) const;
    void PrepareHarmonicsFFT();
    void GenerateHarmonics(double weight, uint64_t& state);
    void PostProcessHarmonics(uint64_t& state);
};

// The presets of a generator hold the settings of its mode.
template <> struct YPresetTraits<YSignalGenerator>
{
    // LoadFromXml also recomputes the waveform.
    static bool Load(YSignalGenerator& generator, YXMLItem& settings, YObject*)
    {
        generator.LoadFromXml(settings);
        return true;
    }
    static bool Store(YSignalGenerator& generator, YXMLItem& preset, int32_t index, YObject* parent,
                      bool replacing)
    {
        if (!YAskNewPresetName(preset, index, parent, replacing))
            return false;
        generator.StoreToXml(preset);
        return true;
    }
    // The generator is no object of the framework: its manager tells the change.
    static YObject* Sender(YSignalGenerator&, YPresetManagerBase& manager) { return &manager; }
};

// The indexed entries of the settings: entry i under prefix + (first + i), as an attribute
// or, on reading, as a sub item whose attribute "value" holds the text. Byte entries whose
// zero-ness equals the default's are not written, and missing ones read as the default;
// float entries are always written (6 decimals) and missing ones read as 0.
void YSerializeArray(const YXMLArchive& archive, int8_t* values, int32_t count,
                     const YString& prefix, int32_t first, int8_t defaultValue);
void YSerializeArray(const YXMLArchive& archive, float* values, int32_t count,
                     const YString& prefix, int32_t first);
inline void YSerializeByteArray(const YXMLArchive& archive, int8_t* values, int32_t count,
                                const YString& prefix, int32_t first, int8_t defaultValue)
{
    YSerializeArray(archive, values, count, prefix, first, defaultValue);
}
inline void YSerializeFloatArray(const YXMLArchive& archive, float* values, int32_t count,
                                 const YString& prefix, int32_t first)
{
    YSerializeArray(archive, values, count, prefix, first);
}

// The step-sequence element of the step-sequencer presets: "Count", the 32 levels "Item" + i
// and, when types is given, the non-zero step types "Types" + i of the count's steps.
// Reading keeps the count when "Count" is missing and clamps it to 1..32; the levels
// missing read as 0.
void YWriteStepSequence(YXMLItem& item, const float* values, int32_t count, const int8_t* types);
void YReadStepSequence(YXMLItem& item, float* values, int32_t& count, int8_t* types);
