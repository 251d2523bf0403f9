/*
 * Draws outline, tint and text in that order, moving the caller's rectangle one pixel inwards
 * after each of the first two, so that edges of 0 and 99 end as 2 and 97.
 */
#include "gui/drawing/YDrawLabelBox.h"

#include "gui/drawing/YDrawer.h"

namespace
{
void Shrink(YRectangle& rectangle)
{
    ++rectangle.left;
    ++rectangle.top;
    --rectangle.right;
    --rectangle.bottom;
}
} // namespace

void YDrawLabelBox(YDrawer& drawer, YFont* font, YColor& textColour, const YColor& frameColour,
                   const YString& text, YRectangle& rectangle)
{
    if (textColour.alpha == 0)
        textColour = drawer.GetColor(1).Inverted();
    drawer.Rectangle(rectangle, frameColour, YColorOp::Alphablend);
    Shrink(rectangle);
    drawer.FillRectangle(rectangle, frameColour.WithAlphaScaled(100), YColorOp::Alphablend);
    Shrink(rectangle);
    drawer.AlignedTextOut(font, rectangle, text, 0, textColour, YColorOp::Alphablend);
}
