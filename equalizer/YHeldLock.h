#pragma once

#include <cstdint>

#include "foundation/YSynchronizer.h"

// Holds a synchronizer when it is taken within the timeout, and tells whether it was; unlike
// YSynchronizerLocker it never throws, so the audio thread can try a lock without allocating.
// A null synchronizer locks nothing and counts as held.
class YHeldLock
{
public:
    YHeldLock(YSynchronizer* synchronizer, uint32_t timeout)
        : m_held(synchronizer),
          m_taken(synchronizer == nullptr || synchronizer->Acquire(timeout) == 0)
    {
        if (!m_taken)
            m_held = nullptr;
    }
    YHeldLock(YSynchronizer& synchronizer, uint32_t timeout) : YHeldLock(&synchronizer, timeout) {}
    ~YHeldLock()
    {
        if (m_held != nullptr)
            m_held->Release();
    }
    YHeldLock(const YHeldLock&) = delete;
    YHeldLock& operator=(const YHeldLock&) = delete;

    explicit operator bool() const noexcept { return m_taken; }

private:
    YSynchronizer* m_held;
    bool m_taken;
};
