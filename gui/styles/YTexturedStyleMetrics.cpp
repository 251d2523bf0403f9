/*
 * Answers the geometry questions of the textured style: caption and border sizes, client and value
 * button rectangles, scroll bar zones and the value under a tracker position. The numbers come
 * from the style's element records, picked by control type, and from the control's current size.
 * The tracker methods share ShowsValueButton and ValueButtonWidth, so layout and mouse mapping
 * agree on whether the button takes room. Rectangles are inclusive: a control 100 pixels wide ends
 * at column 99.
 */
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YValueControls.h"
#include "gui/styles/YTexturedStyle.h"

// Null for a control type without a caption frame; the callers take that as no caption.
const YStyleCaption* YTexturedStyle::FindCaption(int32_t controlType, int32_t captionType) const
{
    const YStyleFrameElement* frame = nullptr;
    switch (controlType)
    {
    case YControlTypeWindow:
        frame = &windowFrame;
        break;
    case YControlTypePanel:
        frame = &panelFrame;
        break;
    case YControlTypeControl:
    case YControlTypeListBox:
    case YControlTypeTreeControl:
        frame = &controlFrame;
        break;
    case YControlTypeEdit:
    case YControlTypeSwitcher:
        frame = &editFrame;
        break;
    case YControlTypeMenu:
        frame = &menuFrame;
        break;
    default:
        return nullptr;
    }
    return frame->Caption(captionType);
}

int32_t YTexturedStyle::GetCaptionSize(int32_t controlType, int32_t captionType, bool windowFrame)
{
    const YStyleCaption* caption = FindCaption(controlType, captionType);
    if (caption == nullptr)
        return 0;
    // windowFrame is the parameter here and hides the member that FindCaption uses. Height 20 and
    // topBorder 3 give 20 for true and 23 for false.
    return windowFrame ? caption->height : caption->height + caption->topBorder;
}

void YTexturedStyle::GetControlBorder(int32_t controlType, uint8_t, int32_t& width, int32_t& height)
{
    const ControlBorder& border = GetBorderRecord(controlType);
    width = border.borderX;
    height = border.borderY;
}

void YTexturedStyle::GetNonClientSize(YControl* control, int32_t& width, int32_t& height)
{
    width = 0;
    int32_t borderX;
    int32_t borderY;
    GetControlBorder(control->GetControlType(), ClientBorder, borderX, borderY);
    const YStyleCaption* caption =
        FindCaption(control->GetControlType(), control->GetCaptionType());
    // A caption takes the place of one of the two borders: caption 20 and border 3 give 23, no
    // caption gives 6.
    height = caption != nullptr ? caption->height + borderY : 2 * borderY;
}

int32_t YTexturedStyle::ValueButtonWidth() const
{
    return tracker.valueButton.images[YStyleStateNormal].RequestedWidth();
}

bool YTexturedStyle::ShowsValueButton(YControl* control, int64_t width) const
{
    auto* trackerControl = dynamic_cast<YTracker*>(control);
    // A tracker narrower than 1.3 button widths drops its button: a 40 pixel button needs a width
    // of at least 52.
    return tracker.enableValueButton != 0 && trackerControl != nullptr &&
           trackerControl->HasValueButton() && double(width) >= ValueButtonWidth() * 1.3;
}

YRectangle& YTexturedStyle::GetTrackerValueButtonRectangle(YRectangle& rectangle, YControl* control)
{
    const YSize size = CurrentSize(control);
    if (!ShowsValueButton(control, size.width))
    {
        // The empty rectangle tells GetClientRectangle that no button is shown.
        rectangle = YRectangle{};
        return rectangle;
    }
    // A control of 100 by 20 with a 30 pixel button gives {70, 0, 99, 19}.
    const int32_t left = size.width - ValueButtonWidth();
    rectangle = YRectangle{left > 0 ? left : 0, 0, size.width - 1, size.height - 1};
    return rectangle;
}

