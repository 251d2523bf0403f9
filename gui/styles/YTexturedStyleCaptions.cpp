/*
 * Keeps a row of buttons on the caption of a control. UpdateControl makes a ControlCaptionInstance
 * when the control's type and caption type have a caption, attaches it to the control and lets
 * Update place the panel and rebuild the row. The control's own caption buttons each carry a tag
 * that owns the button showing them. Clicks arrive at the style's handlers, which find the control
 * through the sender's parents. Update sizes the panel before it shows buttons, because they take
 * their height from it, and positions them only once their visibility is settled.
 */
#include <algorithm>

#include "foundation/YDebugLog.h"
#include "foundation/YFormat.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YPanel.h"
#include "gui/controls/YWindow.h"
#include "gui/styles/YTexturedStyle.h"

namespace
{
// Keys of three different attachment tables: this one is used on the control, the next on a
// YCaptionButton, and the last on the YButton that shows one.
constexpr uint32_t CaptionInstanceTag = YAttachmentTag("CCDE");
constexpr uint32_t SpecialButtonTag = YAttachmentTag("CSBC");
constexpr uint32_t ShownButtonTag = YCaptionButton::ControlTag;

// The caption-button flags of a window.
constexpr uint32_t CloseFlag = 1;
// The values are bits and combine: flags of 5 ask for the close and the minimize button.
constexpr uint32_t MaximizeFlag = 2;
constexpr uint32_t MinimizeFlag = 4;
constexpr uint32_t HelpFlag = 8;
// Room on either side of a caption button's text.
constexpr int32_t ContentPadding = 3;

// The control that sent a click.
YControl* Sender(const YOnClickParams& click)
{
    // The cast gives null for a sender that is null or no control, so the result has to be
    // expected as null.
    return dynamic_cast<YControl*>(click.sender);
}

// The control whose caption panel holds the button, or whose panel it is.
YControl* CaptionOwner(const YOnClickParams& click)
{
    YControl* sender = Sender(click);
    if (sender == nullptr)
        return nullptr;
    // A button lies in the panel and the panel in the control, so the control is two parents up
    // from a button and one up from the panel.
    if (dynamic_cast<YButton*>(sender) != nullptr && sender->GetParent() != nullptr)
        return sender->GetParent()->GetParent();
    return sender->GetParent();
}

// The text in what begins the message, so callers pass it capitalised, as in "A caption button".
void LogFullTable(const YControl* control, const char* what)
{
    YDebugLog(YFormat(YString("{0} of control \"{1}\" not shown: its attachment table is full."))
                  .Arg(YString::FromLiteral(what))
                  .Arg(control->GetPathName(-1))
                  .ToString());
}

// The room a placed button takes in the row: none while it is hidden (its gap stays).
int64_t Extent(const YTexturedStyle::ControlCaptionInstance::Placed& p)
{
    // Widened to 64 bits so that the callers' running sums over the row cannot overflow.
    return p.button->IsVisible() ? int64_t(p.button->GetSize().width) : 0;
}

// A standard icon (no content of its own) or a content with an image and no text.
bool ShowsPictureOnly(const YContent* content)
{
    if (content == nullptr || content->IsNull())
        return true;
    const YContentData* data = content->Get();
    // An image beside a text, a control or a document does not count, so such a content is not
    // fitted by FitPicture.
    return data != nullptr && (data->flags & YContentData::HasImage) != 0 &&
           (data->flags &
            (YContentData::HasText | YContentData::HasControl | YContentData::HasDocument)) == 0;
}

// A picture keeps its design size: the button widens to the picture and the content's
// borders, and where the caption is too low for the style's vertical content border,
// that border shrinks so that the picture is not scaled down to fit the button.
void FitPicture(YButton& button, YTexturedStyle& style, int32_t height, int32_t& width)
{
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    button.GetMinimalSize(contentWidth, contentHeight);
    int32_t frameX = 0;
    int32_t frameY = 0;
    style.GetControlBorder(YControlTypeCaptionButton, YStyle::ClientBorder, frameX, frameY);
    // The width only grows: with a content 24 wide and a frame of 2, a width of 20 becomes 28,
    // while one of 30 stays.
    width = std::max(width, contentWidth + 2 * frameX);
    YContent content = button.GetContent();
    const YContentData* data = content.Get();
    // A content that brings its own border keeps it; only the width has been adjusted by then.
    if (data == nullptr || (data->flags & YContentData::HasBorder) != 0)
        return;
    const int32_t borderY = style.GetSize(YStyleSizeYBorderInContent);
    const int32_t pictureHeight = contentHeight - 2 * borderY;
    // For a height of 20, a frame of 2, a border of 4 and a content 22 high, the picture is 14
    // high and (20 - 4 - 14) / 2 leaves a border of 1. At a height of 30 the result 6 is cut to 4,
    // and nothing needs to change. A picture too high for the caption gives 0. The style's border
    // must not be negative, or the bounds of the clamp would be reversed.
    const int32_t fit = std::clamp((height - 2 * frameY - pictureHeight) / 2, 0, borderY);
    if (fit == borderY)
        return;
    // SetBorder takes both directions, so the horizontal border is passed with the style's usual
    // size and only the vertical one shrinks.
    content.MakePrivate().SetBorder(style.GetSize(YStyleSizeXBorderInContent), fit);
    button.SetContent(content);
}
} // namespace

