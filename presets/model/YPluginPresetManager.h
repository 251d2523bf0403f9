#pragma once

#include "foundation/YObject.h"

// What the plug-in's parameter code asks of a preset manager attached to a parameter record or
// to the model of a parameter group. It lies here, below the plug-in core, because the signal
// generator's own manager answers it; the presets layer implements it for the other kinds.
class YPluginPresetManager : public YObject
{
public:
    // Brings the manager's presets up to date.
    virtual void Refresh() = 0;
    // Gives the manager's object random settings made from its presets.
    virtual void LoadRandomPreset() = 0;
    // The Random button and the preset bar on the panel of the parameter group that the
    // manager serves, as the preset GUI builds them; null without it, and for managers that
    // have no presets of their own. The bar answers its "Presets" button.
    virtual YObject* CreateRandomButton(YObject*) { return nullptr; }
    virtual YObject* CreatePresetBar(YObject*, bool, bool) { return nullptr; }
};
