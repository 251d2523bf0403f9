#pragma once

// Shows the wait cursor everywhere while a long operation runs on the GUI thread: from its
// construction every control shows cursor 1 ("wait"); its destruction, also when the
// operation throws, ends the forcing and the control under the pointer shows its own cursor
// again. Without a GUI manager it does nothing.
class YWaitCursor
{
public:
    YWaitCursor();
    ~YWaitCursor();
    YWaitCursor(const YWaitCursor&) = delete;
    YWaitCursor& operator=(const YWaitCursor&) = delete;
};
