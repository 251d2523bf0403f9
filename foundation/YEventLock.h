#pragma once

#include <mutex>

#include "foundation/YSynchronizer.h"

// Scoped guard of the global event lock, the one re-entrant lock that guards every handler
// list, every target's list of events and every processor's queue. It is held only while
// those lists change, never while a handler runs, and no other lock is taken under it.
class YEventLock
{
public:
    YEventLock();
    // Only tries: when another thread holds the lock, the guard holds nothing (OwnsLock false).
    // For the audio thread, which must not wait for the GUI thread.
    explicit YEventLock(std::try_to_lock_t);
    // Releases the lock that the constructor took, even if another one was adopted since.
    ~YEventLock();
    YEventLock(const YEventLock&) = delete;
    YEventLock& operator=(const YEventLock&) = delete;

    // The guard's two halves, for code that lets go of the lock for a while.
    void Release();
    void Acquire();
    bool OwnsLock() const noexcept { return m_held; }

    // Lets other threads have the lock for a moment: releases it at every level the calling
    // thread holds it, yields the processor and takes it back as often. Whatever was read
    // under the lock must be read again afterwards.
    static void Pause();

    // A library loaded by another library of the framework shares its loader's event lock.
    // The lock is adopted only on the first call and only before this library has used its
    // own; answers whether it was adopted.
    static bool Adopt(YSynchronizer* lock);
    static YSynchronizer* GetLock() noexcept;

private:
    // Marks the library's lock as used (no lock can be adopted after) and answers it.
    static YSynchronizer* FirstUse() noexcept;

    YSynchronizer* m_lock;
    bool m_held;
};
