/*
 * Takes a plug-in's editor window through its life in a host: prepare, measure, attach, detach,
 * with the pump run in between. Nothing is kept here; each call finds the window through the
 * plug-in and the window system through the global manager. Attaching does not create a window, so
 * YPrepareHostEditor has to succeed first.
 */
#include "hosts/YHostEditor.h"

#include <algorithm>

#include "editor/plugin/YAudioPluginEditor.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"

namespace
{
YWindowSystem* WindowSystem() noexcept
{
    YWindows* manager = YWindows::GetGlobal();
    return manager != nullptr ? manager->GetWindowSystem() : nullptr;
}
} // namespace

YAudioPlugin::YEditor* YHostEditorWindow(YAudioPlugin& plugin) noexcept
{
    return dynamic_cast<YAudioPlugin::YEditor*>(plugin.editorWindow);
}

bool YPrepareHostEditor(YAudioPlugin& plugin)
{
    // The default size is applied only right after creation, so preparing again keeps the size the
    // window has by then.
    if (!plugin.editorPrepared && plugin.CreateEditor())
        plugin.ApplyEditorDefaultSize();
    return plugin.editorPrepared && YHostEditorWindow(plugin) != nullptr;
}

YSize YHostEditorSize(YAudioPlugin::YEditor& window, int32_t limit)
{
    YTreeLocker lock(&window, YERWLock::Write);
    if (window.GetCurrentSize().width < 4)
        window.RefreshWindow();
    const YSize size = window.GetCurrentSize();
    return YSize{YHostEditorSide(size.width, limit), YHostEditorSide(size.height, limit)};
}

int32_t YHostEditorSide(int32_t extent, int32_t limit) noexcept
{
    // With a limit of 1000, 4 gives 0, 5 stays 5 and 1200 gives 1000.
    return extent < 5 ? 0 : std::min(extent, limit);
}

bool YAttachHostEditor(YAudioPlugin& plugin, uint64_t hostWindow)
{
    YAudioPlugin::YEditor* window = YHostEditorWindow(plugin);
    auto* system = dynamic_cast<YWindowSystemNative*>(WindowSystem());
    if (window == nullptr || system == nullptr || hostWindow == 0)
        return false;
    const ywin::WindowHandle host = system->GetPlatform().WrapForeignWindow(hostWindow);
    if (!host)
        return false;
    // Parent and position are set before the window is shown, so it does not appear outside the
    // host first.
    window->SetNativeParent(host);
    // The editor fills the host's window from its corner, wherever it stood before.
    if (window->Flags().NativeParent())
        system->SetWindowPosition(window, YPoint{});
    plugin.SetEditorOpen(true);
    window->ShowWindow();
    return true;
}

void YDetachHostEditor(YAudioPlugin& plugin)
{
    YAudioPlugin::YEditor* window = YHostEditorWindow(plugin);
    if (!plugin.editorPrepared || window == nullptr)
        return;
    // Closed first: the VST 3 adapter refuses size requests once editorOpen is false, so hiding
    // cannot trigger one.
    plugin.SetEditorOpen(false);
    YTreeLocker lock(window, YERWLock::Write);
    window->HideWindow();
    window->SetNativeParent(ywin::WindowHandle());
}

int32_t YRunHostPump()
{
    YWindowSystem* system = WindowSystem();
    return system != nullptr ? system->HostPump() : 0;
}
