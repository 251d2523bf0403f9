/*
 * Works out, one pixel at a time, what drawing operations leave in a picture. The blits clip a
 * rectangle, pick or sample a source colour for each target pixel and store the result of
 * BlendSource. The shapes instead return visits, clipped positions with a coverage, which Apply
 * blends in list order, so a pixel listed twice is blended twice. Both routes end in Combine,
 * which holds the arithmetic of the operations. Order matters throughout: later clipping steps use
 * values that earlier ones moved, and each truncation shows in the result.
 */
#include "tests/gui/RendererModel.h"

#include <algorithm>
#include <cmath>

#include "gui/images/YBitmap.h"

namespace Model
{
Picture Of(const YBitmap& bitmap)
{
    Picture p;
    p.width = bitmap.GetWidth();
    p.height = bitmap.GetHeight();
    for (int32_t y = 0; y < p.height; ++y)
    {
        for (int32_t x = 0; x < p.width; ++x)
            p.pixels.push_back(bitmap.GetColor(x, y));
    }
    return p;
}

// Blends colour c into target t with a weight w of 0..255 that already includes alpha and
// coverage. Only Copy and Overlay change the alpha; the other operations keep the target's. The
// 64-bit values leave room for products and for negative differences before clamping.
YColor Combine(int op, YColor t, YColor c, int64_t w)
{
    int64_t T[3] = {t.blue, t.green, t.red};
    const int64_t C[3] = {c.blue, c.green, c.red};
    int64_t A = t.alpha;
    // The weights add up to 255 but the shift divides by 256, so results come out slightly low.
    // Full weight turns 255 into 255 * 255 >> 8 = 254, and even weight 0 turns a target of 200
    // into 199.
    auto mix = [w](int64_t x, int64_t tc) { return (x * w + tc * (255 - w)) >> 8; };
    switch (op)
    {
    case 1: // Alphablend
        for (int i = 0; i < 3; ++i)
            T[i] = mix(C[i], T[i]);
        break;
    case 2: // Modulate
        // The + 1 lets a white target yield the colour itself: (255 + 1) * C >> 8 = C.
        for (int i = 0; i < 3; ++i)
            T[i] = mix(((T[i] + 1) * C[i]) >> 8, T[i]);
        break;
    case 3: // Copy
        return YColor{c.blue, c.green, c.red, uint8_t(w)};
    case 4: // Overlay
        // A target with alpha 0 shows nothing, so its leftover channels must not bleed into the
        // mix; the colour is taken whole and the weight becomes the alpha.
        if (A == 0)
            return YColor{c.blue, c.green, c.red, uint8_t(w)};
        for (int i = 0; i < 3; ++i)
            T[i] = mix(C[i], T[i]);
        A = std::min<int64_t>(A + w, 255);
        break;
    case 5: // Color
    {
        // Of the target: value, and saturation (V - min) * 255 / V.
        int64_t v = std::max({T[0], T[1], T[2]});
        int64_t delta = v - std::min({T[0], T[1], T[2]});
        // A black target has delta 0 as well, so this test also prevents a division by v = 0.
        int64_t s = delta == 0 ? 0 : delta * 255 / v;
        // Of the colour: the hue, red tested first, green second.
        int64_t cmax = std::max({C[0], C[1], C[2]});
        int64_t dc = cmax - std::min({C[0], C[1], C[2]});
        int64_t h = 0;
        if (dc != 0)
        {
            // Hues run over 0..255 with a third of the circle, 85, between the primaries: pure red
            // gives 0, pure green 85 and pure blue 170. The order of the tests decides ties
            // between equally strong channels.
            if (C[2] == cmax)
                h = (C[1] - C[0]) * 255 / (6 * dc);
            else if (C[1] == cmax)
                h = (C[0] - C[2]) * 255 / (6 * dc) + 85;
            else
                h = (C[2] - C[1]) * 255 / (6 * dc) + 170;
        }
        // Red with more blue than green gives a negative hue. Magenta yields -255 * 255 / (6 *
        // 255) = -42, which wraps to 214.
        h = ((h % 256) + 256) % 256;
        YColor n;
        n.SetHSV(uint8_t(h), uint8_t(s), uint8_t(v));
        const int64_t N[3] = {n.blue, n.green, n.red};
        for (int i = 0; i < 3; ++i)
            T[i] = mix(N[i], T[i]);
        break;
    }
    case 6: // Invert
        for (int i = 0; i < 3; ++i)
            T[i] = mix(255 - T[i], T[i]);
        break;
    case 7: // Add
        // White at full weight adds (256 * 255) >> 8 = 255, so it reaches 255 from any target
        // value.
        for (int i = 0; i < 3; ++i)
            T[i] = std::min<int64_t>(T[i] + (((C[i] + 1) * w) >> 8), 255);
        break;
    case 8: // Subtract
        for (int i = 0; i < 3; ++i)
            T[i] = std::max<int64_t>(T[i] - (((C[i] + 1) * w) >> 8), 0);
        break;
    case 9:  // Lighten
    case 10: // Darken
    {
        // The brightest channel is moved to n and the others follow in proportion, which keeps the
        // hue. Lighten with cmax 63 and w 128 adds (64 * 128) >> 8 = 32: a tmax of 200 becomes 232
        // and a channel of 100 becomes 100 * 232 / 200 = 116. Black has no proportions to keep, so
        // all its channels take n.
        int64_t cmax = std::max({C[0], C[1], C[2]});
        int64_t tmax = std::max({T[0], T[1], T[2]});
        int64_t n = op == 9 ? std::min<int64_t>(tmax + (((cmax + 1) * w) >> 8), 255)
                            : std::max<int64_t>(tmax - (((256 - cmax) * w) >> 8), 0);
        for (int i = 0; i < 3; ++i)
            T[i] = tmax == 0 ? n : T[i] * n / tmax;
        break;
    }
    case 11: // Difference
        for (int i = 0; i < 3; ++i)
            T[i] = mix(C[i] >= T[i] ? C[i] - T[i] : 0, T[i]);
        break;
    case 12: // IncContrast
        // Stretches the distance from 127 by a factor that falls from 17 at C = 0 to 1 at C = 255,
        // where 4335 - 16 * 255 = 255. The clamp is needed because the product soon leaves 0..255.
        for (int i = 0; i < 3; ++i)
            T[i] = mix(std::clamp<int64_t>((4335 - 16 * C[i]) * (T[i] - 127) / 255 + 127, 0, 255),
                       T[i]);
        break;
    case 13: // DecContrast
        // The factor here is C / 255, so a white colour leaves the contrast as it is and a black
        // one pulls the channel to 127 before mixing.
        for (int i = 0; i < 3; ++i)
            T[i] = mix(std::clamp<int64_t>(C[i] * (T[i] - 127) / 255 + 127, 0, 255), T[i]);
        break;
    case 14: // LightenByContrast
        for (int i = 0; i < 3; ++i)
        {
            int64_t d = ((C[i] + 1) * w) >> 8;
            // d = 255 would make the divisor 0. Otherwise, with d = 155, a channel of 50 becomes
            // 50 * 255 / 100 = 127.
            T[i] = d == 255 ? 255 : std::min<int64_t>(T[i] * 255 / (255 - d), 255);
        }
        break;
    case 15: // DarkenByContrast
        for (int i = 0; i < 3; ++i)
        {
            // Darker colours give a larger d: black at full weight gives 255, white gives 0. A
            // channel below d would go negative and is clamped to 0; with d = 55, a channel of 100
            // becomes 45 * 255 / 200 = 57.
            int64_t d = ((256 - C[i]) * w) >> 8;
            T[i] = d == 255 ? 0 : std::clamp<int64_t>((T[i] - d) * 255 / (255 - d), 0, 255);
        }
        break;
    case 16: // AddAndOverflow
        // The sum wraps instead of saturating, and the weight plays no part: 200 + 100 gives 44.
        for (int i = 0; i < 3; ++i)
            T[i] = (T[i] + C[i]) % 256;
        break;
    // An operation outside 1..16 leaves the target as it was.
    default:
        return t;
    }
    return YColor{uint8_t(T[0]), uint8_t(T[1]), uint8_t(T[2]), uint8_t(A)};
}

// The + 1 on the alpha makes an opaque colour pass the coverage through unchanged: 256 * 128 >> 8
// = 128. Alpha 0 gives 255 >> 8 = 0 even at full coverage, so the weight stays within 0..255.
YColor BlendColour(int op, YColor t, YColor c, int coverage)
{
    return Combine(op, t, c, ((int64_t(c.alpha) + 1) * coverage) >> 8);
}

YColor BlendSource(int op, YColor t, YColor s, int alpha)
{
    int64_t w = ((int64_t(s.alpha) + 1) * alpha) >> 8;
    s.alpha = uint8_t(w);
    return Combine(op, t, s, w);
}

// Copies without scaling, with the source point at the rectangle's upper left corner. Edges are
// inclusive, and parts that would read outside the source are left undrawn. The 64-bit locals keep
// sums of extreme 32-bit coordinates from overflowing.
void BitBlt(Picture& target, const YRectangle& clip, const Picture* source, YRectangle rect,
            YPoint sourcePoint, int op, int alpha)
{
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    int64_t sx = sourcePoint.x, sy = sourcePoint.y;
    // 1
    if (left > right || top > bottom)
        return;
    // 2
    if (left < clip.left)
    {
        // The source moves along with the cut edge so that the remaining pixels keep their
        // colours: left 4 cut to 10 moves sx from 0 to 6.
        sx += clip.left - left;
        left = clip.left;
    }
    if (top < clip.top)
    {
        sy += clip.top - top;
        top = clip.top;
    }
    // 3
    if (sx < 0)
    {
        // A source point of -3 has three columns without pixels, so the target starts three
        // columns later. This follows the clip step because clipping may already have brought sx
        // up to 0 or more.
        left -= sx;
        sx = 0;
    }
    if (sy < 0)
    {
        top -= sy;
        sy = 0;
    }
    // 4
    if (right > clip.right)
        right = clip.right;
    if (bottom > clip.bottom)
        bottom = clip.bottom;
    // 5
    if (right - left + sx >= source->width)
        right = source->width - sx + left - 1;
    // bottom - top + sy is the last source row needed. With top 10, sy 2 and a source 5 rows high,
    // bottom becomes 5 - 2 + 10 - 1 = 12, which reads row 4.
    if (bottom - top + sy >= source->height)
        bottom = source->height - sy + top - 1;
    // 6
    if (right < left || bottom < top)
        return;
    for (int64_t y = top; y <= bottom; ++y)
    {
        for (int64_t x = left; x <= right; ++x)
        {
            YColor s = source->At(sx + (x - left), sy + (y - top));
            target.At(x, y) = BlendSource(op, target.At(x, y), s, alpha);
        }
    }
}

// Bilinear sampling at a fractional position: two mixes along x, then one along y. The picture
// needs at least one pixel. Both stages divide by 256 with weights that add up to 255, so an
// all-white picture samples as 254 after the first stage and 253 after the second.
YColor Sample(const Picture& p, float x, float y)
{
    int64_t ix = int64_t(std::trunc(x));
    int64_t iy = int64_t(std::trunc(y));
    ix = std::max<int64_t>(ix, 0);
    iy = std::max<int64_t>(iy, 0);
    // The pixel to the right must exist, so the left one stops at width - 2. In a picture 4 wide,
    // x = 3 gives ix = 2 and fx = 255, which takes the last column alone.
    if (p.width >= 2 && ix >= p.width - 1)
        ix = p.width - 2;
    if (p.width == 1)
        ix = 0;
    if (p.height >= 2 && iy >= p.height - 1)
        iy = p.height - 2;
    if (p.height == 1)
        iy = 0;
    // Weights kept to 0..255, so a position beyond the last pixel samples it.
    int64_t fx = std::clamp<int64_t>(int64_t(std::trunc((double(x) - double(ix)) * 255.0)), 0, 255);
    int64_t fy = std::clamp<int64_t>(int64_t(std::trunc((double(y) - double(iy)) * 255.0)), 0, 255);
    auto bytes = [](const YColor& c) {
        return std::vector<int64_t>{c.blue, c.green, c.red, c.alpha};
    };
    std::vector<int64_t> p00 = bytes(p.At(ix, iy));
    // A picture one pixel wide or high skips the mixes below and keeps this value for the missing
    // neighbour.
    std::vector<int64_t> r0 = p00, r1 = p00;
    if (p.width >= 2)
    {
        std::vector<int64_t> p10 = bytes(p.At(ix + 1, iy));
        for (int k = 0; k < 4; ++k)
            r0[size_t(k)] = (p00[size_t(k)] * (255 - fx) + p10[size_t(k)] * fx) >> 8;
    }
    if (p.height >= 2)
    {
        std::vector<int64_t> p01 = bytes(p.At(ix, iy + 1));
        r1 = p01;
        if (p.width >= 2)
        {
            std::vector<int64_t> p11 = bytes(p.At(ix + 1, iy + 1));
            for (int k = 0; k < 4; ++k)
                r1[size_t(k)] = (p01[size_t(k)] * (255 - fx) + p11[size_t(k)] * fx) >> 8;
        }
    }
    int64_t out[4];
    for (int k = 0; k < 4; ++k)
        out[k] = (r0[size_t(k)] * (255 - fy) + r1[size_t(k)] * fy) >> 8;
    return YColor{uint8_t(out[0]), uint8_t(out[1]), uint8_t(out[2]), uint8_t(out[3])};
}

namespace
{
int64_t Trunc(float v)
{
    return int64_t(std::trunc(v));
}
} // namespace

// Scales a source range over the rectangle. sl and sr are the positions sampled by the first and
// the last target pixel, so the step divides by R - L and not by the width: source 0..3 over
// columns 0..6 gives dx = 0.5, and column 1 samples 0.5.
void StretchBlt(Picture& target, const YRectangle& clip, const Picture& source, YRectangle rect,
                float sl, float st, float sr, float sb, int op, int alpha)
{
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int64_t W = source.width, H = source.height;
    // 2
    if (L > R || T > B || sl > sr || st > sb)
        return;
    // 3
    float dx = R != L ? (sr - sl) / float(R - L) : 0.0f;
    // A rectangle one pixel high has no step; with dy = 0 and iy = 0, neither this division nor
    // the next is done by zero.
    float dy = B != T ? (sb - st) / float(B - T) : 0.0f;
    float ix = dx != 0.0f ? 1.0f / dx : 0.0f;
    float iy = dy != 0.0f ? 1.0f / dy : 0.0f;
    // 4
    float x0 = sl, y0 = st;
    if (L < clip.left)
    {
        // The first visible column has to sample what it would have sampled unclipped: four
        // columns cut at dx = 0.5 move the start by 2.
        x0 = sl + float(clip.left - L) * dx;
        L = clip.left;
    }
    if (T < clip.top)
    {
        y0 = st + float(clip.top - T) * dy;
        T = clip.top;
    }
    // 5
    if (x0 < 0)
    {
        // x0 is negative here, so the subtraction moves L to the right: x0 = -1.5 with ix = 2
        // skips three columns.
        L = L - Trunc(ix * x0);
        x0 = 0;
    }
    if (y0 < 0)
    {
        T = T - Trunc(iy * y0);
        y0 = 0;
    }
    // 6
    if (R > clip.right)
    {
        // sr moves back with R, so the test in step 7 looks at the position that the new last
        // column samples.
        sr = sr - float(R - clip.right) * dx;
        R = clip.right;
    }
    if (B > clip.bottom)
    {
        sb = sb - float(B - clip.bottom) * dy;
        B = clip.bottom;
    }
    // 7, for every end past the last pixel, and never lengthening
    if (sr > float(W - 1))
        R = std::min(R, L + Trunc((float(W - 1) - x0) * ix));
    // The distance is measured from T and y0 as the earlier steps left them. With H = 4, y0 = 0
    // and iy = 2, the last row lies at most 6 below T. The minimum keeps a rectangle already cut
    // by the clip from growing again.
    if (sb > float(H - 1))
        B = std::min(B, T + Trunc((float(H - 1) - y0) * iy));
    // 8
    if (R < L || B < T)
        return;
    // 9
    for (int64_t y = T; y <= B; ++y)
    {
        for (int64_t x = L; x <= R; ++x)
        {
            // Each position is worked out from the start of the row or column; adding dx pixel by
            // pixel would pile up rounding errors.
            YColor p = Sample(source, float(x - L) * dx + x0, float(y - T) * dy + y0);
            target.At(x, y) = BlendSource(op, target.At(x, y), p, alpha);
        }
    }
}

// Stretches along x as StretchBlt does, but along y repeats the source rows st..sb unscaled, one
// source row for each target row.
void StretchBltH(Picture& target, const YRectangle& clip, const Picture& source, YRectangle rect,
                 float sl, int32_t st, float sr, int32_t sb, int op, int alpha)
{
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // Keeps the top from before clipping, because the tiling is counted from it. Otherwise a
    // different clip would shift the pattern.
    const int64_t T0 = T;
    const int64_t W = source.width, H = source.height;
    // 1
    if (L > R || T > B || sl > sr || st > sb)
        return;
    // 2
    float dx = R != L ? (sr - sl) / float(R - L) : 0.0f;
    float ix = dx != 0.0f ? 1.0f / dx : 0.0f;
    // 3
    float x0 = sl;
    if (L < clip.left)
    {
        x0 = sl + float(clip.left - L) * dx;
        L = clip.left;
    }
    if (T < clip.top)
        T = clip.top;
    // 4
    if (x0 < 0)
    {
        L = L - Trunc(ix * x0);
        x0 = 0;
    }
    // 5
    int64_t first = std::max<int64_t>(st, 0);
    // 6
    if (R > clip.right)
    {
        sr = sr - float(R - clip.right) * dx;
        R = clip.right;
    }
    if (B > clip.bottom)
        B = clip.bottom;
    // 7
    if (sr > float(W - 1))
        R = std::min(R, L + Trunc((float(W - 1) - x0) * ix));
    // 8
    int64_t last = sb < H ? sb : H - 1;
    // 9
    if (R < L || B < T)
        return;
    // 10, and a range outside the source draws nothing
    int64_t p = last - first + 1;
    // Also protects the modulo below from a period of 0.
    if (p < 1)
        return;
    // 11
    for (int64_t y = T; y <= B; ++y)
    {
        // With T0 = 10, a clip starting at 13 and a period of 2, the first visible row takes first
        // + 3 % 2 = first + 1.
        int64_t row = first + (y - T0) % p;
        for (int64_t x = L; x <= R; ++x)
        {
            // A whole-numbered row gets weight 0 or, for the last row, 255, so neighbouring rows
            // are not mixed.
            YColor s = Sample(source, float(x - L) * dx + x0, float(row));
            target.At(x, y) = BlendSource(op, target.At(x, y), s, alpha);
        }
    }
}

// The counterpart of StretchBltH: scales along y and repeats the source columns sl..sr along x.
void StretchBltV(Picture& target, const YRectangle& clip, const Picture& source, YRectangle rect,
                 int32_t sl, float st, int32_t sr, float sb, int op, int alpha)
{
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // Taken before clipping, as the origin of the column tiling.
    const int64_t L0 = L;
    const int64_t W = source.width, H = source.height;
    // 1
    if (L > R || T > B || sl > sr || st > sb)
        return;
    // 2
    float dy = B != T ? (sb - st) / float(B - T) : 0.0f;
    float iy = dy != 0.0f ? 1.0f / dy : 0.0f;
    // 3
    if (L < clip.left)
        L = clip.left;
    float y0 = st;
    if (T < clip.top)
    {
        y0 = st + float(clip.top - T) * dy;
        T = clip.top;
    }
    // 4
    int64_t first = std::max<int64_t>(sl, 0);
    // 5
    if (y0 < 0)
    {
        // As with the columns in StretchBlt, y0 is negative, so T moves down past the rows that
        // lie before the source.
        T = T - Trunc(iy * y0);
        y0 = 0;
    }
    // 6
    if (R > clip.right)
        R = clip.right;
    if (B > clip.bottom)
    {
        sb = sb - float(B - clip.bottom) * dy;
        B = clip.bottom;
    }
    // 7
    int64_t last = sr < W ? sr : W - 1;
    // 8
    if (sb > float(H - 1))
        B = std::min(B, T + Trunc((float(H - 1) - y0) * iy));
    // 9
    if (R < L || B < T)
        return;
    // 10
    int64_t p = last - first + 1;
    if (p < 1)
        return;
    // 11
    for (int64_t y = T; y <= B; ++y)
    {
        for (int64_t x = L; x <= R; ++x)
        {
            // With first = 2 and a period of 3, the columns from L0 onwards read 2, 3, 4, 2, 3 and
            // so on.
            int64_t column = first + (x - L0) % p;
            YColor s = Sample(source, float(column), float(y - T) * dy + y0);
            target.At(x, y) = BlendSource(op, target.At(x, y), s, alpha);
        }
    }
}

// Clips nothing itself, so the positions must lie inside the target. Each visit blends onto the
// result of the ones before it, which makes the order of the list part of the outcome.
void Apply(Picture& target, const Visits& visits, int op, YColor colour)
{
    for (const Visit& v : visits)
        target.At(v.x, v.y) = BlendColour(op, target.At(v.x, v.y), colour, v.coverage);
}

// Both ends are included and may come in either order; a span outside the clip gives an empty
// list.
Visits HorizontalSpan(const YRectangle& clip, int64_t x1, int64_t y, int64_t x2)
{
    Visits visits;
    if (y < clip.top || y > clip.bottom)
        return visits;
    int64_t a = std::max<int64_t>(std::min(x1, x2), clip.left);
    int64_t b = std::min<int64_t>(std::max(x1, x2), clip.right);
    for (int64_t x = a; x <= b; ++x)
        visits.push_back(Visit{x, y, 255});
    return visits;
}

Visits VerticalSpan(const YRectangle& clip, int64_t x, int64_t y1, int64_t y2)
{
    // The horizontal span with the axes exchanged.
    Visits visits =
        HorizontalSpan(YRectangle{clip.top, clip.left, clip.bottom, clip.right}, y1, x, y2);
    for (Visit& v : visits)
        std::swap(v.x, v.y);
    return visits;
}

Visits Outline(const YRectangle& clip, const YRectangle& r)
{
    Visits visits = HorizontalSpan(clip, r.left, r.top, r.right);
    auto add = [&visits](const Visits& more)
    { visits.insert(visits.end(), more.begin(), more.end()); };
    add(HorizontalSpan(clip, r.left, r.bottom, r.right));
    int64_t upper = std::min(r.top, r.bottom), lower = std::max(r.top, r.bottom);
    // The corners belong to the horizontal sides, so the vertical ones stay a row inside them.
    // Rows 3 and 5 leave just row 4; closer rows leave nothing to draw.
    if (lower - upper >= 2)
    {
        add(VerticalSpan(clip, r.left, upper + 1, lower - 1));
        add(VerticalSpan(clip, r.right, upper + 1, lower - 1));
    }
    return visits;
}

// A rectangle with reversed edges gives no visits here, whereas the spans put their ends in order
// first.
Visits Fill(const YRectangle& clip, const YRectangle& r)
{
    Visits visits;
    for (int64_t y = std::max(r.top, clip.top); y <= std::min(r.bottom, clip.bottom); ++y)
    {
        for (int64_t x = std::max(r.left, clip.left); x <= std::min(r.right, clip.right); ++x)
            visits.push_back(Visit{x, y, 255});
    }
    return visits;
}

namespace
{
// One bit for each side that the point lies beyond. If both ends share a bit, the whole line is
// outside; if neither has one, it is inside.
int Code(const YRectangle& r, int64_t x, int64_t y)
{
    return (x < r.left ? 1 : 0) | (x > r.right ? 2 : 0) | (y < r.top ? 4 : 0) |
           (y > r.bottom ? 8 : 0);
}

// p * q / d truncated toward zero, exact.
int64_t Scaled(int64_t p, int64_t q, int64_t d)
{
    // Each factor can be a difference of two 32-bit coordinates, so the product may not fit in 64
    // bits. The divisor must not be 0.
    return int64_t(__int128(p) * q / d);
}
} // namespace

// Cuts the segment to the rectangle in place and returns false when nothing is left. On success a
// is the end with the smaller x, even if the caller passed the ends the other way round; on false
// the two may already be exchanged.
bool ClipLine(const YRectangle& r, YPoint& a, YPoint& b)
{
    // 1
    if (r.right < r.left || r.bottom < r.top)
        return false;
    // 2
    if (a.x > b.x)
        std::swap(a, b);
    int64_t x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    // 3, 4
    int c0 = Code(r, x0, y0), c1 = Code(r, x1, y1);
    if ((c0 & c1) != 0)
        return false;
    // 5
    int c = c0 | c1;
    if ((c & 1) != 0)
    {
        // The shared-bit test ensures that just one end lies left of the edge, so x1 - x0 is above
        // 0. Cutting (0, 0)-(10, 5) at left 4 gives y0 = 5 * 4 / 10 = 2.
        y0 = y0 + Scaled(y1 - y0, r.left - x0, x1 - x0);
        x0 = r.left;
    }
    if ((c & 2) != 0)
    {
        // Measured back from the right end, using the left end as the step before may have moved
        // it.
        y1 = y1 - Scaled(y1 - y0, x1 - r.right, x1 - x0);
        x1 = r.right;
    }
    // 6
    c0 = Code(r, x0, y0);
    c1 = Code(r, x1, y1);
    // The cuts changed the y values, so a line that passes outside a corner can show up only now
    // as wholly above or below.
    if ((c0 & c1) != 0)
        return false;
    c = c0 | c1;
    // 7
    if ((c & 4) != 0)
    {
        // The second test leaves at most one end above the rectangle, so y1 - y0 cannot be 0 in
        // either branch.
        if (y0 < r.top)
        {
            x0 = x0 + Scaled(r.top - y0, x1 - x0, y1 - y0);
            y0 = r.top;
        }
        else
        {
            x1 = x1 + Scaled(r.top - y1, x1 - x0, y1 - y0);
            y1 = r.top;
        }
    }
    // 8
    if ((c & 8) != 0)
    {
        if (y0 > r.bottom)
        {
            x0 = x0 - Scaled(x1 - x0, y0 - r.bottom, y1 - y0);
            y0 = r.bottom;
        }
        else
        {
            x1 = x1 - Scaled(x1 - x0, y1 - r.bottom, y1 - y0);
            y1 = r.bottom;
        }
    }
    a = YPoint{int32_t(x0), int32_t(y0)};
    b = YPoint{int32_t(x1), int32_t(y1)};
    return true;
}

// Draws a smoothed line by stepping along the longer axis and sharing a coverage of 255 between
// two neighbouring pixels at each step. The ends are clipped first, so a cut line is drawn between
// its rounded clipped ends.
Visits IntegerLine(const YRectangle& clip, YPoint a, YPoint b)
{
    Visits visits;
    if (!ClipLine(clip, a, b))
        return visits;
    auto visit = [&](int64_t x, int64_t y, int coverage)
    {
        // The neighbour that takes the rest of the coverage can lie just outside the clip even
        // though the clipped line does not.
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom)
            visits.push_back(Visit{x, y, coverage});
    };
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    bool alongX = std::abs(dx) > std::abs(dy);
    int64_t M = alongX ? std::abs(dx) : std::abs(dy);
    int64_t N = alongX ? std::abs(dy) : std::abs(dx);
    // ClipLine has ordered the ends by x, so a line along x runs to the right; along y it may go
    // either way.
    int64_t s = alongX ? 1 : (dy < 0 ? -1 : 1);
    int64_t t = (alongX ? dy : dx) < 0 ? -1 : 1;
    // At step k the pixel lies m = floor((2kN + M) / 2M) off the major axis,
    // f = trunc(256 (kN - mM) / M) from the exact line; it gets 255 - |f|,
    // its neighbour on the side of f gets |f|.
    for (int64_t k = 0; k < M; ++k)
    {
        // From (0, 0) to (5, 2), M = 5 and N = 2. Step 1 has m = 0 and f = 102, so (1, 0) gets 153
        // and (1, 1) gets 102. Step 2 has m = 1 and f = -51, so (2, 1) gets 204 and (2, 0) gets
        // 51.
        int64_t m = (2 * k * N + M) / (2 * M);
        int64_t f = 256 * (k * N - m * M) / M;
        int64_t major = s * k, minor = t * m;
        int64_t x = alongX ? a.x + major : a.x + minor;
        int64_t y = alongX ? a.y + minor : a.y + major;
        visit(x, y, int(255 - std::abs(f)));
        if (f != 0)
        {
            int64_t side = f > 0 ? t : -t;
            if (alongX)
                visit(x, y + side, int(std::abs(f)));
            else
                visit(x + side, y, int(std::abs(f)));
        }
    }
    // The loop stops one step short, and the end lies exactly on a pixel, so it gets full
    // coverage. For a single point M is 0, the loop does not run, and this is the only visit.
    visit(b.x, b.y, 255);
    return visits;
}

