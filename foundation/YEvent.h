#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <vector>

#include "foundation/YEventBase.h"
#include "foundation/YEventLock.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YHandler.h"
#include "foundation/YPostedQueue.h"

// What TryPost did with a record.
enum class YPostOutcome
{
    Queued,
    NoHandler, // nothing queued, as Post answers false
    LockBusy,  // nothing queued: another thread holds the event lock
    NoRoom,    // nothing queued: the room made ahead is used up; the processor counts it
};

// One kind of notification of an owner: handlers (a target and one of its methods) are called
// at once on the owner's thread, or the record is queued here and the call runs later on the
// thread of the processor it was posted to. Targets that die leave the handler list by
// themselves, so an event never calls a destroyed target.
template <class Params, class Handler = YHandlerNoAdditionals> class YEvent : public YEventBase
{
public:
    YEvent() = default;
    ~YEvent() override;

    // Appends a handler; the same target and method may be added twice and are then called
    // twice.
    template <class Target> void AddHandler(Target* target, void (Target::*method)(const Params&));
    // The same with a method made by YHandlerMethodOf (and, for another record type, its
    // own invoker).
    void AddHandlerPlainMethod(YEventTarget* target, YHandlerMethod method,
                               YHandlerInvoker invoker = &YInvokeHandler<Params>);
    // The same with the entry filled in already (the keyboard-shortcut table adds its keys).
    void AddHandlerEntry(const Handler& entry);
    // Makes every call of this event a call of the other event: a call made at once is passed
    // on at once, a dispatched call is queued again on the same processor.
    void ForwardTo(YEvent& target) { AddHandler(&target, &YEvent::Fire); }

    // Queues the record for the processor; false, with nothing queued, when the event has no
    // handler. Callable from any thread.
    bool Post(YEventProcessor* processor, const Params& record);
    // The same without waiting for the event lock, for the audio thread: while another thread
    // holds it nothing is queued. Nothing allocates either: the record goes into the room made
    // ahead (ReserveQueue, YEventProcessor::Reserve), and without room it is dropped (NoRoom)
    // and counted by the processor.
    YPostOutcome TryPost(YEventProcessor* processor, const Params& record);
    // The same, but a record that same(waiting, record) finds equal to the newest one still
    // waiting is not queued again: the waiting one stands for it (Queued). A stream of equal
    // records then keeps one waiting however fast it comes.
    template <class Same>
    YPostOutcome TryPostUnlessWaiting(YEventProcessor* processor, const Params& record, Same same);
    // Posts to record.processor when it is set, else calls every handler at once.
    void Fire(const Params& record);

    void DispatchNext() override;
    void CancelPending() override;
    void DisconnectTarget(YEventTarget* target) override;

    int32_t GetHandlerCount() const;
    // Whether an entry takes the record (Handler::Accepts, which may fill it in), under the
    // event lock; the record is prepared as a call would prepare it.
    bool AnyAccepts(Params& record) const;
    // Whether a handler was connected when last seen, read without the event lock (for the
    // audio thread, which may only ask the GUI thread to post).
    bool HasHandlers() const noexcept { return m_handlerCount.load(std::memory_order_relaxed) > 0; }
    int32_t GetQueuedCount() const;
    // Room for count more queued records, made ahead on a thread that may allocate.
    void ReserveQueue(size_t count);

private:
    void CallHandlers(Params& record);
    // Post's work, under the event lock that the caller holds; withinRoom for TryPost's.
    YPostOutcome QueueHeld(YEventProcessor* processor, const Params& record, bool withinRoom);

    std::vector<Handler> m_handlers;
    std::atomic<int32_t> m_handlerCount{0}; // m_handlers.size(), kept under the event lock
    // Records wait here oldest first; the room stays once grown, so posting stops allocating.
    YPostedQueue<Params> m_queue;
};

template <class Params, class Handler> YEvent<Params, Handler>::~YEvent()
{
    YEventLock lock;
    assert((m_handlers.empty() && m_queue.IsEmpty()) || YIsGUIThread());
    // No dispatch of this event starts any more; walks begun on other threads run to their end.
    // Without queued records the processor holds no entry of this event and is not touched:
    // it may be gone by now.
    if (m_processor != nullptr && !m_queue.IsEmpty())
        m_processor->RemoveEventAll(this);
    WaitForOtherDispatches();
    EndOwnDispatches();
    for (const Handler& entry : m_handlers)
        entry.target->RemoveEvent(this);
    m_handlers.clear();
    m_handlerCount.store(0, std::memory_order_relaxed);
    m_queue.Clear();
}

template <class Params, class Handler>
template <class Target>
void YEvent<Params, Handler>::AddHandler(Target* target, void (Target::*method)(const Params&))
{
    AddHandlerPlainMethod(target, YHandlerMethodOf<Params>(method));
}

