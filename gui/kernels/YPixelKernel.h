#pragma once

#include "foundation/YColorOp.h"

// The renderer's pixel kernels: one kernel per pair of drawing operation and
// colour operation, YPixelKernel<Operation, Mode>.
//
// Adding the kernels of a primitive:
//  1. Name the operation in YDrawOperation (it may already be there).
//  2. In a header of this folder, declare the family as one partial
//     specialisation with the mode left open, its entry a static Draw:
//         template <YColorOp Mode> struct YPixelKernel<YDrawOperation::Circle, Mode>
//         { static void Draw(YBitmap& target, YPoint centre, ...) noexcept; };
//  3. Write Draw once, in a source of its own, ending every pixel in
//     YApplyColorOp<Mode> (YBlendPixel.h), or in YBlendPixel<Mode> /
//     YBlendSourcePixel<Mode>; the mode is a constant there, so the loop
//     holds no test of it. Then instantiate all sixteen modes:
//         #define Y_KERNEL(Mode) template struct YPixelKernel<YDrawOperation::Circle,
//         YColorOp::Mode>; Y_FOR_EACH_COLOR_OP(Y_KERNEL)
//  4. The drawer's primitive calls YDrawWithColorOp<YDrawOperation::Circle>(op, ...)
//     with its target and copies of its geometry.
//
// The contract of every kernel: the target comes first and is written in
// place; geometry is in target pixels, rectangles inclusive and passed by
// reference, clipped in place by the kernel to the target's clip rectangle
// (and, for transfers, to the source); the colour comes by reference, its
// alpha byte being the drawing's alpha. A kernel writes no pixel outside the
// clip rectangle, reads none outside its source, keeps no state, allocates
// nothing and reports nothing: geometry that clips to nothing draws nothing.
// Target and source are 32-bit bitmaps (the drawer hands indexed sources over
// as their expansion and never draws into an indexed target).

enum class YDrawOperation
{
    BitBlt,
    StretchBlt,
    StretchBltH,
    StretchBltV,
    PatBlt,
    AlphaMask,
    AlignedTextOut,
    LineTo,
    LineToF,
    Rectangle,
    FillRectangle,
    RoundRectangle,
    FillRoundRectangle,
    Circle,
    FillCircle,
    PolyLine,
    FillPolygon,
    DottedLineTo,
};

template <YDrawOperation Operation, YColorOp Mode> struct YPixelKernel;

// Calls call.template operator()<Mode>() for the mode, so that code beside the
// kernels (the pen steps, the span kernels) picks its member the same way;
// None and values outside 1 to 16 call nothing.
template <typename Call> void YWithColorOp(YColorOp mode, Call&& call)
{
    switch (mode)
    {
#define Y_MODE_CASE(Mode)                                                                          \
    case YColorOp::Mode:                                                                           \
        call.template operator()<YColorOp::Mode>();                                                \
        break;
        Y_FOR_EACH_COLOR_OP(Y_MODE_CASE)
#undef Y_MODE_CASE
    default:
        break;
    }
}

// Calls the kernel of the operation for the mode; None and values outside 1
// to 16 call nothing.
template <YDrawOperation Operation, typename... Arguments>
void YDrawWithColorOp(YColorOp mode, Arguments&&... arguments)
{
    YWithColorOp(mode, [&]<YColorOp Mode>() { YPixelKernel<Operation, Mode>::Draw(arguments...); });
}