YTexturedStyle::SpecialCaptionButtonTag::~SpecialCaptionButtonTag()
{
    // The button is still null when the tag could not be attached in Update; the delete then does
    // nothing.
    delete button;
}

YTexturedStyle::ControlCaptionInstance::ControlCaptionInstance(YControl* control,
                                                               YTexturedStyle& style)
    : panel(new YPanel(control, "CaptionPanel"))
{
    // The panel itself draws nothing; the frame draws the caption under it.
    panel->SetControlType(YControlTypeEmpty);
    // It lies on the caption, outside the client area, enlarges nothing, and stays
    // when the control's contents are deleted: the style deletes it.
    panel->Flags().SetOverlay(true);
    panel->Flags().SetKeptOnDeleteContents(true);
    // Its buttons show the control's own caption buttons, whose state the control keeps.
    panel->Flags().SetEnableSaveState(false);
    // The caption is no part of the contents: a control whose contents are disabled keeps
    // its caption buttons usable (the switch that enables them again among them), and a
    // press that no caption button takes is left to the window, which starts its move.
    panel->Flags().SetIgnoreParentEnable(true);
    // Only a starting size: Update sets the one that follows from the control's width and the
    // caption's borders.
    int32_t width;
    int32_t height;
    style.GetDefaultControlSize(panel, width, height);
    panel->SetSize(YSize{width, height});
    panel->onDoubleClick.AddHandler(&style, &YTexturedStyle::OnCaptionDoubleClick);
}

// Slots that were never shown are null, which delete accepts. The buttons for the control's own
// caption buttons are not deleted here, as their tags own them.
YTexturedStyle::ControlCaptionInstance::~ControlCaptionInstance()
{
    delete closeButton;
    delete minimizeButton;
    delete maximizeButton;
    delete helpButton;
    delete collapseButton;
    delete panel;
}

// Works on the row as the last Update left it. For a panel of 200 by 20 with two buttons 18 wide,
// the second with a gap of 8, the right edge is 199 - 18 - 26 = 155, so the rectangle is 0, 0,
// 155, 19 with its edges included.
YRectangle YTexturedStyle::ControlCaptionInstance::GetInnerRectangle() const
{
    const YSize size = panel->GetSize();
    int64_t right = int64_t(size.width) - 1;
    for (const Placed& p : placed)
        right -= int64_t(p.gap) + Extent(p);
    // When the buttons need more than the panel's width, the right edge stops at -1, just left of
    // 0, which makes the rectangle empty.
    return YRectangle{0, 0, int32_t(right < -1 ? -1 : right), size.height - 1};
}

