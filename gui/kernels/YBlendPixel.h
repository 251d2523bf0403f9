#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/YColor.h"
#include "gui/images/YBilinearSample.h"
#include "gui/images/YBitmap.h"
#include "foundation/YColorOp.h"

// The per-pixel arithmetic of the sixteen colour operations, bit for bit.
// Every kernel ends in YApplyColorOp<Mode>, through the two routines below or
// directly in its loop, so a mode's bytes are the same in every primitive.
//
// Channels are bytes widened to 32 bits; ">> 8" divides by 256 (never a
// rounding division by 255), "/" truncates toward zero. mix(e) is
// (e * w + t * (255 - w)) >> 8, so the two weights sum to 255: at w = 255 a
// channel e >= 1 lands on e - 1, at w = 0 a channel t >= 1 drops to t - 1.

// The weight of a colour of alpha a at coverage k: exactly a at k = 255.
constexpr uint32_t YColorWeight(uint32_t alpha, uint32_t coverage) noexcept
{
    return YColor::ScaleAlpha(alpha, coverage);
}

// The weight of a source pixel of alpha s under the drawing's alpha: exactly s
// at alpha 255.
constexpr uint32_t YSourceWeight(uint32_t alpha, uint32_t sourceAlpha) noexcept
{
    return YColor::ScaleAlpha(sourceAlpha, alpha);
}

namespace YColorOpDetail
{
constexpr uint8_t Mix(uint32_t e, uint32_t t, uint32_t w) noexcept
{
    return uint8_t((e * w + t * (255 - w)) >> 8);
}

inline uint32_t Brightest(const YColor& c) noexcept
{
    return std::max({uint32_t(c.blue), uint32_t(c.green), uint32_t(c.red)});
}

// Lighten and Darken: the brightest channel becomes v, the others keep their
// ratio to it; a black pixel becomes the grey v.
inline void ScaleToBrightest(YColor& t, uint32_t brightest, uint32_t v) noexcept
{
    if (brightest == 0)
    {
        t.blue = t.green = t.red = uint8_t(v);
        return;
    }
    t.blue = uint8_t(t.blue * v / brightest);
    t.green = uint8_t(t.green * v / brightest);
    t.red = uint8_t(t.red * v / brightest);
}

// Color: the hue of c with the saturation and value of t, mixed in.
void ApplyColor(YColor& t, const YColor& c, uint32_t w) noexcept;
} // namespace YColorOpDetail

