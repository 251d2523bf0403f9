#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

// The saved state, the random settings and the active presets.

void YAudioEffectPluginToAudioPluginAdapter::Store(YPluginStoreContext& context)
{
    (void)context;
}

void YAudioEffectPluginToAudioPluginAdapter::StoreSettings(YPluginStoreContext& context)
{
    (void)context;
}

void YAudioEffectPluginToAudioPluginAdapter::StoreStandardSettings(YPluginStoreContext& context)
{
    (void)context;
}

void YAudioEffectPluginToAudioPluginAdapter::StoreActivePresets(YPluginStoreContext& context)
{
    (void)context;
}

void YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettings(double amount)
{
    (void)amount;
}

int32_t YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsSmart()
{
    return 0;
}

void YAudioEffectPluginToAudioPluginAdapter::GenerateRandomSettingsForMultiParameters(
    double amount)
{
    (void)amount;
}

void YAudioEffectPluginToAudioPluginAdapter::LoadActivePresetList(bool loadFirst)
{
    (void)loadFirst;
}

void YAudioEffectPluginToAudioPluginAdapter::LoadActivePreset() {}

void YAudioEffectPluginToAudioPluginAdapter::ActualiseActivePresetsAfterLoading() {}

template <>
int32_t YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>::GenerateMixedPreset()
{
    return 0;
}
