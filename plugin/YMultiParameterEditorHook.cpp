/*
 * Keeps one process-wide hook in an atomic pointer and forwards the editor-building calls to it.
 * Each forwarding call loads the pointer once, so its null test and its call use the same hook
 * even when another thread swaps it meanwhile.
 */
#include "plugin/YMultiParameterEditorHook.h"

#include <atomic>

namespace
{
std::atomic<YMultiParameterEditorHook*> s_hook{nullptr};
} // namespace

YMultiParameterEditorHook* YSetMultiParameterEditorHook(YMultiParameterEditorHook* hook)
{
    // A single atomic step, so two concurrent installers cannot both receive the same previous
    // hook.
    return s_hook.exchange(hook);
}

YMultiParameterEditorHook* YGetMultiParameterEditorHook()
{
    return s_hook.load();
}

void YConnectMultiParameterEditor(YObject* editor)
{
    if (YMultiParameterEditorHook* hook = s_hook.load(); hook != nullptr && editor != nullptr)
        hook->ConnectEditor(editor);
}

void YConnectMultiParameterBankMenu(YObject* editor, YObject* menu)
{
    if (YMultiParameterEditorHook* hook = s_hook.load();
        hook != nullptr && editor != nullptr && menu != nullptr)
        hook->ConnectBankMenu(editor, menu);
}

void YConnectMultiParameterSwitch(YAudioEffectPluginToAudioPluginAdapter& adapter, YObject* button,
                                  int32_t index)
{
    if (YMultiParameterEditorHook* hook = s_hook.load(); hook != nullptr && button != nullptr)
        hook->ConnectSwitchButton(adapter, button, index);
}