// Makes the button at its first showing, reuses it afterwards, and appends it to the row. The slot
// is a reference so that the new button lands in the field of its owner, the instance or a tag.
// The order of the calls is the order in the row, from the right.
void YTexturedStyle::ControlCaptionInstance::ShowButton(YButton*& slot, bool show,
                                                        YTexturedStyle& style, const YString& name,
                                                        int32_t icon, Handler click,
                                                        Handler rightClick, bool separate,
                                                        YSize minimalClientSize,
                                                        const YContent* content)
{
    if (!show)
    {
        // The button is kept for a later showing. It is not added to the row, so neither its width
        // nor a gap counts.
        if (slot != nullptr)
            slot->SetVisible(false);
        return;
    }
    const int32_t gap = separate ? 8 : 0;
    if (slot == nullptr)
    {
        slot = content != nullptr && !content->IsNull() ? new YButton(panel, name, *content)
                                                        : new YButton(panel, name, icon);
        slot->SetControlType(YControlTypeCaptionButton);
        slot->SetMinimalClientSize(minimalClientSize);
        // Handlers are added only when the button is made; adding them at each update would run
        // the action several times per click.
        if (click != nullptr)
            slot->onButtonClick.AddHandler(&style, click);
        if (rightClick != nullptr)
            slot->onRightClick.AddHandler(&style, rightClick);
    }
    else
    {
        // The icon may differ from the last update, as the collapse button's does. A replaced
        // content has already been set by Update before this call.
        if (content == nullptr || content->IsNull())
            slot->SetIcon(icon);
        slot->SetVisible(true);
    }
    int32_t width;
    int32_t height;
    style.GetDefaultControlSize(slot, width, height);
    if (content != nullptr && !content->IsNull())
    {
        // A text is not cut to the width of an icon button.
        int32_t contentWidth = 0;
        int32_t contentHeight = 0;
        slot->GetMinimalSize(contentWidth, contentHeight);
        // A text 40 wide asks for 46 and wins over a default width of, say, 18.
        width = std::max(width, contentWidth + 2 * ContentPadding);
    }
    if (ShowsPictureOnly(content))
        FitPicture(*slot, style, panel->GetSize().height, width);
    // The button fills the panel's height, so the panel must have its final size by now.
    slot->SetSize(YSize{std::max(width, minimalClientSize.width), panel->GetSize().height});
    placed.push_back(Placed{slot, gap});
    // Counts the placed buttons, including those Update hides right after this call.
    ++shownCount;
}

