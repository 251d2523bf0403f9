#pragma once

#include <atomic>

#include "platform/YVst3.h"

// The library's VST 3 factory: one class, the product's effect, whose instances
// are made by VST3PluginMain. It lives while a host holds a reference; the
// next GetPluginFactory after the last release makes a new one.
class YVst3Factory final : public Vst3::IPluginFactory3
{
public:
    // 'Korv' 'anta' 'YAej' 'YAej'.
    static constexpr Vst3::Uid ClassId = Vst3::MakeUid(0x4B6F7276, 0x616E7461, 0x5941656A, 0x5941656A);

    // The factory of the library with one more reference for the caller.
    static YVst3Factory* Get();

    Vst3::tresult queryInterface(const Vst3::TUID iid, void** object) override;
    Vst3::uint32 addRef() override;
    Vst3::uint32 release() override;

    Vst3::tresult getFactoryInfo(Vst3::PFactoryInfo* info) override;
    Vst3::int32 countClasses() override;
    Vst3::tresult getClassInfo(Vst3::int32 index, Vst3::PClassInfo* info) override;
    Vst3::tresult createInstance(Vst3::FIDString cid, Vst3::FIDString iid,
                                 void** object) override;
    Vst3::tresult getClassInfo2(Vst3::int32 index, Vst3::PClassInfo2* info) override;
    Vst3::tresult getClassInfoUnicode(Vst3::int32 index, Vst3::PClassInfoW* info) override;
    Vst3::tresult setHostContext(Vst3::FUnknown* context) override;

private:
    YVst3Factory() = default;
    ~YVst3Factory() = default;

    std::atomic<Vst3::uint32> m_references{1};
};

// The library's entries for VST 3 hosts.
extern "C"
{
__attribute__((visibility("default"))) Vst3::IPluginFactory* GetPluginFactory();
// Called after the host loaded the library and before it unloads it. The last
// exit releases the module when no adapter lives.
__attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
__attribute__((visibility("default"))) bool ModuleExit();
// Older hosts' entries; there is nothing for them to do.
__attribute__((visibility("default"))) bool InitDll();
__attribute__((visibility("default"))) bool ExitDll();
}
