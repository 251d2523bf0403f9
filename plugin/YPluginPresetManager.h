#pragma once

#include "foundation/YObject.h"

// What the parameter code asks of a preset manager attached to a parameter record or to the
// model of a parameter group; the presets layer implements it.
class YPluginPresetManager : public YObject
{
public:
    // Brings the manager's presets up to date.
    virtual void Refresh() = 0;
    // Picks one of the manager's presets at random and applies it to its owner.
    virtual void LoadRandomPreset() = 0;
};

struct YPluginParameterGroup;

// The preset manager that random group presets go to: the one of the group's model for groups
// of signal generators; null when the group has none.
YPluginPresetManager* YPluginGroupPresetManager(const YPluginParameterGroup& group);
