#include "foundation/YPluginRequestBlock.h"

#include "foundation/YObject.h"

void YPluginRequestEntry::SetInteger(int32_t integer)
{
    type = Value;
    value = static_cast<uint64_t>(static_cast<int64_t>(integer));
}

void YPluginRequestEntry::Release() noexcept
{
    if (type == OwnedObject && value != 0)
        delete reinterpret_cast<YObject*>(value);
    type = Empty;
}

void YPluginRequestBlock::Release() noexcept
{
    for (int i = 3; i >= 0; --i)
        entries[i].Release();
}
