#include "plugin/YPluginLocks.h"

YLock& YGlobalPluginLock()
{
    static YLock lock;
    return lock;
}

YPluginInstanceLocker::YPluginInstanceLocker(YPluginInstanceLocks& locks,
                                             YPluginInstanceLocks::Order first,
                                             YPluginInstanceLocks::Order last)
{
    for (int order = first; order <= last; ++order)
        m_held[order].emplace(locks.locks[order]);
}
