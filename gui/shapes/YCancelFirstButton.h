#pragma once

#include <cstdint>

#include "gui/controls/YButton.h"

// The Cancel button of a window that puts the edited data back: the window's handler runs on
// the click itself, before the button's modal value ends the window. A modal caller may
// destroy the window as soon as its loop returns, and a posted click would then never run.
template <class Window> class YCancelFirstButton : public YButton
{
public:
    YCancelFirstButton(Window* window, void (Window::*handler)())
        : YButton(window, YString::FromLiteral("cancelbutton"), YStandardButton::Cancel),
          m_window(window), m_handler(handler)
    {
    }
    void Click(int32_t x, int32_t y) override
    {
        (m_window->*m_handler)();
        YButton::Click(x, y);
    }

private:
    Window* m_window;
    void (Window::*m_handler)();
};
