/*
 * Delivers messages to windows through one queue per thread. Posting appends to the queue of the
 * window's thread and writes to its eventfd. GetMessage clears that wake-up, drains the backend,
 * applies its notes, looks for a message and sleeps in poll when there is none. Sent messages skip
 * the queue and run the window procedure on the caller's thread. Timers and paint requests are
 * kept as state and turn into messages only when a thread looks for one. The records are guarded
 * by the platform's lock, which is released before a window procedure runs or poll blocks.
 */
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "foundation/YException.h"
#include "foundation/YMessageLoopCounter.h"
#include "foundation/YTranslate.h"
#include "platform/YWinPlatform.h"
#include "platform/YWinPlatformState.h"

// Queues, posting, retrieval and waiting, timers and painting.
namespace ywin
{

Platform::Queue::~Queue()
{
    // The descriptor is still negative when eventfd failed in QueueOf, and then there is nothing
    // to close.
    if (eventDescriptor >= 0)
        close(eventDescriptor);
}

// Creates the queue at first use, so a thread needs no set-up call. The reference stays valid
// while the map grows, because the map holds the queue by pointer. Call it with the lock held.
Platform::Queue& Platform::QueueOf(ThreadId thread)
{
    auto& slot = m_state->queues[thread];
    if (slot == nullptr)
    {
        auto queue = std::make_unique<Queue>();
        queue->thread = thread;
        // Non-blocking, so that neither a read of a zero counter nor a write to a full one can
        // stall a thread that holds the lock.
        queue->eventDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (queue->eventDescriptor < 0)
        {
            // The lookup above has already inserted a null slot; left there, it would be
            // dereferenced by WakeAll.
            m_state->queues.erase(thread);
            throw YException(
                YTranslate("Could not create the wake-up descriptor of a message queue."));
        }
        slot = std::move(queue);
    }
    return *slot;
}

// Unlike QueueOf this creates nothing: null means that the thread has not used a queue yet.
Platform::Queue* Platform::FindQueue(ThreadId thread) const
{
    const auto it = m_state->queues.find(thread);
    return it == m_state->queues.end() ? nullptr : it->second.get();
}

void Platform::Signal(Queue& queue)
{
    const uint64_t one = 1;
    // Only a counter at its maximum refuses a write, and then the descriptor is readable
    // anyway.
    [[maybe_unused]] const ssize_t written = write(queue.eventDescriptor, &one, sizeof one);
    // The callers here hold the lock, as TakeWake does, so a reader sees the write and the flag
    // together.
    queue.signalled.store(true, std::memory_order_release);
}

void Platform::WakeAll()
{
    Locked locked(m_state->lock);
    for (auto& [thread, queue] : m_state->queues)
        Signal(*queue);
}

// Stamps the message with the current time and cursor position. It reads shared state, so the
// caller holds the lock.
Message Platform::MakeMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam)
{
    Message made;
    made.window = window;
    made.message = message;
    made.wParam = wParam;
    made.lParam = lParam;
    made.time = m_backend->GetTickCount();
    made.point = m_state->cursor;
    return made;
}

// --- Posting and sending ---

bool Platform::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    // A window being destroyed takes no more posted messages, though SendMessage still reaches it.
    if (found == nullptr || found->destroying)
        return false;
    Queue& queue = QueueOf(found->thread);
    queue.posted.push_back(MakeMessage(window, message, wParam, lParam));
    Signal(queue);
    return true;
}

// Fails for a thread without a queue instead of creating one. The null window makes
// DispatchMessage ignore the message, so the receiving loop has to handle it itself.
bool Platform::PostThreadMessage(ThreadId thread, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam)
{
    Locked locked(m_state->lock);
    Queue* queue = FindQueue(thread);
    if (queue == nullptr)
        return false;
    queue->posted.push_back(MakeMessage(WindowHandle(), message, wParam, lParam));
    Signal(*queue);
    return true;
}

// Sets a flag instead of queueing a message, so messages already posted are still read before
// WM_QUIT. A second call before that only replaces the exit code.
void Platform::PostQuitMessage(int32_t exitCode)
{
    Locked locked(m_state->lock);
    Queue& queue = QueueOf(YGetCurrentThreadId());
    queue.quit = true;
    queue.quitCode = exitCode;
    Signal(queue);
}

