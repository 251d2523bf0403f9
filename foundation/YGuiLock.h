#pragma once

#include <cstdint>
#include <functional>
#include <thread>

// The GUI lock: one per library, held by whichever host thread is running the GUI.
//
// Hosts do not agree on a GUI thread. Some open and idle each editor on a thread of their own
// and close effects from their main thread, so the windows, their window system, the GUI
// manager, the posted calls, the styles, the fonts and the display connection are reached from
// several host threads in turn. Every host entry that works the GUI takes this lock first, as
// its outermost scope; while it is held its holder is the GUI thread (YIsGUIThread), and no
// other thread runs GUI code. Windows keep the thread that made them for their messages and
// timers, and only that thread's pumps serve them; a thread that holds the lock may create,
// change and destroy any window, as the windows' own thread would.
//
// The lock is re-entrant: a host that calls back into the effect from inside a host call made
// by it finds the lock already held by its thread.

class YGuiLocker
{
public:
    // The waits of host entries, ms: an entry that needs an answer (a rectangle, an open
    // editor) fails after OpenWait; a close hands its work over after CloseWait (see
    // YRunWithGuiLock).
    static constexpr uint32_t OpenWait = 10000;
    static constexpr uint32_t CloseWait = 2000;

    // Takes the lock, waiting up to timeout ms (0 only tries).
    explicit YGuiLocker(uint32_t timeout);
    // Lets go; the outermost holder first runs the work handed over to it.
    ~YGuiLocker();
    YGuiLocker(const YGuiLocker&) = delete;
    YGuiLocker& operator=(const YGuiLocker&) = delete;

    bool Held() const noexcept { return m_held; }

private:
    bool m_held = false;
};

// The thread that holds the GUI lock; the empty id while none does.
std::thread::id YGuiLockHolder() noexcept;
bool YHoldsGuiLock() noexcept;

// Runs the work under the GUI lock: at once when the lock is had within the timeout, else it
// is handed to the thread that holds the lock, which runs it as it lets go (or, should that
// thread have let go meanwhile, to the next holder). Handing over is what keeps a closing
// thread from waiting for a holder that may itself be waiting for it (a host callback that
// waits for the host's main thread); the work runs where no frame of the holder's host call
// is left. True when the work ran here.
bool YRunWithGuiLock(std::function<void()> work, uint32_t timeout);

// The GUI thread, the thread that runs the global event processor and may touch windows: the
// holder of the GUI lock while it is held. Otherwise the thread the window system named when
// it was set up, until a host thread other than that one takes the lock: from then on threads
// take turns through the lock, and outside it no thread is the GUI thread (its work is
// posted). Before a thread is named, and after YClearGUIThread, any thread counts.
void YSetGUIThread();
void YClearGUIThread();
bool YIsGUIThread() noexcept;
