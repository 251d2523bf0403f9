#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>

// The small lock interface of the framework. Acquire answers 0 when the lock was taken and
// non-zero when it was not; the scoped guard YSynchronizerLocker turns a failure into an
// exception.
class YSynchronizer
{
public:
    // A timeout in milliseconds that never runs out.
    static constexpr uint32_t Infinite = 0xFFFFFFFF;

    virtual ~YSynchronizer() = default;
    virtual uint32_t Acquire(uint32_t timeout) = 0;
    virtual void Release() = 0;
};

// The lock most objects embed: re-entrant for its owner thread. A timeout of 0 only tries;
// any other timeout waits until the lock is free.
class YLock final : public YSynchronizer
{
public:
    YLock() = default;
    YLock(const YLock&) = delete;
    YLock& operator=(const YLock&) = delete;

    uint32_t Acquire(uint32_t timeout) override;
    void Release() override;

private:
    std::recursive_mutex m_section;
};

// A re-entrant mutex that honours its timeout. A mutex whose owner thread ended while holding
// it is taken over by the next thread that asks, as if it had been released.
class YMutex final : public YSynchronizer
{
public:
    // Throws "Could not create mutex." when the system has no mutex to give.
    YMutex();
    ~YMutex() override;
    YMutex(const YMutex&) = delete;
    YMutex& operator=(const YMutex&) = delete;

    uint32_t Acquire(uint32_t timeout) override;
    void Release() override;

private:
    pthread_mutex_t m_mutex;
};

// A counting semaphore: Acquire takes one unit (waiting up to the timeout), Release gives one
// back unless the count is already at its maximum.
class YSemaphore final : public YSynchronizer
{
public:
    static constexpr uint32_t MaximumCount = 0x7FFFFFFF;

    // The initial count is limited to the maximum, the maximum to MaximumCount.
    explicit YSemaphore(uint32_t initialCount = 0, uint32_t maximumCount = MaximumCount);
    YSemaphore(const YSemaphore&) = delete;
    YSemaphore& operator=(const YSemaphore&) = delete;

    uint32_t Acquire(uint32_t timeout) override;
    void Release() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    uint32_t m_count;
    uint32_t m_maximum;
};

// Holds a synchronizer from construction to destruction. A null synchronizer locks nothing.
class YSynchronizerLocker
{
public:
    // Throws "Could not acquire mutex." when the lock is not taken within the timeout.
    explicit YSynchronizerLocker(YSynchronizer* synchronizer,
                                 uint32_t timeout = YSynchronizer::Infinite);
    explicit YSynchronizerLocker(YSynchronizer& synchronizer,
                                 uint32_t timeout = YSynchronizer::Infinite)
        : YSynchronizerLocker(&synchronizer, timeout)
    {
    }
    ~YSynchronizerLocker();
    YSynchronizerLocker(const YSynchronizerLocker&) = delete;
    YSynchronizerLocker& operator=(const YSynchronizerLocker&) = delete;

private:
    YSynchronizer* m_synchronizer;
};
