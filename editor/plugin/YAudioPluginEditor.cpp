/*
 * Ties the plug-in's editor window to its host: sizes, timer ticks and repaint requests pass
 * through here. One flag, m_hostSizing, marks size changes that must not be sent to the host, and
 * a posted event carries repaints from other threads to the GUI thread.
 */
#include "editor/plugin/YAudioPluginEditor.h"

#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventTarget.h"

YAudioPlugin::YEditor::YEditor(YControl*, const YString& name, YAudioPlugin* plugin)
    : YWindow(name), plugin(plugin)
{
    Flags().SetPluginEditorRoot(true);
    m_updateEvent.AddHandler(this, &YEditor::OnUpdateDisplay);
}

void YAudioPlugin::YEditor::RequestUpdateDisplay()
{
    if (YIsGUIThread())
    {
        UpdateDisplay();
        return;
    }
    YOnNotifyParams params;
    params.processor = &YEventProcessor::GetGlobal();
    params.sender = this;
    m_updateEvent.Post(params.processor, params);
}

void YAudioPlugin::YEditor::OnUpdateDisplay(const YOnNotifyParams&)
{
    UpdateDisplay();
}

void YAudioPlugin::YEditor::UpdateVisibleRect()
{
    YWindow::UpdateVisibleRect();
    YTreeLocker lock(this, YERWLock::Write);
    // The visible areas can be updated many times, so the check keeps a running timer from being
    // started again.
    if (!Flags().TimerRunning())
        StartTimer(UpdateInterval);
}

void YAudioPlugin::YEditor::OnSizeChanged(YSize newSize, YSize oldSize)
{
    YWindow::OnSizeChanged(newSize, oldSize);
    if (m_hostSizing || plugin == nullptr)
        return;
    // The flag stays set during the call, so a size change the host makes in answer ends at the
    // check above.
    m_hostSizing = true;
    plugin->ChangeEditorSize(newSize);
    m_hostSizing = false;
}

void YAudioPlugin::YEditor::RestoreState(YXMLItem& element)
{
    YWindow::RestoreState(element);
    if (onStateRestored)
        onStateRestored();
}

void YAudioPlugin::YEditor::OnTimer()
{
    if (plugin == nullptr || !plugin->editorOpen)
        return;
    YRunGuarded("YAudioPlugin::YEditor::OnTimer",
                [&]
                {
                    if (onTimerUpdate)
                        onTimerUpdate();
                    plugin->ProcessUpdate();
                });
}

void YAudioPlugin::YEditor::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = std::max(width, defaultSize.width);
    height = std::max(height, defaultSize.height);
}

void YAudioPlugin::YEditor::GetDefaultSize(int32_t& width, int32_t& height)
{
    GetMinimalSize(width, height);
}

uint8_t YAudioPlugin::YEditor::GetResizeFlags()
{
    return 3;
}

void YAudioPlugin::YEditor::ApplyHostSize(YSize size)
{
    // The old value is restored rather than false: when the host answers inside OnSizeChanged's
    // request, the flag has to stay set until that request returns.
    const bool before = m_hostSizing;
    m_hostSizing = true;
    SetSize(size);
    m_hostSizing = before;
}
