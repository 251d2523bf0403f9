#include "foundation/YSynchronizationObject.h"

#include <ctime>
#include <sched.h>

#include "foundation/YException.h"

uint32_t YGetTickCount() noexcept
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

void YSynchronizationObject::BeginWait(uint32_t)
{
}

void YSynchronizationObject::AcquireMode(uint32_t)
{
}

void YSynchronizationObject::EndWait(bool, uint32_t)
{
}

uint32_t YSynchronizationObject::Acquire(uint32_t mode, int32_t timeout)
{
    const uint32_t kind = mode & KindMask;
    {
        YSynchronizerLocker locker(m_lock);
        BeginWait(kind);
    }
    const uint32_t start = YGetTickCount();
    for (;;)
    {
        {
            YSynchronizerLocker locker(m_lock);
            if (CanAcquire(kind))
            {
                AcquireMode(kind);
                EndWait(true, kind);
                return 0;
            }
        }
        // The internal lock is never held while yielding, so waiters do not block each other.
        sched_yield();
        if (timeout != Infinite && static_cast<int64_t>(YGetTickCount() - start) >= timeout)
            break;
    }
    YSynchronizerLocker locker(m_lock);
    EndWait(false, kind);
    return 1;
}

void YSynchronizationObject::Release(uint32_t mode)
{
    bool free;
    {
        YSynchronizerLocker locker(m_lock);
        free = ReleaseMode(mode & KindMask);
    }
    // Let a spinning waiter have the processor at once.
    if (free)
        sched_yield();
}

YSynchronizationLocker::YSynchronizationLocker(YSynchronizationObject* object, uint32_t mode,
                                               int32_t timeout)
    : m_object(object), m_mode(mode)
{
    if (m_object != nullptr && m_object->Acquire(m_mode, timeout) != 0)
        throw YException("Could not acquire emulated synchronization object.");
}

YSynchronizationLocker::~YSynchronizationLocker()
{
    if (m_object != nullptr)
        m_object->Release(m_mode);
}