void YTexturedStyle::GetClientRectangle(YControl* control, YRectangle& frame, YRectangle& client)
{
    const int32_t type = control->GetControlType();
    bool done = false;
    if (type == YControlTypeTracker && tracker.enableValueButton != 0)
    {
        auto* trackerControl = dynamic_cast<YTracker*>(control);
        if (trackerControl != nullptr && trackerControl->HasValueButton())
        {
            GetTrackerValueButtonRectangle(frame, control);
            client = frame;
            // A tracker too narrow for its button gets an empty frame here and falls through to
            // the base style's rectangles.
            done = !frame.IsEmpty();
        }
    }
    else if (type == YControlTypeRotator)
    {
        const YSize size = CurrentSize(control);
        frame = client = YRectangle{0, 0, size.width - 1, size.height - 1};
        done = true;
    }
    if (!done)
        YBaseStyle::GetClientRectangle(control, frame, client);
    const ControlBorder& border = GetBorderRecord(type);
    // Both rectangles shift by the type's offset and keep their size, whichever branch made them.
    for (YRectangle* r : {&frame, &client})
    {
        r->left += border.contentOffsetX;
        r->right += border.contentOffsetX;
        r->top += border.contentOffsetY;
        r->bottom += border.contentOffsetY;
    }
}

void YTexturedStyle::MoveContent(YControl* control, YRectangle& rectangle)
{
    const YStyleButtonElement* element = nullptr;
    if (control->GetControlType() == YControlTypeButton)
        element = &button;
    else if (control->GetControlType() == YControlTypeCaptionButton)
        element = &captionButton;
    if (element == nullptr || (control->GetDrawState() & YDrawStateClicked) == 0)
        return;
    rectangle.left += element->contentMoveX;
    rectangle.right += element->contentMoveX;
    rectangle.top += element->contentMoveY;
    rectangle.bottom += element->contentMoveY;
}

double YTexturedStyle::TrackerPositionToValue(YControl* control, int32_t x)
{
    int64_t length = CurrentSize(control).width;
    // The button and one pixel beside it are not part of the scale. Width 200, button 40 and
    // borderSize 5 leave length 159 and room 149: x 5 gives 0, x 154 gives 1, and positions beyond
    // the borders are not clamped.
    if (ShowsValueButton(control, length))
        length -= ValueButtonWidth() + 1;
    const int64_t border = tracker.borderSize;
    const int64_t room = length - 2 * border;
    // No room between the borders: every position is the start.
    if (room <= 0)
        return 0;
    return double(x - border) / double(room);
}

int32_t YTexturedStyle::HandleScrollBarMouse(YControl* control, const YControlEvent& event)
{
    auto* bar = dynamic_cast<YScrollBar*>(control);
    if (bar == nullptr)
        return 0;
    const YStyleScrollBarElement& element =
        control->GetControlType() == YControlTypeHScrollBar ? hScrollBar : vScrollBar;
    return bar->HandleMouse(event, element.arrowSize);
}

int32_t YTexturedStyle::HitTestScrollBar(YControl* control, int32_t x, int32_t y)
{
    const bool horizontal = control->GetControlType() == YControlTypeHScrollBar;
    const int32_t arrow = (horizontal ? hScrollBar : vScrollBar).arrowSize;
    auto* bar = dynamic_cast<YScrollBar*>(control);
    // Tested first, so a drag keeps the move cursor even when the pointer leaves the thumb.
    if (bar != nullptr && bar->IsDragging())
        return YStdCursorMove;
    const YSize size = CurrentSize(control);
    const int64_t c = horizontal ? x : y;
    const int64_t length = horizontal ? size.width : size.height;
    // With length 200 and arrowSize 16, positions below 16 or above 184 count as arrows.
    if (c < arrow || c > length - arrow)
        return YStdCursorLink;
    if (bar != nullptr && (c < bar->thumbFirst || c > bar->thumbLast))
        return YStdCursorArrow;
    return YStdCursorMove;
}
