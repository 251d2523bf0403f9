#pragma once

#include "editor/plugin/YPluginParameters.h"

class YAudioEffectPlugin;
class YAudioEffectPluginToAudioPluginAdapter;
class YParameterAdapterTable;

// The effect adapter's parameter panel: every parameter changed in it is sent to the host
// as automation, with the other values of its automation adapter.
class YPluginParametersExt : public YPluginParameters
{
public:
    YPluginParametersExt(YControl* parent, const YString& name, bool framed, bool scrollable,
                        YAudioEffectPluginToAudioPluginAdapter* adapter,
                        YParameterAdapterTable* parameterTable, YAudioEffectPlugin* effect);

    void OnParameterChanged(int32_t index) override;

    YAudioEffectPluginToAudioPluginAdapter* adapter;
    YParameterAdapterTable* parameterTable;
    YAudioEffectPlugin* effect;
};

// The adapter's panel as the effect adapter's editor builds it: "MainPluginParameters" in
// the container, neither framed nor scrollable, stored in the adapter's editor slot and
// rebuilt for the effect's host object in the main view.
YPluginParametersExt* YCreateAdapterParameterPanel(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                                  YControl* container);
