// The plug-in library's own translation unit: it holds the exports that no
// other code of the library calls, so that the linker keeps them.
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "hosts/YVst3Factory.h"
#include "services/YModule.h"

__attribute__((used)) static YModule* (*const s_handshake)(YLibraryInitializeParams*) =
    &YLibraryDLLInitialize;
__attribute__((used)) static int64_t (*const s_effectInterface)(
    void*, int64_t, YPluginRequestBlock*) = &YEqualizerAudioEffectPluginInterface;
__attribute__((used)) static Vst3::IPluginFactory* (*const s_vst3Factory)() = &GetPluginFactory;
__attribute__((used)) static bool (*const s_vst3Entry)(void*) = &ModuleEntry;
__attribute__((used)) static bool (*const s_vst3Exit)() = &ModuleExit;
__attribute__((used)) static bool (*const s_vst3InitDll)() = &InitDll;
__attribute__((used)) static bool (*const s_vst3ExitDll)() = &ExitDll;
