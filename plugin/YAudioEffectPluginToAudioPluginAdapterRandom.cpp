#include <algorithm>
#include <cmath>

#include "dsp/YMixSettingsTrees.h"
#include "dsp/YProcessRandomStates.h"
#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YAudioPluginAutomationAdapter.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"
#include "services/YXMLItem.h"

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
        YPlugin::RandomizeParameter(multiParameter.valueRecord, amount, true);
        multiParameter.ApplyToParameters(true);
    }
    InitProcessing();
    interpolationReset = true;
}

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

namespace
{

int32_t Draw() noexcept
{
    return static_cast<int32_t>(YProcessRandomStates::NextState() >> 16);
}

YXMLItem* FindFolder(YXMLItem& file, const char* name)
{
    return file.FindSubItemByAttribute("Directory", "Name", YString::FromLiteral(name));
}

} // namespace

template <> int32_t YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>::GenerateMixedPreset()
{
    if (OwnerObject == nullptr)
        return 0;
    YXMLItem file;
    try
    {
        file.LoadFromFile(YGetPresetFilePath(Name), YPresetFileMaxSize);
    }
    catch (const YException&)
    {
        return 0;
    }

    // "Randomizer" mixes single settings; "Randomizer Multi", chosen half of the time when
    // both exist, mixes more of them. Without either, every preset of the file takes part.
    YXMLItem* folder = &file;
    bool multi = false;
    YXMLItem* randomizer = FindFolder(file, "Randomizer");
    if (randomizer != nullptr)
        folder = randomizer;
    if (randomizer == nullptr || (Draw() & 1) != 0)
    {
        if (YXMLItem* multiFolder = FindFolder(file, "Randomizer Multi"))
        {
            folder = multiFolder;
            multi = true;
        }
    }

    YList<YXMLItem*> presets;
    YCollectPresetItems(*folder, presets);
    const int32_t collected = presets.Count();
    if (collected < 2)
        return 0;
    const int32_t mixed =
        multi ? std::clamp(collected / 2, 1, 8)
              : std::clamp(static_cast<int32_t>(std::pow(static_cast<double>(collected), 0.3333)),
                           1, 5);

    YXMLItem result("settings");
    int32_t index = Draw() % presets.Count();
    YReadPresetTree(*presets[index], result);
    presets.RemoveAt(index);
    for (int32_t i = 0; i < mixed && presets.Count() > 0; ++i)
    {
        index = Draw() % presets.Count();
        YXMLItem tree;
        YReadPresetTree(*presets[index], tree);
        presets.RemoveAt(index);
        YMixSettingsTrees(result, tree, true);
    }
    result.GetOrAddSubItem("ActivePreset")->SetAttribute("Edit", "1");
    if (!OwnerObject->LoadPreset(result))
        return 0;
    if (PresetLoadedEvent.GetHandlerCount() >= 1)
    {
        YOnNotifyParams params;
        params.processor = &YEventProcessor::GetGlobal();
        params.sender = static_cast<YEventTarget*>(OwnerObject);
        PresetLoadedEvent.Post(params.processor, params);
    }
    YInvalidateDisplay(ParentWindow);
    return multi ? collected * collected : collected;
}
