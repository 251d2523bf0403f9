#pragma once

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"

class YDrawer;
class YFont;
class YString;

// A framed, tinted box with a text in it: the rectangle outlined in the frame colour, the
// inside filled with the frame colour at about 39 % of its alpha, the text drawn two pixels
// in (alignment 0). A transparent text colour becomes the inverse of the drawer's colour 1
// (the shape colour), written back to the caller; the rectangle ends two pixels smaller on
// every side.
void YDrawLabelBox(YDrawer& drawer, YFont* font, YColor& textColour, const YColor& frameColour,
                   const YString& text, YRectangle& rectangle);
