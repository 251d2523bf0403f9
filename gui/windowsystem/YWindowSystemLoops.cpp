#include "foundation/YDebugLog.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YNativeWindowDescriptor.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "gui/windowsystem/YWindows.h"
#include "platform/YWinConstants.h"

// The message pump, the modal loops, the force-execute message and the host's pump.

namespace
{

// A pass stops after this many messages, or after the eleventh paint, timer or
// force-execute message in a row.
constexpr int32_t PassLimit = 1024;
constexpr int32_t RunLimit = 10;

bool Repeats(uint32_t message)
{
    return message == ywin::WM_PAINT || message == ywin::WM_TIMER ||
           message == YWindowSystemNative::ForceExecuteMessage;
}

} // namespace

bool YWindowSystemNative::RunPostedCalls(const char* where)
{
    bool clean = true;
    // A call that throws has left the queue already: the run goes on with the next one.
    for (;;)
    {
        try
        {
            YEventProcessor::GetGlobal().ProcessPendingEvents();
            return clean;
        }
        catch (const YException&)
        {
            clean = false;
        }
        catch (const std::exception& exception)
        {
            YDebugLogSystemException(exception.what(), YString::FromLiteral(where));
        }
        catch (...)
        {
            YDebugLogSystemException(nullptr, YString::FromLiteral(where));
        }
    }
}

int32_t YWindowSystemNative::ProcessMessages()
{
    int32_t dispatched = 0;
    {
        YMessageLoopCounter guard(m_loopState, false);
        int32_t run = 0;
        ywin::Message message;
        // A message leaves the queue only to be dispatched in this pass.
        while (dispatched < PassLimit && run <= RunLimit && m_platform->PeekMessage(message, true))
        {
            m_platform->TranslateMessage(message);
            m_platform->DispatchMessage(message);
            ++dispatched;
            run = Repeats(message.message) ? run + 1 : 0;
        }
        // Looking at the queue quieted its descriptor: what a limit left must wake the
        // host's run loop again, or it waits there until something unrelated comes.
        if (dispatched == PassLimit || run > RunLimit)
            m_platform->KeepAwakeWhileWorkWaits();
    }
    RunPostedCalls("YWindowSystemNative::ProcessMessages");
    return dispatched;
}

int32_t YWindowSystemNative::GetLoopMessage(ywin::Message& message)
{
    const int32_t got = m_platform->GetMessage(message);
    if (got >= 0)
        return got;
    // Nothing will come any more: the loop ends as after the quit message.
    if (!m_lostDisplayReported.exchange(true))
        YDebugLog("YWindowSystemNative: the display is lost; message loops end.");
    return 0;
}

void YWindowSystemNative::DispatchInLoop(const ywin::Message& message, const char* where)
{
    m_platform->TranslateMessage(message);
    m_platform->DispatchMessage(message);
    RunPostedCalls(where);
}

uintptr_t YWindowSystemNative::ModalLoopOf(YWindow* window) noexcept
{
    const YNativeWindowDescriptor* native = YNativeWindowDescriptor::Find(window);
    return native != nullptr ? native->modalLoops : 0;
}

void YWindowSystemNative::PostEndModal(YWindow* window)
{
    if (YNativeWindowDescriptor* native = Native(window))
        m_platform->PostMessage(native->handle, EndModalMessage, native->modalLoops,
                                reinterpret_cast<intptr_t>(window));
}

int32_t YWindowSystemNative::RunModal(YWindow* window)
{
    // What the loop dispatches may destroy the window: the loop then ends without it.
    const YLivenessToken alive = window->GetLivenessToken();
    const uintptr_t loop = ModalLoopOf(window);
    struct Ended
    {
        YWindow* window;
        const YLivenessToken& alive;
        ~Ended()
        {
            if (!alive.IsAlive())
                return;
            if (YNativeWindowDescriptor* native = YNativeWindowDescriptor::Find(window))
                ++native->modalLoops;
        }
    } ended{window, alive};
    ywin::Message message;
    for (;;)
    {
        const int32_t got = GetLoopMessage(message);
        if (got == 0)
            return 0;
        if (!alive.IsAlive() || window->GetModalResult() != 0 ||
            (message.message == EndModalMessage &&
             message.lParam == reinterpret_cast<intptr_t>(window) && message.wParam == loop))
            return got;
        DispatchInLoop(message, "YWindowSystemNative::RunModal");
        if (!alive.IsAlive() || window->GetModalResult() != 0)
            return got;
    }
}

void YWindowSystemNative::EndModal(YWindow* window, int32_t result)
{
    if (window->GetModalResult() != 0)
    {
        YDebugLog("YWindowSystemNative::EndModal called more than once");
        return;
    }
    window->SetModalResult(result);
    PostEndModal(window);
}

int32_t YWindowSystemNative::RunModalLoop()
{
    YMessageLoopCounter guard(m_loopState, false);
    ywin::Message message;
    while (GetLoopMessage(message) != 0)
        DispatchInLoop(message, "YWindowSystemNative::RunModalLoop");
    return 0;
}

void YWindowSystemNative::SendForceExecuteEvents()
{
    YRunGuarded("YWindowSystemNative::SendForceExecuteEvents",
                [&]
                {
                    ywin::WindowHandle first;
                    if (m_owner != nullptr && m_owner->GetForceExecuteTarget(first) &&
                        m_platform->PostMessage(first, ForceExecuteMessage, 0, 0))
                        return;
                    // No window, or its native window went away: the thread's own loops
                    // and the host's pump still run the calls.
                    m_platform->PostThreadMessage(m_guiThread, ForceExecuteMessage, 0, 0);
                });
}

int32_t YWindowSystemNative::HostPump()
{
    int32_t dispatched = 0;
    YRunGuarded("YWindowSystemNative::HostPump", [&] { dispatched = ProcessMessages(); });
    if (GetLoopCount() == 0)
        RunPostedCalls("YWindowSystemNative::HostPump");
    return dispatched;
}
