/*
 * Runs a caller's work on a worker thread while its window waits disabled, then hands the outcome
 * back on the GUI thread. The state sits in an object attached to the window under one tag, so
 * whatever removes the attachment (the end of the work, Cancel, YCancelAside) deletes the object,
 * and the destructor does the cancelling. Worker and object share a reference-counted block
 * guarded by one mutex. The worker reaches the object's two events only under that mutex and only
 * while the work is not marked abandoned; the posted events bring progress and the end to the GUI
 * side.
 */
#include "gui/dialogs/YRunAside.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/YDebugLog.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YEventTarget.h"
#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/dialogs/YProgressWindow.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YNetworkCancel.h"

namespace
{
// The one work a window runs aside, attached to the window so that it ends with it.
constexpr uint32_t AsideWorkTag = YAttachmentTag("ASWK");

// Good for one run: Start is called once, after the object is attached. The run ends either in
// OnFinished, which calls done, or by deletion alone, which drops done uncalled.
class AsideWork : public YEventTarget
{
public:
    // Both handlers are connected before a thread exists, so the worker cannot post an event that
    // nobody handles.
    AsideWork(YControl& window, std::function<void(std::exception_ptr)> done)
        : m_window(window), m_windowAlive(window.GetLivenessToken()), m_done(std::move(done))
    {
        m_finished.AddHandler(this, &AsideWork::OnFinished);
        m_progressed.AddHandler(this, &AsideWork::OnProgressed);
    }

    // Cancels the work and lets go of it; the worker is waited for only a short time.
    ~AsideWork() override
    {
        {
            // Waits out a worker that is just posting; one that takes the mutex later sees the
            // flag and leaves the events alone, which are about to be destroyed.
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->abandoned = true;
        }
        // The window becomes usable again before the wait below, not after it. Following
        // OnFinished this second Restore finds nothing left to undo.
        m_shared->cancel.Cancel();
        Restore();
        // Not joinable when OnFinished has already joined the thread or when Start never ran.
        if (!m_thread.joinable())
            return;
        // The wait gives up the mutex while it sleeps, which the worker needs to report its end.
        // The predicate also covers a worker that ended before the wait began, whose signal would
        // otherwise be missed.
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        const bool ended =
            m_shared->endedSignal.wait_for(lock, std::chrono::milliseconds(YAsideWorkJoinBound),
                                           [this] { return m_shared->ended; });
        lock.unlock();
        if (ended)
            m_thread.join();
        else
        {
            // A worker held where no cancellation reaches (a name lookup) ends on its own
            // with what it owns; nothing of this object is left for it to touch.
            YDebugLog(YString::FromLiteral("YRunAside: a worker did not end in time"));
            // Destroying a std::thread that is still joinable terminates the program. The worker's
            // own shared pointer keeps the mutex and flags alive until it leaves.
            m_thread.detach();
        }
    }

