/*
 * Converts colours between channels, hue/saturation/value and hexadecimal text. Both HSV setters
 * split the hue into six sectors, compute the falling, rising and lowest channel from the position
 * within the sector, and let a switch hand them to red, green and blue. They leave alpha alone,
 * while FromText sets all four channels.
 */
#include "foundation/YColor.h"

#include <algorithm>
#include <cmath>

#include "foundation/YStringConversion.h"

void YColor::SetHSV(uint8_t hue, uint8_t saturation, uint8_t value)
{
    if (saturation == 0)
    {
        red = green = blue = value;
        return;
    }
    // Integer arithmetic throughout: six sectors of 256 steps each.
    uint32_t t = hue * 6u;
    // A hue of 128 gives t = 768, so sector 3 with f = 0: red is p, green q and blue the value,
    // which is cyan at full saturation. The highest hue, 255, gives 1530 and sector 5, the default
    // case.
    uint32_t sector = t >> 8;
    uint32_t f = t & 255;
    uint32_t s = saturation;
    uint32_t v = value;
    auto p = static_cast<uint8_t>(((255 - s) * (v + 1)) >> 8);
    // Adding 1 before each shift by 8 keeps full scale exact: with s = v = 255 and f = 0, q is
    // (255 * 256) >> 8 = 255 and p is 0.
    auto q = static_cast<uint8_t>(((255 - (((s + 1) * f) >> 8)) * (v + 1)) >> 8);
    auto u = static_cast<uint8_t>(((255 - (((255 - f) * (s + 1)) >> 8)) * (v + 1)) >> 8);
    switch (sector)
    {
    case 0:
        red = value, green = u, blue = p;
        break;
    case 1:
        red = q, green = value, blue = p;
        break;
    case 2:
        red = p, green = value, blue = u;
        break;
    case 3:
        red = p, green = q, blue = value;
        break;
    case 4:
        red = u, green = p, blue = value;
        break;
    default:
        red = value, green = p, blue = q;
        break;
    }
}

namespace
{
// Half up, held to a channel.
uint8_t ChannelOf(float x)
{
    const float floor = std::floor(x);
    const float rounded = x - floor >= 0.5f ? floor + 1.0f : floor;
    // The clamp must come before the cast, as converting a float outside the target's range is
    // undefined.
    return static_cast<uint8_t>(std::clamp(rounded, 0.0f, 255.0f));
}
} // namespace

void YColor::SetHSVFloat(float hue, float saturation, float value)
{
    if (std::isnan(hue) || std::isnan(saturation) || std::isnan(value))
        return;
    if (saturation == 0.0f)
    {
        red = green = blue = static_cast<uint8_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
        return;
    }
    const float h6 = hue * 6.0f;
    // This must precede the cast to an integer, which infinity or a huge hue would make undefined.
    // Slightly negative hues pass: h6 = -0.5 truncates to sector 0 with f = -0.5.
    if (!(h6 > -1.0f && h6 < 6.0f))
        return;
    const auto sector = static_cast<int32_t>(h6);
    const float f = h6 - static_cast<float>(sector);
    const float v = value * 255.0f;
    const uint8_t V = ChannelOf(v);
    const uint8_t p = ChannelOf((1.0f - saturation) * v);
    const uint8_t q = ChannelOf((1.0f - f * saturation) * v);
    const uint8_t t = ChannelOf((1.0f - (1.0f - f) * saturation) * v);
    switch (sector)
    {
    case 0:
        red = V, green = t, blue = p;
        break;
    case 1:
        red = q, green = V, blue = p;
        break;
    case 2:
        red = p, green = V, blue = t;
        break;
    case 3:
        red = p, green = q, blue = V;
        break;
    case 4:
        red = t, green = p, blue = V;
        break;
    default:
        red = V, green = p, blue = q;
        break;
    }
}

void YColor::ToHSV(uint8_t& hue, uint8_t& saturation, uint8_t& value) const
{
    int32_t r = red;
    int32_t g = green;
    int32_t b = blue;
    int32_t max = std::max({r, g, b});
    int32_t delta = max - std::min({r, g, b});
    value = static_cast<uint8_t>(max);
    if (delta == 0)
    {
        hue = 0;
        saturation = 0;
        return;
    }
    // max cannot be 0 here, since a delta above 0 needs a channel above 0.
    saturation = static_cast<uint8_t>(delta * 255 / max);
    // Ties go to red, then green; a negative quotient wraps through the low 8 bits.
    int32_t h;
    if (r == max)
        h = (g - b) * 255 / (6 * delta);
    else if (g == max)
        h = (b - r) * 255 / (6 * delta) + 85;
    else
        h = (r - g) * 255 / (6 * delta) + 170;
    // Red 255, green 0, blue 255 gives -65025 / 1530 = -42, stored as 214, a magenta.
    hue = static_cast<uint8_t>(h);
}

YColor YColor::FromText(const YString& text)
{
    const int32_t length = text.Length();
    int32_t i = 0;
    bool negative = false;
    if (length > 0 && text.CharAt(0) == u'-')
    {
        negative = true;
        i = 1;
    }
    // Digits beyond eight wrap out of the 32 bits, as the length rule ignores them anyway.
    uint32_t number = 0;
    for (; i < length; ++i)
    {
        const char16_t c = text.CharAt(i);
        const bool digit =
            (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
        if (!digit)
            break;
        number = number * 16 + static_cast<uint32_t>(YHexDigitToNumber(c));
    }
    if (negative)
        number = 0u - number;
    YColor color;
    // The length counts the whole text, sign included: "-1" has two characters, so its number
    // FFFFFFFF gives opaque white through the other branch.
    if (length == 8)
    {
        color.red = static_cast<uint8_t>(number >> 24);
        color.green = static_cast<uint8_t>(number >> 16);
        color.blue = static_cast<uint8_t>(number >> 8);
        color.alpha = static_cast<uint8_t>(number);
    }
    else
    {
        color.red = static_cast<uint8_t>(number >> 16);
        color.green = static_cast<uint8_t>(number >> 8);
        color.blue = static_cast<uint8_t>(number);
        color.alpha = 255;
    }
    return color;
}

YString YColor::ToText() const
{
    // Widening each channel first keeps the shift by 24 out of the sign bit of an int.
    const uint32_t number =
        (uint32_t{red} << 24) | (uint32_t{green} << 16) | (uint32_t{blue} << 8) | uint32_t{alpha};
    return YString::FromUnsigned(number, 16, 8, '0');
}
