/*
 * Keeps one process-wide pointer to the GUI's hook and forwards the plug-in layer's calls to it.
 * Each forwarding function fetches the hook once, through the getter that answers null without a
 * window system, and calls through that local copy.
 */
#include "plugin/YPluginEditorHook.h"

#include <atomic>

#include "services/YWindowsModule.h"

namespace
{

std::atomic<YPluginEditorHook*> g_hook{nullptr};

} // namespace

YPluginEditorHook* YSetPluginEditorHook(YPluginEditorHook* hook)
{
    // Swaps in one step, so the caller gets exactly the hook it replaced.
    return g_hook.exchange(hook);
}

YPluginEditorHook* YGetPluginEditorHook()
{
    // Tested on every call, so an installed hook needs no reinstalling when a window system
    // appears later.
    if (YWindowsInstance.load() == nullptr)
        return nullptr;
    return g_hook.load();
}

YPluginEditorHook* YGetInstalledPluginEditorHook()
{
    return g_hook.load();
}

void YInvalidateDisplay(YObject* display)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook != nullptr && display != nullptr)
        hook->InvalidateDisplay(display);
}

void YUpdateModelControls(YObject* modelControl)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook != nullptr && modelControl != nullptr)
        hook->UpdateModelControls(modelControl);
}

void YCreateEffectEditorContents(YObject* effect, void* place)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook != nullptr && effect != nullptr && place != nullptr)
        hook->CreateEffectEditorContents(effect, place);
}

void YShowPluginError(YObject* parent, const YString& text)
{
    // The parent goes through untested because null is a valid parent here.
    if (YPluginEditorHook* hook = YGetPluginEditorHook())
        hook->ShowError(parent, text);
}

void YOpenControllerEditor(YObject* plugin, YObject* parent, int32_t controller, bool learn)
{
    if (YPluginEditorHook* hook = YGetPluginEditorHook())
        hook->OpenControllerEditor(plugin, parent, controller, learn);
}

void YRepaintControllerEditor(YObject* window)
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    if (hook != nullptr && window != nullptr)
        hook->RepaintControllerEditor(window);
}
