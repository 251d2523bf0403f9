#include "foundation/YEventProcessor.h"

#include <algorithm>
#include <new>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"
#include "foundation/YEventsPending.h"

void YEventProcessor::NotifyPosted()
{
}

namespace
{
// How many records posted while a pass runs it takes besides those pending at its start.
constexpr size_t PassAllowance = 1024;
} // namespace

void YEventProcessor::ProcessPendingEvents()
{
    YEventLock lock;
    // A thread that posts as fast as the records are run (the audio thread reporting a MIDI
    // stream) must not hold the caller here: what comes after the allowance waits for the
    // next pass.
    for (size_t left = m_pending.Count() + PassAllowance; left > 0 && !m_pending.IsEmpty(); --left)
    {
        YEventBase* event = m_pending.TakeFront();
        // Marked before the lock is let go, so that the event is not destroyed on another
        // thread between here and its dispatch.
        YEventBase::DispatchScope scope(event);
        lock.Release();
        event->DispatchNext();
        lock.Acquire();
    }
    // The GUI thread runs the global processor when it is woken: what the allowance left is
    // run by the pass that this wakes it for, not only after some unrelated message.
    if (!m_pending.IsEmpty() && this == &GetGlobal())
        YSetEventsPending();
}

void YEventProcessor::AddEvent(YEventBase* event)
{
    YEventLock lock;
    m_pending.Push(event);
}

bool YEventProcessor::TryAddEvent(YEventBase* event)
{
    YEventLock lock(std::try_to_lock);
    if (!lock.OwnsLock())
        return false;
    m_pending.Push(event);
    return true;
}

bool YEventProcessor::AddEventWithinRoom(YEventBase* event)
{
    YEventLock lock(std::try_to_lock);
    if (!lock.OwnsLock())
        return false;
    if (!m_pending.HasRoom())
    {
        CountDroppedPost();
        return false;
    }
    m_pending.Push(event);
    return true;
}

void YEventProcessor::RemoveEventAll(YEventBase* event)
{
    YEventLock lock;
    m_pending.Remove(event);
}

int32_t YEventProcessor::GetPendingCount() const
{
    YEventLock lock;
    return static_cast<int32_t>(m_pending.Count());
}

void YEventProcessor::Reserve(size_t count)
{
    YEventLock lock;
    m_pending.Reserve(count);
}

YEventProcessor& YEventProcessor::GetGlobal()
{
    // Never destroyed: static objects with events may be torn down after it otherwise.
    alignas(YEventProcessor) static unsigned char storage[sizeof(YEventProcessor)];
    static YEventProcessor* global = new (storage) YEventProcessor();
    return *global;
}
