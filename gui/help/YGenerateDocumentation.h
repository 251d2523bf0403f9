#pragma once

#include "foundation/YString.h"

class YControl;

// Writes the manual of the control and everything below it as one HTML file with its
// pictures in "images" beside it. A failure is shown in an error box over the control.
void YGenerateDocumentation(YControl* control, const YString& path);

class YBitmap;
class YCaptionButton;

// A picture of the caption button (the control the style shows for it, else its icon
// drawn alone) in the folder, named after the control's path and the button's name;
// returns the file name without the folder.
YString YSaveCaptionButtonImagePNG(YControl& control, YCaptionButton& button, const YBitmap& image,
                                   const YString& folder);

class YModule;

// The module whose manual is written: the window manager's, else the library's own.
YModule* YDocumentedModule();
