/*
 * Links every handler walk in progress, on whichever thread, into one list guarded by the global
 * event lock. A scope enters the list when a walk starts and leaves it when the walk ends. The
 * waits poll that list and pause the lock between looks, so that the walks they wait for can
 * finish.
 */
#include "foundation/YEventBase.h"

#include "foundation/YEventLock.h"

namespace
{

// Every walk in progress, on all threads; guarded by the global event lock.
YEventBase::DispatchScope* g_scopes = nullptr;

} // namespace

YEventBase::DispatchScope::DispatchScope(YEventBase* event)
    : m_event(event), m_thread(std::this_thread::get_id())
{
    YEventLock lock;
    m_next = g_scopes;
    if (m_next != nullptr)
        m_next->m_previous = this;
    g_scopes = this;
}

YEventBase::DispatchScope::~DispatchScope()
{
    YEventLock lock;
    // Other threads may have started walks since, so this scope can be anywhere in the list.
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        g_scopes = m_next;
    if (m_next != nullptr)
        m_next->m_previous = m_previous;
}

YEventBase::~YEventBase() = default;

template <class Match> bool YEventBase::AnyOtherThread(Match match)
{
    // The caller's own walks are skipped: a handler waiting for the walk that called it would
    // never return.
    const std::thread::id self = std::this_thread::get_id();
    for (const DispatchScope* scope = g_scopes; scope != nullptr; scope = scope->m_next)
        if (scope->m_thread != self && match(*scope))
            return true;
    return false;
}

void YEventBase::WaitForOtherDispatches() const
{
    // Each round searches from the head again, as scopes may be gone after a pause.
    while (AnyOtherThread([this](const DispatchScope& scope) { return scope.m_event == this; }))
        YEventLock::Pause();
}

void YEventBase::WaitUntilNotCalledElsewhere(const YEventTarget* target) const
{
    const YEventBase* event = this;
    while (AnyOtherThread([event, target](const DispatchScope& scope)
                          { return scope.m_event == event && scope.m_calling == target; }))
        YEventLock::Pause();
}

void YEventBase::EndOwnDispatches() noexcept
{
    const std::thread::id self = std::this_thread::get_id();
    // No early exit: a handler that fires its event again leaves two scopes here, and both must
    // stop.
    for (DispatchScope* scope = g_scopes; scope != nullptr; scope = scope->m_next)
        if (scope->m_thread == self && scope->m_event == this)
            scope->m_event = nullptr;
}
