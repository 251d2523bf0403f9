#include "plugin/YPluginLocks.h"

#include <algorithm>

namespace
{

struct Waiting
{
    YPluginInstanceLocker::Call call;
    void* context;
};

// This thread's live lockers and the calls that wait for the outermost one to go.
thread_local int32_t t_depth = 0;
thread_local Waiting t_waiting[YPluginInstanceLocker::MaxWaiting];
thread_local int32_t t_waitingCount = 0;

} // namespace

YLock& YGlobalPluginLock()
{
    static YLock lock;
    return lock;
}

YPluginInstanceLocker::YPluginInstanceLocker(YPluginInstanceLocks& locks,
                                             YPluginInstanceLocks::Order first,
                                             YPluginInstanceLocks::Order last,
                                             uint32_t timeout)
{
    for (int order = first; order <= last; ++order)
        m_held[order].emplace(locks.locks[order], timeout);
    ++t_depth;
}

YPluginInstanceLocker::~YPluginInstanceLocker()
{
    for (int order = 2; order >= 0; --order)
        m_held[order].reset();
    if (--t_depth > 0 || t_waitingCount == 0)
        return;
    // Taken out of the list first: a call that locks again runs its own waiting calls when
    // its locker goes.
    Waiting calls[MaxWaiting];
    const int32_t count = t_waitingCount;
    std::copy_n(t_waiting, count, calls);
    t_waitingCount = 0;
    for (int32_t i = 0; i < count; ++i)
        calls[i].call(calls[i].context);
}

void YPluginInstanceLocker::RunUnlocked(Call call, void* context)
{
    if (t_depth == 0)
    {
        call(context);
        return;
    }
    for (int32_t i = 0; i < t_waitingCount; ++i)
    {
        if (t_waiting[i].context == context && t_waiting[i].call == call)
            return;
    }
    if (t_waitingCount == MaxWaiting)
    {
        call(context);
        return;
    }
    t_waiting[t_waitingCount++] = {call, context};
}
