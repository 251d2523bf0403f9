#include <algorithm>
#include <cmath>

#include "gui/images/YBitmap.h"

namespace
{
// Runs the change over every pixel, or over the palette of an indexed bitmap.
template <typename Change> void ForEachColor(YBitmap& bitmap, Change&& change)
{
    YColor* colours = bitmap.IsIndexed() ? bitmap.GetPalette() : bitmap.GetPixels();
    int64_t count = bitmap.IsIndexed() ? 256 : int64_t(bitmap.GetWidth()) * bitmap.GetHeight();
    if (colours == nullptr)
        return;
    for (int64_t i = 0; i < count; ++i)
        change(colours[i]);
}

// Mixes the new colour into the pixel by the weight: (p * (255 - a) + n * a) >> 8.
void MixIn(YColor& pixel, const YColor& mixed, uint32_t weight)
{
    pixel.blue = uint8_t((pixel.blue * (255 - weight) + mixed.blue * weight) >> 8);
    pixel.green = uint8_t((pixel.green * (255 - weight) + mixed.green * weight) >> 8);
    pixel.red = uint8_t((pixel.red * (255 - weight) + mixed.red * weight) >> 8);
}
// The colour's hue (and saturation) at each pixel's value, mixed in by the
// colour's alpha.
void Colorize(YBitmap& bitmap, const YColor& colour, bool withSaturation)
{
    uint8_t hue, saturation, value;
    colour.ToHSV(hue, saturation, value);
    ForEachColor(bitmap,
                 [&](YColor& pixel)
                 {
                     uint8_t h, s, v;
                     pixel.ToHSV(h, s, v);
                     YColor mixed = pixel;
                     mixed.SetHSV(hue, withSaturation ? saturation : s, v);
                     MixIn(pixel, mixed, colour.alpha);
                 });
}
} // namespace

void YBitmap::ColorizeToHue(const YColor& colour) noexcept
{
    Colorize(*this, colour, false);
}

void YBitmap::ColorizeToHueAndSaturation(const YColor& colour) noexcept
{
    Colorize(*this, colour, true);
}

void YBitmap::AdjustSaturation(int32_t offset, float factor) noexcept
{
    ForEachColor(*this,
                 [&](YColor& pixel)
                 {
                     uint8_t h, s, v;
                     pixel.ToHSV(h, s, v);
                     // The factor comes from style files: beyond 1e12 the
                     // result clamps the same way whatever the offset, and
                     // the conversion stays defined.
                     float product = float(s) * factor;
                     int64_t scaled = 0;
                     if (product >= 1e12f)
                         scaled = int64_t(1e12);
                     else if (product <= -1e12f)
                         scaled = -int64_t(1e12);
                     else if (!std::isnan(product))
                         scaled = int64_t(product);
                     int64_t adjusted = scaled + offset;
                     pixel.SetHSV(h, uint8_t(std::clamp<int64_t>(adjusted, 0, 255)), v);
                 });
}
