#pragma once

#include <functional>
#include <string>

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/windowsystem/YWindowSystemNative.h"
#include "platform/YWinConstants.h"
#include "platform/headless/YWinHeadlessBackend.h"

// What a test gives to type into a value control's text entry: its backend and window
// system, how it posts a call to the loop that runs next (a dialog's), and how it runs
// everything pending.
struct TextEntryInput
{
    ywin::HeadlessBackend* backend;
    YWindowSystemNative* system;
    std::function<void(std::function<void()>)> later;
    std::function<void()> run;
};

// A user's text entry at a screen point of a value control: the release of a shift-click
// opens the dialog; inside its loop the edit is cleared, the text typed and OK clicked.
// True when the dialog opened.
inline bool TypeIntoTextEntry(const TextEntryInput& in, YPoint at, const std::string& text)
{
    bool opened = false;
    in.backend->Advance(1000);
    in.backend->KeyDown(ywin::VK_SHIFT);
    in.backend->MouseMove(at);
    in.backend->ButtonDown(ywin::Button::Left);
    in.run();
    in.later(
        [&]
        {
            auto* dialog = dynamic_cast<YEditTextDialog*>(in.system->GetForegroundControl());
            if (dialog == nullptr)
                return;
            opened = true;
            in.backend->KeyUp(ywin::VK_SHIFT);
            // Backspace over the offered text, which is selected.
            for (int32_t i = 0; i < 40; ++i)
            {
                in.backend->KeyDown(ywin::VK_BACK);
                in.backend->KeyUp(ywin::VK_BACK);
            }
            for (char c : text)
                in.backend->Char(static_cast<char16_t>(c));
            YButton& ok = *dialog->GetOkButton();
            const YPoint origin = ok.GetScreenOrigin();
            const YSize size = ok.GetCurrentSize();
            in.backend->Advance(1000);
            in.backend->MouseMove(YPoint{origin.x + size.width / 2, origin.y + size.height / 2});
            in.backend->ButtonDown(ywin::Button::Left);
            in.backend->ButtonUp(ywin::Button::Left);
        });
    in.backend->MouseMove(at);
    in.backend->ButtonUp(ywin::Button::Left);
    in.run();
    in.backend->KeyUp(ywin::VK_SHIFT);
    in.run();
    return opened;
}
