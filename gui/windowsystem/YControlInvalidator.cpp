/*
 * Collects repaint requests for controls and hands them to the GUI thread. A request widens the
 * pending rectangle under the rectangle lock; the invalidator thread's pass sees it and posts one
 * call; the handler takes the rectangle, empties it and invalidates the control. The atomic posted
 * flag links the last two steps and must be cleared whenever a post fails or is handled. Locks
 * nest in one order in a pass: the list lock first, then an invalidator's rectangle lock.
 */
#include "gui/windowsystem/YControlInvalidator.h"

#include <algorithm>
#include <new>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "gui/controls/YControl.h"
#include "gui/windowsystem/YWindows.h"

YControlInvalidator::YControlInvalidator(YControl* control) : m_control(control)
{
    YRunGuarded("YControlInvalidator::YControlInvalidator",
                [this]
                {
                    YControlInvalidatorThread::GetGlobal().Add(this);
                    m_event.AddHandler(this, &YControlInvalidator::OnInvalidateHandler);
                });
}

// Remove waits on the list lock for a running pass, so Process is not working on this object when
// its members go away.
YControlInvalidator::~YControlInvalidator()
{
    // Once out of the list the thread never reaches this invalidator again.
    YRunGuarded("YControlInvalidator::~YControlInvalidator",
                [this] { YControlInvalidatorThread::GetGlobal().Remove(this); });
}

bool YControlInvalidator::IsActive() const noexcept
{
    return YWindows::GetGlobal() != nullptr && m_control != nullptr;
}

void YControlInvalidator::InvalidateAll()
{
    if (!IsActive())
        return;
    const YSize size = m_control->GetCurrentSize();
    YSynchronizerLocker locker(m_rectangleLock);
    // Replaces what was pending instead of joining it, since the whole area is asked for.
    m_pending = YRectangle{0, 0, size.width - 1, size.height - 1};
}

void YControlInvalidator::InvalidateRect(const YRectangle& area)
{
    if (!IsActive() || area.IsEmpty())
        return;
    YSynchronizerLocker locker(m_rectangleLock);
    // An empty rectangle must not enter the union below, or its coordinates would stretch the
    // result.
    if (m_pending.IsEmpty())
    {
        m_pending = area;
        return;
    }
    // Pending {10, 10, 19, 19} and area {30, 5, 39, 14} become {10, 5, 39, 19}.
    m_pending =
        YRectangle{std::min(m_pending.left, area.left), std::min(m_pending.top, area.top),
                   std::max(m_pending.right, area.right), std::max(m_pending.bottom, area.bottom)};
}

YRectangle YControlInvalidator::GetPendingRectangle()
{
    YSynchronizerLocker locker(m_rectangleLock);
    return m_pending;
}

void YControlInvalidator::Process()
{
    YRunGuarded("YControlInvalidator::Process",
                [this]
                {
                    YRectangle pending;
                    {
                        YSynchronizerLocker locker(m_rectangleLock);
                        // Only a copy: the rectangle stays pending and can still grow until the
                        // handler takes it.
                        pending = m_pending;
                    }
                    if (pending.IsEmpty())
                        return;
                    // One queued repaint is enough: while the GUI thread does not run, the
                    // queue does not grow.
                    if (m_posted.exchange(true))
                        return;
                    YOnNotifyParams params;
                    params.sender = this;
                    if (!m_event.Post(&YEventProcessor::GetGlobal(), params))
                    {
                        // Without this reset, later passes would believe a call is queued and the
                        // control would not be repainted again. The area is still pending, so the
                        // next pass tries once more.
                        m_posted.store(false);
                        return;
                    }
                    if (YWindows::GetGlobal() != nullptr)
                        YWindows::SetEventsPending();
                });
}

void YControlInvalidator::OnInvalidateHandler(const YOnNotifyParams&)
{
    // Cleared before the rectangle is taken: a request made after the take gets a post of
    // its own.
    m_posted.store(false);
    YRunGuarded("YControlInvalidator::OnInvalidateHandler",
                [this]
                {
                    if (m_control == nullptr)
                        return;
                    YRectangle taken;
                    {
                        YSynchronizerLocker locker(m_rectangleLock);
                        taken = m_pending;
                        // Emptied under the same lock as the read, so no request falls between the
                        // two.
                        m_pending = YRectangle();
                    }
                    // Called outside the lock, so requesting threads do not wait for the control's
                    // work.
                    if (!taken.IsEmpty())
                        m_control->InvalidateRect(taken);
                });
}

YControlInvalidatorThread::~YControlInvalidatorThread()
{
    // The thread must have ended before the lists and the lock it uses are destroyed.
    RequestStop();
    Wait();
}

YControlInvalidatorThread& YControlInvalidatorThread::GetGlobal()
{
    // Never destroyed: invalidators of static objects may leave it during the exit.
    alignas(
        YControlInvalidatorThread) static unsigned char storage[sizeof(YControlInvalidatorThread)];
    // The static's initialization runs once, even when several threads ask first at the same time.
    static YControlInvalidatorThread* global = new (storage) YControlInvalidatorThread();
    return *global;
}

void YControlInvalidatorThread::Add(YControlInvalidator* invalidator)
{
    YSynchronizerLocker locker(m_listLock);
    m_invalidators.Add(invalidator);
}

void YControlInvalidatorThread::Remove(YControlInvalidator* invalidator)
{
    YSynchronizerLocker locker(m_listLock);
    int32_t index = -1;
    for (int32_t i = 0; i < m_invalidators.Count(); ++i)
    {
        if (m_invalidators[i] == invalidator)
        {
            index = i;
            break;
        }
    }
    // An index still at -1 makes RemoveAt throw, which reports an invalidator that was not
    // registered.
    m_invalidators.RemoveAt(index);
}

void YControlInvalidatorThread::AddClient(YInvalidatorPassClient* client)
{
    YSynchronizerLocker locker(m_listLock);
    m_clients.Add(client);
}

void YControlInvalidatorThread::RemoveClient(YInvalidatorPassClient* client) noexcept
{
    YSynchronizerLocker locker(m_listLock);
    for (int32_t i = 0; i < m_clients.Count(); ++i)
    {
        if (m_clients[i] == client)
        {
            m_clients.RemoveAt(i);
            return;
        }
    }
}

void YControlInvalidatorThread::Pass()
{
    // Held for the whole pass, which makes Remove and RemoveClient wait until no entry is in use.
    YSynchronizerLocker locker(m_listLock);
    // The counts are read again for each entry.
    for (int32_t i = 0; i < m_invalidators.Count(); ++i)
        m_invalidators[i]->Process();
    for (int32_t i = 0; i < m_clients.Count(); ++i)
        m_clients[i]->ProcessPass();
}

int32_t YControlInvalidatorThread::Thread()
{
    int32_t result = 0;
    // The guard surrounds the whole loop, not a single pass: an exception that leaves a client's
    // ProcessPass ends the loop, so clients must handle their own failures.
    YRunGuarded("YControlInvalidatorThread::Thread",
                [&]
                {
                    while (!IsStopRequested())
                    {
                        Pass();
                        WaitWakeUp(Period);
                    }
                });
    return result;
}
