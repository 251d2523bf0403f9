/*
 * Shares one window-system manager between libraries through the global YWindowsInstance.
 * Initialize registers three callbacks under service names; they unpack the first entry of the
 * call block and either store the manager or forward to the virtual style methods. When this
 * module loads a library, DLLLoaded calls that library's "YWindowsConfiguration" service with the
 * current manager, which UseCallersWindows stores on the receiving side.
 */
#include "services/YWindowsModule.h"

#include "foundation/YDebugLog.h"

namespace
{
const char* TextOf(const YServiceCallBlock* block)
{
    return block != nullptr ? reinterpret_cast<const char*>(block->entries[0].value) : nullptr;
}

int64_t UseCallersWindows(YModule*, YServiceCallBlock* block)
{
    // Only the pointer is taken over: ownsWindows is not set, so the destructor does not delete a
    // manager that was merely handed in. A null block clears the pointer.
    YWindowsInstance.store(block != nullptr ? reinterpret_cast<YObject*>(block->entries[0].value)
                                            : nullptr);
    return 0;
}

int64_t CreateStyleService(YModule* module, YServiceCallBlock* block)
{
    const char* text = TextOf(block);
    return reinterpret_cast<int64_t>(static_cast<YWindowsModule*>(module)->CreateStyle(
        text != nullptr ? YString::FromAnsi(text) : YString()));
}

int64_t RegisterStyleService(YModule* module, YServiceCallBlock* block)
{
    static_cast<YWindowsModule*>(module)->RegisterStyle(block != nullptr &&
                                                        block->entries[0].value != 0);
    return 0;
}
} // namespace

std::atomic<YObject*> YWindowsInstance{nullptr};

YWindowsModule::~YWindowsModule()
{
    if (ownsWindows)
    {
        ownsWindows = false;
        // The exchange empties the global before the manager's destructor runs, so code that loads
        // it meanwhile gets null and not an object being destroyed.
        delete YWindowsInstance.exchange(nullptr);
    }
}

void YWindowsModule::DLLLoaded(YDynamicLibrary& library)
{
    YModule::DLLLoaded(library);
    YRunGuarded("YWindowsModule::DLLLoaded",
                [&]
                {
                    YObject* windows = YWindowsInstance.load();
                    if (windows == nullptr)
                        return;
                    YServiceCallBlock block;
                    for (YPluginRequestEntry& entry : block.entries)
                        entry.type = YPluginRequestEntry::Value;
                    block.entries[0].value = reinterpret_cast<uint64_t>(windows);
                    library.CallService("YWindowsConfiguration", &block);
                });
}

void YWindowsModule::Initialize()
{
    YModule::Initialize();
    AddService("YWindowsConfiguration", &UseCallersWindows);
    AddService("YWindowsCreateStyle", &CreateStyleService);
    AddService("YWindowsRegisterStyle", &RegisterStyleService);
}

void* YWindowsModule::CreateStyle(const YString&)
{
    return nullptr;
}

void YWindowsModule::RegisterStyle(bool)
{
}
