#include "foundation/YEventProcessor.h"

#include <algorithm>
#include <new>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"

void YEventProcessor::NotifyPosted()
{
}

void YEventProcessor::ProcessPendingEvents()
{
    YEventLock lock;
    while (!m_pending.empty())
    {
        YEventBase* event = m_pending.front();
        m_pending.erase(m_pending.begin());
        // Marked before the lock is let go, so that the event is not destroyed on another
        // thread between here and its dispatch.
        YEventBase::DispatchScope scope(event);
        lock.Release();
        event->DispatchNext();
        lock.Acquire();
    }
}

void YEventProcessor::AddEvent(YEventBase* event)
{
    YEventLock lock;
    m_pending.push_back(event);
}

bool YEventProcessor::TryAddEvent(YEventBase* event)
{
    YEventLock lock(std::try_to_lock);
    if (!lock.OwnsLock())
        return false;
    m_pending.push_back(event);
    return true;
}

void YEventProcessor::RemoveEventAll(YEventBase* event)
{
    YEventLock lock;
    std::erase(m_pending, event);
}

int32_t YEventProcessor::GetPendingCount() const
{
    YEventLock lock;
    return static_cast<int32_t>(m_pending.size());
}

YEventProcessor& YEventProcessor::GetGlobal()
{
    // Never destroyed: static objects with events may be torn down after it otherwise.
    alignas(YEventProcessor) static unsigned char storage[sizeof(YEventProcessor)];
    static YEventProcessor* global = new (storage) YEventProcessor();
    return *global;
}
