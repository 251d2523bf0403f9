/*
 * Hands a VST 3 host one shared, reference-counted factory and, through it, the description and
 * instances of a single effect class. A host's call to GetPluginFactory goes to Get, which creates
 * the factory or adds a reference to the living one. createInstance then makes an adapter and
 * passes on the interface asked for. Separately, ModuleEntry and ModuleExit keep a count that
 * decides when the module's shared instance is released. That count and the factory's references
 * are independent of each other.
 */
#include "hosts/YVst3Factory.h"

#include <cstring>
#include <mutex>

#include "foundation/YDebugLog.h"
#include "hosts/YVst3Adapter.h"
#include "hosts/YVstEffectBase.h"
#include "services/YModule.h"

#ifndef VELLUMBRA_VST3_URL
#define VELLUMBRA_VST3_URL "https://example.invalid"
#endif
#ifndef VELLUMBRA_VST3_EMAIL
#define VELLUMBRA_VST3_EMAIL "support@example.invalid"
#endif

using namespace Vst3;

namespace
{
std::mutex factoryLock;
YVst3Factory* factory = nullptr; // under factoryLock

// Entries not yet matched by an exit; ModuleExit never takes it below zero.
std::atomic<int32_t> moduleEntries{0};

template <size_t Size> void Copy(char (&field)[Size], const char* text)
{
    std::memset(field, 0, Size);
    Vst2::YVstEffectBase::CopyText(field, Size, YString::FromLiteral(text));
}

template <size_t Size> void Copy(char16 (&field)[Size], const char* text)
{
    YAudioPluginVST3Adapter::CopyText(field, Size, YString::FromLiteral(text));
}

// The texts of the one class, in either width.
template <typename Info> void FillClassInfo(Info& info)
{
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.cid, YVst3Factory::ClassId.bytes, sizeof info.cid);
    info.cardinality = kManyInstances;
    Copy(info.category, "Audio Module Class");
    Copy(info.name, "Vellumbra");
}

template <typename Info> void FillClassInfo2(Info& info)
{
    // Must come first: it zeroes the whole record, so anything written before it would be lost.
    FillClassInfo(info);
    info.classFlags = 0;
    Copy(info.subCategories, "Fx|EQ");
    Copy(info.vendor, ""); // hosts show the factory's vendor
    Copy(info.version, "7.10");
    Copy(info.sdkVersion, "VST 3.5.2");
}
} // namespace

YVst3Factory* YVst3Factory::Get()
{
    std::lock_guard<std::mutex> guard(factoryLock);
    if (factory != nullptr)
        factory->addRef();
    else
        factory = new YVst3Factory;
    return factory;
}

tresult YVst3Factory::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    *object = nullptr;
    // The four interfaces form one inheritance chain, so one pointer serves for each of them.
    if (FUnknown_iid.Matches(iid) || IPluginFactory_iid.Matches(iid) ||
        IPluginFactory2_iid.Matches(iid) || IPluginFactory3_iid.Matches(iid))
    {
        *object = static_cast<IPluginFactory3*>(this);
        addRef();
        return kResultOk;
    }
    return kNoInterface;
}

uint32 YVst3Factory::addRef()
{
    // Needs no lock: the caller either holds a reference already or, in Get, holds factoryLock, so
    // the count cannot be zero here.
    return m_references.fetch_add(1) + 1;
}

uint32 YVst3Factory::release()
{
    // Taken before the count drops. Otherwise Get could find the pointer still set after the count
    // reached 0 and hand out an object about to be deleted.
    std::lock_guard<std::mutex> guard(factoryLock);
    const uint32 left = m_references.fetch_sub(1) - 1;
    if (left == 0)
    {
        if (factory == this)
            factory = nullptr;
        delete this;
    }
    return left;
}

tresult YVst3Factory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    Copy(info->vendor, "Korvanta");
    Copy(info->url, VELLUMBRA_VST3_URL);
    Copy(info->email, VELLUMBRA_VST3_EMAIL);
    // Tells hosts that getClassInfoUnicode can be used.
    info->flags = kUnicodeFactory;
    return kResultOk;
}

int32 YVst3Factory::countClasses()
{
    return 1;
}

tresult YVst3Factory::getClassInfo(int32 index, PClassInfo* info)
{
    if (index != 0 || info == nullptr)
        return kInvalidArgument;
    FillClassInfo(*info);
    return kResultOk;
}

tresult YVst3Factory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (index != 0 || info == nullptr)
        return kInvalidArgument;
    FillClassInfo2(*info);
    return kResultOk;
}

tresult YVst3Factory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (index != 0 || info == nullptr)
        return kInvalidArgument;
    FillClassInfo2(*info);
    return kResultOk;
}

tresult YVst3Factory::createInstance(FIDString cid, FIDString iid, void** object)
{
    if (cid == nullptr || iid == nullptr || object == nullptr)
        return kInvalidArgument;
    *object = nullptr;
    if (!ClassId.Matches(cid))
        return kNoInterface;
    IAudioProcessor* instance = VST3PluginMain(nullptr);
    if (instance == nullptr)
        return kResultFalse;
    const tresult result = instance->queryInterface(iid, object);
    // Drops the creation reference. After a successful query the caller's reference remains; after
    // a failed one nothing here keeps the instance.
    instance->release();
    return result;
}

tresult YVst3Factory::setHostContext(FUnknown*)
{
    return kNotImplemented; // nothing of the host's is needed to make instances
}

extern "C" IPluginFactory* GetPluginFactory()
{
    IPluginFactory* result = nullptr;
    // If the guarded call ends early, result is still null and the host gets no factory.
    YRunGuarded("GetPluginFactory", [&] { result = YVst3Factory::Get(); });
    return result;
}

extern "C" bool ModuleEntry(void*)
{
    moduleEntries.fetch_add(1);
    return true;
}

extern "C" bool ModuleExit()
{
    int32_t entries = moduleEntries.load();
    do
    {
        // Checked again after each failed exchange, which reloads entries. On success entries
        // holds the count before this exit: 2 leaves 1 and keeps the module, 1 leaves 0 and may
        // release it.
        if (entries <= 0)
            return false; // an exit without its entry
    } while (!moduleEntries.compare_exchange_weak(entries, entries - 1));
    // The library stays mapped: a later entry makes a new module.
    if (entries == 1 && YLiveAdapterCount() == 0)
        YReleaseModuleInstance();
    return true;
}

extern "C" bool InitDll()
{
    return true;
}

extern "C" bool ExitDll()
{
    return true;
}
