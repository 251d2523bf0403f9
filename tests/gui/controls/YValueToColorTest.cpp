// The five-colour map: its stored form, the drawing of its scale and the float HSV conversion
// its default colours come from.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gui/controls/YValueToColor.h"
#include "gui/drawing/YDrawer.h"
#include "foundation/YColorOp.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

using Map = YValueToColor<5>;

// Records what is drawn, call by call.
class RecordingDrawer : public YDrawer
{
public:
    // The arguments of one fill are kept by value, so they can still be checked after DrawScale
    // has returned.
    struct Fill
    {
        YRectangle rectangle;
        YColor colour;
        YColorOp op;
    };
    void FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp op) override
    {
        // Call order is kept, and the tests rely on it: the ground is fill 0 and the columns
        // follow from left to right.
        fills.push_back({rectangle, colour, op});
    }
    void SetPixel(const YPoint& point, const YColor& colour) override
    {
        // Only the place is stored, so the colour has to be checked here: each dot must be opaque
        // white.
        pixels.push_back(point);
        EXPECT_EQ(colour, YColor::FromRGBA(255, 255, 255, 255));
    }
    std::vector<Fill> fills;
    std::vector<YPoint> pixels;
};

// The alphas differ too, so a scale that blended only red, green and blue would fail.
const YColor Colours[5] = {
    YColor::FromRGBA(10, 20, 30, 255),    YColor::FromRGBA(200, 0, 0, 128),
    YColor::FromRGBA(0, 200, 0, 64),      YColor::FromRGBA(0, 0, 200, 255),
    YColor::FromRGBA(255, 255, 255, 255),
};

// What a column shows when it stands exactly on one of the colours. The blend weighs by 255 but
// divides by 256, so a channel loses a little: 255 gives 254, 200 gives 199 and 0 stays 0.
YColor Scaled(const YColor& c)
{
    const auto s = [](uint8_t v) { return static_cast<uint8_t>(v * 255 >> 8); };
    // The braces take blue first, the reverse of FromRGBA's order.
    return YColor{s(c.blue), s(c.green), s(c.red), s(c.alpha)};
}

} // namespace

TEST(YValueToColorScale, ColoursStandAtFifthsOfTheRangeAndTheLastIsHeld)
{
    RecordingDrawer drawer;
    const YRectangle range{0, 0, 99, 9};
    const YRectangle rect{0, 9, 99, 0}; // rows given upside down fill the same columns
    Map::DrawScale(&drawer, Colours, &range, &rect);
    // One ground fill and one fill for each of the columns 0 to 99.
    ASSERT_EQ(drawer.fills.size(), 101u);
    EXPECT_EQ(drawer.fills[0].colour, YColor::FromRGBA(0, 0, 0, 255));
    for (const auto& fill : drawer.fills)
        EXPECT_EQ(fill.op, YColorOp::Alphablend);
    // Skips the ground. The index equals x only because the rectangle starts at x = 0.
    const auto column = [&](int32_t x) -> const RecordingDrawer::Fill&
    { return drawer.fills[static_cast<size_t>(x) + 1]; };
    // The range is 100 pixels wide, so a fifth is 20 and the first four colours stand at 0, 20, 40
    // and 60.
    for (int32_t j = 0; j < 4; ++j)
        EXPECT_EQ(column(20 * j).colour, Scaled(Colours[j])) << j;
    for (int32_t x = 80; x < 100; ++x)
        EXPECT_EQ(column(x).colour, Scaled(Colours[4])) << x;
    // Half way between colours 0 and 1: k = 127 of 255.
    const YColor half = column(10).colour;
    // The weights 127 and 128 add up to 255: red is (25400 + 1280) >> 8 = 104, alpha (16256 +
    // 32640) >> 8 = 191.
    EXPECT_EQ(half.red, (200 * 127 + 10 * 128) >> 8);
    EXPECT_EQ(half.alpha, (128 * 127 + 255 * 128) >> 8);
    EXPECT_EQ(column(37).rectangle, (YRectangle{37, 0, 37, 9}));
}

