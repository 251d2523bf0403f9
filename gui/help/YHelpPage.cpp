/*
 * Builds the text of a control's help page from its shown caption buttons and its visible,
 * documented children, descending only into children flagged for an image.
 */
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/help/YHelpTexts.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YXMLItem.h"

YString YWindows::BuildHelpPage(YControl* control)
{
    YString page;
    if (control == nullptr || !control->Flags().HelpPage())
        return page;
    for (const YCaptionButton* button : control->GetCaptionButtons())
    {
        if ((button->flags & YCaptionButton::Shown) != 0 && !button->description.IsEmpty())
            page.Append(YHelpParagraphSeparator).Append(button->description);
    }
    for (YControl* child : control->GetChildren())
    {
        const YControlFlags& flags = child->Flags();
        if (!flags.Visible() || !flags.Documented())
            continue;
        // Such a child gives its own page in place of its info text, so it adds nothing when it
        // lacks the help page flag itself.
        if (flags.DocumentWithImage())
        {
            page.Append(BuildHelpPage(child));
            continue;
        }
        YXMLItem description;
        child->GetHelpInfo(description);
        if (description.HasAttribute("info"))
            page.Append(YHelpParagraphSeparator)
                .Append(description.GetAttribute("info", YString()));
    }
    return page;
}
