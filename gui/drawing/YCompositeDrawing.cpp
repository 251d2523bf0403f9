// The composite bitmap drawing: the offset drawer's tiled and banded
// transfers, AlignedBitBlt, and the drawing of bitmaps by fill and in nine
// parts, all built from the virtual BitBlt and StretchBlt.

#include "gui/drawing/YCompositeDrawing.h"

#include <algorithm>
#include <climits>

#include "foundation/YException.h"
#include "foundation/YTranslate.h"
#include "gui/drawing/YDrawer.h"
#include "gui/images/YBitmap.h"

namespace
{
// True only for a bitmap with at least one pixel, so a null or zero-sized one makes the drawing
// functions below return before any transfer.
bool HasPixels(const YBitmap* bitmap) noexcept
{
    return bitmap != nullptr && bitmap->GetWidth() >= 1 && bitmap->GetHeight() >= 1;
}

// Saturates instead of wrapping: 2147483650 becomes 2147483647, so an edge beyond the range stays
// on its own side.
int32_t Narrow(int64_t value) noexcept
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Edges worked out in 64 bits; a far-away rectangle keeps to the 32-bit range.
YRectangle Rect(int64_t left, int64_t top, int64_t right, int64_t bottom) noexcept
{
    return YRectangle{Narrow(left), Narrow(top), Narrow(right), Narrow(bottom)};
}

// The pieces from first to last, each period long but the cut last one:
// piece(start, end) for those that reach the visible range low to high, so
// that a huge destination costs only the pieces that can be seen.
template <typename Piece>
void ForEachPiece(int64_t first, int64_t last, int64_t period, int64_t low, int64_t high,
                  Piece&& piece)
{
    // Skipping goes by whole periods, which keeps the pattern anchored at first whatever the clip.
    // With first 0, period 10 and low 25, start becomes 20, the piece that covers 25. The period
    // must be at least 1, as it divides here; the callers test that beforehand.
    int64_t start = first;
    if (start < low)
        start += (low - start) / period * period;
    // Only last cuts a piece; high merely stops the loop, so the final visible piece may reach
    // past it. With 0 to 34 and period 10 the pieces are 0-9, 10-19, 20-29 and 30-34. A range with
    // no visible part runs no piece.
    for (const int64_t end = std::min(last, high); start <= end; start += period)
        piece(start, std::min(start + period - 1, last));
}
} // namespace

void YDrawer::PatBlt(YRectangle d, YBitmap* pattern, YRectangle s, uint8_t alpha, YColorOp op)
{
    // A source rectangle of no width or height has no tile to lay.
    const int64_t w = int64_t(s.right) - s.left + 1;
    const int64_t h = int64_t(s.bottom) - s.top + 1;
    if (!HasPixels(pattern) || w < 1 || h < 1)
        return;
    // The clip rectangle comes in the same coordinates as d, before the origin is added, so the
    // two can be compared directly.
    const YRectangle clip = GetClipRectangle();
    ForEachPiece(
        d.top, d.bottom, h, clip.top, clip.bottom,
        [&](int64_t y, int64_t bottom)
        {
            // Rows outside, columns inside. Each tile starts at the source's top left corner, so a
            // tile cut at the right or bottom edge shows its left or top part unscaled.
            ForEachPiece(
                d.left, d.right, w, clip.left, clip.right,
                [&](int64_t x, int64_t right) {
                    BitBlt(Rect(x, y, right, bottom), pattern, YPoint{s.left, s.top}, alpha, op);
                });
        });
}

// Bands of the source's height are laid one below the other, each stretched across the whole width
// of d.
void YDrawer::StretchBltH(YRectangle d, YBitmap* bitmap, YRectangle s, uint8_t alpha, YColorOp op)
{
    const int64_t h = int64_t(s.bottom) - s.top + 1;
    if (!HasPixels(bitmap) || h < 1)
        return;
    const YRectangle clip = GetClipRectangle();
    // The last band uses only the top of the source.
    ForEachPiece(d.top, d.bottom, h, clip.top, clip.bottom,
                 [&](int64_t y, int64_t bottom)
                 {
                     // The source is cut to as many rows as the band has, which keeps the vertical
                     // scale at one to one. A source of rows 0-9 into rows 0-24 ends with the band
                     // 20-24, taken from source rows 0-4.
                     StretchBlt(Rect(d.left, y, d.right, bottom), bitmap,
                                Rect(s.left, s.top, s.right, s.top + (bottom - y)), alpha, op);
                 });
}

