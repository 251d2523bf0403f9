// The VST 2.4 editor object of the adapter.

#include <cstdint>
#include <limits>

#include "editor/plugin/YAudioPluginEditor.h"
#include "foundation/YDebugLog.h"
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
                    YAudioPlugin& plugin = m_adapter.GetPlugin();
                    if (!YPrepareHostEditor(plugin))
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
                    systemWindow = window;
                    YAudioPlugin& plugin = m_adapter.GetPlugin();
                    if (YPrepareHostEditor(plugin))
                        shown = YAttachHostEditor(plugin, reinterpret_cast<uintptr_t>(window));
                });
    return shown;
}

void YAudioPluginVSTAdapter::YEditor::close()
{
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::close",
                [&] { YDetachHostEditor(m_adapter.GetPlugin()); });
}

void YAudioPluginVSTAdapter::YEditor::idle()
{
    YRunGuarded("YAudioPluginVSTAdapter::YEditor::idle",
                [&]
                {
                    m_adapter.GetPlugin().ProcessUpdate();
                    YRunHostPump();
                });
}

bool YAudioPluginVSTAdapter::YEditor::onKeyDown(const VstKeyCode& key)
{
    return ProcessVSTKeyDown(key.character, key.virt, YHostEditorWindow(m_adapter.GetPlugin()),
                             true);
}

bool YAudioPluginVSTAdapter::YEditor::onKeyUp(const VstKeyCode& key)
{
    return ProcessVSTKeyDown(key.character, key.virt, YHostEditorWindow(m_adapter.GetPlugin()),
                             false);
}
} // namespace Vst2
