/*
 * Keeps one shared hook pointer that links preset code to the user interface; with no hook,
 * display updates are dropped and a new preset is accepted without asking.
 */
#include "dsp/YPresetGUIHook.h"

#include <atomic>

namespace
{
std::atomic<YPresetGUIHook*> installed{nullptr};
} // namespace

// Returns the previous hook, so a caller can put it back.
YPresetGUIHook* YSetPresetGUIHook(YPresetGUIHook* hook)
{
    return installed.exchange(hook);
}

YPresetGUIHook* YGetPresetGUIHook()
{
    return installed.load();
}

void YUpdatePresetDisplay(YObject* control)
{
    // Loaded once, so the check and the call use the same pointer.
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (hook != nullptr && control != nullptr)
        hook->UpdateDisplay(control);
}

bool YAskNewPresetName(YXMLItem& preset, int32_t index, YObject* parent, bool replacing)
{
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (replacing || hook == nullptr)
        return true;
    return hook->AskNewPresetName(preset, index, parent);
}
