/*
 * Grants access by polling: Acquire asks CanAcquire under the internal lock and, while refused,
 * lets go of that lock, yields and asks again until the timeout. Release gives the access back
 * through ReleaseMode under the same lock, which also guards the count of waiters.
 * YSynchronizationLocker pairs the two calls over a scope.
 */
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

namespace
{

// Holds the internal lock and lets go of it on every way out, exceptions included.
class InternalHold
{
public:
    explicit InternalHold(YLock& lock) : m_lock(lock) { Take(); }
    ~InternalHold()
    {
        if (m_held)
            Leave();
    }
    void Take()
    {
        m_lock.Acquire(YSynchronizer::Infinite);
        m_held = true;
    }
    void Leave()
    {
        m_held = false;
        m_lock.Release();
    }

private:
    YLock& m_lock;
    bool m_held = false;
};

} // namespace

uint32_t YSynchronizationObject::Acquire(uint32_t mode, int32_t timeout)
{
    const uint32_t kind = mode & KindMask;
    InternalHold hold(m_lock);
    BeginWait(kind);
    bool spinning = false;
    uint32_t start = 0;
    for (;;)
    {
        if (CanAcquire(kind))
        {
            AcquireMode(kind);
            EndWait(true, kind);
            if (spinning)
                m_spinning -= 1;
            return 0;
        }
        // Only the first refusal counts the thread as a waiter and starts the clock; an access
        // granted at once never reads the time.
        if (!spinning)
        {
            spinning = true;
            m_spinning += 1;
            start = YGetTickCount();
        }
        // The internal lock is never held while yielding, so waiters do not block each other.
        hold.Leave();
        sched_yield();
        hold.Take();
        // The unsigned difference survives a wrap of the counter: a start of 0xFFFFFFF0 and a
        // reading of 0x10 give 32 ms. With timeout 0 this check already ends the first round.
        if (timeout != Infinite && static_cast<int64_t>(YGetTickCount() - start) >= timeout)
            break;
    }
    EndWait(false, kind);
    m_spinning -= 1;
    return 1;
}

void YSynchronizationObject::Release(uint32_t mode)
{
    bool yield;
    {
        InternalHold hold(m_lock);
        // ReleaseMode stands first so that it runs even when nobody waits.
        yield = ReleaseMode(mode & KindMask) && m_spinning > 0;
    }
    // Once the object is free, a spinning waiter gets the processor at once.
    if (yield)
        sched_yield();
}

YSynchronizationLocker::YSynchronizationLocker(YSynchronizationObject* object, uint32_t mode,
                                               int32_t timeout)
    : m_object(object), m_mode(mode)
{
    // After a throw here the destructor does not run, so an access that was not granted is not
    // released.
    if (m_object != nullptr && m_object->Acquire(m_mode, timeout) != 0)
        throw YException("Could not acquire emulated synchronization object.");
}

YSynchronizationLocker::~YSynchronizationLocker()
{
    if (m_object != nullptr)
        m_object->Release(m_mode);
}
