#pragma once

#include <functional>

#include "foundation/YCharFilter.h"
#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "gui/controls/YWindow.h"
#include "gui/dialogs/YForcedCursorSuspender.h"

class YButton;
class YEdit;
class YKeyboardControl;
class YStatic;

// The dialog that asks for a text: a prompt, an editor with an on-screen keyboard below it
// and the Ok (and Cancel) buttons. Single-line it runs modally with the text preselected;
// multi-line it is shown modeless and reports each confirmation through TextEntered. Neither
// waits for the user.
class YEditTextDialog : public YWindow
{
public:
    YEditTextDialog(YControl* parent, const YContent& prompt, const YString& text, bool withCancel,
                    const YString& caption, const YCharFilter::Interface* filter, bool password,
                    bool multiLine);

    // Shows a single-line dialog over the parent and returns at once; once the user ended it
    // with Ok, confirmed hears what the editor holds (exactly as typed); nothing otherwise,
    // nor when the parent went first. The user's own cursors stand while it shows.
    static void Execute(const YContent& prompt, const YString& text, bool withCancel,
                        YControl* parent, const YString& caption,
                        const YCharFilter::Interface* filter, bool password,
                        std::function<void(const YString& entered)> confirmed);
    // Shows a multi-line dialog modeless with the handler on TextEntered and returns it at
    // once; the caller owns it and deletes it.
    template <class Target>
    static YEditTextDialog*
    OpenMultiLine(const YContent& prompt, const YString& text, Target* target,
                  void (Target::*method)(const YOnStringParams&), bool withCancel, YControl* parent,
                  const YString& caption, const YCharFilter::Interface* filter, bool password)
    {
        YForcedCursorSuspender suspender;
        auto* dialog =
            new YEditTextDialog(parent, prompt, text, withCancel, caption, filter, password, true);
        dialog->TextEntered.AddHandler(target, method);
        dialog->ShowModeless(parent);
        return dialog;
    }

    // Raised with the dialog and the editor's text each time Ok closes a modeless dialog.
    YEvent<YOnStringParams> TextEntered;

    YEdit* GetEditor() const noexcept { return m_editor; }
    YStatic* GetInfo() const noexcept { return m_info; }
    YKeyboardControl* GetKeyboard() const noexcept { return m_keyboard; }
    YButton* GetOkButton() const noexcept { return m_ok; }
    YButton* GetCancelButton() const noexcept { return m_cancel; }

    void OnClose() override;

    // The password editors' character.
    static constexpr char16_t PasswordChar = u'\u25CF';

private:
    YStatic* m_info = nullptr;
    YEdit* m_editor = nullptr;
    YKeyboardControl* m_keyboard = nullptr;
    YButton* m_ok = nullptr;
    YButton* m_cancel = nullptr;
};
