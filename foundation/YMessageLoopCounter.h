#pragma once

#include <cstdint>

#include "foundation/YSynchronizer.h"

// What the window system keeps for YMessageLoopCounter: how many of its calls into the native
// window system are in progress, the thread that entered last, and the lock over both.
struct YMessageLoopState
{
    explicit YMessageLoopState(YSynchronizer& lock) : lock(lock) {}

    YSynchronizer& lock;
    int32_t count = 0;
    uint32_t ownerThread = 0;
};

// Counts one window-system call in progress on the calling thread for as long as it lives;
// in check-only mode it refuses work while another thread is inside the window system.
class YMessageLoopCounter
{
public:
    // Entering records the calling thread as the owner. Checking throws "MessageLoopCounter not
    // available." when another thread has calls in progress. Both throw "Could not acquire
    // mutex." when the lock cannot be taken.
    YMessageLoopCounter(YMessageLoopState& state, bool checkOnly);
    ~YMessageLoopCounter();
    YMessageLoopCounter(const YMessageLoopCounter&) = delete;
    YMessageLoopCounter& operator=(const YMessageLoopCounter&) = delete;

private:
    YMessageLoopState& m_state;
    bool m_checkOnly;
};

// The system's identifier of the calling thread.
uint32_t YGetCurrentThreadId() noexcept;
