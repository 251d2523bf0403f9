#pragma once

#include "platform/YVst2.h"

namespace Vst2
{
class YAudioPluginVSTAdapter;
}

// A new adapter around a new plug-in object for the host, or null (which the debug log
// explains). Makes sure the module exists first.
Vst2::YAudioPluginVSTAdapter* YCreateVSTPlugin(Vst2::audioMasterCallback host);

// The library's VST 2.4 entry: the record of a new effect, or null when the host answers no
// version or the effect cannot be made. Old hosts look for it as "main" too, the same code
// under a second name (in the library's own translation unit).
extern "C" __attribute__((visibility("default"))) Vst2::AEffect*
VSTPluginMain(Vst2::audioMasterCallback host);