void YTexturedStyle::ControlCaptionInstance::Update(YTexturedStyle& style, YControl* control)
{
    const YStyleCaption* caption =
        style.FindCaption(control->GetControlType(), control->GetCaptionType());
    // The panel is only hidden, not deleted, so it and its buttons can be used again when the
    // caption returns.
    if (control->GetCaptionType() == YCaptionTypeNone || caption == nullptr)
    {
        panel->SetVisible(false);
        return;
    }
    const int32_t width = control->GetCurrentSize().width;
    panel->SetPositionInParent(YPoint{caption->contentLeftBorder, caption->contentTopBorder});
    // A control 300 wide with content borders of 4 and 6 gets a panel 290 wide; an image 26 high
    // with borders of 3 and 3 gives a height of 20.
    panel->SetSize(
        YSize{width - caption->contentRightBorder - caption->contentLeftBorder,
              caption->imageHeight - caption->contentBottomBorder - caption->contentTopBorder});
    // The row is rebuilt from nothing at each update, or the buttons would stand in it twice.
    placed.clear();
    shownCount = 0;

    const uint32_t flags = control->GetCaptionButtonFlags();
    const bool topLevel = control->IsTopLevelWindow();
    // Standard buttons have no gap and no minimal size. The close button comes first and so stands
    // rightmost when shown.
    auto standard = [&](YButton*& slot, bool show, const char* name, int32_t icon, Handler click,
                        Handler rightClick)
    {
        ShowButton(slot, show, style, YString::FromLiteral(name), icon, click, rightClick, false,
                   YSize{});
    };
    standard(closeButton, (flags & CloseFlag) != 0 && topLevel, "Close", YStdIconClose,
             &YTexturedStyle::OnCloseButton, &YTexturedStyle::OnCloseButton);
    // Maximizing is not offered while the window is collapsed, when it has a background bitmap, or
    // when either direction has a fixed size.
    standard(maximizeButton,
             (flags & MaximizeFlag) != 0 && topLevel && !control->IsCollapsed() &&
                 control->GetBackgroundBitmap() == nullptr && control->IsResizableX() &&
                 control->IsResizableY(),
             "Maximize", YStdIconMaximize, &YTexturedStyle::OnMaximizeButton,
             &YTexturedStyle::OnMaximizeButton);
    // Null until the button was shown once. After that its switched state follows the window, even
    // while the button is hidden.
    if (maximizeButton != nullptr)
    {
        maximizeButton->SetSwitchable(true);
        maximizeButton->Switch(control->IsMaximized());
    }
    standard(minimizeButton, (flags & MinimizeFlag) != 0 && topLevel && control->CanMinimize(),
             "Minimize", YStdIconMinimize, &YTexturedStyle::OnMinimizeButton,
             &YTexturedStyle::OnMinimizeButton);
    // The button shows what a click does: a collapsed control expands.
    standard(collapseButton, control->IsCollapsable(), "Collapse",
             control->IsCollapsed() ? YStdIconDown : YStdIconCollapse,
             &YTexturedStyle::OnCollapseButton, &YTexturedStyle::OnCollapseButton);
    // Unlike the close, maximize and minimize buttons, this one and the collapse button do not
    // need a top-level window.
    standard(helpButton, (flags & HelpFlag) != 0 && !control->UsesParentHelp(), "Help",
             YStdIconHelp, &YTexturedStyle::OnHelpButton, &YTexturedStyle::OnHelpButtonRightClick);

    YList<YCaptionButton*>& buttons = control->GetCaptionButtons();
    // Runs backwards because the row fills from the right: the control's first caption button ends
    // up leftmost.
    for (int32_t i = buttons.Count() - 1; i >= 0; --i)
    {
        YCaptionButton* captionButton = buttons[i];
        auto* tag = static_cast<SpecialCaptionButtonTag*>(
            captionButton->attachments.Find(SpecialButtonTag));
        if (tag == nullptr)
        {
            tag = new SpecialCaptionButtonTag;
            if (!captionButton->attachments.Attach(SpecialButtonTag, tag, YAttachmentSlot::Owned))
            {
                // The table did not take the tag, so it still belongs to this code. The loop goes
                // on with the next caption button.
                delete tag;
                LogFullTable(control, "A caption button");
                continue;
            }
        }
        // A content replaced after the button was made is shown from now on.
        if (tag->button != nullptr && !captionButton->content.IsNull() &&
            captionButton->content.Get() != tag->shownContent)
            tag->button->SetContent(captionButton->content);
        // Only the address is remembered, for the comparison at the next update.
        tag->shownContent = captionButton->content.Get();
        const uint32_t buttonFlags = captionButton->flags;
        // The gap sets the button off from those at its right, so the first one in the row gets
        // none even when it asks to be separate.
        ShowButton(tag->button, true, style, YFormat(YString("Button{0}")).ArgInteger(i).ToString(),
                   captionButton->icon, &YTexturedStyle::OnSpecialButton,
                   &YTexturedStyle::OnSpecialButton,
                   (buttonFlags & YCaptionButton::Separate) != 0 && shownCount != 0,
                   YSize{captionButton->minimalWidth, captionButton->minimalHeight},
                   &captionButton->content);
        YButton* button = tag->button;
        // A button's own table has room: it holds only this tag.
        button->GetAttachments().Attach(ShownButtonTag, captionButton, 1);
        button->SetHelp(captionButton->description);
        // Must follow ShowButton, which makes the button visible, and precede the placing below,
        // which gives a hidden button no width.
        button->SetVisible((buttonFlags & YCaptionButton::Shown) != 0);
        button->Enable((buttonFlags & YCaptionButton::Enabled) != 0);
        button->SetSwitchable((buttonFlags & YCaptionButton::Switchable) != 0);
        if ((buttonFlags & YCaptionButton::Switchable) != 0)
        {
            button->SetUnswitchable((buttonFlags & YCaptionButton::Unswitchable) != 0);
            // The icon is set at each update, with -1 for none, because the flag may have changed
            // since the last one.
            button->SetSwitchedIcon((buttonFlags & YCaptionButton::HasSwitchedIcon) != 0
                                        ? captionButton->switchedIcon
                                        : -1);
            button->Switch(captionButton->State());
        }
    }
    // The buttons stand side by side from the panel's right edge, each after its gap.
    int64_t x = panel->GetSize().width;
    // In a panel 200 wide, a first button 18 wide goes to 182; a second of the same width with a
    // gap of 8 goes to 182 - 26 = 156, which leaves 174 to 181 free between them.
    for (const Placed& p : placed)
    {
        x -= int64_t(p.gap) + Extent(p);
        p.button->SetPositionInParent(YPoint{int32_t(x), 0});
    }
    panel->SetVisible(true);
}

YTexturedStyle::ControlCaptionInstance* YTexturedStyle::GetCaptionInstance(YControl* control)
{
    // The cast relies on UpdateControl attaching nothing but a ControlCaptionInstance under this
    // tag. Null means the control has no panel.
    return static_cast<ControlCaptionInstance*>(control->GetAttachments().Find(CaptionInstanceTag));
}

