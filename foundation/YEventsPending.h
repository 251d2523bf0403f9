#pragma once

// The window-system manager's "events pending" flag. Code that posts to the global event
// processor from a thread other than the GUI thread sets it; the window system's force-execute
// thread looks at it every 10 ms, clears it and wakes the GUI thread, which then runs the
// processor. Posts made on the GUI thread need no flag. Setting it never blocks or allocates,
// so the audio thread may set it.
void YSetEventsPending() noexcept;
// Answers whether the flag was set and clears it.
bool YTakeEventsPending() noexcept;
