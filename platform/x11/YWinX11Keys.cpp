/*
 * Turns X keysyms into virtual-key codes and, separately, into characters. For a key event, one of
 * its two keysyms is picked first and then looked up: letters and digits by arithmetic, the rest
 * in a constant table of ranges. No state is kept, and a keysym without an answer gives 0.
 */
#include "platform/x11/YWinX11Keys.h"

#include <X11/keysym.h>

#include "platform/YWinConstants.h"

namespace ywin
{

namespace
{

struct KeyRange
{
    unsigned long first; // keysyms first to first + count - 1
    uint32_t count;
    uint32_t virtualKey; // of the first
    uint32_t step;       // 1: the others follow in order; 0: all share it (left and right)
};

// Letters and digits are not in the table: they are their upper-case ASCII codes.
constexpr KeyRange Keys[] = {
    {XK_BackSpace, 1, VK_BACK, 0},
    {XK_Tab, 1, VK_TAB, 0},
    {XK_ISO_Left_Tab, 1, VK_TAB, 0},
    {XK_Return, 1, VK_RETURN, 0},
    {XK_KP_Enter, 1, VK_RETURN, 0},
    {XK_Shift_L, 2, VK_SHIFT, 0},
    {XK_Control_L, 2, VK_CONTROL, 0},
    {XK_Alt_L, 2, VK_MENU, 0},
    {XK_Meta_L, 2, VK_MENU, 0},
    {XK_Pause, 1, VK_PAUSE, 0},
    {XK_Caps_Lock, 1, VK_CAPITAL, 0},
    {XK_Escape, 1, VK_ESCAPE, 0},
    {XK_space, 1, VK_SPACE, 0},
    {XK_KP_Space, 1, VK_SPACE, 0},
    {XK_Prior, 1, VK_PRIOR, 0},
    {XK_Next, 1, VK_NEXT, 0},
    {XK_End, 1, VK_END, 0},
    {XK_Home, 1, VK_HOME, 0},
    {XK_Left, 4, VK_LEFT, 1}, // Left, Up, Right, Down
    {XK_Insert, 1, VK_INSERT, 0},
    {XK_Delete, 1, VK_DELETE, 0},
    {XK_Help, 1, VK_HELP, 0},
    // The keypad without Num Lock.
    {XK_KP_Home, 1, VK_HOME, 0},
    {XK_KP_Left, 4, VK_LEFT, 1},
    {XK_KP_Prior, 1, VK_PRIOR, 0},
    {XK_KP_Next, 1, VK_NEXT, 0},
    {XK_KP_End, 1, VK_END, 0},
    {XK_KP_Insert, 1, VK_INSERT, 0},
    {XK_KP_Delete, 1, VK_DELETE, 0},
    // The keypad with Num Lock, and its operators.
    {XK_KP_0, 10, VK_NUMPAD0, 1},
    {XK_KP_Multiply, 1, VK_MULTIPLY, 0},
    {XK_KP_Add, 1, VK_ADD, 0},
    {XK_KP_Separator, 1, VK_SEPARATOR, 0},
    {XK_KP_Subtract, 1, VK_SUBTRACT, 0},
    {XK_KP_Decimal, 1, VK_DECIMAL, 0},
    {XK_KP_Divide, 1, VK_DIVIDE, 0},
    {XK_F1, 24, VK_F1, 1},
    {XK_Num_Lock, 1, VK_NUMLOCK, 0},
    {XK_Scroll_Lock, 1, VK_SCROLL, 0},
};

bool IsKeypad(unsigned long keysym)
{
    return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

} // namespace

uint32_t VirtualKeyFromKeysym(unsigned long keysym)
{
    // Both cases of a letter share one code: XK_c is 2 past XK_a and gives 'A' + 2, 'C'.
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<uint32_t>(keysym - XK_a) + 'A';
    if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9))
        return static_cast<uint32_t>(keysym);
    // The first matching range wins. XK_KP_7 is 7 past XK_KP_0 and gives VK_NUMPAD0 + 7;
    // XK_Shift_R is 1 past XK_Shift_L, but step 0 keeps it VK_SHIFT.
    for (const KeyRange& range : Keys)
        if (keysym >= range.first && keysym - range.first < range.count)
            return range.virtualKey + range.step * static_cast<uint32_t>(keysym - range.first);
    return 0;
}

uint32_t VirtualKeyFromKeysyms(unsigned long unshifted, unsigned long shifted)
{
    // Both must be keypad keysyms for the modifiers to count: XK_KP_Home with XK_KP_7 gives
    // VK_NUMPAD7, while XK_1 with XK_exclam stays '1'.
    return VirtualKeyFromKeysym(IsKeypad(unshifted) && IsKeypad(shifted) ? shifted : unshifted);
}

char32_t CharacterFromKeysym(unsigned long keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);
    // The offset is taken off: 0x010020AC gives U+20AC. Lower values are refused, as Latin-1
    // characters have keysyms of their own.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        return static_cast<char32_t>(keysym - 0x01000000);
    return 0;
}

} // namespace ywin
