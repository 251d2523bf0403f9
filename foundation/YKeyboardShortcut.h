#pragma once

#include <cstdint>

#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YHandler.h"

// The command a shortcut stands for, handed to its handler in the record.
struct YShortcutCommand
{
    uint32_t type = 0;
    uint64_t value = 0;
};

// A key event offered to a control's keyboard shortcuts.
struct YOnKeyboardShortcutParams : YEventParams
{
    uint32_t keyCode = 0;
    // Only the low byte is used; the three lowest bits are cleared before matching.
    uint32_t modifiers = 0;
    int32_t x = 0;
    int32_t y = 0;
    // 1 for the key-down events that controls post.
    uint8_t keyDown = 0;
    // The command of the matching shortcut, filled in before its handler is called.
    YShortcutCommand command;
};

// A handler entry that is called only for its key: the key code and key-down flag must match,
// and the modifiers must equal the mask, or, with `minimum` set, hold at least its bits.
struct YKeyboardShortcut
{
    uint32_t keyCode = 0;
    uint8_t modifierMask = 0;
    uint8_t minimum = 0;
    uint8_t keyDown = 0;
    YShortcutCommand command;
    YEventTarget* target = nullptr;
    YHandlerMethod method;
    YHandlerInvoker invoker = nullptr;

    static void PrepareRecord(YOnKeyboardShortcutParams& record) noexcept
    {
        record.modifiers &= ~uint32_t{7};
    }
    // Matches the record and, when it does, gives it this shortcut's command.
    bool Accepts(YOnKeyboardShortcutParams& record) const noexcept
    {
        if (keyDown != record.keyDown || keyCode != record.keyCode)
            return false;
        const bool matched = minimum != 0 ? (record.modifiers & modifierMask) == modifierMask
                                          : record.modifiers == modifierMask;
        if (matched)
            record.command = command;
        return matched;
    }
};

// The keyboard-shortcut table of a control. The record's keyDown field is the phase the
// key is offered in, which an entry's keyDown must equal.
class YOnKeyboardShortcut : public YEvent<YOnKeyboardShortcutParams, YKeyboardShortcut>
{
public:
    // Whether a shortcut matches the key, the modifiers (button bits left out) and the phase.
    bool HasShortcut(const YOnKeyboardShortcutParams& record) const
    {
        YOnKeyboardShortcutParams copy = record;
        return AnyAccepts(copy);
    }
    // Whether a shortcut of either phase matches the key and the modifiers (button bits
    // left out): a key's release then belongs to that shortcut, whichever phase it fires in.
    bool HasShortcut(uint32_t keyCode, uint32_t modifiers) const
    {
        YOnKeyboardShortcutParams record;
        record.keyCode = keyCode;
        record.modifiers = modifiers;
        for (const uint8_t phase : {uint8_t{0}, uint8_t{1}})
        {
            record.keyDown = phase;
            if (HasShortcut(record))
                return true;
        }
        return false;
    }
    // Posts the record for the matching shortcuts' handlers when one matches; false, with
    // nothing posted, otherwise.
    bool PostShortcut(YEventProcessor* processor, const YOnKeyboardShortcutParams& record)
    {
        return HasShortcut(record) && Post(processor, record);
    }
};