// Follows the steps of ClipLine in floating point, so the cut ends are not rounded to pixels.
// Unlike there, a clip whose left equals its right, or top its bottom, counts as empty.
bool ClipLineF(const YRectangle& clip, YPointF& a, YPointF& b)
{
    const double left = clip.left, top = clip.top, right = clip.right, bottom = clip.bottom;
    // 1
    if (left + 1e-50 >= right || top + 1e-50 >= bottom)
        return false;
    // 2
    if (a.x > b.x)
        std::swap(a, b);
    // 3, 4
    auto code = [&](const YPointF& p)
    {
        return (p.x < left ? 1 : 0) | (p.x > right ? 2 : 0) | (p.y < top ? 4 : 0) |
               (p.y > bottom ? 8 : 0);
    };
    int c0 = code(a), c1 = code(b);
    if ((c0 & c1) != 0)
        return false;
    // 5
    int c = c0 | c1;
    if ((c & 1) != 0)
    {
        a.y = a.y + (b.y - a.y) * (left - a.x) / (b.x - a.x);
        a.x = left;
    }
    if ((c & 2) != 0)
    {
        b.y = b.y - (b.y - a.y) * (b.x - right) / (b.x - a.x);
        b.x = right;
    }
    // 6
    c0 = code(a);
    c1 = code(b);
    if ((c0 & c1) != 0)
        return false;
    c = c0 | c1;
    // 7
    if ((c & 4) != 0)
    {
        if (a.y < top)
        {
            a.x = a.x + (b.x - a.x) * (top - a.y) / (b.y - a.y);
            a.y = top;
        }
        else
        {
            b.x = b.x + (b.x - a.x) * (top - b.y) / (b.y - a.y);
            b.y = top;
        }
    }
    // 8
    if ((c & 8) != 0)
    {
        if (a.y > bottom)
        {
            a.x = a.x - (b.x - a.x) * (a.y - bottom) / (b.y - a.y);
            a.y = bottom;
        }
        else
        {
            b.x = b.x - (b.x - a.x) * (b.y - bottom) / (b.y - a.y);
            b.y = bottom;
        }
    }
    return true;
}

