/*
 * Builds the parameter panel for an effect adapter and turns the index of a changed parameter into
 * host automation through the adapter's own parameter table. The panel holds plain pointers to the
 * adapter, table and effect, so it relies on them staying alive.
 */
#include "editor/plugin/YPluginParametersExt.h"

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginParameterAdapters.h"

YPluginParametersExt::YPluginParametersExt(YControl* parent, const YString& name, bool framed,
                                         bool scrollable,
                                         YAudioEffectPluginToAudioPluginAdapter* adapter,
                                         YParameterAdapterTable* parameterTable,
                                         YAudioEffectPlugin* effect)
    : YPluginParameters(parent, name, framed, scrollable), adapter(adapter),
      parameterTable(parameterTable), effect(effect)
{
}

void YPluginParametersExt::OnParameterChanged(int32_t index)
{
    // With no table, or when Find gives null for the index, nothing is sent.
    if (parameterTable == nullptr)
        return;
    if (YAudioPlugin::AutomationAdapter* automation = parameterTable->Find(index))
        automation->SendAllAutomation();
}

YPluginParametersExt* YCreateAdapterParameterPanel(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                                  YControl* container)
{
    auto* panel =
        new YPluginParametersExt(container, YString::FromLiteral("MainPluginParameters"), false,
                                false, &adapter, &adapter.parameterTable, adapter.effect);
    // Stored before Rebuild, so whatever the rebuild calls already finds the panel in the adapter.
    adapter.parameterPanel = panel;
    panel->Rebuild(adapter.effectHost, false);
    return panel;
}
