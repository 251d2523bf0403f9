#include "presets/model/YPresetGUIHook.h"

#include <atomic>

#include "presets/model/YPresetManagerT.h"

namespace
{
std::atomic<YPresetGUIHook*> installed{nullptr};
} // namespace

YPresetGUIHook* YSetPresetGUIHook(YPresetGUIHook* hook)
{
    return installed.exchange(hook);
}

YPresetGUIHook* YGetPresetGUIHook()
{
    return installed.load();
}

bool YOpenPresetWindow(YPresetManagerBase& manager, const YPresetKindFunctions& kind,
                       YObject* control)
{
    YPresetGUIHook* hook = YGetPresetGUIHook();
    if (hook == nullptr)
        return true;
    YObject* window = hook->CreatePresetWindow(manager, kind, control);
    if (manager.ownsPresetWindow && manager.presetWindow != window)
        delete manager.presetWindow;
    manager.presetWindow = window;
    return window == nullptr || hook->ShowPresetWindow(window, control);
}

void YUpdatePresetDisplay(YObject* control)
{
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