    void Start(std::function<void(YAsideProgress&)> work, const YString& progressText,
               int32_t steps)
    {
        // The windows are collected before the waiting window is created, so that one is not
        // disabled along with them and its Cancel stays usable.
        YControl* root = m_window.GetRoot();
        Disable(root);
        for (YWindow* owned : root->GetOwnedWindows())
            Disable(owned);
        if (YWindows* windows = YWindows::GetGlobal())
        {
            // Kept so that Restore puts back a cursor someone else had forced rather than simply
            // clearing it.
            m_previousCursor = windows->GetForcedCursor();
            windows->SetForcedCursor(YStdCursorWait);
            m_cursorForced = true;
        }
        const YString text = progressText.IsEmpty()
                                 ? YTranslate(YString::FromLiteral("Please wait..."))
                                 : progressText;
        try
        {
            m_progress = std::make_unique<YProgressWindow>(YContent::FromText(text, 24), &m_window,
                                                           0, steps, 0, true, 1, YString());
            m_progress->onCancelled = [this] { Cancel(); };
            m_progress->ShowModeless(&m_window);
        }
        catch (const YException&)
        {
            // The work matters more than its display: without a waiting window it still runs, and
            // OnProgressed discards what it takes.
            m_progress.reset();
        }
        // The worker captures the shared block and the event addresses, not this object, because
        // it may outlive the object. The addresses hold only as long as abandoned is false under
        // the mutex.
        std::shared_ptr<Shared> shared = m_shared;
        YEvent<YOnNotifyParams>* finished = &m_finished;
        YEvent<YOnNotifyParams>* progressed = &m_progressed;
        m_thread = std::thread(
            [shared, finished, progressed, work = std::move(work)]
            {
                std::exception_ptr failure;
                try
                {
                    const YNetworkCancel::Scope scope(shared->cancel);
                    WorkerProgress progress(*shared, *progressed);
                    work(progress);
                }
                catch (...)
                {
                    // An exception leaving a thread function would terminate the program, so every
                    // kind is caught here and carried to done.
                    failure = std::current_exception();
                }
                // Failure and end are published in one locked step, so whoever sees the end also
                // finds its failure.
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->failure = failure;
                shared->ended = true;
                shared->endedSignal.notify_all();
                // The event goes with the object, which marks the work abandoned first.
                if (!shared->abandoned)
                {
                    // Posted with the mutex still held: the destructor needs it to mark the work
                    // abandoned, so the event cannot be destroyed during the call.
                    finished->Post(&YEventProcessor::GetGlobal(), YOnNotifyParams{});
                    YWindows::SetEventsPending();
                }
            });
    }

private:
    // Owned jointly by the object and the worker; the last to let go frees it. All fields except
    // cancel are read and written under the mutex.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable endedSignal;
        bool ended = false;
        bool abandoned = false;
        std::exception_ptr failure;
        YNetworkCancel cancel;
        // What the work told of its progress since the GUI thread last took it.
        YString text;
        bool textChanged = false;
        int32_t steps = 0;
        // True from a post until OnProgressed takes the values, so a busy worker has at most one
        // progress call queued.
        bool progressPosted = false;
    };

    // Keeps what the worker tells and posts one call at a time to show it.
    class WorkerProgress : public YAsideProgress
    {
    public:
        WorkerProgress(Shared& shared, YEvent<YOnNotifyParams>& progressed)
            : m_shared(shared), m_progressed(progressed)
        {
        }
        // Only the latest text survives until the GUI thread takes it; earlier ones are
        // overwritten unseen.
        void SetText(const YString& text) override
        {
            const std::lock_guard<std::mutex> lock(m_shared.mutex);
            m_shared.text = text;
            m_shared.textChanged = true;
            PostHeld();
        }
        void AddProgress(int32_t steps) override
        {
            const std::lock_guard<std::mutex> lock(m_shared.mutex);
            // Steps add up instead: three calls of 2 before the next take become one advance of 6.
            m_shared.steps += steps;
            PostHeld();
        }

    private:
        // Under the shared lock: the event goes with the object once the work is abandoned.
        void PostHeld()
        {
            if (m_shared.abandoned || m_shared.progressPosted)
                return;
            m_shared.progressPosted = true;
            m_progressed.Post(&YEventProcessor::GetGlobal(), YOnNotifyParams{});
            YWindows::SetEventsPending();
        }

        Shared& m_shared;
        YEvent<YOnNotifyParams>& m_progressed;
    };

    // Records only controls that were enabled, so Restore does not enable one that was already
    // disabled before the run. The token guards against a control destroyed in the meantime.
    void Disable(YControl* control)
    {
        if (control != nullptr && control->Flags().Enabled())
        {
            control->Enable(false);
            m_disabled.emplace_back(control->GetLivenessToken(), control);
        }
    }

