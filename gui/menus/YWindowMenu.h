#pragma once

#include "gui/controls/YWindow.h"

// A popup that behaves like a menu window but holds whatever controls its user puts
// into it (value popups, graph menus): topmost, without caption, activated by the
// mouse, closed with result 2 when it loses the focus while shown as a dialog, unless
// one of its own dialogs shows. Unlike a menu it stays resizable and sizes itself.
class YWindowMenu : public YWindow
{
public:
    explicit YWindowMenu(const YString& name);
};
