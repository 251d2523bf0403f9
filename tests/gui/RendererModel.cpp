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

YColor Combine(int op, YColor t, YColor c, int64_t w)
{
    int64_t T[3] = {t.blue, t.green, t.red};
    const int64_t C[3] = {c.blue, c.green, c.red};
    int64_t A = t.alpha;
    auto mix = [w](int64_t x, int64_t tc) { return (x * w + tc * (255 - w)) >> 8; };
    switch (op)
    {
    case 1: // Alphablend
        for (int i = 0; i < 3; ++i)
            T[i] = mix(C[i], T[i]);
        break;
    case 2: // Modulate
        for (int i = 0; i < 3; ++i)
            T[i] = mix(((T[i] + 1) * C[i]) >> 8, T[i]);
        break;
    case 3: // Copy
        return YColor{c.blue, c.green, c.red, uint8_t(w)};
    case 4: // Overlay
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
        int64_t s = delta == 0 ? 0 : delta * 255 / v;
        // Of the colour: the hue, red tested first, green second.
        int64_t cmax = std::max({C[0], C[1], C[2]});
        int64_t dc = cmax - std::min({C[0], C[1], C[2]});
        int64_t h = 0;
        if (dc != 0)
        {
            if (C[2] == cmax)
                h = (C[1] - C[0]) * 255 / (6 * dc);
            else if (C[1] == cmax)
                h = (C[0] - C[2]) * 255 / (6 * dc) + 85;
            else
                h = (C[2] - C[1]) * 255 / (6 * dc) + 170;
        }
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
        for (int i = 0; i < 3; ++i)
            T[i] = mix(std::clamp<int64_t>((4335 - 16 * C[i]) * (T[i] - 127) / 255 + 127, 0, 255),
                       T[i]);
        break;
    case 13: // DecContrast
        for (int i = 0; i < 3; ++i)
            T[i] = mix(std::clamp<int64_t>(C[i] * (T[i] - 127) / 255 + 127, 0, 255), T[i]);
        break;
    case 14: // LightenByContrast
        for (int i = 0; i < 3; ++i)
        {
            int64_t d = ((C[i] + 1) * w) >> 8;
            T[i] = d == 255 ? 255 : std::min<int64_t>(T[i] * 255 / (255 - d), 255);
        }
        break;
    case 15: // DarkenByContrast
        for (int i = 0; i < 3; ++i)
        {
            int64_t d = ((256 - C[i]) * w) >> 8;
            T[i] = d == 255 ? 0 : std::clamp<int64_t>((T[i] - d) * 255 / (255 - d), 0, 255);
        }
        break;
    case 16: // AddAndOverflow
        for (int i = 0; i < 3; ++i)
            T[i] = (T[i] + C[i]) % 256;
        break;
    default:
        return t;
    }
    return YColor{uint8_t(T[0]), uint8_t(T[1]), uint8_t(T[2]), uint8_t(A)};
}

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

YColor Sample(const Picture& p, float x, float y)
{
    int64_t ix = int64_t(std::trunc(x));
    int64_t iy = int64_t(std::trunc(y));
    ix = std::max<int64_t>(ix, 0);
    iy = std::max<int64_t>(iy, 0);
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
    float dy = B != T ? (sb - st) / float(B - T) : 0.0f;
    float ix = dx != 0.0f ? 1.0f / dx : 0.0f;
    float iy = dy != 0.0f ? 1.0f / dy : 0.0f;
    // 4
    float x0 = sl, y0 = st;
    if (L < clip.left)
    {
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
            YColor p = Sample(source, float(x - L) * dx + x0, float(y - T) * dy + y0);
            target.At(x, y) = BlendSource(op, target.At(x, y), p, alpha);
        }
    }
}

void StretchBltH(Picture& target, const YRectangle& clip, const Picture& source, YRectangle rect,
                 float sl, int32_t st, float sr, int32_t sb, int op, int alpha)
{
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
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
    if (p < 1)
        return;
    // 11
    for (int64_t y = T; y <= B; ++y)
    {
        int64_t row = first + (y - T0) % p;
        for (int64_t x = L; x <= R; ++x)
        {
            YColor s = Sample(source, float(x - L) * dx + x0, float(row));
            target.At(x, y) = BlendSource(op, target.At(x, y), s, alpha);
        }
    }
}

void StretchBltV(Picture& target, const YRectangle& clip, const Picture& source, YRectangle rect,
                 int32_t sl, float st, int32_t sr, float sb, int op, int alpha)
{
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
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
            int64_t column = first + (x - L0) % p;
            YColor s = Sample(source, float(column), float(y - T) * dy + y0);
            target.At(x, y) = BlendSource(op, target.At(x, y), s, alpha);
        }
    }
}
} // namespace Model
