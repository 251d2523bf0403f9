#pragma once

#include <cstdint>

#include "foundation/YEventTarget.h"
#include "foundation/YString.h"
#include "plugin/YPluginParameterRecord.h"

class YAudioPlugin;
class YAudioEffectPluginToAudioPluginAdapter;

// A pair of integers carried by the MIDI learn events: {channel, controller} or
// {channel, note}.
struct YIntegerPair
{
    int32_t x = 0;
    int32_t y = 0;
};

// The modes of a multiparameter.
enum YMultiParameterMode : int32_t
{
    YMultiParameterModeNormal = 0,
    YMultiParameterModeSwitch = 1,
    YMultiParameterModeTrigger = 2,
    YMultiParameterModeBanks = 3,
};

// One of the effect adapter's four multiparameters: a host parameter that drives targets.
// Only what the adapter's processing and set-up read is here: the value, the switch ramp and
// the operations the processing calls.
class YAudioEffectPluginMultiParameter : public YEventTarget
{
public:
    YAudioEffectPluginMultiParameter();
    ~YAudioEffectPluginMultiParameter() override = default;
    YAudioEffectPluginMultiParameter(const YAudioEffectPluginMultiParameter&) = delete;
    YAudioEffectPluginMultiParameter& operator=(const YAudioEffectPluginMultiParameter&) = delete;

    // The value record's current value: its interpolation value while interpolating.
    double CurrentValue() const noexcept;
    // The state of the switch button the ramp stands for.
    bool ButtonState() const noexcept;

    // Starts the ramp towards the other end.
    void Switch();
    // Copies the edit records into the targets.
    void SyncEditRecords();
    // Drives the targets from the value (and the ramp).
    void ApplyToParameters(bool notify);
    // Records a moved parameter while learning.
    void LearnParameter(int32_t index, double value);
    // Finds the targets' parameters again by their identifiers.
    void ResolveTargets();

    YString Name;
    YString Group;
    YString Info;
    YPluginParameterRecord valueRecord;
    YPluginParameterRecord switchTimeRecord; // seconds
    bool rampStarted = false;
    double rampPosition = 0.0;
    double rampDirection = 1.0;
    double sampleRate = 44100.0;
    uint32_t index = 0;
    bool recording = false;
    bool busy = false;
    YMultiParameterMode Mode = YMultiParameterModeNormal;
    int32_t BankCount = 4;
    YAudioEffectPluginToAudioPluginAdapter* plugin = nullptr;
};

// A MIDI controller or note controller record: drives a plug-in parameter, which it keeps by
// index and by identifier.
struct YAudioEffectPluginController
{
    YAudioPlugin* plugin = nullptr;
    int32_t parameterIndex = -1;
    YString parameterName; // the parameter's identifier
};
