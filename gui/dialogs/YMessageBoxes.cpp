#include <memory>
#include <utility>

#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/dialogs/YForcedCursorSuspender.h"

namespace
{
YString CaptionOr(const YString& caption, const char* fallback)
{
    return caption.IsEmpty() ? YTranslate(YString::FromLiteral(fallback)) : caption;
}

void SetButton(YButton* button, const char* text, int32_t icon, int32_t modalValue)
{
    button->SetContent(YContent::FromTextAndStdIcon(YTranslate(YString::FromLiteral(text)), icon));
    button->SetModalValue(modalValue);
}
} // namespace

void YMessageDialogWindow::ShowBox(std::unique_ptr<YMessageDialogWindow> window, YControl* owner,
                                   YModalContinuation then)
{
    // The user's own cursors stand for as long as the box is up.
    auto suspender = std::make_shared<YForcedCursorSuspender>();
    ShowModalOnce(std::move(window), owner,
                  [suspender, then = std::move(then)](int32_t result)
                  {
                      if (then)
                          then(result);
                  });
}

YModalContinuation YMessageDialogWindow::ThenOf(std::function<void()> then)
{
    if (!then)
        return nullptr;
    return [then = std::move(then)](int32_t) { then(); };
}

void YMessageDialogWindow::ShowError(const YContent& text, YControl* owner, const YString& caption,
                                     std::function<void()> then)
{
    auto window = std::make_unique<YMessageDialogWindow>(
        owner, CaptionOr(caption, "Error"), text, YContent::FromStdBitmap(4, 0), 1, 0);
    SetButton(window->GetButton(0), "Close", 16, 1);
    ShowBox(std::move(window), owner, ThenOf(std::move(then)));
}

std::unique_ptr<YMessageDialogWindow> YMessageDialogWindow::MakeQuestion(const YContent& text,
                                                                         YControl* owner,
                                                                         bool yesDefault,
                                                                         const YString& caption)
{
    auto window = std::make_unique<YMessageDialogWindow>(owner, CaptionOr(caption, "Question"),
                                                         text, YContent::FromStdBitmap(3, 0), 2,
                                                         yesDefault ? 0 : 1);
    SetButton(window->GetButton(0), "Yes", 29, ResultYes);
    SetButton(window->GetButton(1), "No", 16, ResultNo);
    window->Flags().SetCloseOnEscape(false);
    return window;
}

void YMessageDialogWindow::AskQuestion(const YContent& text, YControl* owner, bool yesDefault,
                                       const YString& caption, std::function<void(bool yes)> then)
{
    ShowBox(MakeQuestion(text, owner, yesDefault, caption), owner,
            [then = std::move(then)](int32_t result) { then(result == ResultYes); });
}
