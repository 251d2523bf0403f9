/*
 * Reaches a group's preset manager through its model, once kind and object show that the cast to
 * YSignalGenerator holds.
 */
#include "plugin/YPluginParameterGroup.h"

#include "dsp/generator/YSignalGenerator.h"

YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup& group)
{
    if (group.kind > YPluginParameterGroup::SignalGeneratorWithHarmonics || group.object == nullptr)
        return nullptr;
    return &static_cast<YSignalGenerator*>(group.object)->Presets;
}