// Calls the procedure directly and returns its answer, or 0 for an unknown window. It runs on the
// calling thread, whichever thread owns the window.
intptr_t Platform::SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam)
{
    WindowProcedure procedure;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (found == nullptr)
            return 0;
        procedure = found->windowClass->procedure;
    }
    // The lock is released by now: the procedure may run for long and call back into the platform,
    // and other threads must be able to post meanwhile.
    return procedure(*this, window, message, wParam, lParam);
}

intptr_t Platform::DispatchMessage(const Message& message)
{
    if (!message.window)
        return 0;
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

bool Platform::TranslateMessage(const Message&) const
{
    return false;
}

intptr_t Platform::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t)
{
    switch (message)
    {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
    {
        // Even with nothing to draw, BeginPaint has to take the update area; otherwise
        // RetrieveMessage would make the same WM_PAINT again and again.
        PaintInfo paint;
        BeginPaint(window, paint);
        EndPaint(window, paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero tells BeginPaint that the background is dealt with, so PaintInfo::erase becomes
        // false.
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

// --- Retrieval ---

bool Platform::DrainBackend()
{
    // Failure is lasting: once the flag is set the backend is not asked again.
    if (m_state->failed.load(std::memory_order_acquire))
        return false;
    if (m_backend->DrainEvents())
        return true;
    // The other threads' waits must end too, not only this thread's.
    NativeFailed();
    return false;
}

// Has to run before the queue is examined. A signal that arrives later then leaves the descriptor
// readable, and the following poll returns at once instead of missing the message.
void Platform::TakeWake()
{
    Locked locked(m_state->lock);
    Queue& queue = QueueOf(YGetCurrentThreadId());
    if (queue.signalled.exchange(false, std::memory_order_acq_rel))
    {
        uint64_t count;
        [[maybe_unused]] const ssize_t taken = read(queue.eventDescriptor, &count, sizeof count);
    }
}

void Platform::NativeFailed()
{
    // The flag is set before the wake-up, so that a woken thread finds it in DrainBackend and its
    // GetMessage returns -1.
    m_state->failed.store(true, std::memory_order_release);
    WakeAll();
}

// Looks in a fixed order: posted messages, quit, input, painting, timers. With remove false
// nothing changes, so the next call can find the same message. It never waits; false means that
// nothing is pending for this thread.
bool Platform::RetrieveMessage(Message& message, bool remove)
{
    Locked locked(m_state->lock);
    const ThreadId self = YGetCurrentThreadId();
    Queue& queue = QueueOf(self);
    if (!queue.posted.empty())
    {
        message = queue.posted.front();
        if (remove)
            queue.posted.pop_front();
        return true;
    }
    if (queue.quit)
    {
        message = MakeMessage(WindowHandle(), WM_QUIT, static_cast<uintptr_t>(queue.quitCode), 0);
        if (remove)
            queue.quit = false;
        return true;
    }
    if (!queue.input.empty())
    {
        message = queue.input.front();
        if (remove)
            queue.input.pop_front();
        // As on Windows, a mouse message's client position is taken when it is read: a
        // window moved since the input arrived (dragged by the mouse itself) gets the
        // pointer where it is relative to the window now.
        if (message.message >= WM_MOUSEMOVE && message.message <= WM_MBUTTONDBLCLK)
        {
            if (const Window* window = FindOwn(message.window))
            {
                const YPoint origin = ScreenOrigin(*window);
                message.lParam =
                    MakePointParam(message.point.x - origin.x, message.point.y - origin.y);
            }
        }
        return true;
    }
    // Paint messages are made, not queued: the window keeps its update area until it paints.
    for (const auto& [id, window] : m_state->windows)
    {
        // Hidden and minimized windows keep their update area and are painted once they are shown
        // again.
        if (window->thread != self || window->IsForeign() || window->destroying || window->iconic ||
            window->update.IsEmpty() || !IsShown(*window))
            continue;
        message = MakeMessage(window->handle, WM_PAINT, 0, 0);
        return true;
    }
    const uint32_t now = m_backend->GetTickCount();
    Timer* due = nullptr;
    const std::pair<uint64_t, uintptr_t>* dueKey = nullptr;
    uint32_t longest = 0;
    for (auto& [key, timer] : m_state->timers)
    {
        if (timer.thread != self)
            continue;
        // The signed difference survives the wrap of the 32-bit clock: due at 0xFFFFFFF0 and read
        // at 0x00000010 gives 32 ms overdue, not a huge wait. It holds while the two are less than
        // 2^31 ms apart.
        const int32_t overdue = static_cast<int32_t>(now - timer.due);
        if (overdue < 0)
            continue;
        // The timer that has waited longest goes first, so one with a short interval cannot starve
        // the others.
        if (due == nullptr || static_cast<uint32_t>(overdue) > longest)
        {
            due = &timer;
            dueKey = &key;
            longest = static_cast<uint32_t>(overdue);
        }
    }
    if (due == nullptr)
        return false;
    message = MakeMessage(WindowHandle{dueKey->first}, WM_TIMER, dueKey->second, 0);
    // Counted from now, so missed periods are not made up: with interval 10 and due 100, a read at
    // 135 gives one message and the next is due at 145.
    if (remove)
        due->due = now + due->interval;
    return true;
}

bool Platform::PeekMessage(Message& message, bool remove)
{
    TakeWake();
    // The result is not used: after a lost display, messages already queued can still be read
    // here, while GetMessage stops with -1.
    DrainBackend();
    ApplyNativeNotes();
    return RetrieveMessage(message, remove);
}

// Returns 1 for a message, 0 for WM_QUIT and -1 when the backend has failed, so a loop that tests
// only for nonzero would run on after a failure.
int32_t Platform::GetMessage(Message& message)
{
    for (;;)
    {
        TakeWake();
        if (!DrainBackend())
            return -1;
        ApplyNativeNotes();
        if (RetrieveMessage(message, true))
            return message.message == WM_QUIT ? 0 : 1;
        WaitForWork(TimeUntilNextTimer());
    }
}

// Gives poll its timeout in milliseconds, where -1 means no limit. At time 1000, timers due at
// 1250 and 990 leave 250 and 0, so the result is 0.
int32_t Platform::TimeUntilNextTimer()
{
    // Real time does not bring a virtual clock nearer to a timer; whoever moves that clock has to
    // wake the waiting threads.
    if (m_backend->HasVirtualClock())
        return -1;
    Locked locked(m_state->lock);
    const ThreadId self = YGetCurrentThreadId();
    const uint32_t now = m_backend->GetTickCount();
    int32_t nearest = -1;
    for (const auto& [key, timer] : m_state->timers)
    {
        if (timer.thread != self)
            continue;
        const int32_t left = std::max(static_cast<int32_t>(timer.due - now), 0);
        if (nearest < 0 || left < nearest)
            nearest = left;
    }
    return nearest;
}

void Platform::WaitForWork(int32_t timeout)
{
    pollfd descriptors[2];
    nfds_t count = 0;
    {
        // Only the descriptor is fetched under the lock. Holding it during poll would block the
        // very threads that are to signal this one.
        Locked locked(m_state->lock);
        descriptors[count++] = pollfd{QueueOf(YGetCurrentThreadId()).eventDescriptor, POLLIN, 0};
    }
    const int backendDescriptor = m_backend->GetEventDescriptor();
    if (backendDescriptor >= 0)
        descriptors[count++] = pollfd{backendDescriptor, POLLIN, 0};
    // An interrupted wait only makes the caller look again.
    poll(descriptors, count, timeout);
}

// Gives an outside event loop the descriptors WaitForWork polls. They remain owned by the queue
// and the backend, so the caller must not close them.
std::vector<int> Platform::GetWaitDescriptors()
{
    std::vector<int> descriptors;
    {
        Locked locked(m_state->lock);
        descriptors.push_back(QueueOf(YGetCurrentThreadId()).eventDescriptor);
    }
    const int backendDescriptor = m_backend->GetEventDescriptor();
    if (backendDescriptor >= 0)
        descriptors.push_back(backendDescriptor);
    return descriptors;
}

// TakeWake may have emptied the descriptor while messages remain. This makes it readable again, so
// that a wait on GetWaitDescriptors does not sleep over them. RetrieveMessage takes the lock a
// second time, so the lock must be re-entrant.
bool Platform::KeepAwakeWhileWorkWaits()
{
    Locked locked(m_state->lock);
    Message waiting;
    if (!RetrieveMessage(waiting, false))
        return false;
    Signal(QueueOf(YGetCurrentThreadId()));
    return true;
}

// --- Timers ---

bool Platform::SetTimer(WindowHandle window, uintptr_t id, uint32_t interval)
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    if (found == nullptr || found->destroying)
        return false;
    interval = std::clamp(interval, TIMER_MINIMUM, TIMER_MAXIMUM);
    // The same window and id find the existing timer, which starts afresh with the new interval.
    Timer& timer = m_state->timers[{window.id, id}];
    timer.interval = interval;
    timer.due = m_backend->GetTickCount() + interval;
    timer.thread = found->thread;
    // A blocked GetMessage waits for the nearest timer; this one may be nearer.
    Signal(QueueOf(found->thread));
    return true;
}

bool Platform::KillTimer(WindowHandle window, uintptr_t id)
{
    Locked locked(m_state->lock);
    return m_state->timers.erase({window.id, id}) != 0;
}

// --- Painting ---

bool Platform::InvalidateRect(WindowHandle window, const Rect* area, bool erase)
{
    Locked locked(m_state->lock);
    Window* found = FindOwn(window);
    if (found == nullptr)
        return false;
    const Rect client = found->ClientRect();
    // A null area means the whole client area. A part outside the window is cut off, and if
    // nothing is left the call succeeds without a repaint or a change to the erase flag.
    const Rect invalid = area != nullptr ? area->Intersect(client) : client;
    if (invalid.IsEmpty())
        return true;
    found->update = found->update.Union(invalid);
    // An erase request stays until BeginPaint, even if later calls do not ask for one.
    found->erase = found->erase || erase;
    Signal(QueueOf(found->thread));
    return true;
}

bool Platform::GetUpdateRect(WindowHandle window, Rect& area) const
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    if (found == nullptr)
    {
        area = Rect();
        return false;
    }
    area = found->update;
    return !area.IsEmpty();
}

// Takes the update area and the erase request and clears both before any painting, so that
// whatever is invalidated while painting gives a new WM_PAINT instead of being lost.
bool Platform::BeginPaint(WindowHandle window, PaintInfo& paint)
{
    bool erase;
    {
        Locked locked(m_state->lock);
        Window* found = FindOwn(window);
        if (found == nullptr)
            return false;
        paint.area = found->update;
        erase = found->erase;
        found->update = Rect();
        found->erase = false;
    }
    // Sent after the lock is released, because it runs the window procedure.
    paint.erase = erase && SendMessage(window, WM_ERASEBKGND, 0, 0) == 0;
    return true;
}

bool Platform::EndPaint(WindowHandle window, const PaintInfo&)
{
    return IsWindow(window);
}

// Paints at once by sending WM_PAINT past the queue. True says only that the window exists, not
// that anything was painted.
bool Platform::UpdateWindow(WindowHandle window)
{
    bool paints;
    {
        Locked locked(m_state->lock);
        const Window* found = FindOwn(window);
        if (found == nullptr)
            return false;
        paints = !found->update.IsEmpty() && !found->iconic && IsShown(*found);
    }
    if (paints)
        SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

bool Platform::Present(WindowHandle window, const Rect& area, const PixelView& source)
{
    Locked locked(m_state->lock);
    const Window* found = FindOwn(window);
    if (found == nullptr || source.pixels == nullptr)
        return false;
    // Window and source share one coordinate origin, so the area is cut to both. For a 100x80
    // window and a 60x200 source, columns 10 to 119 and rows 0 to 99 become 10 to 59 and 0 to 79.
    const Rect shown = area.Intersect(found->ClientRect())
                           .Intersect(Rect::FromSize(0, 0, source.width, source.height));
    if (!shown.IsEmpty())
        m_backend->Present(window, shown, source);
    return true;
}

} // namespace ywin
