#pragma once

class YButton;
class YControl;
class YLayoutBottom;

// The row of standard buttons along the bottom of a dialog: an "OK" button (the
// window's default button, at least 20 pixels of client height) and, when asked, a
// "Cancel" button, left to right in a bottom layout that comes after the dialog's
// earlier layouts. The record owns nothing: the dialog owns the layout and the
// buttons.
struct YOkCancelButtonRow
{
    YOkCancelButtonRow(YControl* dialog, bool withCancel);

    YLayoutBottom* layout;
    YButton* okButton;
    YButton* cancelButton = nullptr;
};

// The same with a single "Close" button, the window's default button.
struct YCloseButtonRow
{
    explicit YCloseButtonRow(YControl* window);

    YLayoutBottom* layout;
    YButton* closeButton;
};
