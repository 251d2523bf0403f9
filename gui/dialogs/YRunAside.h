#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "foundation/YString.h"

class YControl;

// What a work running aside tells its waiting window, from the worker thread: the window's
// text and bar follow once the posted calls run.
class YAsideProgress
{
public:
    virtual ~YAsideProgress() = default;
    virtual void SetText(const YString& text) = 0;
    // Advances the bar by that many of the run's steps.
    virtual void AddProgress(int32_t steps) = 0;
};

// Starts the work on a worker thread and returns at once. Meanwhile the window's own window
// and the windows it owns are disabled, the wait cursor is forced and a waiting window with
// the progress text (a general one without) and Cancel shows over the window. Once the work
// has ended, done runs on the GUI thread from the posted calls (which the host's idle calls
// run) with the work's failure, null when it succeeded. A confirmed Cancel, or the window's
// end (the editor closing), cancels the work: its network waits end at once and done does not
// run; the window's end waits for the worker at most YAsideWorkJoinBound. The work may outlive
// the caller's data, so it takes what it needs by value.
void YRunAside(YControl* window, std::function<void()> work,
               std::function<void(std::exception_ptr failure)> done,
               const YString& progressText = YString());
// The same with a work that tells its progress, of steps in all, as it goes.
void YRunAside(YControl* window, std::function<void(YAsideProgress& progress)> work,
               std::function<void(std::exception_ptr failure)> done, const YString& progressText,
               int32_t steps);
inline constexpr int32_t YAsideWorkJoinBound = 3000; // milliseconds
// Cancels the work the window runs aside, as its end would; nothing without.
void YCancelAside(YControl* window);
