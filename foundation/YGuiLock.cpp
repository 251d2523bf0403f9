#include "foundation/YGuiLock.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/YDebugLog.h"

namespace
{

// Read by any thread (YIsGUIThread runs on the audio thread too): plain atomics, constant
// initialised.
std::atomic<std::thread::id> g_holder{std::thread::id()};
std::atomic<std::thread::id> g_guiThread{std::thread::id()};
// Set once a thread other than the named GUI thread took the GUI lock: host threads take turns
// through the lock from then on, and outside it no thread is the GUI thread.
std::atomic<bool> g_takingTurns{false};
std::atomic<bool> g_anyHanded{false};

// Tries the lock until the timeout ends, a millisecond apart. A timed mutex would wait
// without polling, but its timed lock goes through pthread_mutex_clocklock, which the
// thread sanitizer of this toolchain does not see, so that every later unlock looks wrong.
bool TryLockFor(std::mutex& mutex, uint32_t timeout)
{
    if (mutex.try_lock())
        return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mutex.try_lock())
            return true;
    }
    return false;
}

struct GuiLock
{
    std::mutex mutex;
    // The holder's only.
    int32_t depth = 0;
    std::mutex handedLock;
    std::deque<std::function<void()>> handed;
};

GuiLock& TheLock()
{
    static GuiLock lock;
    return lock;
}

// Runs what was handed over, oldest first, with the lock held once.
void RunHanded(GuiLock& lock)
{
    while (g_anyHanded.load())
    {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> guard(lock.handedLock);
            if (lock.handed.empty())
            {
                g_anyHanded = false;
                return;
            }
            work = std::move(lock.handed.front());
            lock.handed.pop_front();
        }
        YRunGuarded("YGuiLocker: handed work", work);
    }
}

void BecomeHolder(GuiLock& lock, std::thread::id self)
{
    g_holder.store(self);
    lock.depth = 1;
    const std::thread::id named = g_guiThread.load();
    if (named != std::thread::id() && named != self)
        g_takingTurns = true;
}

} // namespace

YGuiLocker::YGuiLocker(uint32_t timeout)
{
    GuiLock& lock = TheLock();
    const std::thread::id self = std::this_thread::get_id();
    if (g_holder.load() == self)
    {
        ++lock.depth;
        m_held = true;
        return;
    }
    m_held = TryLockFor(lock.mutex, timeout);
    if (!m_held)
        return;
    BecomeHolder(lock, self);
    // Work handed over earlier comes before this entry's: a close handed over goes before the
    // destruction that follows it.
    RunHanded(lock);
}

YGuiLocker::~YGuiLocker()
{
    if (!m_held)
        return;
    GuiLock& lock = TheLock();
    if (lock.depth > 1)
    {
        --lock.depth;
        return;
    }
    const std::thread::id self = std::this_thread::get_id();
    for (;;)
    {
        RunHanded(lock);
        lock.depth = 0;
        g_holder.store(std::thread::id());
        lock.mutex.unlock();
        // Work handed over while this thread let go is left to no one: this thread runs it,
        // unless another holder came in first and runs it itself.
        if (!g_anyHanded.load() || !lock.mutex.try_lock())
            return;
        BecomeHolder(lock, self);
    }
}

std::thread::id YGuiLockHolder() noexcept
{
    return g_holder.load();
}

bool YHoldsGuiLock() noexcept
{
    return g_holder.load() == std::this_thread::get_id();
}

bool YRunWithGuiLock(std::function<void()> work, uint32_t timeout)
{
    {
        YGuiLocker locker(timeout);
        if (locker.Held())
        {
            work();
            return true;
        }
    }
    GuiLock& lock = TheLock();
    {
        std::lock_guard<std::mutex> guard(lock.handedLock);
        lock.handed.push_back(std::move(work));
        g_anyHanded = true;
    }
    // The holder may have let go since the wait ended: then this thread runs the work.
    YGuiLocker late(0);
    return late.Held();
}

void YSetGUIThread()
{
    g_guiThread.store(std::this_thread::get_id());
    g_takingTurns = false;
}

void YClearGUIThread()
{
    g_guiThread.store(std::thread::id());
    g_takingTurns = false;
}

bool YIsGUIThread() noexcept
{
    const std::thread::id self = std::this_thread::get_id();
    const std::thread::id holder = g_holder.load();
    if (holder != std::thread::id())
        return holder == self;
    if (g_takingTurns.load())
        return false;
    const std::thread::id gui = g_guiThread.load();
    return gui == std::thread::id() || gui == self;
}
