#include "services/YModule.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <link.h>
#include <unistd.h>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YEncoding.h"
#include "foundation/YEventLock.h"
#include "foundation/YException.h"
#include "foundation/YMemory.h"
#include "foundation/YTranslate.h"
#include "foundation/YTranslationTable.h"
#include "foundation/YUnloading.h"
#include "services/YBuiltInResources.h"
#include "services/YFile.h"
#include "services/YStdFileStream.h"
#include "services/YWindowsModule.h"

namespace
{
void DoNothing()
{
}

struct OwnLibrary
{
    void* base = nullptr;
    YString path;
};

// The shared object this code lives in: its base address and its file, which
// is the program itself when the framework is linked into it.
OwnLibrary FindOwnLibrary()
{
    OwnLibrary library;
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&FindOwnLibrary), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0)
    {
        library.base = info.dli_fbase;
        if (map != nullptr && map->l_name != nullptr && map->l_name[0] != 0)
        {
            if (char* real = realpath(map->l_name, nullptr))
            {
                library.path = YFile::FromSystemPath(real);
                std::free(real);
                return library;
            }
        }
    }
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length > 0)
    {
        buffer[static_cast<size_t>(length)] = 0;
        library.path = YFile::FromSystemPath(buffer.data());
    }
    return library;
}

void LoadGlobalResources(YModule& module)
{
    YRunGuarded("YLoadGlobalResources",
                [&]
                {
                    if (YBuiltInResources.data == nullptr)
                        return;
                    YMemoryStream block;
                    block.Attach(const_cast<void*>(YBuiltInResources.data), YBuiltInResources.size);
                    module.resources.LoadFromMemory(block);
                });
}

// Takes the module out of the process when the library leaves it (at exit or
// when the host unloads it). Made when the first module is published, after the
// process-wide tables its destructor releases, so it runs before they go; the tables
// first used later, by the window system, are never destroyed.
struct ModuleUnloader
{
    ~ModuleUnloader()
    {
        YSetUnloading(true);
        YModule* module = YModuleInstance.exchange(nullptr);
        YRunGuarded("DllMain", [&] { delete module; });
    }
};

void ArmUnloader()
{
    static ModuleUnloader unloader;
}
} // namespace

std::atomic<YModule*> YModuleInstance{nullptr};
YMemoryFunctions YSharedMemoryFunctions = {&YAllocate, &YFree, &YReallocate, &DoNothing,
                                           &DoNothing};
YStringList YDocumentationIncludeFiles;
void (*YReleaseSystemFonts)() = nullptr;
void (*YReleaseFontLibrary)(YModule* module) = nullptr;

YModule::YModule() : docFolder("Doc"), m_initialized(true)
{
}

YModule::~YModule()
{
    YRunGuarded("YModule::~YModule",
                [&]
                {
                    if (m_initialized)
                    {
                        m_initialized = false;
                        if (YReleaseSystemFonts != nullptr)
                            YReleaseSystemFonts();
                        if (YReleaseFontLibrary != nullptr)
                            YReleaseFontLibrary(this);
                    }
                    YEncoding::ReleaseCaches();
                    YTranslationTable::DeleteInstalled();
                });
}

void YModule::DLLLoaded(YDynamicLibrary& library)
{
    YRunGuarded("YModule::DLLLoaded",
                [&]
                {
                    YLibraryInitializeParams params{&YSharedMemoryFunctions, YEventLock::GetLock(),
                                                    library.path};
                    library.CheckLoaded();
                    using Handshake = YModule* (*)(YLibraryInitializeParams*);
                    void* entry = dlsym(library.handle, "YLibraryDLLInitialize");
                    if (entry != nullptr)
                        library.module = reinterpret_cast<Handshake>(entry)(&params);
                });
}

void YModule::Initialize()
{
    YRunGuarded("YModule::Initialize",
                [&]
                {
                    path = YFile::GetFullPath(FindOwnLibrary().path);
                    LoadGlobalResources(*this);
                    if (name.IsEmpty())
                        name = YFile::GetNameWithoutExtension(path);
                    if (resources.GetAttributes().Count() == 0 && resources.GetSubItemCount() == 0)
                    {
                        YString sideFile = YString::Concat(YFile::RemoveExtension(path), ".yrf");
                        if (YFile::Exists(sideFile))
                        {
                            YStdFileStream file(sideFile, YStdFileStream::OpenRead);
                            resources.Load(file);
                        }
                    }
                });
}

void* YModule::GetReserved()
{
    return nullptr;
}

void YModule::RegisterAllPlugins(const YString&)
{
}

int64_t YModule::CallService(const char* serviceName, YServiceCallBlock* block)
{
    if (std::strcmp(serviceName, "YRegisterAllPlugins") == 0)
    {
        const char* text =
            block != nullptr ? reinterpret_cast<const char*>(block->entries[0].value) : nullptr;
        RegisterAllPlugins(text != nullptr ? YString::FromAnsi(text) : YString());
        return 0;
    }
    for (int32_t i = 0; i < serviceCount; ++i)
    {
        if (std::strcmp(services[i].name, serviceName) == 0)
            return services[i].function(this, block);
    }
    return -1;
}

