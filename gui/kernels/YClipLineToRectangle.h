#pragma once

#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"

// Clips the segment from p0 to p1 to the inclusive rectangle. True when a
// piece of it lies inside: p0 and p1 then hold that piece's ends, both inside
// the rectangle, p0 the one with the smaller x (for equal x the one it was).
// False when nothing is to be drawn (an empty rectangle, or both ends beyond
// one edge); the points may then already be exchanged or partly clipped.
// A new coordinate is the outer end's plus an offset truncated toward it
// (exact integer arithmetic, so far-away ends do not overflow).
bool YClipLineToRectangle(const YRectangle& rectangle, YPoint& p0, YPoint& p1) noexcept;
