#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/images/YBitmap.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
// Expected values below follow the byte rules of the hue, saturation and value
// conversion: SetHSV(h, s, v) with h * 6 split into six sectors of 256, and
// every mix (p * (255 - a) + n * a) >> 8.

YColor Adjusted(YColor pixel, const std::function<void(YBitmap&)>& adjust)
{
    YBitmap bitmap(YSize{1, 1});
    bitmap.GetPixels()[0] = pixel;
    adjust(bitmap);
    return bitmap.GetPixels()[0];
}

TEST(YBitmapColorAdjustments, ColorizeTakesTheColoursHue)
{
    const YColor red{0, 0, 255, 255}, green{0, 255, 0, 255}, blue{255, 0, 0, 255};
    const struct
    {
        const char* name;
        YColor pixel;
        YColor colour;
        bool withSaturation;
        YColor result;
    } cases[] = {
        // Alpha 0 mixes nothing in, which still scales each byte by 255/256.
        {"alpha 0", {10, 100, 200, 33}, {0, 0, 255, 0}, false, {9, 99, 199, 33}},
        // Red at blue's hue (170): sector 3, f = 252, at saturation 255 and value 200.
        {"red to blue's hue", {0, 0, 200, 7}, blue, false, {199, 1, 0, 7}},
        // Grey has no saturation: the hue alone leaves it grey.
        {"grey stays grey", {77, 77, 77, 255}, green, false, {76, 76, 76, 255}},
        // With the colour's saturation grey takes its hue at its own value:
        // red hue 0, green 85, blue 170.
        {"grey to red", {200, 200, 200, 255}, red, true, {0, 0, 199, 255}},
        {"grey to green", {200, 200, 200, 255}, green, true, {0, 199, 0, 255}},
        {"grey to blue", {200, 200, 200, 255}, blue, true, {199, 1, 0, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YColor result = Adjusted(c.pixel,
                                 [&](YBitmap& b)
                                 {
                                     if (c.withSaturation)
                                         b.ColorizeToHueAndSaturation(c.colour);
                                     else
                                         b.ColorizeToHue(c.colour);
                                 });
        EXPECT_TRUE(SameColor(result, c.result)) << Describe(result);
    }
}

TEST(YBitmapColorAdjustments, SaturationIsScaledAndShifted)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        YColor pixel;
        int32_t offset;
        float factor;
        YColor result;
    } cases[] = {
        {"-255 turns grey at the largest channel",
         {10, 100, 200, 5},
         -255,
         1.0f,
         {200, 200, 200, 5}},
        {"a pure colour comes back", {0, 0, 255, 9}, 0, 1.0f, {0, 0, 255, 9}},
        // (100, 150, 200): hue 21, saturation 127, value 200; at saturation
        // 255 sector 0 with f = 126 gives green 98.
        {"a huge factor saturates", {100, 150, 200, 1}, 0, 1e30f, {0, 98, 200, 1}},
        {"an infinite factor saturates", {100, 150, 200, 1}, 0, inf, {0, 98, 200, 1}},
        {"the offset after the product", {100, 150, 200, 1}, 200, 1.0f, {0, 98, 200, 1}},
        {"a negative factor clamps at 0", {100, 150, 200, 1}, 0, -2.0f, {200, 200, 200, 1}},
        {"not a number counts as 0",
         {100, 150, 200, 1},
         0,
         std::numeric_limits<float>::quiet_NaN(),
         {200, 200, 200, 1}},
        {"extreme offsets",
         {100, 150, 200, 1},
         std::numeric_limits<int32_t>::min(),
         -inf,
         {200, 200, 200, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        YColor result =
            Adjusted(c.pixel, [&](YBitmap& b) { b.AdjustSaturation(c.offset, c.factor); });
        EXPECT_TRUE(SameColor(result, c.result)) << Describe(result);
    }
}

TEST(YBitmapColorAdjustments, IndexedBitmapsChangeTheirPalette)
{
    YColor palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = YColor{uint8_t(i), 0, uint8_t(255 - i), uint8_t(i)};
    YBitmap bitmap;
    bitmap.CreateIndexed(YSize{3, 2}, palette);
    for (int i = 0; i < 6; ++i)
        bitmap.GetIndices()[i] = uint8_t(40 * i);
    bitmap.AdjustSaturation(-255, 1.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap.GetIndices()[i], 40 * i);
    for (int i = 0; i < 256; ++i)
    {
        uint8_t v = uint8_t(std::max(i, 255 - i));
        EXPECT_TRUE(SameColor(bitmap.GetPalette()[i], YColor{v, v, v, uint8_t(i)})) << i;
    }
}
} // namespace
