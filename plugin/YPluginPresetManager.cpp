#include "plugin/YPluginPresetManager.h"

#include "plugin/YPluginParameterGroup.h"

YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup&)
{
    // Signal-generator models, the only ones with presets of their own, do not exist yet.
    return nullptr;
}
