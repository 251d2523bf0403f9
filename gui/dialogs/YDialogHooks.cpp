#include "gui/dialogs/YDialogHooks.h"

#include "foundation/YContent.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/dialogs/YEditTextDialog.h"
#include "gui/files/YFileDialog.h"

namespace
{
// One line, vertically centred.
constexpr uint8_t OneLineText = 24;

void EnterValueText(const YControlValue::TextEntry& entry,
                    std::function<void(const YString& answer)> confirmed)
{
    YEditTextDialog::Execute(YContent(), entry.text, true, entry.owner, entry.caption, entry.filter,
                             false, std::move(confirmed));
}

void ShowEditError(YControl* over, const YString& message)
{
    YMessageDialogWindow::ShowError(YContent::FromText(message, OneLineText), over, YString());
}

void AskBeforeClosing(YControl* window, const YString& question,
                      std::function<void(bool yes)> then)
{
    YMessageDialogWindow::AskQuestion(YContent::FromText(question, OneLineText), window, true,
                                      YString(), std::move(then));
}
} // namespace

void YInstallDialogHooks() noexcept
{
    YControlValue::SetTextEntryHook(&EnterValueText);
    YEdit::SetErrorHook(&ShowEditError);
    YControl::SetQuestionHook(&AskBeforeClosing);
    YControl::SetDocumentationPathHook(&YFileDialog::AskDocumentationPath);
}
