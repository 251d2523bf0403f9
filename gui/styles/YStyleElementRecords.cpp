/*
 * Fills the records of composite controls from their XML definition items. Sub items go to the
 * element reader, while plain numbers come from attributes of the control's own item; a caption
 * takes both from one item. Lengths are held to the style's bounds, and just the caption heights
 * and the value button's minimal width are scaled here. Some fields derive from ones read before
 * them, so the order of the reads matters.
 */
#include "gui/styles/YStyleElementRecords.h"

#include "gui/YStyle.h"
#include "foundation/YColorOp.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YStyleReading.h"
#include "services/YXMLItem.h"

void YStyleCaption::Read(const YXMLItem& item, YBaseStyle& style)
{
    element.Read(item, style);
    // Present but empty is a text of another length than eight: opaque black.
    textColor = YStyleHasAttribute(item, "captiontextcolor")
                    ? YColor::FromText(item.GetAttribute("captiontextcolor", YString()))
                    : YColor{255, 255, 255, 255};
    textOp = YColorOp(YParseColorOp(item.GetAttribute("captiontextop", YString())));
    font = YParseStdFont(item.GetAttribute("captionfont", YString()));
    // Held before scaling because the parsed number is 64 bits wide and ScaleLength takes 32. With
    // a factor of 1.5, "21" gives 31.
    height = YStyleBounds::ScaleLength(YStyleBounds::HoldLength(YStringConversion::StringToInteger(
                                           item.GetRequiredAttribute("captionheight"))),
                                       style.GetResizeY());
    topBorder = YStyleReadLength(item, "topborder", 0);
    // The presence is tested instead of passing height as the default, since height is already
    // scaled: 20 at 1.5 is 30, and a second scaling would make it 45.
    if (YStyleHasAttribute(item, "captionimageheight"))
        imageHeight = YStyleBounds::ScaleLength(YStyleReadLength(item, "captionimageheight", 0),
                                                style.GetResizeY());
    else
        imageHeight = height;
    contentTopBorder = YStyleReadLength(item, "contenttopborder", 0);
    contentBottomBorder = YStyleReadLength(item, "contentbottomborder", 0);
    contentLeftBorder = YStyleReadLength(item, "contentleftborder", 0);
    contentRightBorder = YStyleReadLength(item, "contentrightborder", 0);
    textOffset = YStyleReadLength(item, "captiontextoffset", 0);
    backgroundUnderCaption = int32_t(YStyleReadInteger(item, "backgroundundercaption", 0));
    centerText = int32_t(YStyleReadInteger(item, "centertext", 1));
}

void YStyleFrameElement::Read(const YXMLItem& item, YBaseStyle& style)
{
    image.Read(*item.GetRequiredSubItem("image"), style);
    smallCaption.Read(*item.GetRequiredSubItem("smallcaption"), style);
    normalCaption.Read(*item.GetRequiredSubItem("normalcaption"), style);
    largeCaption.Read(*item.GetRequiredSubItem("largecaption"), style);
}

const YStyleCaption* YStyleFrameElement::Caption(int32_t captionType) const
{
    // The pointer leads into this record, so it must not outlive it, and a later Read changes what
    // it shows.
    switch (captionType)
    {
    case 1:
        return &smallCaption;
    case 2:
        return &normalCaption;
    case 3:
        return &largeCaption;
    default:
        return nullptr;
    }
}

void YStyleButtonElement::Read(const YXMLItem& item, YBaseStyle& style)
{
    image.Read(*item.GetRequiredSubItem("image"), style);
    contentMoveX = YStyleReadLength(item, "contentmovex", 0);
    contentMoveY = YStyleReadLength(item, "contentmovey", 0);
}

void YStyleTrackerElement::Read(const YXMLItem& item, YBaseStyle& style)
{
    image.Read(*item.GetRequiredSubItem("image"), style);
    selector.Read(*item.GetRequiredSubItem("selector"), style);
    selectorOverlay = int32_t(YStyleReadInteger(item, "selectoroverlay", 0));
    borderSize = YStyleReadLength(item, "bordersize", 0);
    enableValueButton = int32_t(YStyleReadInteger(item, "enablevaluebutton", 0));
    // Any value but 0 enables the button. On 0 the valueButton keeps what it held before, so test
    // enableValueButton before using it.
    if (enableValueButton == 0)
        return;
    valueButton.Read(*item.GetRequiredSubItem("valuebutton"), style);
    YImageEntryList& layers = valueButton.images[YStyleStateNormal].layers;
    // Only the first layer of the normal state is scaled; 40 at 1.5 becomes 60, which FindLayer
    // then compares with the width to fill.
    if (!layers.IsEmpty())
        layers[0]->params.minWidth =
            YStyleBounds::ScaleLength(layers[0]->params.minWidth, style.GetResizeX());
}

void YStyleScrollBarElement::Read(const YXMLItem& item, YBaseStyle& style)
{
    image.Read(*item.GetRequiredSubItem("image"), style);
    locator.Read(*item.GetRequiredSubItem("locator"), style);
    arrowSize = YStyleBounds::HoldLength(
        YStringConversion::StringToInteger(item.GetRequiredAttribute("arrowsize")));
    // Copied from the locator, so it must follow that read.
    locatorHeight = locator.images[YStyleStateNormal].height;
}

void YStyleItemsElement::Read(const YXMLItem& element, YBaseStyle& style)
{
    image.Read(*element.GetRequiredSubItem("image"), style);
    // A parameter named item would hide the member filled here.
    item.Read(*element.GetRequiredSubItem("item"), style);
    selectedItem.Read(*element.GetRequiredSubItem("selecteditem"), style);
}
