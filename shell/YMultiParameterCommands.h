#pragma once

#include <cstdint>

class MultiParameterEditor;
class YAudioEffectPluginToAudioPluginAdapter;

// The commands of a multiparameter editor window that keep the multiparameter, the window and
// the plug-in's editor in step. Each ends with the plug-in's multiparameter controls brought up
// to date; the global plug-in lock is never held around ApplyToParameters or Switch, which
// take it themselves. GUI thread only.
namespace YMultiParameterCommands
{
// The name, group and value mode edited.
void OnNameChange(MultiParameterEditor& editor);
// The mode chosen: the page it shows and the banks' rows.
void OnModeChange(MultiParameterEditor& editor);
// The multiparameter set to the bank's position and its targets driven there.
void LoadBank(MultiParameterEditor& editor, int32_t bank);
// The banks' order reversed for every target; the value stays.
void ReverseBanks(MultiParameterEditor& editor);
// The bank the editor's process menu was opened for moved to the bank chosen (not swapped);
// a choice below 0 or from 100 on does nothing.
void MoveBank(MultiParameterEditor& editor, int32_t destination);
// The current value becomes the default.
void SetDefault(MultiParameterEditor& editor);
// Every bank measured with the automatic gain and stored with its corrected output gain.
void AutoGain(MultiParameterEditor& editor);
// The multiparameter's ramp started or reversed, and the host told.
void Switch(YAudioEffectPluginToAudioPluginAdapter& adapter, int32_t index);

// Connects the window's controls through the plug-in layer's hook.
void Install();
} // namespace YMultiParameterCommands
