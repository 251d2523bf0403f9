// A stand-in for the Edit toggles' handler until the editor layer defines it.
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

__attribute__((weak)) void
YAudioEffectPluginToAudioPluginAdapter::OnActivePresetsEditToggled(const YOnNotifyParams&)
{
    if (activePresetsPanel != nullptr)
        ApplyActivePresetsEditState();
}
