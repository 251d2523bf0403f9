#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YThread.h"
#include "plugin/YAudioPlugin.h"

// Brings editor updates that parameter changes queued on any thread to the GUI thread:
// every 100 ms, while updates wait and a window system exists, it posts the editor-update
// event to the global event processor, whose handler runs them on the GUI thread. Posting
// takes the global event lock, which is why the audio thread leaves it to this thread. After
// every period it also runs the plug-in's OnAutomationUpdatePeriod, for work the audio thread
// leaves.
class YAudioPlugin::AutomationUpdateRequestThread final : public YEventTarget, public YThread
{
public:
    static constexpr uint32_t Period = 100; // ms

    explicit AutomationUpdateRequestThread(YAudioPlugin& plugin);
    ~AutomationUpdateRequestThread() override;

    // The editor-update event's handler.
    void OnUpdateEditor(const YOnNotifyParams& params);

    YEvent<YOnNotifyParams, YHandlerNoAdditionals> updateEditorEvent;

protected:
    int32_t Thread() override;
    void OnThreadEnd() override {}

private:
    YAudioPlugin& m_plugin;
};
