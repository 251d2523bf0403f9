#pragma once

// What the textured style's element drawing and colour adjustment do to
// pixels, written from their stated rules beside the renderer's reference
// (RendererModel.h, RoundShapeReference.h), sharing no code with the style:
// the choice of state image and alpha, the alpha under a state alpha, the
// fill, gradient and outline, and the per-pixel adjustments of a layer's
// bitmap and of an image's colours.

#include <algorithm>
#include <cstdint>

#include "foundation/YColor.h"
#include "foundation/YRectangle.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/RoundShapeReference.h"

namespace StyleModel
{
// The drawing-state bits.
constexpr uint8_t Enabled = 1;
constexpr uint8_t Focused = 2;
constexpr uint8_t Highlighted = 4;
constexpr uint8_t Clicked = 8;

// States: 0 normal, 1 focused, 2 hl, 3 focusedhl, 4 clicked, 5 clickedhl,
// 6 disabled.
inline int ChooseImage(const bool present[7], uint8_t flags)
{
    if ((flags & Enabled) == 0)
        return present[6] ? 6 : 0;
    bool c = flags & Clicked;
    bool f = flags & Focused;
    bool h = flags & Highlighted;
    if (c && h && present[5])
        return 5;
    if (c && present[4])
        return 4;
    if (f && h && present[3])
        return 3;
    if (f && present[1])
        return 1;
    if (h && present[2])
        return 2;
    return 0;
}

// The alpha follows the flags alone.
inline uint8_t ChooseAlpha(const uint8_t alphas[7], uint8_t flags)
{
    if ((flags & Enabled) == 0)
        return alphas[6];
    bool h = flags & Highlighted;
    if (flags & Clicked)
        return h ? alphas[5] : alphas[4];
    if (flags & Focused)
        return h ? alphas[3] : alphas[1];
    return h ? alphas[2] : alphas[0];
}

inline int Alpha(int a, int s)
{
    return ((a + 1) * s) >> 8;
}

inline YColor WithAlpha(YColor c, int s)
{
    c.alpha = uint8_t(Alpha(c.alpha, s));
    return c;
}

// The middle of the gradient: v = m + g below 128, m - g from 128 up, as a
// byte; grey v for black, else each channel * v / m.
inline YColor Shade(YColor c, int gradient)
{
    int g = gradient & 0xFF;
    int m = std::max({int(c.red), int(c.green), int(c.blue)});
    int v = (m < 128 ? m + g : m - g) & 0xFF;
    if (m == 0)
        return YColor{uint8_t(v), uint8_t(v), uint8_t(v), c.alpha};
    return YColor{uint8_t(c.blue * v / m), uint8_t(c.green * v / m), uint8_t(c.red * v / m),
                  c.alpha};
}

// The drawer's flat fill: Copy and an opaque Alphablend store the colour,
// every other case combines it at full coverage.
inline void FillRectangle(Model::Picture& p, const YRectangle& clip, const YRectangle& r, YColor c,
                          int op)
{
    if (op == 3 || (op == 1 && c.alpha == 255))
    {
        for (const Model::Visit& v : Model::Fill(clip, r))
            p.At(v.x, v.y) = c;
        return;
    }
    Model::Apply(p, Model::Fill(clip, r), op, c);
}

// The vertical gradient from first at the top row to last at the bottom
// row: row i takes (last * t + first * (255 - t)) >> 8 per byte, t = i * 255
// / max(rows - 1, 1).
inline void Gradient(Model::Picture& p, const YRectangle& clip, const YRectangle& r, YColor first,
                     YColor last, int op)
{
    int64_t span = std::max<int64_t>(int64_t(r.bottom) - r.top, 1);
    for (int64_t y = r.top; y <= r.bottom; ++y)
    {
        int64_t t = (y - r.top) * 255 / span;
        auto mix = [t](int a, int b) { return uint8_t((b * t + a * (255 - t)) >> 8); };
        YColor c{mix(first.blue, last.blue), mix(first.green, last.green), mix(first.red, last.red),
                 mix(first.alpha, last.alpha)};
        FillRectangle(p, clip, YRectangle{r.left, int32_t(y), r.right, int32_t(y)}, c, op);
    }
}

// A state image's fill, gradient and outline inside r (the insets already
// taken), under state alpha s.
struct Surface
{
    YColor color;
    YColor rectangleColor;
    int cornerSize = 0;
    int gradient = 16;
    int op = 1;
};

inline void DrawSurface(Model::Picture& p, const YRectangle& clip, YRectangle r, const Surface& s,
                        int stateAlpha, bool gradientAllowed = true)
{
    if (s.cornerSize >= 1)
    {
        int64_t side = std::min(int64_t(r.right) - r.left + 1, int64_t(r.bottom) - r.top + 1);
        int64_t corner = std::min<int64_t>(s.cornerSize, side > 0 ? side / 2 : 0);
        if (s.color.alpha != 0)
            Model::Apply(p, Model::RoundFill(clip, r, corner), s.op,
                         WithAlpha(s.color, stateAlpha));
        if (s.rectangleColor.alpha != 0)
            Model::Apply(p, Model::RoundOutline(clip, r, corner), s.op,
                         WithAlpha(s.rectangleColor, stateAlpha));
        return;
    }
    if (s.color.alpha != 0)
    {
        YColor fill = WithAlpha(s.color, stateAlpha);
        if (!gradientAllowed || s.gradient == 0)
            FillRectangle(p, clip, r, fill, s.op);
        else
        {
            YColor shade = Shade(fill, s.gradient);
            int32_t mid = int32_t((int64_t(r.top) + r.bottom) / 2);
            Gradient(p, clip, YRectangle{r.left, r.top, r.right, mid}, fill, shade, s.op);
            Gradient(p, clip, YRectangle{r.left, mid + 1, r.right, r.bottom}, shade, fill, s.op);
        }
    }
    if (s.rectangleColor.alpha != 0)
        Model::Apply(p, Model::Outline(clip, r), s.op, WithAlpha(s.rectangleColor, stateAlpha));
}

// Per-pixel adjustments of a layer's bitmap (blue, green and red; alpha
// kept).
inline uint8_t ContrastBrightness(int v, int contrast, int brightness)
{
    return uint8_t(std::clamp((v - 127) * contrast / 255 + brightness + 127, 0, 255));
}

inline YColor Saturation(YColor c, int change, float factor)
{
    uint8_t h, s, v;
    c.ToHSV(h, s, v);
    int saturation = std::clamp(int(float(s) * factor) + change, 0, 255);
    c.SetHSV(h, uint8_t(saturation), v);
    return c;
}

// The pixel re-coloured toward colour m of alpha a: m's hue (and its
// saturation when withSaturation) at the pixel's value, mixed in by a.
inline YColor Colorize(YColor c, YColor m, bool withSaturation)
{
    uint8_t mh, ms, mv, h, s, v;
    m.ToHSV(mh, ms, mv);
    c.ToHSV(h, s, v);
    YColor n = m;
    n.SetHSV(mh, withSaturation ? ms : s, v);
    int a = m.alpha;
    auto mix = [a](int nc, int oc) { return uint8_t((nc * a + oc * (255 - a)) >> 8); };
    return YColor{mix(n.blue, c.blue), mix(n.green, c.green), mix(n.red, c.red), c.alpha};
}

// The main colour an amount asks for: its alpha becomes ((alpha + 1) *
// amount) >> 8.
inline YColor AtAmount(YColor main, int amount)
{
    main.alpha = uint8_t(Alpha(main.alpha, amount));
    return main;
}
} // namespace StyleModel
