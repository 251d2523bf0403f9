#pragma once

#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "plugin/YPluginHost.h"

class YAudioPlugin;

// The plug-in object every host interface wraps: the product's effect (through the effect
// interface function, which tests may replace) inside the maker's shell. Null when the effect
// cannot be made, so that no host is handed an object without one; the caller owns the
// result.
YAudioPlugin* YCreateAudioPlugin(
    YPluginInterfaceFunction effectInterface = &YEqualizerAudioEffectPluginInterface);
