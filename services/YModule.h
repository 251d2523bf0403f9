#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YPluginRequestBlock.h"
#include "foundation/YString.h"
#include "foundation/YStringList.h"
#include "foundation/YSynchronizer.h"
#include "services/YResourceTable.h"

class YDynamicLibrary;
class YModule;

// The call block of a named service: the effect interface's request block.
using YServiceCallBlock = YPluginRequestBlock;
using YServiceFunction = int64_t (*)(YModule* module, YServiceCallBlock* block);

// The memory functions libraries of the framework share: allocate, free,
// reallocate and two that do nothing. On Linux every library of a process
// allocates from the same heap, so the table is exchanged but never needed.
struct YMemoryFunctions
{
    void* (*allocate)(uint64_t size);
    void (*free)(void* pointer);
    void* (*reallocate)(void* pointer, uint64_t size);
    void (*reserved1)();
    void (*reserved2)();
};

// What a loading library hands to another library's YLibraryDLLInitialize.
struct YLibraryInitializeParams
{
    const YMemoryFunctions* memoryFunctions;
    YSynchronizer* eventLock;
    YString path;
};

// The one module object of a library: its file path and name, its data
// folders, its built-in resources, the folder of its documentation texts and the
// named services it offers to other libraries of the framework. The order of
// the virtual operations is part of the interface between such libraries.
class YModule : public YObject
{
public:
    static constexpr int32_t MaximumServices = 64;

    struct Service
    {
        const char* name;
        YServiceFunction function;
    };

    YModule();
    ~YModule() override;
    YModule(const YModule&) = delete;
    YModule& operator=(const YModule&) = delete;

    // Performs the handshake with a library that the framework has just loaded.
    virtual void DLLLoaded(YDynamicLibrary& library);
    // Called once, right after creation: the library's path and name, its
    // resources (from a ".yrf" file beside the library when it has none built in).
    virtual void Initialize();
    // Keeps its place among the operations; nothing calls it.
    virtual void* GetReserved();
    virtual void RegisterAllPlugins(const YString& path);

    // "YRegisterAllPlugins" calls RegisterAllPlugins with the block's first value
    // as 8-bit text; any other name runs the service of that exact name. -1 when
    // there is none.
    int64_t CallService(const char* name, YServiceCallBlock* block);
    // Appends a named service; the name is constant text.
    void AddService(const char* name, YServiceFunction function);

    // The folder of that name in the maker's data folder, created with every
    // missing parent; throws "Could not create path "{0}"." on failure.
    YString GetDataPath(const YString& folder);
    // The module's own data folder, named after the library file.
    YString GetOwnDataPath();
    // The maker's shared folder "Data".
    static YString GetGlobalDataPath();
    // The documentation text of a key ("<global data>/<docFolder>/<key>.txt"),
    // or the empty text when there is none or it cannot be read (a file of more
    // than MaxDocumentationSize bytes is not read).
    static constexpr int64_t MaxDocumentationSize = int64_t{4} << 20;
    YString LoadDocumentation(const YString& name);

    bool IsInitialized() const noexcept { return m_initialized; }

    YString path;
    YString name;
    YResourceTable resources;
    Service services[MaximumServices] = {};
    int32_t serviceCount = 0;
    YString docFolder;
    // The library's own base address, standing for its handle.
    void* instance = nullptr;

private:
    bool m_initialized = false;
};

// Another library of the framework that this one loaded.
class YDynamicLibrary
{
public:
    explicit YDynamicLibrary(const YString& path = YString());
    // Frees the library when it is loaded.
    ~YDynamicLibrary();
    YDynamicLibrary(const YDynamicLibrary&) = delete;
    YDynamicLibrary& operator=(const YDynamicLibrary&) = delete;

    // Loads the library at path; throws "Dynamic link library has not been
    // loaded." when the system refuses it.
    void Load();
    // Throws "Dynamic link library has not been loaded." without a handle.
    void CheckLoaded() const;
    // A service of the library's module; throws "The library does not support
    // Korvanta service access." when it has none.
    int64_t CallService(const char* serviceName, YServiceCallBlock* block);

    YString path;
    void* handle = nullptr;
    YModule* module = nullptr;
};

// The library's module object; null until created and again after unloading.
extern std::atomic<YModule*> YModuleInstance;
// This library's table of shared memory functions.
extern YMemoryFunctions YSharedMemoryFunctions;
// The font code's release of the system fonts it scanned, run when a module goes,
// then of the FreeType library it started for that module; null while there is none.
extern void (*YReleaseSystemFonts)();
extern void (*YReleaseFontLibrary)(YModule* module);
// The files the documentation generator inserts, filled by the product's module.
extern YStringList YDocumentationIncludeFiles;

// Creates the module object of the library: the product registers its own
// (YRegisterModuleFactory) while the library loads, before anything asks for
// the module; without one the library's module is a plain YWindowsModule.
using YModuleFactory = YModule* (*)();
void YRegisterModuleFactory(YModuleFactory factory);

// Makes sure the module object exists (creating, loading the resources and
// initialising it on the first call, under a lock). Throws "Could not create
// module instance." when it cannot be created; a later call tries again.
void YGetModuleInstance();
// Clears the pointer and deletes the module object, under the lock of
// YGetModuleInstance; the next YGetModuleInstance creates a fresh module.
void YReleaseModuleInstance();
// One count of the library's live host adapters, of every kind. An adapter
// counts itself in before it asks for the module and out as its last step; the
// last one out releases the module, unless another came in meanwhile (checked
// under the module lock, so that no adapter keeps a module being deleted).
void YAdapterCreated();
void YAdapterDestroyed();
int32_t YLiveAdapterCount();
// Creates the module object (the registered product's) and publishes it;
// failures leave YModuleInstance null.
void YCreateModuleInstance();
// Fills the module's resources from the built-in block.
void YLoadGlobalResources();

// The handshake export: another library of the framework passes its shared
// services and receives this library's module (created when needed), or null.
extern "C" __attribute__((visibility("default"))) YModule*
YLibraryDLLInitialize(YLibraryInitializeParams* params);
