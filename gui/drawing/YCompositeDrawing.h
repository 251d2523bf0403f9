#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "foundation/YColorOp.h"

class YBitmap;
class YDrawer;

// Ways of putting a bitmap into a rectangle built from the drawer's virtual
// BitBlt and StretchBlt alone, so that they work on every drawer (the base
// PatBlt, StretchBltH, StretchBltV and AlignedBitBlt of YDrawer live beside
// these). Alpha and colour operation go unchanged to every transfer made.

// How a bitmap fills a larger rectangle; the values are those of the style
// files' names (YBitmapFillNames, YParseBitmapFill).
enum class YBitmapFill : uint8_t
{
    Stretch = 0,
    HPattern = 1,
    VPattern = 2,
    Pattern = 3,
};

extern const YNameTable YBitmapFillNames;
// Throws "Invalid YBitmapFill identifier to parse ({0})." for a text that is no name.
uint8_t YParseBitmapFill(const YString& text);

// The source rectangle of the bitmap into the destination: Stretch scales it
// (StretchBlt), HPattern repeats it across, stretched downwards (StretchBltV),
// VPattern repeats it downwards, stretched across (StretchBltH), Pattern
// tiles it (PatBlt). Nothing for a null or empty bitmap; any other fill
// throws "Invalid bitmap layout flags specified for processing.".
void YDrawBitmapWithFill(YDrawer& drawer, const YRectangle& destination, YBitmap* bitmap,
                         const YRectangle& source, YBitmapFill fill, uint8_t alpha, YColorOp op);

// The nine-part drawing of a framed image: borders.x is the width of the left
// and right frame columns, borders.y the height of the top and bottom frame
// rows, in both rectangles. The corners are copied as they are, the top and
// bottom edges drawn with edgeFill, the left and right ones with sideFill and
// the centre with centreFill (YDrawBitmapWithFill, whose exception passes
// through). Corners need both borders, each edge pair its own; a destination
// of the source's size is one BitBlt. Nothing for a null or empty bitmap.
void YDrawBitmapWithBorders(YDrawer& drawer, const YRectangle& destination, YBitmap* bitmap,
                            const YRectangle& source, const YPoint& borders, YBitmapFill centreFill,
                            YBitmapFill edgeFill, YBitmapFill sideFill, uint8_t alpha, YColorOp op);
