#pragma once

#include <cstdint>

#include "foundation/YSynchronizationObject.h"
#include "foundation/YThreadLocalStorage.h"

// The re-entrant, upgradable reader-writer lock of a window tree. Kind 0 is shared (read)
// access, any other kind exclusive (write) access. A thread that holds the lock in any mode
// re-enters at once; a new reader waits while a writer holds or waits; a reader may ask for
// write access and gets it as soon as every other read access belongs to a thread that is
// waiting for write access too.
class YERWLock final : public YSynchronizationObject
{
public:
    static constexpr uint32_t Read = 0;
    static constexpr uint32_t Write = 1;

    YERWLock() = default;

    // The counters, read together.
    struct State
    {
        int32_t readCount;
        int32_t writeCount;
        int32_t waitingWriters;
        int32_t readsOfWaitingWriters;
    };
    State GetState();

protected:
    void BeginWait(uint32_t kind) override;
    bool CanAcquire(uint32_t kind) override;
    void AcquireMode(uint32_t kind) override;
    void EndWait(bool acquired, uint32_t kind) override;
    bool ReleaseMode(uint32_t kind) override;

private:
    // The calling thread's accesses of this lock.
    struct Held
    {
        uint32_t reads;
        uint32_t writes;
    };
    Held GetHeld() const noexcept;
    void SetHeld(Held held);

    int32_t m_readCount = 0;             // read accesses held, over all threads
    int32_t m_writeCount = 0;            // write accesses held by the one writer
    int32_t m_waitingWriters = 0;        // threads asking for write access now
    int32_t m_readsOfWaitingWriters = 0; // read accesses held by those threads
    YThreadLocalStorage m_held;
};
