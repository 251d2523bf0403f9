#pragma once

#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "gui/kernels/YPixelKernel.h"

class YBitmap;

// The stretching transfers. Every target pixel takes the bilinear sample
// (YBitmap::SampleBilinear) of the source at the position it maps to and
// combines it with the target pixel by Mode, the sample's alpha scaled by the
// colour's alpha (the source form of the colour operations).
//
// A scaled axis maps the target's first column (row) onto the source
// rectangle's first position and its last onto the last one, in single
// precision, positions recomputed per pixel as offset * step + start. A
// target that starts outside the clip starts sampling where its first visible
// pixel maps; one that reaches past the source's last column (row), or a
// source rectangle whose end lies beyond it, is shortened so that no position
// beyond the last pixel is sampled.
//
// A repeated axis names whole source rows (columns): the range cut to the
// source repeats from the rectangle's given top (left), so clipping does not
// shift the pattern; a range wholly outside the source draws nothing.
//
// Rows top to bottom, pixels left to right, each sample read just before its
// target pixel is written. The rectangle is left narrowed to what was drawn.

// Both axes scaled.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::StretchBlt, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YBitmap& source, float sx1,
                     float sy1, float sx2, float sy2, const YColor& colour) noexcept;
};

// Columns scaled, rows sy1 to sy2 repeated downwards.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::StretchBltH, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YBitmap& source, float sx1,
                     int32_t sy1, float sx2, int32_t sy2, const YColor& colour) noexcept;
};

// Rows scaled, columns sx1 to sx2 repeated to the right.
template <YColorOp Mode> struct YPixelKernel<YDrawOperation::StretchBltV, Mode>
{
    static void Draw(YBitmap& target, YRectangle& rectangle, const YBitmap& source, int32_t sx1,
                     float sy1, int32_t sx2, float sy2, const YColor& colour) noexcept;
};
