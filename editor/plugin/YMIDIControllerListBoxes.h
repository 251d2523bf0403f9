#pragma once

#include "gui/lists/YControllerListBox.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

// The MIDI settings' two lists: one row per MIDI controller and per note
// controller of the adapter.
using YControllerListBoxItem =
    YControllerListBoxItemT<YAudioEffectPluginToAudioPluginAdapter,
                            &YAudioEffectPluginToAudioPluginAdapter::controllers>;
using YNoteControllerListBoxItem =
    YControllerListBoxItemT<YAudioEffectPluginToAudioPluginAdapter,
                            &YAudioEffectPluginToAudioPluginAdapter::noteControllers>;
using YControllerListBox = YControllerListBoxT<YControllerListBoxItem>;
using YNoteControllerListBox = YControllerListBoxT<YNoteControllerListBoxItem>;