    // May run twice, from OnFinished and then from the destructor, so each part clears its own
    // state as it is undone.
    void Restore()
    {
        m_progress.reset();
        if (m_cursorForced)
        {
            m_cursorForced = false;
            if (YWindows* windows = YWindows::GetGlobal())
                windows->SetForcedCursor(m_previousCursor);
        }
        for (auto& [alive, control] : m_disabled)
        {
            if (alive.IsAlive())
                control->Enable(true);
        }
        m_disabled.clear();
    }

    // The user cancelled: the work ends without its answer.
    void Cancel()
    {
        // Removal deletes this object, so nothing may follow it here. The token is checked first
        // because m_window may refer to a window already gone.
        if (m_windowAlive.IsAlive())
            m_window.GetAttachments().Remove(AsideWorkTag);
    }

    void OnProgressed(const YOnNotifyParams&)
    {
        YString text;
        bool textChanged = false;
        int32_t steps = 0;
        {
            // Taking the values and clearing progressPosted under one lock loses no update: the
            // worker's next one is either in this take or posts a new call. The controls are
            // changed after the lock is released, so the worker is not held up by drawing.
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            text = m_shared->text;
            textChanged = m_shared->textChanged;
            steps = m_shared->steps;
            m_shared->textChanged = false;
            m_shared->steps = 0;
            m_shared->progressPosted = false;
        }
        if (m_progress == nullptr)
            return;
        if (textChanged)
            m_progress->SetLineContent(YContent::FromText(text, 24), 0);
        if (steps != 0)
            m_progress->AddProgress(steps);
    }

    void OnFinished(const YOnNotifyParams&)
    {
        std::exception_ptr failure;
        {
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            failure = m_shared->failure;
        }
        // The end is posted from the worker's last block, so this join is short, and it makes the
        // destructor skip its timed wait.
        m_thread.join();
        // Moved to a local because the member dies with this object before done is called. Calling
        // it last lets done start another work on the same window.
        const std::function<void(std::exception_ptr)> done = std::move(m_done);
        Restore();
        // Leaves the window, which deletes this object: nothing of it is touched afterwards.
        m_window.GetAttachments().Remove(AsideWorkTag);
        if (done)
            done(failure);
    }

    YControl& m_window;
    YLivenessToken m_windowAlive;
    std::function<void(std::exception_ptr)> m_done;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::thread m_thread;
    YEvent<YOnNotifyParams> m_finished;
    YEvent<YOnNotifyParams> m_progressed;
    std::unique_ptr<YProgressWindow> m_progress;
    std::vector<std::pair<YLivenessToken, YControl*>> m_disabled;
    // Meaningful only while m_cursorForced is true.
    int32_t m_previousCursor = -1;
    bool m_cursorForced = false;
};
} // namespace

void YRunAside(YControl* window, std::function<void()> work,
               std::function<void(std::exception_ptr failure)> done, const YString& progressText)
{
    // The wrapper ignores the progress object, so the bar of a single step is not advanced by the
    // work.
    YRunAside(
        window, [work = std::move(work)](YAsideProgress&) { work(); }, std::move(done),
        progressText, 1);
}

void YRunAside(YControl* window, std::function<void(YAsideProgress& progress)> work,
               std::function<void(std::exception_ptr failure)> done, const YString& progressText,
               int32_t steps)
{
    // The window must not be null. Attaching comes before Start, so a refused object has disabled
    // nothing and started no thread when it is deleted.
    auto* aside = new AsideWork(*window, std::move(done));
    // A work the window still ran is cancelled by its replacement.
    if (!window->GetAttachments().Attach(AsideWorkTag, aside, YAttachmentSlot::Owned))
    {
        delete aside;
        throw YException(YString::FromLiteral("The work could not be started."));
    }
    aside->Start(std::move(work), progressText, steps);
}

// Runs the destructor on the calling thread, so this can block up to YAsideWorkJoinBound for a
// slow worker.
void YCancelAside(YControl* window)
{
    if (window != nullptr)
        window->GetAttachments().Remove(AsideWorkTag);
}