TEST(YValueToColorScale, WithoutColoursOnlyTheDottedGroundIsDrawn)
{
    RecordingDrawer drawer;
    const YRectangle rect{2, 3, 8, 7};
    Map::DrawScale(&drawer, nullptr, &rect, &rect);
    ASSERT_EQ(drawer.fills.size(), 1u);
    EXPECT_EQ(drawer.fills[0].rectangle, rect);
    std::vector<YPoint> expected;
    for (int32_t y : {3, 5, 7})
        for (int32_t x : {3, 5, 7})
            expected.push_back(YPoint{x, y});
    ASSERT_EQ(drawer.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(drawer.pixels[i].x, expected[i].x);
        EXPECT_EQ(drawer.pixels[i].y, expected[i].y);
    }
}

TEST(YValueToColorScale, ARangeNarrowerThanAPixelShowsTheFirstColour)
{
    // Right edges are inclusive, so these widths are 4 - 5 + 1 = 0 and -20 - 5 + 1 = -24. Neither
    // may be divided by.
    for (const YRectangle range : {YRectangle{5, 0, 4, 0}, YRectangle{5, 0, -20, 0}})
    {
        RecordingDrawer drawer;
        const YRectangle rect{0, 0, 9, 3};
        Map::DrawScale(&drawer, Colours, &range, &rect);
        ASSERT_EQ(drawer.fills.size(), 11u);
        for (size_t i = 1; i < drawer.fills.size(); ++i)
            EXPECT_EQ(drawer.fills[i].colour, Scaled(Colours[0])) << i;
    }
}

TEST(YValueToColorStore, ColoursAreWrittenAsHexAndMissingOnesStay)
{
    YColor colours[5];
    std::copy(std::begin(Colours), std::end(Colours), colours);
    YXMLItem item("Colors");
    // A first member of 1 writes the colours to the item; the 0 further down reads them back.
    Map::Store(colours, YXMLArchive{1, &item});
    EXPECT_EQ(item.GetAttribute("Color0", YString()), YString::FromLiteral("0A141EFF"));
    EXPECT_EQ(item.GetAttribute("Color1", YString()), YString::FromLiteral("C8000080"));

    YXMLItem preset("preset");
    preset.SetAttribute("Color2", "FF000080");
    // Six digits carry no alpha, and the colour is then read as opaque.
    preset.SetAttribute("Color4", "00FF00");
    Map::Store(colours, YXMLArchive{0, &preset});
    EXPECT_EQ(colours[2], YColor::FromRGBA(255, 0, 0, 128));
    EXPECT_EQ(colours[4], YColor::FromRGBA(0, 255, 0, 255));
    for (int32_t j : {0, 1, 3})
        EXPECT_EQ(colours[j], Colours[j]) << j;
}

TEST(YColorHSVFloat, SectorsRoundHalfUpAndHuesOutsideLeaveTheColour)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const YColor start = YColor::FromRGBA(1, 2, 3, 77);
    const struct
    {
        // Hue times six gives the sector and the fraction f. For 0.8 that is sector 4 with f =
        // 0.8, so red is 0.8 x 127.5 = 102. Hue 1.0 gives sector 6 and -0.2 truncates to -1, both
        // outside 0 to 5.
        float hue, saturation, value;
        YColor expected; // alpha always stays
    } cases[] = {
        {0.8f, 1.0f, 0.5f, YColor::FromRGBA(102, 0, 128, 77)}, // V = 127.5 rounds up
        {0.3f, 0.0f, 1.0f, YColor::FromRGBA(255, 255, 255, 77)},
        {0.3f, 0.0f, 0.999f, YColor::FromRGBA(254, 254, 254, 77)}, // grey truncates
        {0.0f, 1.0f, 1.0f, YColor::FromRGBA(255, 0, 0, 77)},
        {0.5f, 0.5f, 1.0f, YColor::FromRGBA(128, 255, 255, 77)},
        {1.0f, 1.0f, 1.0f, start},
        {-0.2f, 1.0f, 1.0f, start},
        // Between -1/6 and 0: sector 0 with f = -0.6, so green t = (1 - 1.6 x 0.5) x 255.
        {-0.1f, 0.5f, 1.0f, YColor::FromRGBA(255, 51, 128, 77)},
        {nan, 1.0f, 1.0f, start},
        {0.5f, nan, 1.0f, start},
        {0.5f, 1.0f, nan, start},
    };
    for (const auto& c : cases)
    {
        YColor colour = start;
        colour.SetHSVFloat(c.hue, c.saturation, c.value);
        EXPECT_EQ(colour, c.expected) << c.hue << " " << c.saturation << " " << c.value;
    }
}
