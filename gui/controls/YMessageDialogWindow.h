#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/YContent.h"
#include "gui/controls/YWindow.h"

class YButton;
class YLayoutBottom;
class YStatic;

// The small modal window that shows a message: an icon at the left, the wrapped text
// in the middle and a row of buttons along the bottom (at most 8; each ends the dialog
// with 1 until its caller says otherwise).
class YMessageDialogWindow : public YWindow
{
public:
    static constexpr int32_t MaxButtons = 8;

    // A window a quarter of the work area wide, owned by the owner. The text content is
    // made private and centred; a one-line text (flags 24) wraps (flags 8). The button
    // of the default index (when below the count) becomes the default button and takes
    // the focus.
    YMessageDialogWindow(YControl* owner, const YString& caption, const YContent& text,
                         const YContent& icon, int32_t buttonCount, int32_t defaultButton);

    // The boxes return at once and run over the owner until the user ends them; meanwhile
    // no cursor is forced. What comes after a box runs in then, once it has closed (and not
    // when the owner went first).
    // An information message with one confirming button; an empty caption shows
    // "Information".
    static void ShowMessage(const YContent& text, YControl* owner, const YString& caption,
                            std::function<void()> then = nullptr);
    // A failure with one "Close" button; an empty caption shows "Error".
    static void ShowError(const YContent& text, YControl* owner, const YString& caption,
                          std::function<void()> then = nullptr);
    // A yes-or-no question; then hears true only when "Yes" ended it (and nothing when the
    // owner went first). Yes or No is the default and focused button; Escape does not close
    // it. An empty caption shows "Question".
    static void AskQuestion(const YContent& text, YControl* owner, bool yesDefault,
                            const YString& caption, std::function<void(bool yes)> then);

    // The question's box, not shown yet.
    static std::unique_ptr<YMessageDialogWindow> MakeQuestion(const YContent& text,
                                                              YControl* owner, bool yesDefault,
                                                              const YString& caption);

    // Modal values of the question's buttons.
    static constexpr int32_t ResultYes = 3;
    static constexpr int32_t ResultNo = 4;

    YStatic* GetInfoStatic() const noexcept { return m_infoStatic; }
    YStatic* GetImageStatic() const noexcept { return m_imageStatic; }
    int32_t GetButtonCount() const noexcept { return m_buttonCount; }
    YButton* GetButton(int32_t index) const noexcept
    {
        return index >= 0 && index < m_buttonCount ? m_buttons[index] : nullptr;
    }
    YLayoutBottom* GetExtraLayout() const noexcept { return m_extraLayout; }

private:
    // Shows a box made for one showing over its owner.
    static void ShowBox(std::unique_ptr<YMessageDialogWindow> window, YControl* owner,
                        YModalContinuation then);
    // The continuation that runs then whatever the box's result; none without.
    static YModalContinuation ThenOf(std::function<void()> then);

    YStatic* m_infoStatic = nullptr;
    YStatic* m_imageStatic = nullptr;
    YButton* m_buttons[MaxButtons] = {};
    int32_t m_buttonCount = 0;
    YLayoutBottom* m_extraLayout = nullptr;
};
