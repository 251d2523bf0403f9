/*
 * Works out, pixel by pixel, the coverages that a circle, a disc and a round-cornered rectangle
 * should leave, as lists of visits to compare drawn pictures with. Each function limits or rejects
 * its radius, lays down any straight parts, then walks the curve by column or by row. The order of
 * a list matters, because a pixel can be visited more than once and its coverages are blended one
 * after another. Right and bottom edges are inclusive throughout.
 */
#include "tests/gui/RoundShapeReference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Model
{
namespace
{
constexpr int64_t Largest = 32767;

// Drops visits outside the clip and keeps the rest in drawing order. The clip is held by
// reference, so a Pen must not outlive the rectangle it was given.
struct Pen
{
    const YRectangle& clip;
    Visits visits;

    void Draw(int64_t x, int64_t y, int coverage)
    {
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            visits.push_back(Visit{x, y, coverage});
    }
};

// One step of the arc walk at column i of a radius r: the outer pixel's row
// j and its coverage a.
struct ArcStep
{
    int64_t j;
    int a;
};

// Splits the arc's height between two rows: j lies just outside the arc, and callers give the
// remainder 255 - a to row j - 1. For r = 5, i = 1 the height is 4.899, so j = 5 with a = 229, and
// row 4 gets 26. A whole height, such as 4 at i = 3, gives j = 5 with a = 0. It needs i <= r, or
// the root is taken of a negative number.
ArcStep Step(int64_t r, int64_t i)
{
    const float h = sqrtf(float(r * r - i * i));
    const int64_t j = int64_t(h + 1.0f);
    const float f = fabsf(float(j) - h);
    const float scaled = 255.0f * f;
    return ArcStep{j, int(uint8_t(int32_t(255.0f - scaled)))};
}

// Coverage of a pixel dx, dy from a centre of radius r: 255 within r,
// falling to 0 at r + 1.
int Distance(int64_t dx, int64_t dy, int64_t r)
{
    const float d = sqrtf(float(dx * dx + dy * dy));
    float c = (float(r) - d) + 1.0f;
    if (c > 1.0f)
        c = 1.0f;
    else if (c < 0.0f)
        c = 0.0f;
    return int(c * 255.0f);
}

// The limited corner radius of a rectangle.
int64_t Limited(const YRectangle& r, int64_t radius)
{
    const int64_t hw = (int64_t(r.right) - r.left) / 2;
    const int64_t hh = (int64_t(r.bottom) - r.top) / 2;
    // The smaller half caps the radius, so opposite corners cannot cross: for (0, 0, 20, 10) the
    // halves are 10 and 5, and a radius of 8 becomes 5.
    const int64_t m = std::min(hw, hh);
    int64_t limited = radius < m ? radius : m;
    if (limited < 0)
        limited = 0;
    return std::min(limited, Largest);
}
} // namespace

Visits CircleOutline(const YRectangle& clip, YPoint centre, int64_t radius)
{
    Pen pen{clip, {}};
    if (radius > Largest)
        return {};
    const int64_t r = std::max<int64_t>(radius, 0);
    const int64_t cx = centre.x, cy = centre.y;
    if (cx - r > clip.right || cx + r < clip.left || cy - r > clip.bottom || cy + r < clip.top)
        return {};
    pen.Draw(cx, cy + r, 255);
    pen.Draw(cx, cy - r, 255);
    pen.Draw(cx + r, cy, 255);
    pen.Draw(cx - r, cy, 255);
    // At radius 0 the four axis pixels coincide, so the centre has four visits at 255.
    if (r == 0)
        return pen.visits;
    auto eight = [&](int64_t i, int64_t j, int k)
    {
        pen.Draw(cx + i, cy + j, k);
        pen.Draw(cx + i, cy - j, k);
        pen.Draw(cx - i, cy + j, k);
        pen.Draw(cx - i, cy - j, k);
        pen.Draw(cx + j, cy + i, k);
        pen.Draw(cx + j, cy - i, k);
        pen.Draw(cx - j, cy + i, k);
        pen.Draw(cx - j, cy - i, k);
    };
    int64_t i = 1;
    // Walks one octant and mirrors it, stopping near the diagonal, where the mirrored pixels would
    // start to meet. Radius 5 draws i = 1, 2 and 3 here and stops at i = 4, where j = 4.
    for (ArcStep s = Step(r, i); s.j > i + 1; s = Step(r, ++i))
    {
        eight(i, s.j, s.a);
        // A remainder of 0 is not listed, whereas an outer coverage of 0 still counts as a visit.
        if (s.a != 255)
            eight(i, s.j - 1, 255 - s.a);
    }
    const ArcStep s = Step(r, i);
    // When j equals i, (i, j) and (j, i) are the same pixel, so eight images would visit it twice.
    if (s.j <= i)
    {
        pen.Draw(cx + i, cy + s.j, s.a);
        pen.Draw(cx + i, cy - s.j, s.a);
        pen.Draw(cx - i, cy + s.j, s.a);
        pen.Draw(cx - i, cy - s.j, s.a);
        return pen.visits;
    }
    // Now j is i + 1 and the inner pixel (i, i) lies on the diagonal, hence its four visits.
    // Radius 3 ends this way at i = 2: 60 at (2, 3) and (3, 2), 195 at (2, 2).
    eight(i, s.j, s.a);
    if (s.a != 255)
    {
        pen.Draw(cx + i, cy + s.j - 1, 255 - s.a);
        pen.Draw(cx + i, cy - s.j + 1, 255 - s.a);
        pen.Draw(cx - i, cy + s.j - 1, 255 - s.a);
        pen.Draw(cx - i, cy - s.j + 1, 255 - s.a);
    }
    return pen.visits;
}

Visits Disc(const YRectangle& clip, YPoint centre, int64_t radius)
{
    if (radius < 1 || radius > Largest || clip.IsEmpty())
        return {};
    const int64_t r = radius;
    const int64_t cx = centre.x, cy = centre.y;
    if (cx - r > clip.right || cx + r < clip.left || cy - r > clip.bottom || cy + r < clip.top)
        return {};
    const int64_t dy0 = std::max(-r, clip.top - cy);
    const int64_t dyN = std::min(r, clip.bottom - cy);
    Visits visits;
    for (int64_t dy = dy0; dy <= dyN; ++dy)
    {
        const double t = double(float(std::llabs(dy))) - 0.5;
        const float v = float(double(r * r) - t * t);
        // Half the row's width, rounded to nearest: for r = 5, dy = 5 the root is 2.179 and w is
        // 2, so the row reads 156, 229, 255, 229, 156.
        const int64_t w = int64_t(sqrtf(v) + 0.5f);
        const int64_t first = std::max(-w, clip.left - cx);
        const int64_t last = std::min(w, clip.right - cx);
        // Rows and ends are judged after clipping, so a clip that cuts the disc changes which
        // pixels get a computed coverage instead of a plain 255.
        const bool full = (dy == dy0 && dy0 < 0) || dy == dyN;
        for (int64_t dx = first; dx <= last; ++dx)
        {
            const bool end = dx == first || dx == last;
            visits.push_back(Visit{cx + dx, cy + dy, full || end ? Distance(dx, dy, r) : 255});
        }
    }
    return visits;
}

Visits RoundOutline(const YRectangle& clip, const YRectangle& rect, int64_t radius)
{
    if (rect.IsEmpty())
        return {};
    const int64_t r = Limited(rect, radius);
    if (r == 0)
        return Outline(clip, rect);
    const int64_t xL = rect.left + r, xR = rect.right - r;
    const int64_t yT = rect.top + r, yB = rect.bottom - r;
    Visits visits;
    auto add = [&visits](const Visits& more)
    { visits.insert(visits.end(), more.begin(), more.end()); };
    // The straight edges, cut to the clip; an empty one is left out.
    if (xL <= xR - 1)
    {
        add(HorizontalSpan(clip, xL, rect.top, xR - 1));
        add(HorizontalSpan(clip, xL, rect.bottom, xR - 1));
    }
    if (yT <= yB - 1)
    {
        add(VerticalSpan(clip, rect.left, yT, yB - 1));
        add(VerticalSpan(clip, rect.right, yT, yB - 1));
    }
    Pen pen{clip, std::move(visits)};
    // The spans stop at xR - 1 and yB - 1, and these four pixels finish them. They are drawn even
    // when a span is empty, as when the radius is half the height and yT equals yB.
    pen.Draw(xR, rect.bottom, 255);
    pen.Draw(xR, rect.top, 255);
    pen.Draw(rect.right, yB, 255);
    pen.Draw(rect.left, yB, 255);
    // Offset (a, b) of the four corners: bottom-right, top-right,
    // bottom-left, top-left.
    auto four = [&](int64_t a, int64_t b, int k)
    {
        pen.Draw(xR + a, yB + b, k);
        pen.Draw(xR + a, yT - b, k);
        pen.Draw(xL - a, yB + b, k);
        pen.Draw(xL - a, yT - b, k);
    };
    // The same octant walk as the circle's, with the images taken around four corner centres. It
    // ends at the first k where n is below k + 2, drawing a pixel on the diagonal once per corner.
    for (int64_t k = 1;; ++k)
    {
        const ArcStep s = Step(r, k);
        const int64_t n = s.j;
        if (n >= k + 2)
        {
            four(k, n, s.a);
            four(n, k, s.a);
            if (s.a != 255)
            {
                four(k, n - 1, 255 - s.a);
                four(n - 1, k, 255 - s.a);
            }
            continue;
        }
        four(k, n, s.a);
        if (n == k + 1)
        {
            four(n, k, s.a);
            if (s.a != 255)
                four(k, k, 255 - s.a);
        }
        break;
    }
    return pen.visits;
}

Visits RoundFill(const YRectangle& clip, const YRectangle& rect, int64_t radius)
{
    if (rect.IsEmpty())
        return {};
    const int64_t r = Limited(rect, radius);
    if (r == 0)
        return Fill(clip, rect);
    const int32_t L = int32_t(rect.left + r), R = int32_t(rect.right - r);
    const int32_t T = int32_t(rect.top + r), B = int32_t(rect.bottom - r);
    Visits visits;
    auto add = [&visits](const Visits& more)
    { visits.insert(visits.end(), more.begin(), more.end()); };
    // The bands stop at column R - 1 and the middle one at row B - 1, because the corner rows
    // below start at column R and cover row B themselves. No pixel is filled twice.
    add(Fill(clip, YRectangle{L, rect.top, R - 1, T - 1}));
    add(Fill(clip, YRectangle{L, B, R - 1, rect.bottom}));
    add(Fill(clip, YRectangle{rect.left, T, rect.right, B - 1}));
    Pen pen{clip, std::move(visits)};
    for (int64_t dy = -r; dy <= r; ++dy)
    {
        const int64_t y = dy < 0 ? T + dy : B + dy;
        if (y < clip.top || y > clip.bottom)
            continue;
        const float t = float(std::llabs(dy)) - 0.5f;
        const float tt = t * t;
        // Adding 0.99 rounds nearly every fraction up, so a row can reach further than the disc's:
        // for r = 5, dy = 5 it gives n = 3 where Disc has 2, and the extra pixel has coverage 43.
        const int64_t n = int64_t(sqrtf(float(r * r) - tt) + 0.99f);
        const bool edgeRow = dy == -r || dy == r;
        auto pixel = [&](int64_t x, int64_t centreColumn, bool outermost)
        { pen.Draw(x, y, edgeRow || outermost ? Distance(x - centreColumn, dy, r) : 255); };
        if (edgeRow)
        {
            for (int64_t x = L - n; x <= L - 1; ++x)
                pixel(x, L, false);
            for (int64_t x = R; x <= R + n; ++x)
                pixel(x, R, false);
            continue;
        }
        pixel(L - n, L, true);
        for (int64_t x = L - n + 1; x <= L - 1; ++x)
            pixel(x, L, false);
        for (int64_t x = R; x <= R + n - 1; ++x)
            pixel(x, R, false);
        pixel(R + n, R, true);
    }
    return pen.visits;
}
} // namespace Model
