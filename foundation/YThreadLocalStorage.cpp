#include "foundation/YThreadLocalStorage.h"

#include <atomic>
#include <vector>

namespace
{

struct Entry
{
    uint64_t slot;
    uintptr_t value;
};

// The values of the calling thread, one entry per slot it holds a non-zero value in. A thread
// touches only a few slots at a time, so a short array beats any map.
thread_local std::vector<Entry> t_entries;

std::atomic<uint64_t> g_nextSlot{1};

Entry* Find(uint64_t slot) noexcept
{
    for (Entry& entry : t_entries)
        if (entry.slot == slot)
            return &entry;
    return nullptr;
}

} // namespace

YThreadLocalStorage::YThreadLocalStorage()
    : m_id(g_nextSlot.fetch_add(1, std::memory_order_relaxed))
{
}

YThreadLocalStorage::~YThreadLocalStorage()
{
    SetValue(0);
}

uintptr_t YThreadLocalStorage::GetValue() const noexcept
{
    const Entry* entry = Find(m_id);
    return entry != nullptr ? entry->value : 0;
}

void YThreadLocalStorage::SetValue(uintptr_t value)
{
    Entry* entry = Find(m_id);
    if (entry == nullptr)
    {
        if (value != 0)
            t_entries.push_back({m_id, value});
    }
    else if (value != 0)
        entry->value = value;
    else
    {
        *entry = t_entries.back();
        t_entries.pop_back();
    }
}
