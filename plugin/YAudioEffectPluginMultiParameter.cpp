#include "plugin/YAudioEffectPluginMultiParameter.h"

YAudioEffectPluginMultiParameter::YAudioEffectPluginMultiParameter()
{
    valueRecord.type = YPluginParameterType::Float;
    valueRecord.name = YString("Value");
    valueRecord.floating = {0.0, 1.0, 0.5, 0.5, 0.5, 0.5, YPluginFloatValue::Linear};
    switchTimeRecord.type = YPluginParameterType::Float;
    switchTimeRecord.name = YString("Switch time");
    switchTimeRecord.floating = {0.0, 60.0, 1.0, 1.0, 1.0, 1.0, YPluginFloatValue::Square};
}

double YAudioEffectPluginMultiParameter::CurrentValue() const noexcept
{
    return valueRecord.HasFlag(YPluginParameterRecord::Interpolating)
               ? valueRecord.floating.interpolationValue
               : valueRecord.floating.value;
}

bool YAudioEffectPluginMultiParameter::ButtonState() const noexcept
{
    if (Mode != YMultiParameterModeSwitch)
        return false;
    return rampStarted ? rampDirection > 0 : rampPosition >= 0.5;
}

void YAudioEffectPluginMultiParameter::Switch()
{
}

void YAudioEffectPluginMultiParameter::SyncEditRecords()
{
}

void YAudioEffectPluginMultiParameter::ApplyToParameters(bool notify)
{
    (void)notify;
}

void YAudioEffectPluginMultiParameter::LearnParameter(int32_t index, double value)
{
    (void)index, (void)value;
}

void YAudioEffectPluginMultiParameter::ResolveTargets()
{
}
