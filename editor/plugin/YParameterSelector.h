#pragma once

#include <cstdint>
#include <functional>

class YAudioEffectPluginToAudioPluginAdapter;
class YControl;

// Lets the user pick one of the plug-in's parameters in a modal "Select parameter" window:
// every parameter (exposed or not) is filed under the tree path its identifier gives when
// split at " - ", below the root "Global". The preselected parameter's rows are current when
// it has an entry; an index without one (a target whose parameter has gone, a plug-in without
// parameters) preselects nothing, so that the user can still choose. Returns at once; when
// the user ends the window, then hears the chosen parameter's index, or -1 when the window was
// cancelled or confirmed without a chosen row (and nothing when the parent went first).
// GUI thread only.
void YSelectParameter(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl* parent,
                      int32_t preselected, std::function<void(int32_t chosen)> then);