// Walks the clipped line in steps of length 1 and spreads each point over the four pixels around
// it, so neighbouring points can visit the same pixel again.
Visits FractionalLine(const YRectangle& clip, YPointF a, YPointF b)
{
    Visits visits;
    if (!ClipLineF(clip, a, b))
        return visits;
    auto splat = [&](double x, double y)
    {
        int64_t ix = int64_t(std::trunc(x)), iy = int64_t(std::trunc(y));
        // The low byte of the truncated product.
        int64_t fx = int64_t(std::trunc((x - double(ix)) * 255.0)) & 255;
        int64_t fy = int64_t(std::trunc((y - double(iy)) * 255.0)) & 255;
        const struct
        {
            // The weights follow the distance to each pixel. At x = 2.5 and y = 4, fx is 127 and
            // fy is 0: pixel (3, 4) gets 255 * 128 >> 8 = 127, pixel (2, 4) gets 129 * 255 >> 8 =
            // 128, and the two below get 0.
            int64_t x, y, w;
        } corners[] = {
            {ix + 1, iy + 1, (fy * (fx + 1)) >> 8},
            {ix + 1, iy, ((255 - fy) * (fx + 1)) >> 8},
            {ix, iy + 1, ((256 - fx) * fy) >> 8},
            {ix, iy, ((256 - fx) * (255 - fy)) >> 8},
        };
        for (const auto& p : corners)
        {
            int64_t w = p.w & 255;
            if (w != 0 && p.x >= clip.left && p.x <= clip.right && p.y >= clip.top &&
                p.y <= clip.bottom)
                visits.push_back(Visit{p.x, p.y, int(w)});
        }
    };
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // For a line of length 0 the step in x stays 1, so the loop draws one point and ends; a step
    // of 0 would never end it.
    double ux = 1.0, uy = dy;
    if (len != 0.0)
    {
        ux = dx * (1.0 / len);
        uy = dy * (1.0 / len);
    }
    const double epsilon = double(1.2e-38f);
    // Along x from the left end, or along y from the upper end.
    const bool alongX = std::fabs(ux) >= 0.001;
    // ClipLineF orders the ends by x only. A nearly vertical line is followed along y, and the
    // loop needs y to grow, so the ends and the step are turned round.
    if (!alongX && a.y > b.y)
    {
        std::swap(a, b);
        ux = -ux;
        uy = -uy;
    }
    double x = a.x, y = a.y;
    while ((alongX ? x <= b.x + epsilon : y <= b.y + epsilon))
    {
        splat(x, y);
        x += ux;
        y += uy;
    }
    return visits;
}

