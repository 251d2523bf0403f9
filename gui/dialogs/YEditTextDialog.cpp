#include "gui/dialogs/YEditTextDialog.h"

#include <functional>
#include <memory>

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKeyboardControl.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutClient.h"
#include "gui/layouts/YLayoutSide.h"

namespace
{
bool ShowsAnything(const YContent& content)
{
    if (content.IsNull())
        return false;
    const uint16_t shown =
        YContentData::HasImage | YContentData::HasDocument | YContentData::HasControl;
    return (content->flags & shown) != 0 || !content->text.IsEmpty();
}
} // namespace

YEditTextDialog::YEditTextDialog(YControl* parent, const YContent& prompt, const YString& text,
                                 bool withCancel, const YString& caption,
                                 const YCharFilter::Interface* filter, bool password,
                                 bool multiLine)
    : YWindow(YString::FromLiteral(multiLine ? "EditDialogMultiLine" : "EditDialog"))
{
    const YRectangle area = GetScreenWorkArea();
    const int32_t width = static_cast<int32_t>((int64_t{area.right} - area.left + 1) / 4);
    CreateWindow(parent, caption, 1, YPoint{0, 0}, YSize{width, 1}, 0);
    Flags().SetSaveSubControlState(false);
    Flags().SetAutoDetectMinimalSize(false);
    Flags().SetSizeSettled(false);
    if (caption.IsEmpty())
    {
        SetCaptionType(0);
        // Without a caption bar the dialog moves by a drag anywhere no control takes.
        Flags().SetSwallowPresses(false);
    }

    auto* buttons = new YLayoutBottom(this);
    const bool prompted = ShowsAnything(prompt);
    if (!multiLine)
    {
        if (prompted)
        {
            m_info = new YStatic(this, YString::FromLiteral("Info"), prompt);
            m_info->SetLayoutBorder(YPoint{5, 10});
            YTreeLocker lock(this, YERWLock::Write);
            SetClientControl(m_info);
        }
        m_editor = new YEdit(this, YString::FromLiteral("Editor"), text);
        m_editor->SetCharFilter(filter);
        m_editor->SetLayoutBorder(YPoint{5, 5});
        m_editor->SetSelection(0, INT32_MAX);
        if (password)
            m_editor->SetShowChar(PasswordChar);
        m_keyboard = m_editor->CreateKeyboard(this);
        (new YLayoutBottom(this))->AddControl(m_keyboard);
        (new YLayoutBottom(this))->AddControl(m_editor);
    }
    else
    {
        auto* column = new YLayoutVertical(this);
        if (prompted)
        {
            m_info = new YStatic(this, YString::FromLiteral("Info"), prompt);
            m_info->SetLayoutBorder(YPoint{5, 10});
            m_info->SetLayoutRatio(YPoint{m_info->GetLayoutRatio().x, 0});
            column->AddControl(m_info);
        }
        m_editor = new YMultiLineEdit(this, YString::FromLiteral("Editor"), text);
        m_editor->UpdateScrollBars();
        m_editor->SetLayoutRatio(YPoint{m_editor->GetLayoutRatio().x, 100});
        m_editor->SetCharFilter(filter);
        m_editor->SetLayoutBorder(YPoint{5, 5});
        m_editor->SetMinimalClientSize(YSize{200, 200});
        if (password)
            m_editor->SetShowChar(PasswordChar);
        column->AddControl(m_editor);
        m_keyboard = m_editor->CreateKeyboard(this);
        m_keyboard->SetLayoutRatio(YPoint{m_keyboard->GetLayoutRatio().x, 0});
        column->AddControl(m_keyboard);
    }

    m_ok = new YButton(this, YString::FromLiteral("Ok"), YContent::FromStdIcon(29, 0));
    m_ok->SetModalValue(1);
    m_ok->SetDefault();
    buttons->AddControl(m_ok);
    if (withCancel)
    {
        m_cancel = new YButton(this, YString::FromLiteral("Cancel"), YContent::FromStdIcon(28, 0));
        m_cancel->SetModalValue(2);
        buttons->AddControl(m_cancel);
    }
    m_editor->SetFocus();
}

void YEditTextDialog::Execute(const YContent& prompt, const YString& text, bool withCancel,
                              YControl* parent, const YString& caption,
                              const YCharFilter::Interface* filter, bool password,
                              std::function<void(const YString& entered)> confirmed)
{
    auto suspender = std::make_shared<YForcedCursorSuspender>();
    auto dialog = std::make_unique<YEditTextDialog>(parent, prompt, text, withCancel, caption,
                                                    filter, password, false);
    YEditTextDialog* shown = dialog.get();
    ShowModalOnce(std::move(dialog), parent,
                  [suspender, shown, confirmed = std::move(confirmed)](int32_t result)
                  {
                      if (result == 1 && confirmed)
                          confirmed(shown->m_editor->GetText());
                  });
}

void YEditTextDialog::OnClose()
{
    // A handler may delete the dialog (to open another one): nothing of it is touched then.
    const YLivenessToken alive = GetLivenessToken();
    YWindow::OnClose();
    if (!alive.IsAlive() || GetModalResult() != 1)
        return;
    YOnStringParams entered;
    entered.sender = this;
    entered.text = m_editor->GetText();
    TextEntered.Fire(entered);
}
