/*
 * Turns a key press or release from the host into the control events a window takes.
 * ProcessVSTKeyDown supplies the modifiers and the pointer position and runs the rest guarded,
 * YSendVSTKey decides which events go out and in what order, and the table gives the virtual key
 * when no character came. One nonzero answer is enough for the key to count as handled.
 */
#include "hosts/YVstKeys.h"

#include "foundation/YDebugLog.h"
#include "gui/controls/YControl.h"

uint32_t YVSTKeyCodeToVirtualKey(int32_t keyCode) noexcept
{
    switch (keyCode)
    {
    case 1:
        return 8;
    case 2:
        return 9;
    case 4:
    case 19:
        return 13;
    case 6:
        return 27;
    case 7:
        return 32;
    case 8:
    case 16:
        return 34;
    case 9:
        return 35;
    case 10:
        return 36;
    case 11:
        return 37;
    case 12:
        return 38;
    case 13:
        return 39;
    case 14:
        return 40;
    case 15:
        return 33;
    case 18:
        return 42;
    case 21:
        return 45;
    case 22:
        return 46;
    case 23:
        return 47;
    default:
        return 0;
    }
}

bool YSendVSTKey(int32_t key, int32_t keyCode, bool down, uint8_t modifiers, YPoint mouse,
                 const YVSTKeySink& send)
{
    constexpr uint8_t Shift = 64;
    YControlEvent event;
    event.x = mouse.x;
    event.y = mouse.y;
    event.modifiers = modifiers;
    bool handled = false;
    uint32_t vk = key == 0 ? YVSTKeyCodeToVirtualKey(keyCode) : static_cast<uint32_t>(keyCode);
    if (vk == 32 || key != 0)
    {
        // The event record holds a 16-bit unit: all of it goes.
        uint32_t c = vk == 32 ? 32u : static_cast<uint32_t>(key) & 0xFFFFu;
        if ((modifiers & Shift) != 0)
        {
            // Shift is applied as on a US keyboard: 'a' (97) becomes 'A' (65), and '2' picks index
            // 2 of the string, '@'.
            if (c >= 'a' && c <= 'z')
                c -= 'a' - 'A';
            else if (c >= '0' && c <= '9')
                c = static_cast<uint8_t>(")!@#$%^&*("[c - '0']);
        }
        if (down)
        {
            event.code = YControlEvent::Character;
            event.key = c;
            handled = send(event) != 0;
        }
        // Letters and digits go on to a key event under their upper-case code, so 'a' gives 65.
        // Other characters, the space among them, end here.
        if (c >= 'a' && c <= 'z')
            vk = c - ('a' - 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            vk = c;
        else
            return handled;
    }
    if (vk != 0)
    {
        event.code = down ? YControlEvent::KeyPress : YControlEvent::KeyRelease;
        event.key = vk;
        // The send stands first, so the key event goes out even when the character was already
        // handled.
        handled = (send(event) != 0) || handled;
    }
    return handled;
}

bool ProcessVSTKeyDown(int32_t key, int32_t keyCode, YControl* window, bool down)
{
    if (window == nullptr)
        return false;
    bool handled = false;
    YRunGuarded("ProcessVSTKeyDown",
                [&]
                {
                    // The mask 0x70 keeps the bits 16, 32 and 64 and drops the others.
                    YSendVSTKey(key, keyCode, down, window->GetModifierKeys() & 0x70,
                                window->GetMousePosition(),
                                [&](const YControlEvent& event)
                                {
                                    const int32_t answer = window->SendEvent(event);
                                    handled = handled || answer != 0;
                                    return answer;
                                });
                });
    return handled;
}