namespace
{
// Orders edges by row and then by column; both comparisons are strict, so edges with equal keys
// count as neither before nor after.
bool ComesAfter(const Edge& a, const Edge& b)
{
    return a.y > b.y || (a.y == b.y && a.x > b.x);
}

bool SameKey(const Edge& a, const Edge& b)
{
    return a.y == b.y && a.x == b.x;
}
} // namespace

// Quicksort for ranges of 8 or more edges, then a selection sort for the rest. It is not stable:
// where edges start at the same point, their final order depends on the exact sequence of swaps.
// PolygonFill pairs edges by position and direction, so another sorting method could change the
// spans it fills.
void SortEdges(std::vector<Edge>& e, int64_t first, int64_t last)
{
    auto at = [&e](int64_t i) -> Edge& { return e.at(std::size_t(i)); };
    // 1
    while (last - first + 1 >= 8)
    {
        // 1.1
        int64_t mid = (first + last) / 2;
        // 1.2
        if (ComesAfter(at(first), at(last)))
            std::swap(at(first), at(last));
        // Together with the swaps before and after it, this puts the median of the three edges at
        // mid, where it serves as the pivot.
        if (ComesAfter(at(first), at(mid)))
            std::swap(at(first), at(mid));
        if (ComesAfter(at(mid), at(last)))
            std::swap(at(mid), at(last));
        // 1.3
        int64_t lo = first, hi = last;
        for (;;)
        {
            if (mid > lo)
            {
                ++lo;
                while (lo < mid && !ComesAfter(at(lo), at(mid)))
                    ++lo;
            }
            if (mid <= lo)
            {
                ++lo;
                while (lo <= last && !ComesAfter(at(lo), at(mid)))
                    ++lo;
            }
            --hi;
            while (hi > mid && ComesAfter(at(hi), at(mid)))
                --hi;
            if (hi < lo)
                break;
            std::swap(at(lo), at(hi));
            // mid is the pivot's index and not a copy of it, so it must follow when the swap has
            // moved the pivot.
            if (mid == hi)
                mid = lo;
        }
        // 1.4
        ++hi;
        if (mid < hi)
        {
            // Edges next to the split with the pivot's key are already in place and are left out
            // of the left part.
            --hi;
            while (hi > mid && SameKey(at(hi), at(mid)))
                --hi;
        }
        if (mid >= hi)
        {
            --hi;
            while (hi > first && SameKey(at(hi), at(mid)))
                --hi;
        }
        // 1.5
        SortEdges(e, first, hi);
        // The right part is handled by the next turn of the loop; only the left part recurses.
        first = lo;
    }
    // 2, the selection sort
    for (int64_t hi = last; hi >= first + 1; --hi)
    {
        int64_t best = first;
        for (int64_t j = first + 1; j <= hi; ++j)
        {
            // The strict test picks the first of several equal edges, which then moves to the end
            // of the range.
            if (ComesAfter(at(j), at(best)))
                best = j;
        }
        std::swap(at(best), at(hi));
    }
}

