#include "foundation/YMessageLoopCounter.h"

#include <unistd.h>

#include "foundation/YException.h"

uint32_t YGetCurrentThreadId() noexcept
{
    return static_cast<uint32_t>(gettid());
}

YMessageLoopCounter::YMessageLoopCounter(YMessageLoopState& state, bool checkOnly)
    : m_state(state), m_checkOnly(checkOnly)
{
    YSynchronizerLocker locker(m_state.lock);
    const uint32_t thread = YGetCurrentThreadId();
    if (!m_checkOnly)
    {
        m_state.count += 1;
        m_state.ownerThread = thread;
    }
    else if (m_state.ownerThread != thread && m_state.count >= 1)
        throw YException("MessageLoopCounter not available.");
}

YMessageLoopCounter::~YMessageLoopCounter()
{
    if (m_checkOnly)
        return;
    // A destructor cannot report the failure of the lock; the lock of the window system waits
    // without limit, so it does not fail.
    if (m_state.lock.Acquire(YSynchronizer::Infinite) != 0)
        return;
    m_state.count -= 1;
    m_state.lock.Release();
}
