#pragma once

#include <functional>

#include "foundation/YString.h"

class YControl;

// The dialogs the folder and file commands of a file selector and the file dialog ask and
// report with: by default the text entry, the yes-or-no question (No the default), the
// error box and the information box over the owner. Each returns at once; an answer reaches
// its continuation only while the owner is there. Tests put scripted answers in their place.
struct YFileCommandDialogs
{
    // entered hears the user's text once the entry was confirmed; nothing when cancelled.
    void (*enterText)(YControl* owner, const YString& message, const YString& text,
                      std::function<void(const YString& entered)> entered);
    // yes runs once the user answered Yes; nothing on No.
    void (*confirm)(YControl* owner, const YString& question, std::function<void()> yes);
    void (*showError)(YControl* owner, const YString& message);
    void (*showMessage)(YControl* owner, const YString& message) = nullptr;

    static YFileCommandDialogs& Current() noexcept;
    // The standard dialogs again.
    static void Reset() noexcept;
};
