#pragma once

#include <cstdint>

#include "foundation/YObject.h"
#include "foundation/YSynchronizer.h"

// The base of the emulated locks: a lock taken in an access mode, decided by the subclass
// under a short internal lock. A waiter spins with a yield of the processor instead of
// sleeping in the kernel, and honours a timeout.
class YSynchronizationObject : public YObject
{
public:
    // Bits 0 to 27 of a mode word are the access kind handed to the subclass.
    static constexpr uint32_t KindMask = 0x0FFFFFFF;
    // A timeout in milliseconds that never runs out.
    static constexpr int32_t Infinite = -1;

    // Answers 0 when the access was granted and 1 when the timeout ran out first; a timeout of
    // 0 (or any negative value but -1) tries once.
    uint32_t Acquire(uint32_t mode, int32_t timeout);
    void Release(uint32_t mode);

protected:
    // The lock under which the hooks run; subclasses take it to read their counters.
    YLock& GetInternalLock() noexcept { return m_lock; }

    // The hooks below run only with the internal lock held.

    // The calling thread starts asking for this kind of access.
    virtual void BeginWait(uint32_t kind);
    // Whether the calling thread may take this kind of access now.
    virtual bool CanAcquire(uint32_t kind) = 0;
    // The calling thread now holds one more access of this kind.
    virtual void AcquireMode(uint32_t kind);
    // The calling thread stops asking, with or without success.
    virtual void EndWait(bool acquired, uint32_t kind);
    // The calling thread holds one access fewer; answers whether the object is now free.
    virtual bool ReleaseMode(uint32_t kind) = 0;

private:
    YLock m_lock;
    int32_t m_spinning = 0; // threads waiting in Acquire
};

// Holds an emulated lock in one access mode from construction to destruction. A null object
// locks nothing.
class YSynchronizationLocker
{
public:
    // Throws "Could not acquire emulated synchronization object." when the timeout runs out.
    YSynchronizationLocker(YSynchronizationObject* object, uint32_t mode,
                           int32_t timeout = YSynchronizationObject::Infinite);
    ~YSynchronizationLocker();
    YSynchronizationLocker(const YSynchronizationLocker&) = delete;
    YSynchronizationLocker& operator=(const YSynchronizationLocker&) = delete;

private:
    YSynchronizationObject* m_object;
    uint32_t m_mode;
};

// Milliseconds of the monotonic clock; the count wraps after about 49.7 days, so intervals are
// taken as differences modulo 2^32.
uint32_t YGetTickCount() noexcept;
