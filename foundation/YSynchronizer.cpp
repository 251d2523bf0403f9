/*
 * Implements three locks behind one Acquire and Release pair: a recursive standard mutex, a robust
 * pthread mutex with timeouts, and a counting semaphore built on a condition variable. Each
 * Acquire reduces its outcome to 0 for taken or 1 for not taken. YSynchronizerLocker turns a 1
 * into an exception and otherwise releases at the end of the scope.
 */
#include "foundation/YSynchronizer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "foundation/YException.h"

namespace
{

// The point in time `timeout` milliseconds from now on the monotonic clock, which wall-clock
// changes do not move.
timespec DeadlineAfter(uint32_t timeout)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum can pass one second, and a timespec needs tv_nsec below 1000000000, hence the carry:
    // 1500 ms from a tv_nsec of 700000000 sum to 1200000000, so tv_sec grows by 2 and tv_nsec
    // becomes 200000000.
    long long nanoseconds = now.tv_nsec + static_cast<long long>(timeout % 1000) * 1000000;
    now.tv_sec += static_cast<time_t>(timeout / 1000 + nanoseconds / 1000000000);
    now.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return now;
}

} // namespace

uint32_t YLock::Acquire(uint32_t timeout)
{
    if (timeout == 0)
        return m_section.try_lock() ? 0 : 1;
    // A critical section knows no timeout: every other wait is without limit.
    m_section.lock();
    return 0;
}

void YLock::Release()
{
    m_section.unlock();
}

YMutex::YMutex()
{
    pthread_mutexattr_t attributes;
    bool created = pthread_mutexattr_init(&attributes) == 0;
    if (created)
    {
        created = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                  pthread_mutex_init(&m_mutex, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
    }
    // A mutex that silently locks nothing would report success to every caller.
    if (!created)
        throw YException("Could not create mutex.");
}

YMutex::~YMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

uint32_t YMutex::Acquire(uint32_t timeout)
{
    int result;
    if (timeout == Infinite)
        result = pthread_mutex_lock(&m_mutex);
    else if (timeout == 0)
        result = pthread_mutex_trylock(&m_mutex);
    else
    {
        timespec deadline = DeadlineAfter(timeout);
        result = pthread_mutex_clocklock(&m_mutex, CLOCK_MONOTONIC, &deadline);
    }
    // The lock is held on this result too, but if it were unlocked without being marked
    // consistent, the mutex would stay unusable for good.
    if (result == EOWNERDEAD)
    {
        // The owner ended without releasing: the mutex is ours, as on an abandoned mutex.
        pthread_mutex_consistent(&m_mutex);
        result = 0;
    }
    return result == 0 ? 0 : 1;
}

void YMutex::Release()
{
    pthread_mutex_unlock(&m_mutex);
}

YSemaphore::YSemaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_count(0), m_maximum(std::min(maximumCount, MaximumCount))
{
    // Set here and not in the initializer list, because m_count is declared before m_maximum and
    // would be computed from an unset value.
    m_count = std::min(initialCount, m_maximum);
}

uint32_t YSemaphore::Acquire(uint32_t timeout)
{
    std::unique_lock lock(m_mutex);
    // Testing the count after each wakeup covers spurious ones and a unit that another thread took
    // first.
    auto available = [this] { return m_count > 0; };
    if (timeout == Infinite)
        m_released.wait(lock, available);
    else if (!m_released.wait_for(lock, std::chrono::milliseconds(timeout), available))
        return 1;
    m_count -= 1;
    return 0;
}

void YSemaphore::Release()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_count >= m_maximum)
            return;
        m_count += 1;
    }
    // Notified once the mutex is free, so that the woken thread does not block on it at once.
    m_released.notify_one();
}

YSynchronizerLocker::YSynchronizerLocker(YSynchronizer* synchronizer, uint32_t timeout)
    : m_synchronizer(synchronizer)
{
    if (m_synchronizer != nullptr && m_synchronizer->Acquire(timeout) != 0)
        throw YException("Could not acquire mutex.");
}

YSynchronizerLocker::~YSynchronizerLocker()
{
    if (m_synchronizer != nullptr)
        m_synchronizer->Release();
}
