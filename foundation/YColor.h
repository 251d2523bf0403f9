#pragma once

#include <cstdint>

#include "foundation/YString.h"

// A 32-bit colour: four bytes in memory in the order blue, green, red, alpha.
struct YColor
{
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;

    // A colour from its channels in the order people write them.
    static constexpr YColor FromRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    {
        return YColor{blue, green, red, alpha};
    }

    // Sets blue, green and red from hue, saturation and value on a 0 to 255 scale
    // (hue in six sectors: red 0, yellow about 43, green 85, cyan 128, blue 170,
    // magenta about 213); alpha is left unchanged.
    void SetHSV(uint8_t hue, uint8_t saturation, uint8_t value);
    // The same from hue, saturation and value in 0 to 1, each channel rounded half up. A
    // hue of 1 or more, of -1/6 or less, or any NaN leaves the colour unchanged.
    void SetHSVFloat(float hue, float saturation, float value);
    // The hue, saturation and value of blue, green and red; grey gives hue and
    // saturation 0.
    void ToHSV(uint8_t& hue, uint8_t& saturation, uint8_t& value) const;

    // The text form of settings and styles. An optional leading '-' negates the number
    // made of the hexadecimal digits up to the first other character; a text of exactly
    // eight characters gives red, green, blue and alpha (two digits each, most
    // significant first), any other text red, green and blue from the number's last six
    // digits with alpha 255.
    static YColor FromText(const YString& text);
    // Eight upper-case digits: red, green, blue, alpha.
    YString ToText() const;

    // The brightness of red, green and blue, 0 to 255: (19595 red + 38469 green +
    // 7471 blue) >> 16.
    constexpr uint8_t GetLuminance() const noexcept
    {
        return static_cast<uint8_t>((19595u * red + 38469u * green + 7471u * blue) >> 16);
    }

    // An alpha under a factor of 0 to 255 (a coverage, a state's or a style's opacity):
    // ((alpha + 1) * factor) >> 8, so exactly the alpha at 255 and 0 at 0. Callers keep
    // the low byte, which the unsigned product gives as a signed one would.
    static constexpr uint32_t ScaleAlpha(uint32_t alpha, uint32_t factor) noexcept
    {
        return ((alpha + 1) * factor) >> 8;
    }
    // The colour with its alpha under the factor.
    constexpr YColor WithAlphaScaled(uint32_t factor) const noexcept
    {
        return YColor{blue, green, red, static_cast<uint8_t>(ScaleAlpha(alpha, factor))};
    }
    // Blue, green and red each 255 minus itself; alpha kept.
    constexpr YColor Inverted() const noexcept
    {
        return YColor{static_cast<uint8_t>(255 - blue), static_cast<uint8_t>(255 - green),
                      static_cast<uint8_t>(255 - red), alpha};
    }

    bool operator==(const YColor&) const = default;
};

static_assert(sizeof(YColor) == 4);
