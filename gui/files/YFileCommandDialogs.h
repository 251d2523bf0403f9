#pragma once

#include "foundation/YString.h"

class YControl;

// The dialogs the folder and file commands of a file selector and the file dialog ask and
// report with: by default the text entry, the yes-or-no question (No the default), the
// error box and the information box over the owner. Tests put scripted answers in their
// place.
struct YFileCommandDialogs
{
    // The user's text, or false when the entry was cancelled.
    bool (*enterText)(YControl* owner, const YString& message, YString& text);
    bool (*confirm)(YControl* owner, const YString& question);
    void (*showError)(YControl* owner, const YString& message);
    void (*showMessage)(YControl* owner, const YString& message) = nullptr;

    static YFileCommandDialogs& Current() noexcept;
    // The standard dialogs again.
    static void Reset() noexcept;
};
