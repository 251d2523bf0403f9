#include "gui/windowsystem/YWindows.h"

#include <atomic>

#include "foundation/YDebugLog.h"
#include "foundation/YEventsPending.h"
#include "gui/YStyle.h"
#include "gui/controls/YWindow.h"
#include "gui/dialogs/YDialogHooks.h"
#include "gui/menus/YMenuPopups.h"
#include "gui/state/YControlState.h"
#include "gui/windowsystem/YControlInvalidator.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "services/YWindowsModule.h"

YWindows::YForceExecuteEventsThread::~YForceExecuteEventsThread()
{
    RequestStop();
    Wait();
}

void YWindows::YForceExecuteEventsThread::Pass()
{
    // Taking the flag clears it at once: a post made while the message goes out waits for
    // the next pass instead of being lost.
    if (!YTakeEventsPending())
        return;
    if (owner != nullptr && owner->GetWindowSystem() != nullptr)
        owner->GetWindowSystem()->SendForceExecuteEvents();
}

int32_t YWindows::YForceExecuteEventsThread::Thread()
{
    if (IsStopRequested())
        return 0;
    for (;;)
    {
        Pass();
        WaitWakeUp(ForceExecutePeriod);
        if (IsStopRequested())
            return 0;
    }
}

namespace
{
std::atomic<YWindows::DefaultStyleFactory> s_defaultStyleFactory{nullptr};
} // namespace

void YWindows::SetDefaultStyleFactory(DefaultStyleFactory factory) noexcept
{
    s_defaultStyleFactory.store(factory);
}

YWindows::YWindows(YModule* module, YStyle* style, YWindowSystem* windowSystem, bool startThreads)
    : m_module(module), m_defaultStyle(style), m_windowSystem(windowSystem)
{
    m_forceExecuteThread.owner = this;
    try
    {
        if (m_windowSystem == nullptr)
            m_windowSystem = std::make_unique<YWindowSystemNative>();
        m_windowSystem->RegisterWindowClass(this);
        if (m_defaultStyle == nullptr)
        {
            if (DefaultStyleFactory factory = s_defaultStyleFactory.load())
                m_defaultStyle.reset(factory());
        }
        if (m_defaultStyle != nullptr)
            m_defaultStyle->LoadDefinition(this);
        if (startThreads)
            StartThreads();
    }
    catch (...)
    {
        StopThreads();
        throw;
    }
}

YWindows::~YWindows()
{
    StopThreads();
    m_defaultStyle.reset();
    m_windowSystem.reset();
}

void YWindows::StopThreads()
{
    YRunGuarded("Destroying invalidator thread",
                []
                {
                    YControlInvalidatorThread& invalidator = YControlInvalidatorThread::GetGlobal();
                    invalidator.RequestStop();
                    invalidator.Wait();
                });
    YRunGuarded("Destroying force execute thread",
                [this]
                {
                    m_forceExecuteThread.RequestStop();
                    m_forceExecuteThread.Wait();
                });
}

YWindows* YWindows::GetGlobal() noexcept
{
    return static_cast<YWindows*>(YWindowsInstance.load());
}

void YWindows::CreateGlobal(YWindowsModule* module, YStyle* style, YWindowSystem* windowSystem)
{
    if (YWindowsInstance.load() != nullptr)
        return;
    YWindowsInstance.store(new YWindows(module, style, windowSystem));
    YInstallStateFiles();
    YInstallDialogHooks();
    YMenuPopups::Install();
    if (module != nullptr)
        module->ownsWindows = true;
}

void YWindows::SetEventsPending() noexcept
{
    YSetEventsPending();
}

void YWindows::StartThreads()
{
    YControlInvalidatorThread& invalidator = YControlInvalidatorThread::GetGlobal();
    invalidator.SetPriority(YThread::Idle);
    invalidator.Start();
    m_forceExecuteThread.SetPriority(YThread::Low);
    m_forceExecuteThread.Start();
    m_inputBlockTime = 0;
}

void YWindows::AddTopLevelWindow(YWindow* window)
{
    YSynchronizerLocker locker(m_windowsLock);
    m_topLevelWindows.Add(window);
    UpdateForceExecuteTarget();
}

void YWindows::RemoveTopLevelWindow(YWindow* window)
{
    YSynchronizerLocker locker(m_windowsLock);
    for (int32_t i = 0; i < m_topLevelWindows.Count(); ++i)
    {
        if (m_topLevelWindows[i] == window)
        {
            m_topLevelWindows.RemoveAt(i);
            break;
        }
    }
    UpdateForceExecuteTarget();
}

bool YWindows::IsTopLevelWindow(const YWindow* window)
{
    YSynchronizerLocker locker(m_windowsLock);
    for (const YWindow* listed : m_topLevelWindows)
        if (listed == window)
            return true;
    return false;
}

YList<YWindow*> YWindows::GetTopLevelWindows()
{
    YSynchronizerLocker locker(m_windowsLock);
    YList<YWindow*> copy;
    for (YWindow* window : m_topLevelWindows)
        copy.Add(window);
    return copy;
}

void YWindows::RefreshWindowsOfStyle(YStyle* style)
{
    if (style == nullptr)
        style = GetDefaultStyle();
    if (style == nullptr)
        return;
    const YList<YWindow*> windows = GetTopLevelWindows();
    for (YWindow* window : windows)
    {
        // A refresh of one window may close another.
        if (!IsTopLevelWindow(window))
            continue;
        YStyle* own = window->GetOwnStyle();
        if ((own != nullptr ? own : GetDefaultStyle()) != style)
            continue;
        YTreeLocker lock(window, YERWLock::Write);
        window->UpdateDisplay();
    }
}

void YWindows::UpdateForceExecuteTarget()
{
    // The handle is looked up here, on the GUI thread, so that the force-execute thread never
    // reads a window.
    m_forceExecuteTarget = m_topLevelWindows.IsEmpty() || m_windowSystem == nullptr
                               ? ywin::WindowHandle()
                               : m_windowSystem->GetWindowHandle(m_topLevelWindows[0]);
}

bool YWindows::GetForceExecuteTarget(ywin::WindowHandle& handle)
{
    YSynchronizerLocker locker(m_windowsLock);
    handle = m_forceExecuteTarget;
    return !m_topLevelWindows.IsEmpty();
}

void YWindows::SetForcedCursor(int32_t cursor)
{
    m_forcedCursor = cursor;
    UpdateForegroundCursor();
}

void YWindows::UpdateForegroundCursor()
{
    if (m_windowSystem == nullptr)
        return;
    if (YWindow* foreground = m_windowSystem->GetForegroundControl())
        foreground->UpdateMouseCursor();
}
