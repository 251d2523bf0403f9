/*
 * Carries numbered requests both ways between a host object and its effect. Outgoing ones are
 * packed into a four-entry block and pass through CallPlugin; incoming ones arrive at
 * RequestCallback, which hands them to HandleRequest and the installed handlers.
 * CreatePluginInstance must succeed before other requests have an instance to go to.
 */
#include "plugin/YPluginHost.h"

#include <atomic>

#include <dlfcn.h>

#include "foundation/YDebugLog.h"
#include "foundation/YObject.h"

namespace
{

// Requests 3 to 6 carry their argument in entry 0 and integer 0 in the other three entries.
void SendArgumentRequest(YPluginPartner* host, int64_t request, uint64_t argument)
{
    YPluginRequestBlock block;
    block.entries[0].type = YPluginRequestEntry::Value;
    block.entries[0].value = argument;
    for (int i = 1; i < 4; ++i)
        block.entries[i].SetInteger(0);
    YPluginHost::CallPlugin(host, request, &block);
}

uint64_t IntegerArgument(int32_t value)
{
    // Widening keeps the sign: -1 becomes 0xFFFFFFFFFFFFFFFF, which reads as -1 again in a signed
    // 64-bit entry.
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// -1 is what an interface function answers when its work failed, so it is no instance either.
bool IsInstance(int64_t answer)
{
    return answer != 0 && answer != -1;
}

} // namespace

YPluginHost::~YPluginHost()
{
    // The effect goes before the library is closed, since request 1 may run code from that
    // library.
    if (pluginSystem != nullptr)
        YRunGuarded("YPluginHost::~YPluginHost", [this] { DeletePlugin(); });
    for (Slot& slot : slots)
    {
        if (slot.key != -1)
        {
            slot.value.Release();
            slot.key = -1;
        }
    }
    if (libraryHandle != nullptr)
        dlclose(libraryHandle);
}

int32_t YPluginHost::CreatePlugin()
{
    return 1;
}

void YPluginHost::OnPluginCreated()
{
}

int64_t YPluginHost::HandleRequest(int64_t request, YPluginRequestBlock* block)
{
    // Keeps the handler index within 0 to 6: request 7 uses handlers[6], request 8 is refused.
    if (request < 0 || request > 7)
        return -1;
    // Lives only for this call, so a handler must not keep the block's address.
    YPluginRequestBlock empty;
    if (block == nullptr)
        block = &empty;
    if (request == 0)
        return HandleRequest0(block->entries[0].value);
    // Editors install and remove their handlers on the GUI thread while the effect may send
    // requests from its own.
    const Handler handler =
        std::atomic_ref<Handler>(handlers[request - 1]).load(std::memory_order_acquire);
    // The local copy keeps the test and the call on the same pointer, so a handler removed in
    // between may still run once.
    if (handler != nullptr)
        handler(this, request == 3 ? block->GetInteger(0) : request, block);
    return 0;
}

void YPluginHost::SetHandler(int32_t request, Handler handler) noexcept
{
    if (request >= 1 && request <= 7)
        std::atomic_ref<Handler>(handlers[request - 1]).store(handler, std::memory_order_release);
}

int32_t YPluginHost::HandleRequest0(uint64_t)
{
    return -1;
}

int64_t YPluginHost::CallPlugin(YPluginPartner* host, int64_t request, YPluginRequestBlock* block)
{
    // Only the function is tested; the host pointer itself must not be null.
    if (host->interfaceFunction == nullptr)
        return -1;
    return host->interfaceFunction(host->instance, request, block);
}

void YPluginHost::SendRequest3(YPluginPartner* host, int32_t value)
{
    SendArgumentRequest(host, 3, IntegerArgument(value));
}

void YPluginHost::SendRequest4(YPluginPartner* host, int32_t value)
{
    SendArgumentRequest(host, 4, IntegerArgument(value));
}

int64_t YPluginHost::SendRequest7(YPluginPartner* host)
{
    YPluginRequestBlock block;
    return CallPlugin(host, 7, &block);
}

int64_t YPluginHost::RequestCallback(void* host, int64_t request, YPluginRequestBlock* block)
{
    // Remains the answer when the guarded call does not run to its end.
    int64_t answer = -1;
    YRunGuarded("YPluginHost::RequestCallback",
                [&] { answer = static_cast<YPluginHost*>(host)->HandleRequest(request, block); });
    return answer;
}

int32_t YPluginHost::CreatePluginInstance(YPluginInterfaceFunction callback)
{
    YPluginRequestBlock block;
    block.entries[0].type = YPluginRequestEntry::Value;
    block.entries[0].value = reinterpret_cast<uint64_t>(this);
    block.entries[1].type = YPluginRequestEntry::Value;
    block.entries[1].value = reinterpret_cast<uint64_t>(callback);
    block.entries[2].SetInteger(0);
    block.entries[3].SetInteger(0);
    // Without an interface function this gives -1, which IsInstance rejects, so the method answers
    // 1.
    int64_t answer = CallPlugin(this, 0, &block);
    instance = IsInstance(answer) ? reinterpret_cast<void*>(answer) : nullptr;
    return instance == nullptr ? 1 : 0;
}

void YPluginHost::DeletePlugin()
{
    YPluginRequestBlock block;
    // The instance pointer keeps its value, so nothing may be sent to the effect afterwards.
    CallPlugin(this, 1, &block);
}

void YPluginHost::CreateEditorContents(void* place)
{
    // Set before the request and regardless of its answer: it records that contents were asked
    // for, not that any were built.
    editorContents = 1;
    SendArgumentRequest(this, 5, reinterpret_cast<uint64_t>(place));
}

void YPluginHost::DestroyEditorContents(void* place)
{
    editorContents = 0;
    SendArgumentRequest(this, 6, reinterpret_cast<uint64_t>(place));
}