// The counterpart of StretchBltH with the axes exchanged: columns of the source's width side by
// side, each stretched over the full height, the last one taking only the left of the source.
void YDrawer::StretchBltV(YRectangle d, YBitmap* bitmap, YRectangle s, uint8_t alpha, YColorOp op)
{
    const int64_t w = int64_t(s.right) - s.left + 1;
    if (!HasPixels(bitmap) || w < 1)
        return;
    const YRectangle clip = GetClipRectangle();
    ForEachPiece(d.left, d.right, w, clip.left, clip.right,
                 [&](int64_t x, int64_t right)
                 {
                     StretchBlt(Rect(x, d.top, right, d.bottom), bitmap,
                                Rect(s.left, s.top, s.left + (right - x), s.bottom), alpha, op);
                 });
}

// Across, bit 4 fills the width, 1 puts the image left, 2 right; down, bit 32 fills the height, 8
// puts it at the top, 16 at the bottom. Without a bit for a direction the image is centred in it,
// and with several the first in this order wins.
void YDrawer::AlignedBitBlt(YRectangle d, YBitmap* bitmap, YRectangle s, YImageAlignment align,
                            uint8_t alpha, YColorOp op)
{
    // Sizes here are one less than the pixel counts. An empty or one-pixel
    // rectangle on either side draws nothing, before anything is divided.
    const int64_t sw = int64_t(s.right) - s.left;
    const int64_t sh = int64_t(s.bottom) - s.top;
    const int64_t dw = int64_t(d.right) - d.left;
    const int64_t dh = int64_t(d.bottom) - d.top;
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1)
        return;
    int64_t w = sw;
    int64_t h = sh;
    // Only an image too large in some direction is scaled here; a smaller one keeps its size
    // unless a fill bit below widens or heightens it.
    if (sw > dw || sh > dh)
    {
        // Shrunk keeping the proportions; the products of two sizes below
        // 2^32 fit unsigned 64 bits.
        const uint64_t across = uint64_t(dh) * uint64_t(sw);
        const uint64_t down = uint64_t(dw) * uint64_t(sh);
        // Compares dh/sh with dw/sw without dividing, and the tighter direction sets the scale.
        // For 200 by 100 pixels into 100 by 100, across is 99 * 199 = 19701 and down 99 * 99 =
        // 9801, so w becomes 99 and h 9801 / 199 = 49, which is 100 by 50 pixels.
        if (across < down)
        {
            w = int64_t(across / uint64_t(sh));
            h = dh;
        }
        else
        {
            h = int64_t(down / uint64_t(sw));
            w = dw;
        }
    }
    int64_t x = d.left + (dw - w) / 2;
    if ((align & 4) != 0)
    {
        w = dw;
        x = d.left;
    }
    else if ((align & 1) != 0)
        x = d.left;
    else if ((align & 2) != 0)
        x = d.right - w;
    int64_t y = d.top + (dh - h) / 2;
    if ((align & 32) != 0)
    {
        h = dh;
        y = d.top;
    }
    else if ((align & 8) != 0)
        y = d.top;
    else if ((align & 16) != 0)
        y = d.bottom - h;
    // As w and h are one less than the pixel counts, adding them gives the inclusive right and
    // bottom edges.
    const YRectangle target = Rect(x, y, x + w, y + h);
    // Tested after the fill bits have had their say, so an image filled out in one direction goes
    // to StretchBlt even when it was not shrunk.
    if (w == sw && h == sh)
        BitBlt(target, bitmap, YPoint{s.left, s.top}, alpha, op);
    else
        StretchBlt(target, bitmap, s, alpha, op);
}

