#pragma once

#include <cstdint>

// Counts the lock acquisitions that can wait (pthread_mutex_lock, which the framework's locks
// reach for every acquisition but a try) made by the thread that made it, while it lives. The
// test program wraps the call at link time.
class YLockWaitCounter
{
public:
    YLockWaitCounter();
    ~YLockWaitCounter();
    YLockWaitCounter(const YLockWaitCounter&) = delete;
    YLockWaitCounter& operator=(const YLockWaitCounter&) = delete;

    int64_t Count() const;
};
