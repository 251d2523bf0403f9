#pragma once

#include <cstdint>

class YAudioEffectPluginToAudioPluginAdapter;
class YControl;

// Lets the user pick one of the plug-in's parameters in a modal "Select parameter" window:
// every parameter (exposed or not) is filed under the tree path its identifier gives when
// split at " - ", below the root "Global". The preselected parameter's rows are current when
// it has an entry; an index without one (a target whose parameter has gone, a plug-in without
// parameters) preselects nothing, so that the user can still choose. Answers the chosen
// parameter's index, or -1 when the window was cancelled or confirmed without a chosen row.
// GUI thread only; the window is gone when it returns.
int32_t YSelectParameter(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl* parent,
                         int32_t preselected);
