// The plug-in object's editor: created, rebuilt, sized and destroyed under the editor lock,
// through the editor hook that the GUI installs.

#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginLocks.h"
#include "services/YConfiguration.h"
#include "services/YGlobalFlags.h"

bool YAudioPlugin::InitializeYWindows()
{
    bool made = false;
    YRunGuarded("InitializeYWindows",
                [&]
                {
                    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
                    made = hook != nullptr && hook->InitializeWindows();
                });
    return made;
}

bool YAudioPlugin::CreateEditor()
{
    bool created = false;
    YRunGuarded("YAudioPlugin::CreateEditor",
                [&]
                {
                    YConfiguration::LoadTabletMode();
                    YSynchronizerLocker held(locks.EditorLock());
                    if (editorWindow != nullptr)
                        return;
                    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
                    if (hook == nullptr)
                        return;
                    if (YGetPluginEditorHook() == nullptr && !InitializeYWindows())
                        return;
                    editorWindow = CreateEditorControl();
                    if (editorWindow == nullptr)
                        return;
                    CreateEditorContents();
                    // Nothing when the thread runs already.
                    StartAutomationUpdateRequests();
                    created = true;
                });
    return created;
}

YObject* YAudioPlugin::CreateEditorControl()
{
    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
    return hook != nullptr ? hook->CreateEditorWindow(*this) : nullptr;
}

bool YAudioPlugin::OpenEditor()
{
    bool opened = false;
    YRunGuarded("YAudioPlugin::CreateEditor",
                [&]
                {
                    EndWithEditorContents();
                    // What goes with the contents may set processing up again (a measurement
                    // that ends restores the gain): the set-up lock is taken first, in the
                    // instance locks' order, as every set-up takes it.
                    const YPluginInstanceLocker held(locks, YPluginInstanceLocks::SetUp,
                                                     YPluginInstanceLocks::Editor);
                    if (editorWindow == nullptr)
                    {
                        opened = CreateEditor();
                        return;
                    }
                    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
                    if (hook == nullptr)
                        return;
                    DestroyEditorContents();
                    hook->ClearEditorWindow(editorWindow);
                    CreateEditorContents();
                    hook->FinishEditorRebuild(editorWindow);
                    ApplyEditorDefaultSize();
                    opened = true;
                });
    return opened;
}

void YAudioPlugin::ApplyEditorDefaultSize()
{
    YRunGuarded("YAudioPlugin::ApplyEditorDefaultSize",
                [&]
                {
                    YSynchronizerLocker held(locks.EditorLock());
                    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
                    if (editorWindow == nullptr || hook == nullptr)
                        return;
                    editorPrepared = true;
                    // The stored size comes from a file: a side beyond the bounds of the
                    // host's size requests would make a window of gigabytes.
                    const YEditorSize stored = YConfiguration(*this).GetDefaultSize();
                    const auto side = [](int32_t extent)
                    { return std::clamp(extent, 0, YHostEditorLargestSide); };
                    hook->ApplyEditorSize(editorWindow, defaultEditorSize,
                                          YSize{side(stored.width), side(stored.height)});
                });
}

void YAudioPlugin::DestroyEditor()
{
    YRunGuarded("YAudioPlugin::DestroyEditor",
                [&]
                {
                    EndWithEditorContents();
                    // What goes with the contents may set processing up again (a measurement
                    // that ends restores the gain): the set-up lock is taken first, in the
                    // instance locks' order, as every set-up takes it.
                    const YPluginInstanceLocker held(locks, YPluginInstanceLocks::SetUp,
                                                     YPluginInstanceLocks::Editor);
                    if (editorWindow == nullptr)
                        return;
                    YObject* window = editorWindow;
                    // What the open editor owns closes before its window and style go.
                    if (editorOpen)
                        SetEditorOpen(false);
                    DestroyEditorContents();
                    editorWindow = nullptr;
                    editorPrepared = false;
                    if (YPluginEditorHook* hook = YGetInstalledPluginEditorHook())
                        hook->DeleteEditorWindow(window);
                });
}

void YAudioPlugin::SetEditorOpen(bool open)
{
    editorOpen = open;
}

bool YAudioPlugin::ChangeEditorSize(const YSize& size)
{
    if (hostAdapter == nullptr || !hostAdapter->ChangeEditorSize(size))
        return false;
    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
    if (editorWindow != nullptr && hook != nullptr)
        hook->ResizeEditorWindow(editorWindow, size);
    return true;
}

bool YAudioPlugin::GetEditorWindowSize(int32_t& width, int32_t& height) const
{
    YPluginEditorHook* hook = YGetInstalledPluginEditorHook();
    YSize size;
    if (editorWindow == nullptr || hook == nullptr || !hook->GetEditorSize(editorWindow, size))
        return false;
    width = size.width;
    height = size.height;
    return true;
}

bool YAudioPlugin::GetWorkAreaWidth(int32_t& width) const
{
    YPluginEditorHook* hook = YGetPluginEditorHook();
    return hook != nullptr && hook->GetWorkAreaWidth(width);
}

void YAudioPlugin::Store(YPluginStoreContext& context)
{
    if (context.saving == 0 && editorWindow != nullptr)
    {
        if (YPluginEditorHook* hook = YGetPluginEditorHook())
            hook->UpdateEditorDisplay(editorWindow);
    }
}

void YAudioPlugin::OnAGCChange()
{
    YRunGuarded("YSpecialEventTarget::OnAGCChange", [&] { InitProcessing(); });
}

void YAudioPlugin::OnSurroundChannelsChange()
{
    YRunGuarded("YAudioPlugin::OnSurroundChannelsChange", [&] { InitProcessing(); });
}

void YAudioPlugin::OnTabletModeChange()
{
    YRunGuarded("YAudioPlugin::OnTabletModeChange", [] { YConfiguration::SetTabletMode(); });
}

void YAudioPlugin::OnUpsamplingChange()
{
    YRunGuarded("YSpecialEventTarget::OnUpsamplingChange",
                [&]
                {
                    UpdateUpsamplingFactor();
                    if (editorPrepared)
                        YInvalidateDisplay(editorWindow);
                });
}
