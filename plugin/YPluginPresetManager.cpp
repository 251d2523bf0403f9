/*
 * Answers a group's preset manager; the untyped object is cast only for kinds 0 and 1, the signal
 * generators.
 */
#include "plugin/YPluginPresetManager.h"

#include "dsp/generator/YSignalGenerator.h"
#include "plugin/YPluginParameterGroup.h"

YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup& group)
{
    if (group.kind > YPluginParameterGroup::SignalGeneratorWithHarmonics || group.object == nullptr)
        return nullptr;
    return &static_cast<YSignalGenerator*>(group.object)->Presets;
}
