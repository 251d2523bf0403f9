/*
 * Keeps one atomic flag; taking it reads and clears in one step, losing no set.
 */
#include "foundation/YEventsPending.h"

#include <atomic>

namespace
{

std::atomic<bool> g_eventsPending{false};

} // namespace

void YSetEventsPending() noexcept
{
    g_eventsPending.store(true, std::memory_order_release);
}

bool YTakeEventsPending() noexcept
{
    return g_eventsPending.exchange(false, std::memory_order_acq_rel);
}
