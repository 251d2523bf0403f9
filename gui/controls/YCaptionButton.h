#pragma once

#include <cstdint>

#include "foundation/YAttachmentTable.h"
#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

class YCaptionButton;

// A click of a caption button, with the button; the sender is the control whose caption
// shows it.
struct YCaptionButtonClickParams : YEventParams
{
    YCaptionButton* button = nullptr;
};

// A button a control asks its caption to show beside the standard ones, as
// far as the style shows it: its flags, its icons, its description, the
// least size of the button that shows it, its switched state and its click
// event. The caption button control completes the class.
class YCaptionButton : public YObject
{
public:
    // Flag bits.
    static constexpr uint32_t Shown = 1;
    static constexpr uint32_t Switchable = 2;
    static constexpr uint32_t Unswitchable = 4;
    static constexpr uint32_t HasSwitchedIcon = 8;
    // An 8-pixel gap at its right when other buttons precede it.
    static constexpr uint32_t Separate = 16;
    static constexpr uint32_t Enabled = 32;
    // A switch that shows a value of its owner's model (a plug-in's bypass): the window's state
    // file neither keeps nor restores it, so that opening a window changes no such value.
    static constexpr uint32_t KeepsNoState = 64;
    // The tag under which the button control that shows it carries it.
    static constexpr uint32_t ControlTag = YAttachmentTag("CCBI");

    explicit YCaptionButton(int32_t icon, bool switchable = false)
        : flags(Shown | Unswitchable | Enabled | (switchable ? Switchable : 0)), icon(icon)
    {
    }

    uint32_t flags;
    // Also the attribute that keeps a switchable button's state in the window's state.
    YString name;
    // The standard icons (YStdIcon) it shows, normally and while switched.
    int32_t icon;
    int32_t switchedIcon = -1;
    // What the button shows in place of the icon when set (a text, or a text with an icon),
    // taken when the style first shows the button.
    YContent content;
    YString description;
    // The least client size of the button that shows it.
    int32_t minimalWidth = 0;
    int32_t minimalHeight = 0;
    // The switched state: the caller's variable when bound, else its own.
    bool* boundState = nullptr;
    bool ownState = false;
    bool& State() noexcept { return boundState != nullptr ? *boundState : ownState; }

    YEvent<YCaptionButtonClickParams> onClick;
    // What other components keep for the button.
    YAttachmentTable<8> attachments;
};
