#pragma once

#include "foundation/YContent.h"
#include "foundation/YString.h"

class YAudioEffectPluginToAudioPluginAdapter;

// Brings the adapter's active-presets view up to date after settings were loaded (GUI thread):
// the face the edit state asks for and, when selector is set, the selector's entry; nothing
// without an editor.
void YShowActivePresetsView(YAudioEffectPluginToAudioPluginAdapter& adapter, bool selector);

// An entry of the active-presets selector: the name centred, shown as plain text.
YContent YActivePresetItem(const YString& name);

// The help text of the view's meters.
extern const char* const YActivePresetsMetersHelp;