void YTexturedStyle::UpdateControl(YControl* control)
{
    YBaseStyle::UpdateControl(control);
    ControlCaptionInstance* instance = GetCaptionInstance(control);
    // No panel is made for a control without a caption. One left from an earlier caption type is
    // hidden by its Update.
    if (FindCaption(control->GetControlType(), control->GetCaptionType()) == nullptr)
    {
        if (instance != nullptr)
            instance->Update(*this, control);
        return;
    }
    if (instance == nullptr)
    {
        instance = new ControlCaptionInstance(control, *this);
        // Attached before the first Update, so that a full table leaves only the new panel to
        // delete.
        if (!control->GetAttachments().Attach(CaptionInstanceTag, instance, YAttachmentSlot::Owned))
        {
            delete instance;
            LogFullTable(control, "The caption");
            return;
        }
    }
    instance->Update(*this, control);
}

void YTexturedStyle::ReleaseControl(YControl* control)
{
    // Update is what tags the caption buttons, and it needs an instance, so without one there is
    // nothing to remove.
    if (GetCaptionInstance(control) == nullptr)
        return;
    YList<YCaptionButton*>& buttons = control->GetCaptionButtons();
    // Each tag deletes its button. This comes first, while the panel that holds the buttons still
    // exists.
    for (int32_t i = buttons.Count() - 1; i >= 0; --i)
        buttons[i]->attachments.Remove(SpecialButtonTag);
    control->GetAttachments().Remove(CaptionInstanceTag);
}

YButton* YTexturedStyle::GetSpecialCaptionButton(YCaptionButton* button)
{
    auto* tag = static_cast<SpecialCaptionButtonTag*>(button->attachments.Find(SpecialButtonTag));
    // Null until an update has made a button for this caption button.
    return tag != nullptr ? tag->button : nullptr;
}

void YTexturedStyle::OnCaptionDoubleClick(const YOnClickParams& click)
{
    YControl* sender = Sender(click);
    // The sender is the panel itself, so the control is its direct parent and CaptionOwner is not
    // needed.
    YControl* control = sender != nullptr ? sender->GetParent() : nullptr;
    if (control == nullptr)
        return;
    // Collapsing takes precedence: a double click on a collapsible window never maximizes it.
    if (control->IsCollapsable())
        control->SetCollapsed(!control->IsCollapsed());
    else if (control->IsTopLevelWindow() && (control->GetCaptionButtonFlags() & MaximizeFlag) != 0)
    {
        if (control->IsMaximized())
            control->Restore();
        else
            control->Maximize();
    }
}

void YTexturedStyle::OnCloseButton(const YOnClickParams& click)
{
    YControl* control = CaptionOwner(click);
    if (control == nullptr)
        return;
    control->QueryClose(
        [control](bool close)
        {
            if (!close)
                return;
            // Only a YWindow is cancelled; for any other control an agreed close has no further
            // effect here.
            if (YWindow* window = dynamic_cast<YWindow*>(control))
                window->CancelWindow();
        });
}

void YTexturedStyle::OnMaximizeButton(const YOnClickParams& click)
{
    if (YControl* control = CaptionOwner(click))
    {
        if (control->IsMaximized())
            control->Restore();
        else
            control->Maximize();
    }
}

void YTexturedStyle::OnMinimizeButton(const YOnClickParams& click)
{
    if (YControl* control = CaptionOwner(click))
        control->Minimize();
}

void YTexturedStyle::OnCollapseButton(const YOnClickParams& click)
{
    if (YControl* control = CaptionOwner(click))
        control->SetCollapsed(!control->IsCollapsed());
}

void YTexturedStyle::OnHelpButton(const YOnClickParams& click)
{
    if (YControl* control = CaptionOwner(click))
        control->OnCaptionHelpClick();
}

void YTexturedStyle::OnHelpButtonRightClick(const YOnClickParams& click)
{
    if (YControl* control = CaptionOwner(click))
        control->OnCaptionHelpRightClick();
}

void YTexturedStyle::OnSpecialButton(const YOnClickParams& click)
{
    // Passes the clicked button rather than the caption's control, because Update attached the
    // YCaptionButton to that button.
    YControl::CaptionButtonAction(Sender(click));
}
