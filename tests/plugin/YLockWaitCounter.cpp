/*
 * Counts pthread_mutex_lock calls per thread: the wrapper adds one only while the calling thread
 * has a counter alive, then forwards to the real lock either way.
 */
#include "tests/plugin/YLockWaitCounter.h"

#include <pthread.h>

extern "C" int __real_pthread_mutex_lock(pthread_mutex_t* mutex);

namespace
{
thread_local int32_t t_counting = 0;
thread_local int64_t t_count = 0;
} // namespace

extern "C" int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (t_counting > 0)
        ++t_count;
    return __real_pthread_mutex_lock(mutex);
}

YLockWaitCounter::YLockWaitCounter()
{
    t_count = 0;
    ++t_counting;
}

YLockWaitCounter::~YLockWaitCounter()
{
    --t_counting;
}

int64_t YLockWaitCounter::Count() const
{
    return t_count;
}
