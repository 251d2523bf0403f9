#pragma once

#include <cstdint>

// Lets the controls show their own cursors while it lives: the forced cursor of the
// window manager (a long operation's wait cursor) is cleared on construction and put
// back on destruction, also when an exception passes, and the cursor under the pointer
// follows at once both times. Nothing without a window manager.
class YForcedCursorSuspender
{
public:
    YForcedCursorSuspender();
    ~YForcedCursorSuspender();
    YForcedCursorSuspender(const YForcedCursorSuspender&) = delete;
    YForcedCursorSuspender& operator=(const YForcedCursorSuspender&) = delete;

    int32_t GetSavedCursor() const noexcept { return m_saved; }

private:
    int32_t m_saved = -1;
};
