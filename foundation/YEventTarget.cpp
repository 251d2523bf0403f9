#include "foundation/YEventTarget.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <thread>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"

namespace
{

std::atomic<std::thread::id> g_guiThread{std::thread::id()};

} // namespace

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

void YSetGUIThread()
{
    g_guiThread.store(std::this_thread::get_id());
}

void YClearGUIThread()
{
    g_guiThread.store(std::thread::id());
}

bool YIsGUIThread() noexcept
{
    const std::thread::id gui = g_guiThread.load();
    return gui == std::thread::id() || gui == std::this_thread::get_id();
}
