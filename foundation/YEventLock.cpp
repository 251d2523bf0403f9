#include "foundation/YEventLock.h"

#include <atomic>
#include <new>
#include <sched.h>

namespace
{

// The library's own lock is never destroyed: events of static objects may still be torn down
// after every other static destructor has run.
YSynchronizer* OwnLock()
{
    alignas(YLock) static unsigned char storage[sizeof(YLock)];
    static YLock* lock = new (storage) YLock();
    return lock;
}

std::atomic<YSynchronizer*> g_adopted{nullptr};
std::atomic<bool> g_used{false};

// How often the calling thread holds the event lock, so that Pause can let go of it entirely.
thread_local int t_depth = 0;

YSynchronizer* CurrentLock() noexcept
{
    YSynchronizer* adopted = g_adopted.load(std::memory_order_acquire);
    return adopted != nullptr ? adopted : OwnLock();
}

} // namespace

YSynchronizer* YEventLock::FirstUse() noexcept
{
    // Written once only: every thread takes this lock, so the flag's line is kept shared.
    if (!g_used.load(std::memory_order_relaxed))
        g_used.store(true, std::memory_order_relaxed);
    return CurrentLock();
}

YEventLock::YEventLock() : m_lock(FirstUse()), m_held(false)
{
    Acquire();
}

YEventLock::YEventLock(std::try_to_lock_t) : m_lock(FirstUse()), m_held(false)
{
    if (m_lock->Acquire(0) == 0)
    {
        ++t_depth;
        m_held = true;
    }
}

YEventLock::~YEventLock()
{
    if (m_held)
        Release();
}

void YEventLock::Acquire()
{
    m_lock->Acquire(YSynchronizer::Infinite);
    ++t_depth;
    m_held = true;
}

void YEventLock::Release()
{
    m_held = false;
    --t_depth;
    m_lock->Release();
}

void YEventLock::Pause()
{
    YSynchronizer* lock = CurrentLock();
    const int depth = t_depth;
    for (int i = 0; i < depth; ++i)
        lock->Release();
    sched_yield();
    for (int i = 0; i < depth; ++i)
        lock->Acquire(YSynchronizer::Infinite);
}

bool YEventLock::Adopt(YSynchronizer* lock)
{
    if (lock == nullptr || g_used.load(std::memory_order_relaxed))
        return false;
    YSynchronizer* expected = nullptr;
    return g_adopted.compare_exchange_strong(expected, lock, std::memory_order_acq_rel);
}

YSynchronizer* YEventLock::GetLock() noexcept
{
    return CurrentLock();
}