// Fills the outline row by row from its topmost point. The table holds the edges sorted by their
// upper ends, and the active list holds those that cross row y, sorted by x. Each turn paints the
// row, moves the active edges down by one, adds those that start there and sorts again.
Visits PolygonFill(const YRectangle& clip, const std::vector<YPoint>& points)
{
    Visits visits;
    // The edge table.
    std::vector<Edge> table;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        // The first point pairs with the last one, which closes the outline. A single point pairs
        // with itself and gives no edge.
        const YPoint before = points[(k + n - 1) % n];
        const YPoint p = points[k];
        // Level edges are left out; they would also make the divisor yBottom - yTop zero later on.
        if (before.y == p.y)
            continue;
        // Edges are stored upper end first, and the direction remembers how the outline ran: -1
        // upwards, 1 downwards.
        if (before.y > p.y)
            table.push_back(Edge{p.x, p.y, p.x, p.y, before.x, before.y, -1});
        else
            table.push_back(Edge{before.x, before.y, before.x, before.y, p.x, p.y, 1});
    }
    // 1, 2
    if (table.empty())
        return visits;
    SortEdges(table, 0, int64_t(table.size()) - 1);
    // 3
    int64_t y = table[0].y;
    std::vector<Edge> active;
    std::size_t taken = 0;
    while (taken < table.size() && table[taken].yTop == y)
        active.push_back(table[taken++]);
    // 5
    while (!active.empty())
    {
        // 5.1
        if (y > clip.bottom)
            break;
        // 5.2, the spans of the row
        if (y >= clip.top)
        {
            const int64_t count = int64_t(active.size());
            auto e = [&active](int64_t i) -> const Edge& { return active.at(std::size_t(i)); };
            // The first column of the row that is still unpainted. Overlapping spans start from
            // it, so a row visits no pixel twice.
            int64_t next = clip.left;
            int64_t i = 0;
            while (i < count)
            {
                // A span opens at edge i and looks for an edge that runs the other way. Edges at
                // 2, 5, 8 and 9 with directions 1, -1, 1, -1 give the spans 2..5 and 8..9, both
                // ends included.
                const int64_t d = e(i).direction;
                next = std::max(next, e(i).x);
                int64_t j = i + 1;
                while (j < count - 1)
                {
                    // Two edges at the same x with opposite directions open and close at one
                    // point, so they are passed over together.
                    if (j < count - 2 && e(j).x == e(j + 1).x && e(j).direction != e(j + 1).direction)
                        j += 2;
                    else if (e(j).direction != d)
                        break;
                    else
                        j += 1;
                }
                if (j < count - 2 && e(j).x != e(j - 1).x)
                {
                    while (j < count - 2 && e(j + 1).direction != d)
                        j += 1;
                }
                // An edge left without a partner ends the span at the last edge's x, and the
                // minimum keeps the index in range.
                const int64_t end = e(std::min(j, count - 1)).x;
                i = j + 1;
                if (next > clip.right || end < clip.left)
                    continue;
                const int64_t last = std::min<int64_t>(clip.right, end);
                for (int64_t x = next; x <= last; ++x)
                    visits.push_back(Visit{x, y, 255});
                if (last >= next)
                    next = last + 1;
            }
        }
        // 5.3
        for (std::size_t i = 0; i < active.size();)
        {
            Edge& edge = active[i];
            edge.y += 1;
            // An edge stays active on its bottom row and is dropped after it, so both of its end
            // rows are painted. After erasing, i already points to the next edge.
            if (edge.y > edge.yBottom)
            {
                active.erase(active.begin() + std::ptrdiff_t(i));
                continue;
            }
            // x is worked out from the edge's ends for each row, so truncation does not add up:
            // from (0, 0) to (10, 4) the rows give 0, 2, 5, 7, 10.
            edge.x = edge.xTop + Scaled(edge.xBottom - edge.xTop, edge.y - edge.yTop,
                                        edge.yBottom - edge.yTop);
            ++i;
        }
        // 5.4
        y += 1;
        // New edges join after the others have moved, so they enter with the x of their own top
        // row.
        while (taken < table.size() && table[taken].yTop == y)
            active.push_back(table[taken++]);
        // 5.5
        for (;;)
        {
            bool swapped = false;
            for (std::size_t k = 0; k + 1 < active.size(); ++k)
            {
                // Only a strictly greater x is swapped, so edges that meet in a column keep their
                // order. The pairing by direction above depends on it.
                if (active[k].x > active[k + 1].x)
                {
                    std::swap(active[k], active[k + 1]);
                    swapped = true;
                }
            }
            if (!swapped)
                break;
            swapped = false;
            // The pass back carries an edge with a small x, such as one just appended, to the
            // front in one go.
            for (std::size_t k = active.size(); k >= 2; --k)
            {
                if (active[k - 2].x > active[k - 1].x)
                {
                    std::swap(active[k - 2], active[k - 1]);
                    swapped = true;
                }
            }
            if (!swapped)
                break;
        }
    }
    return visits;
}

