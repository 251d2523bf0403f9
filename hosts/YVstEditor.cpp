// The VST 2.4 editor object of the adapter. Hosts call it from whichever thread they run the
// editor on, and close from another: every call takes the GUI lock as its outermost scope
// (foundation/YGuiLock.h). An idle only tries it: another thread busy in the GUI skips one
// idle of this thread, no more. A close that cannot have the lock in time is handed to the
// lock's holder.

#include <cstdint>
#include <limits>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YDebugLog.h"
#include "foundation/YGuiLock.h"
#include "hosts/YHostEditor.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstKeys.h"

namespace Vst2
{
bool YAudioPluginVSTAdapter::YEditor::getRect(ERect** rect)
{
    bool given = false;
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::getRect",
                [&]
                {
                    YGuiLocker locker(YGuiLocker::OpenWait);
                    YAudioPlugin& plugin = m_adapter.GetPlugin();
                    if (!locker.Held() || !YPrepareHostEditor(plugin))
                        return;
                    const YSize size = YHostEditorSize(*YHostEditorWindow(plugin),
                                                       std::numeric_limits<int16_t>::max());
                    m_rect.top = 0;
                    m_rect.left = 0;
                    m_rect.right = static_cast<int16_t>(size.width);
                    m_rect.bottom = static_cast<int16_t>(size.height);
                    *rect = &m_rect;
                    given = true;
                });
    return given;
}

bool YAudioPluginVSTAdapter::YEditor::open(void* window)
{
    bool shown = false;
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::open",
                [&]
                {
                    YGuiLocker locker(YGuiLocker::OpenWait);
                    systemWindow = window;
                    YAudioPlugin& plugin = m_adapter.GetPlugin();
                    if (locker.Held() && YPrepareHostEditor(plugin))
                        shown = YAttachHostEditor(plugin, reinterpret_cast<uintptr_t>(window));
                });
    return shown;
}

void YAudioPluginVSTAdapter::YEditor::close()
{
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::close",
                [&]
                {
                    YAudioPlugin& plugin = m_adapter.GetPlugin();
                    YRunWithGuiLock([&plugin] { YDetachHostEditor(plugin); },
                                    YGuiLocker::CloseWait);
                });
}

void YAudioPluginVSTAdapter::YEditor::idle()
{
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::idle",
                [&]
                {
                    YGuiLocker locker(0);
                    if (!locker.Held())
                        return;
                    m_adapter.GetPlugin().ProcessUpdate();
                    YRunHostPump();
                });
}

bool YAudioPluginVSTAdapter::YEditor::onKeyDown(const VstKeyCode& key)
{
    return Key(key, true);
}

bool YAudioPluginVSTAdapter::YEditor::onKeyUp(const VstKeyCode& key)
{
    return Key(key, false);
}

bool YAudioPluginVSTAdapter::YEditor::Key(const VstKeyCode& key, bool down)
{
    YGuiLocker locker(YGuiLocker::OpenWait);
    return locker.Held() && ProcessVSTKeyDown(key.character, key.virt,
                                              YHostEditorWindow(m_adapter.GetPlugin()), down);
}
} // namespace Vst2
