/*
 * Draws aligned text into the bitmap in up to two passes, an inverted shadow one pixel down and
 * right and then the text over it.
 */
#include "gui/drawing/YDrawerToYBitmap.h"

#include "foundation/YDebugLog.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YTextLayout.h"

void YDrawerToYBitmap::AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text,
                                      uint8_t flags, const YColor& colour, YColorOp op)
{
    if (font == nullptr)
        return;
    // Copied first, so both passes derive from one colour even if drawing changes what the
    // reference points at.
    const YColor c = colour;
    const YColor shadow = c.Inverted().WithAlphaScaled(GetTextShadowAlpha());
    auto draw = [&](YRectangle r, const YColor& drawn)
    {
        // Applies whatever op is, so a colour of alpha 0 draws nothing even with Copy.
        if (drawn.alpha == 0)
            return;
        GuardedShape("YDrawerToYBitmap::AlignedTextOut",
                     [&](YBitmap& target) {
                         YDrawWithColorOp<YDrawOperation::AlignedTextOut>(op, target, r, text,
                                                                          *font, flags, drawn);
                     });
    };
    // Small fonts get no shadow: it would blur their strokes.
    if (font->LineHeight > 10)
        draw(YRectangle{rectangle.left + 1, rectangle.top + 1, rectangle.right + 1,
                        rectangle.bottom + 1},
             shadow);
    // Comes second so that the text covers its shadow.
    draw(rectangle, c);
}