// Collects the stretches of non-zero coverage, row by row from the top. A run does not continue
// into the next row: coverages 0, 9, 9, 0, 5 give the runs 1..2 and 4..4.
std::vector<Run> RunsOf(const Mask& mask)
{
    std::vector<Run> runs;
    for (int64_t y = 0; y < mask.height; ++y)
    {
        for (int64_t x = 0; x < mask.width; ++x)
        {
            if (mask.At(x, y) == 0)
                continue;
            if (x > 0 && mask.At(x - 1, y) != 0)
                runs.back().last = x;
            else
                runs.push_back(Run{y, x, x});
        }
    }
    return runs;
}

// Lists the mask's coverage over the rectangle, with maskPoint as the mask pixel at its upper left
// corner. Without runs every pixel is visited, even at coverage 0. With runs only the pixels
// inside them are, so in an inverted draw the pixels outside the runs get no visit at all instead
// of one with 255.
Visits MaskDraw(const YRectangle& clip, const Mask& mask, YRectangle r, YPoint maskPoint,
                bool inverted)
{
    Visits visits;
    if (r.left > r.right || r.top > r.bottom)
        return visits;
    auto visit = [&](int64_t x, int64_t y)
    {
        const int64_t mx = int64_t(maskPoint.x) + (x - r.left);
        const int64_t my = int64_t(maskPoint.y) + (y - r.top);
        // The run route walks the whole mask without regard to the rectangle or the clip, so all
        // bounds are tested here.
        if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom || x < r.left ||
            x > r.right || y < r.top || y > r.bottom || mx < 0 || mx >= mask.width || my < 0 ||
            my >= mask.height)
            return;
        const int k = mask.At(mx, my);
        visits.push_back(Visit{x, y, inverted ? 255 - k : k});
    };
    if (!mask.hasRuns)
    {
        for (int64_t y = std::max<int64_t>(r.top, clip.top); y <= std::min<int64_t>(r.bottom, clip.bottom); ++y)
        {
            for (int64_t x = std::max<int64_t>(r.left, clip.left);
                 x <= std::min<int64_t>(r.right, clip.right); ++x)
                visit(x, y);
        }
        return visits;
    }
    for (const Run& run : mask.runs)
    {
        // Turns the mapping in visit round: with maskPoint.x 2 and r.left 10, mask column 5 lands
        // on target column 13.
        for (int64_t mx = run.first; mx <= run.last; ++mx)
            visit(mx - maskPoint.x + r.left, run.y - maskPoint.y + r.top);
    }
    return visits;
}

