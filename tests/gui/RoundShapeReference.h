#pragma once

// The reference of the round shapes, written from their stated steps apart
// from the renderer: each step of a walk computed on its own, the pixels of
// every step listed point by point, clipping by a test of each pixel or by
// the stated ranges. Radii above 32767 draw no circle and cap the corners; a
// negative radius counts as 0; an inverted rectangle draws nothing.

#include <cstdint>

#include "foundation/YPoint.h"
#include "foundation/YRectangle.h"
#include "tests/gui/RendererModel.h"

namespace Model
{
// The anti-aliased outline of a circle: the four axis pixels, then the
// octant walk.
Visits CircleOutline(const YRectangle& clip, YPoint centre, int64_t radius);
// The disc, row by row: the first row (above the centre) and the last drawn
// row with every coverage, the rows between with their ends'.
Visits Disc(const YRectangle& clip, YPoint centre, int64_t radius);
// The outline with quarter-circle corners; radius 0 is the plain Outline.
Visits RoundOutline(const YRectangle& clip, const YRectangle& r, int64_t radius);
// The filled rectangle with quarter-disc corners; radius 0 is the plain Fill.
Visits RoundFill(const YRectangle& clip, const YRectangle& r, int64_t radius);
} // namespace Model
