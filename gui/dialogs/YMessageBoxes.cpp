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

void YMessageDialogWindow::ShowError(const YContent& text, YControl* owner, const YString& caption)
{
    YForcedCursorSuspender suspender;
    YMessageDialogWindow window(owner, CaptionOr(caption, "Error"), text,
                                YContent::FromStdBitmap(4, 0), 1, 0);
    SetButton(window.GetButton(0), "Close", 16, 1);
    window.ShowModal(KeepOwner);
}

bool YMessageDialogWindow::AskQuestion(const YContent& text, YControl* owner, bool yesDefault,
                                       const YString& caption)
{
    YForcedCursorSuspender suspender;
    YMessageDialogWindow window(owner, CaptionOr(caption, "Question"), text,
                                YContent::FromStdBitmap(3, 0), 2, yesDefault ? 0 : 1);
    SetButton(window.GetButton(0), "Yes", 29, ResultYes);
    SetButton(window.GetButton(1), "No", 16, ResultNo);
    window.Flags().SetCloseOnEscape(false);
    return window.ShowModal(KeepOwner) == ResultYes;
}
