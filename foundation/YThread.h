#pragma once

#include <cstdint>
#include <memory>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YNameTable.h"
#include "foundation/YObject.h"
#include "foundation/YSynchronizer.h"

class YEventProcessor;

// A system thread run by the framework's conventions: it is created suspended, given a
// priority and then started; its body polls the stop flag and sleeps on the wake-up
// semaphore between passes; the end of each run may be posted to a processor.
//
// A thread is never killed. Every concrete thread class calls RequestStop and Wait at the
// start of its own destructor, while the members its body uses still exist.
class YThread : public YObject
{
public:
    // The seven priority levels, as indices of the priority table.
    enum Priority : int32_t
    {
        Idle = 0,
        Lowest = 1,
        Low = 2,
        Normal = 3,
        High = 4,
        Highest = 5,
        Critical = 6,
    };
    static constexpr uint32_t Infinite = 0xFFFFFFFF;
    // While the library is being unloaded a wait lasts at most this long; the bodies look at
    // their stop flag at least every 100 ms.
    static constexpr uint32_t UnloadWaitLimit = 1000;

    YThread();
    // The thread must have been stopped and waited for by the concrete class.
    ~YThread() override;
    YThread(const YThread&) = delete;
    YThread& operator=(const YThread&) = delete;

    // Creates the system thread, held before its body, when none exists. Throws "Could not
    // create system thread.".
    void Create();
    // Creates the thread if needed and gives it the priority. Raising a priority needs
    // privileges the process rarely has; it then keeps its priority. Throws "Could not set
    // thread priority." for any other failure.
    void SetPriority(int32_t priority);
    // Clears the stop flag, creates the thread if needed and lets its body run.
    void Start();
    // Sets the stop flag and wakes the body once.
    void RequestStop();
    // Waits for the thread to end: true when it has ended (the object can then be started
    // again), false when the timeout ran out first. Called on the thread itself, it lets the
    // thread go on by itself and answers true.
    bool Wait(uint32_t timeout = Infinite);

    bool IsStopRequested();
    // The result of the last body run; -2 when there is none.
    int32_t GetResult() const noexcept { return m_result; }

    // The object deletes itself on its own thread once its body has returned. Such a thread
    // must not be waited for after that.
    void SetAutoDelete(bool autoDelete) noexcept { m_autoDelete = autoDelete; }
    // With 0 a wake-up persists: a body that was woken signals the semaphore again.
    void SetAutoReset(int32_t autoReset) noexcept { m_autoReset = autoReset; }
    // The processor that the end of each body run is posted to; null for none.
    void SetEndProcessor(YEventProcessor* processor) noexcept { m_endProcessor = processor; }
    YEvent<YOnThreadNotifyParams>& GetEndEvent() noexcept { return m_endEvent; }

protected:
    // The body: returns its result.
    virtual int32_t Thread() = 0;
    // Called after every body run.
    virtual void OnThreadEnd();

    // Sleeps up to the timeout on the wake-up semaphore; answers whether it was woken.
    bool WaitWakeUp(uint32_t timeout);

private:
    struct Handle;
    static void Procedure(YThread* thread, std::shared_ptr<Handle> handle);
    int32_t Run();
    void Forget();

    std::shared_ptr<Handle> m_handle;
    int32_t m_result = -2;
    bool m_autoDelete = false;
    bool m_stop = false; // under m_threadLock
    YLock m_threadLock;
    YSemaphore m_wake;
    int32_t m_autoReset = 1;
    YMutex m_terminateMutex; // orders creation, start, waiting and destruction
    YEventProcessor* m_endProcessor = nullptr;
    YEvent<YOnThreadNotifyParams> m_endEvent;
};

// The priorities by name, as settings and control descriptions store them.
extern const YNameTable YThreadPriorityNames;
// An empty text, or one that is no name, gives 0 (Idle).
int32_t YParseThreadPriority(const YString& text);
// clang-format off
template <> struct YEnumNames<YThread::Priority>
    : YEnumNamesOf<YThreadPriorityNames, YParseThreadPriority, 7> {};
// clang-format on

// Suspends the calling thread for that many milliseconds.
void YSleep(uint32_t milliseconds);
