#pragma once

#include <cstdint>
#include <memory>

#include "foundation/YList.h"
#include "foundation/YObject.h"
#include "foundation/YSynchronizer.h"
#include "foundation/YThread.h"
#include "platform/YWinTypes.h"

class YControl;
class YModule;
class YStyle;
class YWindow;
class YWindowSystem;
class YWindowsModule;

// The one GUI manager of the library: the module, the default style, the window system, the
// list of top-level windows, and the GUI's two background threads: the force-execute thread,
// which wakes the GUI thread for calls posted from other threads, and the control
// invalidator thread (YControlInvalidatorThread). Everything reaches it through GetGlobal.
class YWindows : public YObject
{
public:
    // Wakes the GUI thread every 10 ms while calls posted from other threads wait.
    class YForceExecuteEventsThread : public YThread
    {
    public:
        ~YForceExecuteEventsThread() override;
        // One pass: when calls are pending, clears the flag and sends the force-execute
        // message through the owner's window system.
        void Pass();

        YWindows* owner = nullptr;

    protected:
        int32_t Thread() override;
    };

    // Period of the force-execute thread, ms.
    static constexpr uint32_t ForceExecutePeriod = 10;

    // Makes the default style of a manager built without one (the styles library registers
    // its textured style); null makes none.
    using DefaultStyleFactory = YStyle* (*)();
    static void SetDefaultStyleFactory(DefaultStyleFactory factory) noexcept;

    // Takes the style and the window system (each may be null: the style is then the
    // registered default style's, none without one, and the window system is the native one
    // over the environment's backend). The style loads its definition. The threads start unless
    // told not to (tests run their passes one by one). A failure destroys what was built and passes
    // the exception on.
    YWindows(YModule* module, YStyle* style, YWindowSystem* windowSystem, bool startThreads = true);
    // Stops the invalidator thread, then the force-execute thread, then deletes the style and
    // the window system. Calls still posted stay queued.
    ~YWindows() override;
    YWindows(const YWindows&) = delete;
    YWindows& operator=(const YWindows&) = delete;

    // The global manager, or null.
    static YWindows* GetGlobal() noexcept;
    // Creates the global manager unless one exists, and marks the module as its owner.
    static void CreateGlobal(YWindowsModule* module, YStyle* style, YWindowSystem* windowSystem);
    // Calls were posted to the global event processor from a thread other than the GUI
    // thread. Never blocks or allocates.
    static void SetEventsPending() noexcept;

    void StartThreads();

    YModule* GetModule() const noexcept { return m_module; }
    YStyle* GetDefaultStyle() const noexcept { return m_defaultStyle.get(); }
    YWindowSystem* GetWindowSystem() const noexcept { return m_windowSystem.get(); }
    YForceExecuteEventsThread& GetForceExecuteThread() noexcept { return m_forceExecuteThread; }

    // The top-level windows in creation order, kept by the windows' creation and destruction.
    void AddTopLevelWindow(YWindow* window);
    void RemoveTopLevelWindow(YWindow* window);
    bool IsTopLevelWindow(const YWindow* window);
    // A copy of the list, for walking it while windows come and go.
    YList<YWindow*> GetTopLevelWindows();
    // Lays out and repaints every top-level window whose style (its own, else the default
    // style) is the given one; null stands for the default style, and without one nothing
    // is done.
    void RefreshWindowsOfStyle(YStyle* style);
    // The native window of the first top-level window, which the force-execute message is
    // posted to; false when there is no top-level window. For any thread.
    bool GetForceExecuteTarget(ywin::WindowHandle& handle);

    // The cursor every control shows instead of its own; -1 for none. Setting it shows
    // the cursor of the foreground window at once.
    int32_t GetForcedCursor() const noexcept { return m_forcedCursor; }
    void SetForcedCursor(int32_t cursor);
    // The control under the pointer in the own foreground window, if there is one, shows
    // its cursor.
    void UpdateForegroundCursor();
    // The millisecond clock when a window was last hidden; 0 for none.
    uint64_t GetInputBlockTime() const noexcept { return m_inputBlockTime; }
    void SetInputBlockTime(uint64_t time) noexcept { m_inputBlockTime = time; }

    // The help page of a control (STML): the descriptions of its shown caption buttons and
    // the help texts of its visible, documented children, each paragraph after a
    // separator; a child documented as one section gives its own page instead. Empty when
    // the control has no help page.
    static YString BuildHelpPage(YControl* control);
    // Shows the help of the control in a modal window (mode 0: F1, 1: the Help caption
    // button); see gui/help/YContextHelp.cpp.
    void ShowContextHelp(int32_t mode, YControl* control);

private:
    void StopThreads();
    void UpdateForceExecuteTarget();

    YModule* m_module;
    std::unique_ptr<YStyle> m_defaultStyle;
    std::unique_ptr<YWindowSystem> m_windowSystem;
    // Guards the list and the target: the force-execute thread reads the target.
    YLock m_windowsLock;
    YList<YWindow*> m_topLevelWindows;
    ywin::WindowHandle m_forceExecuteTarget;
    int32_t m_forcedCursor = -1;
    uint64_t m_inputBlockTime = 0;
    YForceExecuteEventsThread m_forceExecuteThread;
};
