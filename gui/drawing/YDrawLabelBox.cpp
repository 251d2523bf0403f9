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
    {
        const YColor shape = drawer.GetColor(1);
        textColour =
            YColor{static_cast<uint8_t>(255 - shape.blue), static_cast<uint8_t>(255 - shape.green),
                   static_cast<uint8_t>(255 - shape.red), shape.alpha};
    }
    drawer.Rectangle(rectangle, frameColour, YColorOp::Alphablend);
    Shrink(rectangle);
    YColor fill = frameColour;
    fill.alpha = static_cast<uint8_t>((frameColour.alpha + 1) * 100 / 256);
    drawer.FillRectangle(rectangle, fill, YColorOp::Alphablend);
    Shrink(rectangle);
    drawer.AlignedTextOut(font, rectangle, text, 0, textColour, YColorOp::Alphablend);
}