void YModule::AddService(const char* serviceName, YServiceFunction function)
{
    if (serviceCount >= MaximumServices)
        YThrowIndexOutOfRange();
    services[serviceCount++] = {serviceName, function};
}

YString YModule::GetDataPath(const YString& folder)
{
    YString path =
        YFile::GetFullPath(YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), folder));
    YFile::CreatePath(path);
    return path;
}

YString YModule::GetOwnDataPath()
{
    return GetDataPath(name);
}

YString YModule::GetGlobalDataPath()
{
    YString path = YFile::CombinePath(YFile::GetSystemPath(YFile::UserData), "Data");
    YFile::CreatePath(path);
    return path;
}

YString YModule::LoadDocumentation(const YString& key)
{
    YString text;
    YRunGuarded("YModule::LoadDocumentation",
                [&]
                {
                    YString folder = YFile::CombinePath(GetGlobalDataPath(), docFolder);
                    YString file = YFile::CombinePath(folder, YString::Concat(key, ".txt"));
                    if (!file.IsEmpty() && !YFile::Exists(file))
                        return;
                    YStdFileStream stream;
                    stream.OpenToRead(file, MaxDocumentationSize);
                    text = stream.ReadText(true);
                });
    return text;
}

YDynamicLibrary::YDynamicLibrary(const YString& path) : path(path)
{
}

YDynamicLibrary::~YDynamicLibrary()
{
    if (handle != nullptr)
        dlclose(handle);
    handle = nullptr;
    module = nullptr;
}

void YDynamicLibrary::Load()
{
    if (handle == nullptr)
        handle = dlopen(YFile::ToSystemPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    CheckLoaded();
}

void YDynamicLibrary::CheckLoaded() const
{
    if (handle == nullptr)
        throw YException(YTranslate("Dynamic link library has not been loaded."));
}

int64_t YDynamicLibrary::CallService(const char* serviceName, YServiceCallBlock* block)
{
    CheckLoaded();
    if (module == nullptr)
        throw YException(YTranslate("The library does not support Korvanta service access."));
    return module->CallService(serviceName, block);
}

namespace
{
std::atomic<YModuleFactory> moduleFactory{nullptr};

// Serialises creating and releasing the module, whichever entry asks first.
YLock& ModuleLock()
{
    static YLock lock;
    return lock;
}

std::atomic<int32_t> liveAdapters{0};
} // namespace

void YRegisterModuleFactory(YModuleFactory factory)
{
    moduleFactory.store(factory);
}

void YCreateModuleInstance()
{
    YRunGuarded("YCreateModuleInstance",
                [&]
                {
                    const YModuleFactory factory = moduleFactory.load();
                    YModule* module = factory != nullptr ? factory() : new YWindowsModule;
                    module->instance = FindOwnLibrary().base;
                    YModule* expected = nullptr;
                    // A handshake on another thread may have been first.
                    if (!YModuleInstance.compare_exchange_strong(expected, module))
                        delete module;
                    ArmUnloader();
                });
}

void YLoadGlobalResources()
{
    if (YModule* module = YModuleInstance.load())
        LoadGlobalResources(*module);
}

void YGetModuleInstance()
{
    YSynchronizerLocker guard(ModuleLock());
    if (YModuleInstance.load() != nullptr)
        return;
    YCreateModuleInstance();
    YModule* module = YModuleInstance.load();
    if (module == nullptr)
        throw YException(YTranslate("Could not create module instance."));
    YLoadGlobalResources();
    module->Initialize();
}

YModule* YLibraryDLLInitialize(YLibraryInitializeParams* params)
{
    YModule* result = nullptr;
    YRunGuarded("YLibraryDLLInitialize",
                [&]
                {
                    if (params == nullptr)
                        return;
                    if (params->memoryFunctions != nullptr)
                        YSharedMemoryFunctions = *params->memoryFunctions;
                    YEventLock::Adopt(params->eventLock);
                    YSynchronizerLocker guard(ModuleLock());
                    result = YModuleInstance.load();
                    if (result != nullptr)
                        return;
                    YCreateModuleInstance();
                    result = YModuleInstance.load();
                    if (result == nullptr)
                        return;
                    result->path = params->path;
                    result->Initialize();
                });
    return result;
}

void YReleaseModuleInstance()
{
    YRunGuarded("YReleaseModuleInstance",
                [&]
                {
                    YSynchronizerLocker guard(ModuleLock());
                    // Cleared first, so that no caller ever sees a module being deleted.
                    delete YModuleInstance.exchange(nullptr);
                });
}

void YAdapterCreated()
{
    liveAdapters.fetch_add(1);
}

void YAdapterDestroyed()
{
    if (liveAdapters.fetch_sub(1) != 1)
        return;
    YRunGuarded("YAdapterDestroyed",
                [&]
                {
                    // The lock is re-entrant: the release takes it again.
                    YSynchronizerLocker guard(ModuleLock());
                    if (liveAdapters.load() == 0)
                        YReleaseModuleInstance();
                });
}

int32_t YLiveAdapterCount()
{
    return liveAdapters.load();
}