// Combines c into the pixel t by Mode with the weight w (0 to 255). c is the
// drawing colour, or a source pixel whose alpha already is its weight. Only
// Copy and Overlay write the alpha byte; AddAndOverflow ignores w.
template <YColorOp Mode> inline void YApplyColorOp(YColor& t, const YColor& c, uint32_t w) noexcept
{
    using namespace YColorOpDetail;
    if constexpr (Mode == YColorOp::Alphablend)
    {
        // mix(c) of all bytes at once, the alpha byte then put back.
        uint32_t target = YColorBits(t);
        uint32_t mixed = YMixBytes(target, YColorBits(c), w);
        t = YColorOfBits((mixed & 0x00FFFFFF) | (target & 0xFF000000));
    }
    else if constexpr (Mode == YColorOp::Modulate)
    {
        auto channel = [w](uint32_t tc, uint32_t cc) { return Mix(((tc + 1) * cc) >> 8, tc, w); };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::Copy)
    {
        t = YColor{c.blue, c.green, c.red, uint8_t(w)};
    }
    else if constexpr (Mode == YColorOp::Overlay)
    {
        if (t.alpha == 0)
        {
            t = YColor{c.blue, c.green, c.red, uint8_t(w)};
            return;
        }
        t.blue = Mix(c.blue, t.blue, w);
        t.green = Mix(c.green, t.green, w);
        t.red = Mix(c.red, t.red, w);
        t.alpha = uint8_t(std::min<uint32_t>(t.alpha + w, 255));
    }
    else if constexpr (Mode == YColorOp::Color)
    {
        ApplyColor(t, c, w);
    }
    else if constexpr (Mode == YColorOp::Invert)
    {
        t.blue = Mix(255u - t.blue, t.blue, w);
        t.green = Mix(255u - t.green, t.green, w);
        t.red = Mix(255u - t.red, t.red, w);
    }
    else if constexpr (Mode == YColorOp::Add)
    {
        auto channel = [w](uint32_t tc, uint32_t cc)
        { return uint8_t(std::min<uint32_t>(tc + (((cc + 1) * w) >> 8), 255)); };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::Subtract)
    {
        auto channel = [w](int32_t tc, uint32_t cc)
        { return uint8_t(std::max<int32_t>(tc - int32_t(((cc + 1) * w) >> 8), 0)); };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::Lighten)
    {
        uint32_t brightest = Brightest(t);
        uint32_t v = std::min<uint32_t>(brightest + (((Brightest(c) + 1) * w) >> 8), 255);
        ScaleToBrightest(t, brightest, v);
    }
    else if constexpr (Mode == YColorOp::Darken)
    {
        uint32_t brightest = Brightest(t);
        int32_t v = int32_t(brightest) - int32_t(((256 - Brightest(c)) * w) >> 8);
        ScaleToBrightest(t, brightest, uint32_t(std::max(v, 0)));
    }
    else if constexpr (Mode == YColorOp::Difference)
    {
        auto channel = [w](uint32_t tc, uint32_t cc) { return Mix(cc >= tc ? cc - tc : 0, tc, w); };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::IncContrast || Mode == YColorOp::DecContrast)
    {
        // The factor over 255: 17 down to 1 for IncContrast, 0 up to 1 for
        // DecContrast, each channel of c setting its own.
        auto channel = [w](int32_t tc, int32_t cc)
        {
            int32_t factor = Mode == YColorOp::IncContrast ? 4335 - 16 * cc : cc;
            int32_t e = std::clamp((tc - 127) * factor / 255 + 127, 0, 255);
            return Mix(uint32_t(e), uint32_t(tc), w);
        };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::LightenByContrast)
    {
        auto channel = [w](uint32_t tc, uint32_t cc)
        {
            uint32_t d = ((cc + 1) * w) >> 8;
            return uint8_t(d == 255 ? 255 : std::min<uint32_t>(tc * 255 / (255 - d), 255));
        };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else if constexpr (Mode == YColorOp::DarkenByContrast)
    {
        auto channel = [w](int32_t tc, uint32_t cc)
        {
            int32_t d = int32_t(((256 - cc) * w) >> 8);
            return uint8_t(d == 255 ? 0 : std::clamp((tc - d) * 255 / (255 - d), 0, 255));
        };
        t.blue = channel(t.blue, c.blue);
        t.green = channel(t.green, c.green);
        t.red = channel(t.red, c.red);
    }
    else
    {
        static_assert(Mode == YColorOp::AddAndOverflow, "a colour operation that draws");
        t.blue = uint8_t(t.blue + c.blue);
        t.green = uint8_t(t.green + c.green);
        t.red = uint8_t(t.red + c.red);
    }
}

// The colour form: the colour, its alpha weighted by the coverage, into pixel
// (x, y) of a 32-bit target. The caller has clipped (x, y).
template <YColorOp Mode>
inline void YBlendPixel(const YColor& colour, YBitmap& target, int32_t x, int32_t y,
                        uint8_t coverage) noexcept
{
    YColor& t = target.GetPixels()[int64_t(y) * target.GetWidth() + x];
    YApplyColorOp<Mode>(t, colour, YColorWeight(colour.alpha, coverage));
}

// The source form: the source pixel's alpha becomes its weight under the
// colour's alpha (written into source, which is the caller's scratch copy,
// never a pixel of the source bitmap), then the pixel goes into (x, y).
template <YColorOp Mode>
inline void YBlendSourcePixel(const YColor& colour, YBitmap& target, int32_t x, int32_t y,
                              YColor& source) noexcept
{
    source.alpha = uint8_t(YSourceWeight(colour.alpha, source.alpha));
    YColor& t = target.GetPixels()[int64_t(y) * target.GetWidth() + x];
    YApplyColorOp<Mode>(t, source, source.alpha);
}
