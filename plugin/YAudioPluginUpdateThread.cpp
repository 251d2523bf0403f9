/*
 * Runs a loop that posts the editor-update event, waits one period, then does the plug-in's
 * periodic work, so updates already queued at the start are posted without delay.
 */
#include "plugin/YAudioPluginUpdateThread.h"

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventsPending.h"
#include "services/YWindowsModule.h"

YAudioPlugin::AutomationUpdateRequestThread::AutomationUpdateRequestThread(YAudioPlugin& plugin)
    : m_plugin(plugin)
{
    updateEditorEvent.AddHandler(this, &AutomationUpdateRequestThread::OnUpdateEditor);
}

YAudioPlugin::AutomationUpdateRequestThread::~AutomationUpdateRequestThread()
{
    // Stop is requested and the thread waited for in this body, because the loop still uses the
    // event, which is destroyed as soon as the body ends.
    RequestStop();
    Wait();
}

void YAudioPlugin::AutomationUpdateRequestThread::OnUpdateEditor(const YOnNotifyParams&)
{
    m_plugin.RunPendingEditorUpdates();
}

int32_t YAudioPlugin::AutomationUpdateRequestThread::Thread()
{
    if (IsStopRequested())
        return 0;
    do
    {
        // Until a window system exists nothing would run the event; one post waiting is
        // enough, however long the GUI thread takes.
        if (m_plugin.HasPendingEditorUpdates() && YWindowsInstance.load() != nullptr &&
            updateEditorEvent.GetQueuedCount() == 0)
        {
            YOnNotifyParams record;
            record.sender = static_cast<YEventTarget*>(this);
            if (updateEditorEvent.Post(&YEventProcessor::GetGlobal(), record))
                YSetEventsPending();
        }
        WaitWakeUp(Period);
        // A stop requested during the wait skips the periodic work, so the destructor does not
        // wait for another round of it.
        if (!IsStopRequested())
            YRunGuarded("YAudioPlugin::AutomationUpdateRequestThread::Thread",
                        [&] { m_plugin.OnAutomationUpdatePeriod(); });
    } while (!IsStopRequested());
    return 0;
}
