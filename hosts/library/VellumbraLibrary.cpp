// The plug-in library's own translation unit: it holds the exports that no
// other code of the library calls, so that the linker keeps them.
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "services/YModule.h"

__attribute__((used)) static YModule* (*const s_handshake)(YLibraryInitializeParams*) =
    &YLibraryDLLInitialize;
__attribute__((used)) static int64_t (*const s_effectInterface)(
    void*, int64_t, YPluginRequestBlock*) = &YEqualizerAudioEffectPluginInterface;
