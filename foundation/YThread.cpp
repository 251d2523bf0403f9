#include "foundation/YThread.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "foundation/YUnloading.h"

// The system thread and what it shares with its object. The thread keeps its own reference,
// so the handle outlives an object that deletes itself.
struct YThread::Handle
{
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    pid_t id = 0;           // published by the thread before it waits at the gate
    bool open = false;      // the gate before the body
    bool abandoned = false; // the object went away before the gate opened
    bool ended = false;
};

namespace
{
const char* const s_threadPriorities[7] = {
    "Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical",
};

// Nice values of the levels above Idle, which uses the idle scheduling class instead.
constexpr int NiceValues[] = {19, 10, 5, 0, -5, -10, -15};

// Gives the thread the level's priority. A raise needs privileges; without them the thread
// keeps its priority, which only costs the system some responsiveness.
bool ApplyPriority(pid_t id, int32_t priority)
{
    sched_param parameters{};
    int result = 0;
    if (priority == YThread::Idle)
        result = sched_setscheduler(id, SCHED_IDLE, &parameters);
    else
    {
        if (sched_getscheduler(id) == SCHED_IDLE)
            result = sched_setscheduler(id, SCHED_OTHER, &parameters);
        if (result == 0)
            result = setpriority(PRIO_PROCESS, static_cast<id_t>(id), NiceValues[priority]);
    }
    if (result == 0)
        return true;
    if (errno == EPERM || errno == EACCES)
    {
        YDebugLog("YThread::SetPriority: the priority needs privileges; it is left as it was.");
        return true;
    }
    // A thread that has ended has no priority left to set.
    return errno == ESRCH;
}

} // namespace

YThread::YThread() = default;

YThread::~YThread()
{
    if (m_handle == nullptr)
        return;
    if (m_handle->id == gettid())
    {
        // An object deleting itself on its own thread: the thread ends by itself.
        m_handle->thread.detach();
        return;
    }
    bool ended;
    {
        std::lock_guard lock(m_handle->mutex);
        // A thread still held at its gate leaves without touching this object.
        if (!m_handle->open)
        {
            m_handle->abandoned = true;
            m_handle->open = true;
            m_handle->changed.notify_all();
        }
        ended = m_handle->ended || m_handle->abandoned;
    }
    // The concrete class stops and waits in its own destructor; only a thread that outlasted
    // the bounded wait of an unload can still run here.
    assert(ended || YIsUnloading());
    if (ended)
        m_handle->thread.join();
    else
        m_handle->thread.detach();
}

void YThread::Procedure(YThread* thread, std::shared_ptr<Handle> handle)
{
    bool abandoned;
    {
        std::unique_lock lock(handle->mutex);
        handle->id = gettid();
        handle->changed.notify_all();
        handle->changed.wait(lock, [&handle] { return handle->open; });
        abandoned = handle->abandoned;
    }
    if (!abandoned)
        thread->Run(); // may delete the object
    std::lock_guard lock(handle->mutex);
    handle->ended = true;
    handle->changed.notify_all();
}

int32_t YThread::Run()
{
    int32_t result = -1;
    YRunGuarded("YThreadProc",
                [&]
                {
                    if (IsStopRequested())
                    {
                        result = 0;
                        return;
                    }
                    int32_t ran;
                    try
                    {
                        ran = Thread();
                        m_result = ran;
                    }
                    catch (const YException&)
                    {
                        ran = -1;
                    }
                    OnThreadEnd();
                    if (m_endProcessor != nullptr)
                    {
                        YOnThreadNotifyParams record;
                        record.sender = this;
                        m_endEvent.Post(m_endProcessor, record);
                        m_endProcessor->NotifyPosted();
                    }
                    if (m_autoDelete)
                        delete this;
                    result = ran;
                });
    return result;
}

void YThread::OnThreadEnd()
{
}

void YThread::Create()
{
    YSynchronizerLocker locker(m_terminateMutex);
    if (m_handle != nullptr)
        return;
    auto handle = std::make_shared<Handle>();
    try
    {
        handle->thread = std::thread(&YThread::Procedure, this, handle);
    }
    catch (const std::system_error&)
    {
        throw YException(YTranslate("Could not create system thread."));
    }
    {
        std::unique_lock lock(handle->mutex);
        handle->changed.wait(lock, [&handle] { return handle->id != 0; });
    }
    m_handle = std::move(handle);
}

void YThread::SetPriority(int32_t priority)
{
    YSynchronizerLocker locker(m_terminateMutex);
    Create();
    if (priority < Idle || priority > Critical || !ApplyPriority(m_handle->id, priority))
        throw YException(YTranslate("Could not set thread priority."));
}

void YThread::Start()
{
    YSynchronizerLocker locker(m_terminateMutex);
    {
        YSynchronizerLocker stopLocker(m_threadLock);
        m_stop = false;
    }
    Create();
    std::lock_guard lock(m_handle->mutex);
    m_handle->open = true;
    m_handle->changed.notify_all();
}

void YThread::RequestStop()
{
    {
        YSynchronizerLocker locker(m_threadLock);
        m_stop = true;
    }
    m_wake.Release();
}

bool YThread::IsStopRequested()
{
    YSynchronizerLocker locker(m_threadLock);
    return m_stop;
}

bool YThread::WaitWakeUp(uint32_t timeout)
{
    const bool woken = m_wake.Acquire(timeout) == 0;
    if (woken && m_autoReset == 0)
        m_wake.Release();
    return woken;
}

bool YThread::Wait(uint32_t timeout)
{
    std::shared_ptr<Handle> handle;
    bool deletesItself;
    {
        YSynchronizerLocker locker(m_terminateMutex);
        if (m_handle == nullptr)
            return true;
        if (m_handle->id == gettid())
        {
            // A thread cannot wait for itself: it goes on and ends by itself.
            m_handle->thread.detach();
            Forget();
            return true;
        }
        handle = m_handle;
        deletesItself = m_autoDelete;
    }
    // A thread is never killed: during an unload it is asked to stop and given a bounded
    // time, and the library stays mapped for any thread that outlasts it.
    if (YIsUnloading())
    {
        RequestStop();
        timeout = std::min(timeout, UnloadWaitLimit);
    }
    const bool stop = IsStopRequested();
    {
        std::unique_lock lock(handle->mutex);
        // A thread that was never started and is asked to stop ends without its body.
        if (stop && !handle->open)
        {
            handle->open = true;
            handle->changed.notify_all();
        }
        auto ended = [&handle] { return handle->ended; };
        if (timeout == Infinite)
            handle->changed.wait(lock, ended);
        else if (!handle->changed.wait_for(lock, std::chrono::milliseconds(timeout), ended))
            return false;
    }
    // An object that deletes itself is gone by now.
    if (deletesItself)
        return true;
    YSynchronizerLocker locker(m_terminateMutex);
    if (handle->thread.joinable())
        handle->thread.join();
    if (m_handle == handle)
        Forget();
    return true;
}

void YThread::Forget()
{
    m_handle.reset();
    m_result = -2;
    YSynchronizerLocker locker(m_threadLock);
    m_stop = false;
}

void YSleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

const YNameTable YThreadPriorityNames = YNameTable::Of(s_threadPriorities);

int32_t YParseThreadPriority(const YString& text)
{
    return YParseName<s_threadPriorities>(text);
}
