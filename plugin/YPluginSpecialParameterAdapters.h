#pragma once

#include <cstdint>

#include "foundation/YString.h"
#include "plugin/YAudioPluginAutomationAdapter.h"

class YADSR;
class YEnvelope;
class YObject;
class YPlugin;
class YSignalGenerator;
struct YPluginParameterGroup;

// Host parameters over single fields of a model object of an effect's parameter group (an
// ADSR, an envelope, a signal generator), which the host cannot automate as a whole. Every
// change holds the effect's lock, then tells the effect that the whole group changed and
// queues an editor update while the effect's editor shows the model.
class ParameterSpecialMainBase : public YAudioPlugin::AutomationAdapter
{
public:
    explicit ParameterSpecialMainBase(int32_t count) : AutomationAdapter(nullptr, count) {}

    int32_t GetNumParameters() override { return parameterCount; }
    // The group path, the name and the class's own suffix joined with " - ".
    YString GetParameterGroupPath(int32_t index) override;
    bool IsInterpolated(int32_t) override { return true; }
    bool IsRandomizable() override { return true; }
    void Randomize(double) override {}
    // Brings the editor control of the model up to date (GUI thread).
    void UpdateEditor() override;

    YString name;
    YPlugin* effect = nullptr;
    YObject** editorSlot = nullptr; // the effect's field holding the model's editor control
    YString suffix;

protected:
    // Runs the change under the effect's lock ("Could not acquire mutex." when refused),
    // then notifies unless told not to.
    template <class Change> void Modify(Change change, bool notify = true);
    void NotifyChanged();
};

template <class Model> class ParameterSpecialBase : public ParameterSpecialMainBase
{
public:
    using ParameterSpecialMainBase::ParameterSpecialMainBase;
    Model* model = nullptr;
};

// The ten values of an ADSR and a reserved eleventh kept in the adapter.
class ParameterADSR : public ParameterSpecialBase<YADSR>
{
public:
    ParameterADSR() : ParameterSpecialBase(11) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    bool IsInterpolated(int32_t) override { return false; }
    void Randomize(double amount) override;

    double reserved = 0.5;
};

// Five points of an envelope, four values each: x, y, curvature, smoothness.
class ParameterEnvelope : public ParameterSpecialBase<YEnvelope>
{
public:
    static constexpr int32_t Points = 5;

    ParameterEnvelope() : ParameterSpecialBase(Points * 4) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    // Repaints the control that shows the envelope.
    void UpdateEditor() override;

    YObject** displaySlot = nullptr;
};

// The signal generator's shape position and its three depths.
class ParameterSignalGenerator : public ParameterSpecialBase<YSignalGenerator>
{
public:
    ParameterSignalGenerator() : ParameterSpecialBase(4) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// The 32 step values, -1 to 1.
class ParameterSignalGeneratorStepSequencer : public ParameterSpecialBase<YSignalGenerator>
{
public:
    ParameterSignalGeneratorStepSequencer() : ParameterSpecialBase(32) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// The 32 step types, 0 to 36.
class ParameterSignalGeneratorStepSequencerTypes : public ParameterSpecialBase<YSignalGenerator>
{
public:
    static constexpr int32_t TypeCount = 37;

    ParameterSignalGeneratorStepSequencerTypes() : ParameterSpecialBase(32) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// Phase, skew, full skew and halve, -1 to 1.
class ParameterSignalGeneratorTransformations : public ParameterSpecialBase<YSignalGenerator>
{
public:
    ParameterSignalGeneratorTransformations() : ParameterSpecialBase(4) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// Seven added harmonics: level (-1 to 1) and phase (0 to 1) each.
class ParameterSignalGeneratorShapeHarmonics : public ParameterSpecialBase<YSignalGenerator>
{
public:
    ParameterSignalGeneratorShapeHarmonics() : ParameterSpecialBase(14) {}

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// The harmonics generator's ten settings and the first 64 harmonic magnitudes and phases.
class ParameterSignalGeneratorHarmonics : public ParameterSpecialBase<YSignalGenerator>
{
public:
    static constexpr int32_t SettingCount = 10;
    static constexpr int32_t ReachedHarmonics = 64;

    ParameterSignalGeneratorHarmonics() : ParameterSpecialBase(SettingCount + 2 * ReachedHarmonics)
    {
    }

    YString GetParameterName(int32_t index) override;
    double GetParameter(int32_t index) override;
    void SetParameter(int32_t index, double v, bool dontNotify) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double v) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void Randomize(double amount) override;
};

// Builds the adapters of a group of kinds 0 to 3 (signal generator, signal generator with
// harmonics, ADSR, envelope) and adds them to the plug-in; answers how many. Other kinds,
// and groups without a model, give none.
int32_t YCreateSpecialParameterAdapters(YAudioPlugin& plugin, YPlugin& effect,
                                        YPluginParameterGroup& group, const YString& caption);
