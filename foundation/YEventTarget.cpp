#include "foundation/YEventTarget.h"

#include <algorithm>
#include <cassert>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"

YEventTarget::~YEventTarget()
{
    YEventLock lock;
    assert(m_events.empty() || YIsGUIThread());
    while (!m_events.empty())
    {
        YEventBase* event = m_events.front();
        // Removes the entries for this target, then waits for a call of this target that a
        // walk on another thread may have begun. The list is read afresh afterwards.
        event->DisconnectTarget(this);
        // Entries added with AddEvent alone have no handler behind them to remove them.
        std::erase(m_events, event);
    }
    std::vector<YEventBase*>().swap(m_events);
}

void YEventTarget::AddEvent(YEventBase* event)
{
    YEventLock lock;
    m_events.push_back(event);
}

void YEventTarget::AddEventOnce(YEventBase* event)
{
    YEventLock lock;
    if (std::find(m_events.begin(), m_events.end(), event) == m_events.end())
        m_events.push_back(event);
}

void YEventTarget::RemoveEvent(YEventBase* event)
{
    YEventLock lock;
    auto found = std::find(m_events.begin(), m_events.end(), event);
    if (found != m_events.end())
        m_events.erase(found);
}

void YEventTarget::RemoveEventAll(YEventBase* event)
{
    YEventLock lock;
    std::erase(m_events, event);
}

std::vector<YEventBase*> YEventTarget::GetEvents() const
{
    YEventLock lock;
    return m_events;
}
