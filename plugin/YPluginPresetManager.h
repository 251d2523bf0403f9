#pragma once

#include "dsp/YPluginPresetManager.h"

struct YPluginParameterGroup;

// The preset manager that random group presets go to: the one of the group's model for groups
// of signal generators; null when the group has none.
YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup& group);