// Tiles the part s of the pattern over the rectangle. s is first cut to the pattern, and the
// remaining size is the period; if nothing remains, nothing is drawn.
void PatBlt(Picture& target, const YRectangle& clip, const Picture& pattern, YRectangle r,
            YRectangle s, YPoint anchor, int op, int alpha)
{
    const int64_t left = std::max<int64_t>(s.left, 0), top = std::max<int64_t>(s.top, 0);
    const int64_t right = std::min<int64_t>(s.right, pattern.width - 1);
    const int64_t bottom = std::min<int64_t>(s.bottom, pattern.height - 1);
    const int64_t w = right - left + 1, h = bottom - top + 1;
    if (w < 1 || h < 1)
        return;
    // In C++ the remainder of a negative number is not positive, so pixels left of or above the
    // anchor need the second step: -1 with a period of 4 gives 3, the tile's last column.
    auto mod = [](int64_t a, int64_t m) { return ((a % m) + m) % m; };
    for (int64_t y = std::max<int64_t>(r.top, clip.top); y <= std::min<int64_t>(r.bottom, clip.bottom); ++y)
    {
        for (int64_t x = std::max<int64_t>(r.left, clip.left);
             x <= std::min<int64_t>(r.right, clip.right); ++x)
        {
            // Positions count from the anchor and not from the clipped corner, so a different clip
            // or rectangle does not shift the pattern.
            const YColor p = pattern.At(left + mod(x - anchor.x, w), top + mod(y - anchor.y, h));
            target.At(x, y) = BlendSource(op, target.At(x, y), p, alpha);
        }
    }
}
} // namespace Model