void YDrawBitmapWithFill(YDrawer& drawer, const YRectangle& d, YBitmap* bitmap, const YRectangle& s,
                         YBitmapFill fill, uint8_t alpha, YColorOp op)
{
    if (!HasPixels(bitmap))
        return;
    switch (fill)
    {
    case YBitmapFill::Stretch:
        drawer.StretchBlt(d, bitmap, s, alpha, op);
        break;
    // The letters cross: the fill is named after the direction in which the bitmap repeats, the
    // transfer after the one in which it stretches.
    case YBitmapFill::HPattern:
        drawer.StretchBltV(d, bitmap, s, alpha, op);
        break;
    case YBitmapFill::VPattern:
        drawer.StretchBltH(d, bitmap, s, alpha, op);
        break;
    case YBitmapFill::Pattern:
        drawer.PatBlt(d, bitmap, s, alpha, op);
        break;
    // Reached only with a bitmap that has pixels; for a null or empty one a bad fill value passes
    // unnoticed.
    default:
        throw YException(YTranslate("Invalid bitmap layout flags specified for processing."));
    }
}

void YDrawBitmapWithBorders(YDrawer& drawer, const YRectangle& d, YBitmap* bitmap,
                            const YRectangle& s, const YPoint& borders, YBitmapFill centreFill,
                            YBitmapFill edgeFill, YBitmapFill sideFill, uint8_t alpha, YColorOp op)
{
    if (!HasPixels(bitmap))
        return;
    // Equal sizes leave nothing to stretch or repeat. The three fills are not looked at on this
    // path, so an invalid one does not throw here.
    if (int64_t(d.right) - d.left == int64_t(s.right) - s.left &&
        int64_t(d.bottom) - d.top == int64_t(s.bottom) - s.top)
    {
        drawer.BitBlt(d, bitmap, YPoint{s.left, s.top}, alpha, op);
        return;
    }
    const int64_t bx = borders.x;
    const int64_t by = borders.y;
    auto fillPart = [&](const YRectangle& to, const YRectangle& from, YBitmapFill fill)
    { YDrawBitmapWithFill(drawer, to, bitmap, from, fill, alpha, op); };
    // Corners have the same size in source and destination, bx by by pixels, so a plain copy is
    // enough.
    auto copyCorner = [&](int64_t left, int64_t top, int64_t sourceLeft, int64_t sourceTop)
    {
        drawer.BitBlt(Rect(left, top, left + bx - 1, top + by - 1), bitmap,
                      YPoint{Narrow(sourceLeft), Narrow(sourceTop)}, alpha, op);
    };
    if (by > 0)
    {
        // The edges leave out the corner columns: with d from 0 to 99 and bx 10 they run from 10
        // to 89.
        fillPart(Rect(d.left + bx, d.top, d.right - bx, d.top + by - 1),
                 Rect(s.left + bx, s.top, s.right - bx, s.top + by - 1), edgeFill);
        fillPart(Rect(d.left + bx, d.bottom - by + 1, d.right - bx, d.bottom),
                 Rect(s.left + bx, s.bottom - by + 1, s.right - bx, s.bottom), edgeFill);
        if (bx >= 1)
        {
            copyCorner(d.left, d.top, s.left, s.top);
            copyCorner(d.left, d.bottom - by + 1, s.left, s.bottom - by + 1);
            copyCorner(d.right - bx + 1, d.top, s.right - bx + 1, s.top);
            copyCorner(d.right - bx + 1, d.bottom - by + 1, s.right - bx + 1, s.bottom - by + 1);
        }
    }
    if (bx > 0)
    {
        fillPart(Rect(d.left, d.top + by, d.left + bx - 1, d.bottom - by),
                 Rect(s.left, s.top + by, s.left + bx - 1, s.bottom - by), sideFill);
        fillPart(Rect(d.right - bx + 1, d.top + by, d.right, d.bottom - by),
                 Rect(s.right - bx + 1, s.top + by, s.right, s.bottom - by), sideFill);
    }
    // Drawn whatever the borders are; with both at 0 this part is the whole rectangle.
    fillPart(Rect(d.left + bx, d.top + by, d.right - bx, d.bottom - by),
             Rect(s.left + bx, s.top + by, s.right - bx, s.bottom - by), centreFill);
}

namespace
{
// The order must follow the values of YBitmapFill, as the position of a name stands for its value.
const char* const s_bitmapFills[4] = {
    "Stretch",
    "HPattern",
    "VPattern",
    "Pattern",
};
} // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would stay local to this source.
const YNameTable YBitmapFillNames = YNameTable::Of(s_bitmapFills);

uint8_t YParseBitmapFill(const YString& text)
{
    return static_cast<uint8_t>(
        YParseNameOrThrow<s_bitmapFills>(text, "Invalid YBitmapFill identifier to parse ({0})."));
}
