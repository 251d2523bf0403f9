#pragma once

#include <cstdint>

#include "foundation/YSize.h"
#include "plugin/YAudioPlugin.h"

// What the VST 2.4 editor and the VST 3 view share of driving the plug-in's editor window
// inside a host's window. All of it runs on a host thread that holds the GUI lock
// (foundation/YGuiLock.h).

// The plug-in's editor window; null while there is none.
YAudioPlugin::YEditor* YHostEditorWindow(YAudioPlugin& plugin) noexcept;
// Creates the editor window and prepares it for display unless that was done; whether it is
// prepared.
bool YPrepareHostEditor(YAudioPlugin& plugin);

// The size the window shows at, laid out first when it has not been (narrower than 4); each
// side below 5 pixels counts as 0, and each is held to at most limit.
YSize YHostEditorSize(YAudioPlugin::YEditor& window, int32_t limit);
int32_t YHostEditorSide(int32_t extent, int32_t limit) noexcept;
// Shows the prepared editor inside the host's window (its X window id) and marks it open;
// false, with nothing shown, for the id 0 or a window the window system does not know.
bool YAttachHostEditor(YAudioPlugin& plugin, uint64_t hostWindow);
// Marks the editor closed, hides it and takes it out of the host's window; the window stays.
void YDetachHostEditor(YAudioPlugin& plugin);
// Runs what waits for the GUI thread: the display's events, the window system's timers and the
// posted calls; the number of messages dispatched, 0 without a window system.
int32_t YRunHostPump();
