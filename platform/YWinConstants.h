#pragma once

#include <cstdint>

// The numbers of the window platform layer: messages, window and class styles, show and
// placement commands, mouse and key flags, virtual-key codes and the input flags of the
// GUI's events. They keep the values the GUI's window procedure and callers are written
// for, so a message number or key code means the same on every backend.
namespace ywin
{

// Messages.
constexpr uint32_t WM_NULL = 0;
constexpr uint32_t WM_CREATE = 1;
constexpr uint32_t WM_DESTROY = 2;
constexpr uint32_t WM_MOVE = 3;
constexpr uint32_t WM_SIZE = 5;
constexpr uint32_t WM_SETFOCUS = 7;
constexpr uint32_t WM_KILLFOCUS = 8;
constexpr uint32_t WM_PAINT = 15;
constexpr uint32_t WM_CLOSE = 16;
constexpr uint32_t WM_QUIT = 18;
constexpr uint32_t WM_ERASEBKGND = 20;
constexpr uint32_t WM_SHOWWINDOW = 24;
constexpr uint32_t WM_HELP = 83;
constexpr uint32_t WM_STYLECHANGING = 124;
constexpr uint32_t WM_STYLECHANGED = 125;
constexpr uint32_t WM_NCDESTROY = 130;
constexpr uint32_t WM_NCHITTEST = 132;
constexpr uint32_t WM_KEYDOWN = 256;
constexpr uint32_t WM_KEYUP = 257;
constexpr uint32_t WM_CHAR = 258;
constexpr uint32_t WM_SYSKEYDOWN = 260;
constexpr uint32_t WM_SYSKEYUP = 261;
constexpr uint32_t WM_SYSCHAR = 262;
constexpr uint32_t WM_SYSCOMMAND = 274;
constexpr uint32_t WM_TIMER = 275;
constexpr uint32_t WM_MOUSEMOVE = 512;
constexpr uint32_t WM_LBUTTONDOWN = 513;
constexpr uint32_t WM_LBUTTONUP = 514;
constexpr uint32_t WM_LBUTTONDBLCLK = 515;
constexpr uint32_t WM_RBUTTONDOWN = 516;
constexpr uint32_t WM_RBUTTONUP = 517;
constexpr uint32_t WM_RBUTTONDBLCLK = 518;
constexpr uint32_t WM_MBUTTONDOWN = 519;
constexpr uint32_t WM_MBUTTONUP = 520;
constexpr uint32_t WM_MBUTTONDBLCLK = 521;
constexpr uint32_t WM_MOUSEWHEEL = 522;
constexpr uint32_t WM_SIZING = 532;
constexpr uint32_t WM_CAPTURECHANGED = 533;
constexpr uint32_t WM_DROPFILES = 563;
constexpr uint32_t WM_MOUSELEAVE = 675;
// The first number a window class may use for messages of its own.
constexpr uint32_t WM_USER = 1024;

// WM_SIZE kinds (wParam).
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MINIMIZED = 1;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// WM_STYLECHANGING and WM_STYLECHANGED: wParam says which style, lParam points to a
// StyleChange.
constexpr intptr_t GWL_STYLE = -16;
constexpr intptr_t GWL_EXSTYLE = -20;
struct StyleChange
{
    uint32_t oldStyle = 0;
    uint32_t newStyle = 0;
};

// WM_NCHITTEST answer: the point is in the client area.
constexpr intptr_t HTCLIENT = 1;

// Window styles.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_MINIMIZE = 0x20000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;

// Extended window styles.
constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
constexpr uint32_t WS_EX_ACCEPTFILES = 0x00000010u;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080u;

// Class styles: repaint the whole window when its width or height changes, double clicks,
// drawing through the parent's context.
constexpr uint32_t CS_VREDRAW = 0x0001u;
constexpr uint32_t CS_HREDRAW = 0x0002u;
constexpr uint32_t CS_DBLCLKS = 0x0008u;
constexpr uint32_t CS_PARENTDC = 0x0080u;

// ShowWindow commands.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_RESTORE = 9;

// SetWindowPos flags.
constexpr uint32_t SWP_NOSIZE = 0x0001u;
constexpr uint32_t SWP_NOMOVE = 0x0002u;
constexpr uint32_t SWP_NOZORDER = 0x0004u;
constexpr uint32_t SWP_NOREDRAW = 0x0008u;
constexpr uint32_t SWP_NOACTIVATE = 0x0010u;

// Button and modifier flags in the wParam of mouse messages.
constexpr uintptr_t MK_LBUTTON = 0x0001u;
constexpr uintptr_t MK_RBUTTON = 0x0002u;
constexpr uintptr_t MK_SHIFT = 0x0004u;
constexpr uintptr_t MK_CONTROL = 0x0008u;
constexpr uintptr_t MK_MBUTTON = 0x0010u;

// Bits of the lParam of key messages above the repeat count (bits 0-15, always 1 here).
constexpr intptr_t KEY_ALT_DOWN = intptr_t{1} << 29;
constexpr intptr_t KEY_WAS_DOWN = intptr_t{1} << 30;
constexpr intptr_t KEY_RELEASED = intptr_t{1} << 31;

// Wheel deltas count 120 per notch.
constexpr int32_t WHEEL_DELTA = 120;

// Virtual-key codes. Digits and letters are their upper-case ASCII codes ('0' to '9',
// 'A' to 'Z').
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_PRINT = 0x2A;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_HELP = 0x2F;
constexpr uint32_t VK_NUMPAD0 = 0x60;
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SEPARATOR = 0x6C;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70;
constexpr uint32_t VK_F24 = 0x87;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// Key state is kept for codes below this.
constexpr uint32_t VK_COUNT = 256;

// The input flags of the GUI's events: buttons and modifiers held.
constexpr uint8_t INPUT_LEFT_BUTTON = 1;
constexpr uint8_t INPUT_MIDDLE_BUTTON = 2;
constexpr uint8_t INPUT_RIGHT_BUTTON = 4;
constexpr uint8_t INPUT_CTRL = 16;
constexpr uint8_t INPUT_ALT = 32;
constexpr uint8_t INPUT_SHIFT = 64;

// Timing of the layer: a second press of a button on a window whose class has CS_DBLCLKS
// is a double click when it comes at most DOUBLE_CLICK_TIME ms after the first and at most
// DOUBLE_CLICK_DISTANCE pixels away on each axis. Timer intervals are raised to
// TIMER_MINIMUM ms, as a busy timer would otherwise starve the queue.
constexpr uint32_t DOUBLE_CLICK_TIME = 500;
constexpr int32_t DOUBLE_CLICK_DISTANCE = 4;
constexpr uint32_t TIMER_MINIMUM = 10;
constexpr uint32_t TIMER_MAXIMUM = 0x7FFFFFFF;

} // namespace ywin
