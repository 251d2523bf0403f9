/*
 * Builds a message window from an icon, a text and a row of buttons, and shows the plain
 * information message with it. The constructor creates the window first, then its controls, then
 * docks them. ShowMessage fills in the one button's content and passes ownership of the window to
 * ShowBox.
 */
#include "gui/controls/YMessageDialogWindow.h"

#include <algorithm>
#include <memory>

#include "foundation/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatic.h"
#include "gui/layouts/YLayoutSide.h"

namespace
{
// The first button is plain "Button", the following ones "Button1", "Button2" and so on.
YString ButtonName(int32_t index)
{
    YString name = YString::FromLiteral("Button");
    if (index > 0)
        name = YString::Concat(name, YString::FromInteger(index));
    return name;
}
} // namespace

YMessageDialogWindow::YMessageDialogWindow(YControl* owner, const YString& caption,
                                           const YContent& text, const YContent& icon,
                                           int32_t buttonCount, int32_t defaultButton)
    : YWindow(YString())
{
    const YRectangle area = GetScreenWorkArea();
    // The right edge is inclusive, hence the 1: an area from 0 to 1919 gives 1920 / 4 = 480. The
    // 64-bit arithmetic keeps the difference from overflowing.
    const int32_t width = static_cast<int32_t>((int64_t{area.right} - area.left + 1) / 4);
    CreateWindow(owner, caption, 1, YPoint{0, 0}, YSize{width, 1}, 0);
    YControlFlags& flags = Flags();
    flags.SetResizableX(false);
    flags.SetResizableY(false);
    flags.SetAutoSaveState(false);
    flags.SetAutoDetectMinimalSize(false);
    flags.SetSizeSettled(false);
    flags.SetCloseOnDeactivate(false);

    m_imageStatic = new YStatic(this, YString::FromLiteral("Image"), icon);

    YContent shown = text.IsNull() ? YContent::Create() : text;
    // Made private so that the alignment and wrapping set below do not reach the caller's content.
    YContentData& data = shown.MakePrivate();
    data.alignment = 0;
    if (data.textFlags == 24)
        data.textFlags = 8;
    m_infoStatic = new YStatic(this, YString::FromLiteral("Info"), shown);
    m_infoStatic->Flags().SetPlasticAdaptSize(true);
    m_infoStatic->SetLayoutRatio(YPoint{100, 100});
    m_infoStatic->SetLayoutBorder(YPoint{10, 10});
    {
        // The write lock covers only the change of the client control and is released at the end
        // of this block.
        YTreeLocker lock(this, YERWLock::Write);
        SetClientControl(m_infoStatic);
    }

    auto* row = new YLayoutBottom(this);
    m_buttonCount = std::clamp(buttonCount, 0, MaxButtons);
    for (int32_t i = 0; i < m_buttonCount; ++i)
    {
        auto* button = new YButton(this, ButtonName(i), YContent::FromText(YString(), 24));
        button->SetModalValue(1);
        m_buttons[i] = button;
        row->AddControl(button);
    }
    // Compared with the clamped count: of 12 buttons asked for 8 are made, and a default index of
    // 9 then selects none.
    if (defaultButton >= 0 && defaultButton < m_buttonCount)
    {
        m_buttons[defaultButton]->SetDefault();
        m_buttons[defaultButton]->SetFocus();
    }
    m_extraLayout = new YLayoutBottom(this);
    auto* side = new YLayoutLeft(this);
    side->AddControl(m_imageStatic);
    SetCaptionButtons(0);
}

void YMessageDialogWindow::ShowMessage(const YContent& text, YControl* owner,
                                       const YString& caption, std::function<void()> then)
{
    const YString shownCaption =
        caption.IsEmpty() ? YTranslate(YString::FromLiteral("Information")) : caption;
    auto window = std::make_unique<YMessageDialogWindow>(owner, shownCaption, text,
                                                         YContent::FromStdBitmap(2, 0), 1, 0);
    window->GetButton(0)->SetContent(YContent::FromStdIcon(29, 0));
    ShowBox(std::move(window), owner, ThenOf(std::move(then)));
}
