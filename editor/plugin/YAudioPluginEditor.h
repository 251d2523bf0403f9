#pragma once

#include <cstdint>
#include <functional>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YSize.h"
#include "gui/controls/YWindow.h"
#include "plugin/YAudioPlugin.h"

// The root control of a plug-in's editor, a top-level window that lives inside the host's
// window. It keeps the plug-in's displays up to date every 50 ms while the host shows it, and
// asks the host for the sizes it chooses itself.
class YAudioPlugin::YEditor : public YWindow
{
public:
    static constexpr int32_t UpdateInterval = 50; // ms

    YEditor(YControl* parent, const YString& name, YAudioPlugin* plugin);

    // Starts the update timer once the window has visible areas.
    void UpdateVisibleRect() override;
    // A size the editor chose goes to the host; one the host made does not come back to it.
    void OnSizeChanged(YSize newSize, YSize oldSize) override;
    // The window's saved state, then onStateRestored.
    void RestoreState(YXMLItem& element) override;
    // The plug-in's update while the host editor is open.
    void OnTimer() override;
    // The plug-in's default editor size is the least the contents take. The window's bound
    // of interactive resizing stays the window's.
    using YWindow::GetMinimalSize;
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    void GetDefaultSize(int32_t& width, int32_t& height) override;
    // The contents take any room the host's window gives, in both directions: the graph
    // fills what the rest leaves.
    uint8_t GetResizeFlags() override;

    // UpdateDisplay on the GUI thread: from another thread it is posted there.
    void RequestUpdateDisplay();

    // Applies a size the host made (its resize, its answer to a request): it is not
    // requested again.
    void ApplyHostSize(YSize size);

    YAudioPlugin* plugin; // not owned
    YSize defaultSize;
    // Run by the timer before the plug-in's update, while the host editor is open: the
    // editor's contents bring what they show of the plug-in's flags in line.
    std::function<void()> onTimerUpdate;
    // Run once the window's saved state is read: what the contents show of the plug-in's flags
    // comes from the plug-in, not from the state (which keeps a switched caption button's
    // state with the window's). No repaint of its own: the window is being refreshed.
    std::function<void()> onStateRestored;

private:
    void OnUpdateDisplay(const YOnNotifyParams& params);

    bool m_hostSizing = false;
    YEvent<YOnNotifyParams> m_updateEvent;
};
