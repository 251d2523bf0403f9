// The plug-in library's own translation unit: the host entries and the exports that no
// other code of the library calls, so that the linker keeps them.
#include "equalizer/YEqualizerAudioEffectPlugin.h"
#include "hosts/YVst3Factory.h"
#include "hosts/YVstAudioPluginAdapter.h"
#include "hosts/YVstPluginMain.h"
#include "services/YModule.h"

Vst2::AEffect* VSTPluginMain(Vst2::audioMasterCallback host)
{
    // A host that answers no version gets nothing, and nothing is made for it.
    if (host == nullptr || host(nullptr, Vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    Vst2::YAudioPluginVSTAdapter* adapter = YCreateVSTPlugin(host);
    return adapter != nullptr ? adapter->GetAEffect() : nullptr;
}

// Old Linux hosts look for "main". C++ allows no ::main of this type, so the second name of
// the entry is given to the assembler.
extern "C" __attribute__((visibility("default"))) Vst2::AEffect*
YVstMainAlias(Vst2::audioMasterCallback host) __asm__("main")
    __attribute__((alias("VSTPluginMain")));

__attribute__((used)) static YModule* (*const s_handshake)(YLibraryInitializeParams*) =
    &YLibraryDLLInitialize;
__attribute__((used)) static int64_t (*const s_effectInterface)(
    void*, int64_t, YPluginRequestBlock*) = &YEqualizerAudioEffectPluginInterface;
__attribute__((used)) static Vst3::IPluginFactory* (*const s_vst3Factory)() = &GetPluginFactory;
__attribute__((used)) static bool (*const s_vst3Entry)(void*) = &ModuleEntry;
__attribute__((used)) static bool (*const s_vst3Exit)() = &ModuleExit;
__attribute__((used)) static bool (*const s_vst3InitDll)() = &InitDll;
__attribute__((used)) static bool (*const s_vst3ExitDll)() = &ExitDll;
