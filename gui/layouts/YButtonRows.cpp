/*
 * Creates the bottom layout first and then the buttons on the same parent, adding each button to
 * the layout in the order it is to appear.
 */
#include "gui/layouts/YButtonRows.h"

#include "gui/controls/YButton.h"
#include "gui/layouts/YLayoutSide.h"

YOkCancelButtonRow::YOkCancelButtonRow(YControl* dialog, bool withCancel)
    : layout(new YLayoutBottom(dialog)),
      okButton(new YButton(dialog, "okbutton", YStandardButton::Ok))
{
    // The width is read back so that just the minimal height changes.
    okButton->SetMinimalClientSize(YSize{okButton->GetMinimalClientSize().width, 20});
    okButton->SetDefault();
    layout->AddControl(okButton);
    if (withCancel)
    {
        cancelButton = new YButton(dialog, "cancelbutton", YStandardButton::Cancel);
        layout->AddControl(cancelButton);
    }
}

YCloseButtonRow::YCloseButtonRow(YControl* window)
    : layout(new YLayoutBottom(window)),
      closeButton(new YButton(window, "closebutton", YStandardButton::Close))
{
    closeButton->SetDefault();
    layout->AddControl(closeButton);
}
