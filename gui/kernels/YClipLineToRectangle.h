#pragma once

#include "foundation/YPoint.h"
#include "foundation/YPointF.h"
#include "foundation/YRectangle.h"

// Clips the segment from p0 to p1 to the inclusive rectangle. True when a
// piece of it lies inside: p0 and p1 then hold that piece's ends, both inside
// the rectangle, p0 the one with the smaller x (for equal x the one it was).
// False when nothing is to be drawn (an empty rectangle, or both ends beyond
// one edge); the points may then already be exchanged or partly clipped.
// A new coordinate is the outer end's plus an offset truncated toward it
// (exact integer arithmetic, so far-away ends do not overflow).
bool YClipLineToRectangle(const YRectangle& rectangle, YPoint& p0, YPoint& p1) noexcept;

// The rectangle of the fractional clip: four doubles, bounds included.
struct YRectangleF
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The same clip for double-precision points against a continuous rectangle
// (a point on a bound is inside), in double arithmetic; a rectangle less than
// 1e-50 wide or high counts as empty. NaN or infinite coordinates give false,
// and so do ends so far out that the products overflow a double: true always
// comes with finite ends in the rectangle (up to rounding).
bool YClipLineToRectangleF(const YRectangleF& rectangle, YPointF& p0, YPointF& p1) noexcept;
