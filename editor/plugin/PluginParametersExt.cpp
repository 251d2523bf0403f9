/*
 * Creates the adapter's parameter panel and passes a change of one of its parameters on to the
 * automation entry with the same index.
 */
#include "editor/plugin/PluginParametersExt.h"

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YPluginParameterAdapters.h"

PluginParametersExt::PluginParametersExt(YControl* parent, const YString& name, bool framed,
                                         bool scrollable,
                                         YAudioEffectPluginToAudioPluginAdapter* adapter,
                                         YParameterAdapterTable* parameterTable,
                                         YAudioEffectPlugin* effect)
    : YPluginParameters(parent, name, framed, scrollable), adapter(adapter),
      parameterTable(parameterTable), effect(effect)
{
}

void PluginParametersExt::OnParameterChanged(int32_t index)
{
    // A panel without a table ignores changes, as does an index for which the table has no entry.
    if (parameterTable == nullptr)
        return;
    if (YAudioPlugin::AutomationAdapter* automation = parameterTable->Find(index))
        automation->SendAllAutomation();
}

PluginParametersExt* YCreateAdapterParameterPanel(YAudioEffectPluginToAudioPluginAdapter& adapter,
                                                  YControl* container)
{
    auto* panel =
        new PluginParametersExt(container, YString::FromLiteral("MainPluginParameters"), false,
                                false, &adapter, &adapter.parameterTable, adapter.effect);
    // Stored before Rebuild, so that code reached from there already finds the new panel through
    // the adapter.
    adapter.parameterPanel = panel;
    panel->Rebuild(adapter.effectHost, false);
    return panel;
}