template <class Params, class Handler>
void YEvent<Params, Handler>::AddHandlerPlainMethod(YEventTarget* target, YHandlerMethod method,
                                                    YHandlerInvoker invoker)
{
    Handler entry{};
    entry.target = target;
    entry.method = method;
    entry.invoker = invoker;
    AddHandlerEntry(entry);
}

template <class Params, class Handler>
void YEvent<Params, Handler>::AddHandlerEntry(const Handler& entry)
{
    YEventLock lock;
    m_handlers.push_back(entry);
    m_handlerCount.store(static_cast<int32_t>(m_handlers.size()), std::memory_order_relaxed);
    entry.target->AddEventOnce(this);
}

template <class Params, class Handler>
bool YEvent<Params, Handler>::Post(YEventProcessor* processor, const Params& record)
{
    YEventLock lock;
    return QueueHeld(processor, record, false) == YPostOutcome::Queued;
}

template <class Params, class Handler>
YPostOutcome YEvent<Params, Handler>::TryPost(YEventProcessor* processor, const Params& record)
{
    return TryPostUnlessWaiting(processor, record,
                                [](const Params&, const Params&) { return false; });
}

template <class Params, class Handler>
template <class Same>
YPostOutcome YEvent<Params, Handler>::TryPostUnlessWaiting(YEventProcessor* processor,
                                                           const Params& record, Same same)
{
    YEventLock lock(std::try_to_lock);
    if (!lock.OwnsLock())
        return YPostOutcome::LockBusy;
    if (!m_handlers.empty() && !m_queue.IsEmpty() && same(m_queue.Back(), record))
        return YPostOutcome::Queued;
    return QueueHeld(processor, record, true);
}

template <class Params, class Handler>
YPostOutcome YEvent<Params, Handler>::QueueHeld(YEventProcessor* processor, const Params& record,
                                                bool withinRoom)
{
    if (m_handlers.empty())
        return YPostOutcome::NoHandler;
    if (withinRoom && !m_queue.HasRoom())
    {
        processor->CountDroppedPost();
        return YPostOutcome::NoRoom;
    }
    m_processor = processor;
    m_queue.Push(record);
    m_queue.Back().processor = processor;
    // This thread holds the lock, so the processor's try cannot meet another holder: only
    // the room can fail.
    if (!(withinRoom ? processor->AddEventWithinRoom(this) : processor->TryAddEvent(this)))
    {
        m_queue.PopBack();
        return withinRoom ? YPostOutcome::NoRoom : YPostOutcome::LockBusy;
    }
    return YPostOutcome::Queued;
}

template <class Params, class Handler> void YEvent<Params, Handler>::ReserveQueue(size_t count)
{
    YEventLock lock;
    m_queue.Reserve(count);
}

template <class Params, class Handler> void YEvent<Params, Handler>::Fire(const Params& record)
{
    if (record.processor != nullptr)
    {
        Post(record.processor, record);
        return;
    }
    Params copy = record;
    CallHandlers(copy);
}

template <class Params, class Handler> void YEvent<Params, Handler>::DispatchNext()
{
    Params record;
    {
        YEventLock lock;
        if (m_queue.IsEmpty())
            YThrowIndexOutOfRange();
        record = m_queue.TakeFront();
    }
    CallHandlers(record);
}

template <class Params, class Handler> void YEvent<Params, Handler>::CallHandlers(Params& record)
{
    DispatchScope scope(this);
    YCallHandlers(m_handlers, record, &scope);
}

template <class Params, class Handler> void YEvent<Params, Handler>::CancelPending()
{
    YEventLock lock;
    if (m_queue.IsEmpty())
        return;
    if (m_processor != nullptr)
        m_processor->RemoveEventAll(this);
    m_queue.Clear();
}

template <class Params, class Handler>
void YEvent<Params, Handler>::DisconnectTarget(YEventTarget* target)
{
    YEventLock lock;
    if (std::erase_if(m_handlers,
                      [target](const Handler& entry) { return entry.target == target; }) > 0)
        target->RemoveEvent(this);
    m_handlerCount.store(static_cast<int32_t>(m_handlers.size()), std::memory_order_relaxed);
    // A walk on another thread may have read an entry of the target just before: the target
    // has to outlive that call. New walks no longer see it.
    WaitUntilNotCalledElsewhere(target);
}

template <class Params, class Handler> int32_t YEvent<Params, Handler>::GetHandlerCount() const
{
    YEventLock lock;
    return static_cast<int32_t>(m_handlers.size());
}

template <class Params, class Handler>
bool YEvent<Params, Handler>::AnyAccepts(Params& record) const
{
    Handler::PrepareRecord(record);
    YEventLock lock;
    for (const Handler& entry : m_handlers)
    {
        if (entry.Accepts(record))
            return true;
    }
    return false;
}

template <class Params, class Handler> int32_t YEvent<Params, Handler>::GetQueuedCount() const
{
    YEventLock lock;
    return static_cast<int32_t>(m_queue.Count());
}
