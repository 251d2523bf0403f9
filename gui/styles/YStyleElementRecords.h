#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YColorOp.h"
#include "gui/styles/YStyleElement.h"

class YBaseStyle;
class YXMLItem;

// The records of the control types that need more than one element: their
// elements first, then their numbers. Each reader takes the control type's
// definition item and the style (its scale factors and what the element
// reader uses); required sub items and attributes that are missing throw,
// and what was read before stays.

// One caption of a frame: its element and how its text and panel sit.
struct YStyleCaption
{
    YStyleElement element;
    YColor textColor = YColor{255, 255, 255, 255};
    YColorOp textOp = YColorOp::Alphablend;
    int32_t font = 0;
    // Scaled by the style's vertical factor.
    int32_t height = 0;
    int32_t topBorder = 0;
    int32_t imageHeight = 0;
    int32_t contentTopBorder = 0;
    int32_t contentBottomBorder = 0;
    int32_t contentLeftBorder = 0;
    int32_t contentRightBorder = 0;
    int32_t textOffset = 0;
    int32_t backgroundUnderCaption = 0;
    int32_t centerText = 1;

    // The element from the item itself, then "captiontextcolor" (opaque
    // white when absent), "captiontextop", "captionfont", the required
    // "captionheight", "topborder", "captionimageheight" (the caption height
    // when absent) and the content borders, text offset and flags.
    void Read(const YXMLItem& item, YBaseStyle& style);
};

struct YStyleFrameElement
{
    YStyleElement image;
    YStyleCaption smallCaption;
    YStyleCaption normalCaption;
    YStyleCaption largeCaption;

    void Read(const YXMLItem& item, YBaseStyle& style);
    // The caption of caption type 1 to 3, else null.
    const YStyleCaption* Caption(int32_t captionType) const;
};

struct YStyleButtonElement
{
    YStyleElement image;
    // The shift of the content while the button is pressed.
    int32_t contentMoveX = 0;
    int32_t contentMoveY = 0;

    void Read(const YXMLItem& item, YBaseStyle& style);
};

struct YStyleTrackerElement
{
    YStyleElement image;
    YStyleElement selector;
    YStyleElement valueButton;
    // The background is drawn under the whole selector (set) or only beside
    // the selection.
    int32_t selectorOverlay = 0;
    // The margin inside which the selection moves.
    int32_t borderSize = 0;
    int32_t enableValueButton = 0;

    // "valuebutton" is read only with "enablevaluebutton"; its first normal
    // layer's minimal width is then scaled by the horizontal factor.
    void Read(const YXMLItem& item, YBaseStyle& style);
};

struct YStyleScrollBarElement
{
    YStyleElement image;
    YStyleElement locator;
    // The length of each arrow part at the ends.
    int32_t arrowSize = 0;
    // The height of the locator's normal image: the thumb's least length.
    int32_t locatorHeight = 0;

    void Read(const YXMLItem& item, YBaseStyle& style);
};

// A bar of items: tab sets and menu bars.
struct YStyleItemsElement
{
    YStyleElement image;
    YStyleElement item;
    YStyleElement selectedItem;

    void Read(const YXMLItem& element, YBaseStyle& style);
};

struct YStyleElementPair
{
    YStyleElement first;
    YStyleElement second;
};

struct YStyleElementTriple
{
    YStyleElement image;
    YStyleElement selector;
    YStyleElement valueButton;
};

// A check box's look: the box and its three marks.
struct YStyleElementQuad
{
    YStyleElement image;
    YStyleElement on;
    YStyleElement off;
    YStyleElement grayed;
};
