/*
 * Passes numbered requests to an effect through a plain function pointer. Each sender builds its
 * block on the stack, and the block's destructor deletes owned objects the partner left in it once
 * the call has returned.
 */
#include "foundation/YPluginHost.h"

#include "foundation/YObject.h"

namespace
{

// Requests 3 and 4 carry the integer in entry 0 and integer 0 in the other three entries.
void SendIntegerRequest(YPluginHost* host, int64_t request, int32_t value)
{
    YPluginRequestBlock block;
    block.entries[0].SetInteger(value);
    for (int i = 1; i < 4; ++i)
        block.entries[i].SetInteger(0);
    YPluginHost::CallPlugin(host, request, &block);
}

} // namespace

void YPluginRequestEntry::SetInteger(int32_t integer)
{
    type = Value;
    // Sign-extends, so -1 sets all 64 bits.
    value = static_cast<uint64_t>(static_cast<int64_t>(integer));
}

void YPluginRequestEntry::Release() noexcept
{
    // The value must be a YObject pointer, since the delete relies on that class's virtual
    // destructor.
    if (type == OwnedObject && value != 0)
        delete reinterpret_cast<YObject*>(value);
    // Marking the entry empty keeps a second Release, such as the destructor's, from deleting
    // again.
    type = Empty;
}

void YPluginRequestBlock::Release() noexcept
{
    for (int i = 3; i >= 0; --i)
        entries[i].Release();
}

int64_t YPluginHost::CallPlugin(YPluginHost* host, int64_t request, YPluginRequestBlock* block)
{
    if (host->interfaceFunction == nullptr)
        return -1;
    return host->interfaceFunction(host->instance, request, block);
}

void YPluginHost::SendRequest3(YPluginHost* host, int32_t value)
{
    SendIntegerRequest(host, 3, value);
}

void YPluginHost::SendRequest4(YPluginHost* host, int32_t value)
{
    SendIntegerRequest(host, 4, value);
}

int64_t YPluginHost::SendRequest7(YPluginHost* host)
{
    YPluginRequestBlock block;
    return CallPlugin(host, 7, &block);
}
