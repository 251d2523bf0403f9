#include "foundation/YUnloading.h"

#include <atomic>

namespace
{

std::atomic<bool> g_unloading{false};

} // namespace

bool YIsUnloading() noexcept
{
    return g_unloading.load(std::memory_order_acquire);
}

void YSetUnloading(bool unloading) noexcept
{
    g_unloading.store(unloading, std::memory_order_release);
}
