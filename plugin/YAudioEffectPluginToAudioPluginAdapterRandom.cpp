/*
 * Changes the settings at random and then sets the processing up again, with the instance locks
 * held across both so that no block runs on half-changed values. Each way ends by requesting an
 * interpolation reset, which InitProcessing does not do itself.
 */
#include "foundation/YDebugLog.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YPluginLocks.h"

// Random settings: every parameter, the named multiparameters, or a mix of stored presets.

void YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings(double amount)
{
    YPluginInstanceLocker held(locks);
    for (AutomationAdapter* adapter : GetAutomationAdapters())
        adapter->Randomize(amount);
    InitProcessing();
    interpolationReset = true;
}

void YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsForMultiParameters(double amount)
{
    YPluginInstanceLocker held(locks);
    for (YMultiParameter& multiParameter : multiParameters)
    {
        if (multiParameter.Name.IsEmpty())
            continue;
        // The random value goes to the multiparameter's own record first; ApplyToParameters then
        // carries it on to the parameters it controls.
        YPlugin::RandomizeParameter(multiParameter.valueRecord, amount, true);
        multiParameter.ApplyToParameters(true);
    }
    InitProcessing();
    interpolationReset = true;
}

// Returns the number from GenerateMixedPreset. With 0 nothing is set up again and the effect's
// groups are left alone.
int32_t YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart()
{
    int32_t used = 0;
    YRunGuarded("YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart",
                [&]
                {
                    YPluginInstanceLocker held(locks);
                    used = presetManager.GenerateMixedPreset();
                    if (used <= 0)
                        return;
                    if (effect != nullptr)
                    {
                        effect->RandomizeGroups();
                        effect->RefreshParameterPresets();
                    }
                    InitProcessing();
                    interpolationReset = true;
                });
    return used;
}

template <> int32_t YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>::GenerateMixedPreset()
{
    YPresetMix mix;
    // Counts the possible mixes: 5 candidates give 25 when mix.multi is set and 5 when it is not.
    if (!ApplyMixedPresets(mix))
        return 0;
    return mix.multi ? mix.candidates * mix.candidates : mix.candidates;
}
