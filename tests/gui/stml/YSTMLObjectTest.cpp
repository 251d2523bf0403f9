#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/stml/STMLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

Calls Drawn(const char* markup, int32_t width = 100)
{
    auto document = Parsed(markup);
    RecordingDrawer drawer;
    document->DrawInRectangle(drawer, YRectangle{0, 0, width - 1, 99}, false, -1, YColor{});
    return drawer.calls;
}

// Lines, rectangles and indicators drawn in a container 100 wide; a line's
// default colour is "shape" (grey 128) at alpha 200 (C8).
TEST(YSTMLObject, ObjectsDrawInTheirStrips)
{
    struct Case
    {
        const char* name;
        const char* markup;
        int32_t width;
        Calls calls;
    };
    const Case cases[] = {
        // The 13-row strip from 10 to 22; the line on its sixth row.
        {"a line between paragraphs",
         "a<hline>b",
         100,
         {"text a 0,0 000000FF", "fill 6,15,93,15 808080C8", "text b 0,23 000000FF"}},
        {"a line of alpha 0 takes its room and draws nothing",
         "a<hline size=3 vspace=0 alpha=0>b",
         100,
         {"text a 0,0 000000FF", "text b 0,13 000000FF"}},
        {"a line's colour, spaces and width",
         "<hline color=red hspace=0 width=50 align=center>",
         100,
         {"fill 24,5,73,5 FF0000C8"}},
        {"an alpha beyond 255 is opaque, not wrapped round",
         "<hline alpha=99999>",
         100,
         {"fill 6,5,93,5 808080FF"}},
        {"a rectangle without sizes is one red pixel",
         "<rectangle>",
         100,
         {"fill 0,0,0,0 FF0000FF"}},
        {"a half-transparent bar across the container",
         "<rectangle color=FF000080 width=100% height=4>",
         100,
         {"fill 0,0,99,3 FF000080"}},
        {"a framed rectangle placed right",
         "<rectangle width=20 height=6 bordercolor=0000FF "
         "align=right>",
         100,
         {"frame 80,0,99,5 0000FFFF", "fill 81,1,98,4 FF0000FF"}},
        // D = 100: the bar from 0 to 75 in halves from red to its middle
        // colour (239) and back, then the frame and the mark at the middle.
        {"an indicator from the minimum",
         "<indicator value=0.75 width=101 height=10>",
         101,
         {"gradient 0,1,75,4 FF0000FF>EF0000FF", "gradient 0,5,75,8 EF0000FF>FF0000FF",
          "frame 1,1,99,8 000000FF", "fill -1,2,1,7 000000FF"}},
        {"a value below the minimum is limited to it",
         "<indicator value=-1 width=101 height=10>",
         101,
         {"gradient 0,1,0,4 FF0000FF>EF0000FF", "gradient 0,5,0,8 EF0000FF>FF0000FF",
          "frame 1,1,99,8 000000FF", "fill -1,2,1,7 000000FF"}},
        {"an indicator from the middle",
         "<indicator value=0.25 middle=0.5 width=101 height=10>",
         101,
         {"gradient 25,1,50,4 FF0000FF>EF0000FF", "gradient 25,5,50,8 EF0000FF>FF0000FF",
          "frame 1,1,99,8 000000FF", "fill 49,2,51,7 000000FF"}},
        {"an indicator without a scale keeps its frame only",
         "<indicator value=1 min=3 max=3 width=101 height=10>",
         101,
         {"frame 1,1,99,8 000000FF"}},
        {"a scale beyond the double range likewise",
         "<indicator value=1 min=-1e308 max=1e308 width=101 height=10>",
         101,
         {"frame 1,1,99,8 000000FF"}},
        {"an indicator without colours draws nothing",
         "<indicator color=00000000 bordercolor=00000000 width=101 height=10>",
         101,
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drawn(c.markup, c.width), c.calls) << c.name;
}

// Images come from the document's table, the style's icons and bitmaps; a
// number that is not registered, or an icon the style lacks, is 0 x 0.
TEST(YSTMLObject, ImagesFindTheirBitmaps)
{
    struct Case
    {
        const char* name;
        const char* markup;
        Calls calls;
    };
    const Case cases[] = {
        {"a registered bitmap, centred in its line",
         "<left>x<img number=7>",
         {"text x 0,0 000000FF", "image 6,2,12,6 7x5 255"}},
        {"an id of characters",
         "<left><img id=ab>y",
         {"image 0,3,2,5 3x3 255", "text y 3,0 000000FF"}},
        {"a standard icon", "<left><img icon=ok>", {"image 0,0,11,9 12x10 255"}},
        {"a standard bitmap", "<left><img bitmap=notice>", {"image 0,0,1,1 2x2 255"}},
        {"a number that is not registered", "<left><img number=8>y", {"text y 0,0 000000FF"}},
        {"an icon the style lacks", "<left><img icon=mail>y", {"text y 0,0 000000FF"}},
        {"a height as tall as the line",
         "<left><l1>x<img number=7 height=16 valign=top>",
         {"text x 0,0 000000FF", "image 8,0,14,15 7x5 255"}},
    };
    for (const Case& c : cases)
    {
        auto document = Parsed(c.markup);
        RecordingDrawer drawer;
        YBitmap seven;
        seven.Create(YSize{7, 5});
        YBitmap ab;
        ab.Create(YSize{3, 3});
        auto notice = std::make_unique<YBitmap>();
        notice->Create(YSize{2, 2});
        drawer.bitmaps[YStdBitmapNotice] = std::move(notice);
        ASSERT_TRUE(document->AddImage(7, &seven));
        ASSERT_TRUE(document->AddImage('a' | 'b' << 8, &ab));
        document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 99}, false, -1, YColor{});
        EXPECT_EQ(drawer.calls, c.calls) << c.name;
    }
}

// Pixels of objects and backgrounds against the reference model of the
// renderer: a line, a rectangle, a row of a filled and an inverted cell.
TEST(YSTMLObject, PixelsFollowTheRendererModel)
{
    const YColor white = YColor::FromRGBA(255, 255, 255, 255);
    PixelDrawer drawer(100, 40, white);
    auto document =
        Parsed("<hline><rectangle color=336699 width=50% height=3><tr height=10><td fill=204080>"
               "<td invert=1>");
    document->DrawInRectangle(drawer, YRectangle{0, 0, 99, 39}, false, -1, YColor{});

    Model::Picture expected;
    expected.width = 100;
    expected.height = 40;
    expected.pixels.assign(100 * 40, white);
    const YRectangle clip{0, 0, 99, 39};
    Model::Apply(expected, Model::Fill(clip, YRectangle{6, 5, 93, 5}), 1,
                 YColor::FromRGBA(128, 128, 128, 200));
    // An opaque colour is stored as it is, as the drawer states for fills.
    for (const Model::Visit& v : Model::Fill(clip, YRectangle{0, 13, 49, 15}))
        expected.At(v.x, v.y) = YColor::FromRGBA(0x33, 0x66, 0x99, 255);
    // A vertical gradient as the drawer states it: each row the byte-wise
    // mix at t = 255 x step / steps (whose alpha is below 255: blended).
    auto gradient = [&](YRectangle r, YColor first, YColor last)
    {
        int64_t span = std::max<int64_t>(r.bottom - r.top, 1);
        for (int32_t y = r.top; y <= r.bottom; ++y)
        {
            int64_t t = (y - r.top) * 255 / span;
            auto mix = [t](uint8_t a, uint8_t b) { return uint8_t((b * t + a * (255 - t)) >> 8); };
            YColor c{mix(first.blue, last.blue), mix(first.green, last.green),
                     mix(first.red, last.red), mix(first.alpha, last.alpha)};
            Model::Apply(expected, Model::Fill(clip, YRectangle{r.left, y, r.right, y}), 1, c);
        }
    };
    // The fill's middle colour: its largest channel 128 becomes 112, the
    // others scaled with it; black's middle is grey 16.
    YColor fill = YColor::FromRGBA(0x20, 0x40, 0x80, 255);
    YColor fillMiddle = YColor::FromRGBA(28, 56, 112, 255);
    YColor black = YColor::FromRGBA(0, 0, 0, 255);
    YColor grey = YColor::FromRGBA(16, 16, 16, 255);
    gradient(YRectangle{0, 16, 49, 20}, fill, fillMiddle);
    gradient(YRectangle{0, 21, 49, 25}, fillMiddle, fill);
    gradient(YRectangle{50, 16, 99, 20}, black, grey);
    gradient(YRectangle{50, 21, 99, 25}, grey, black);

    Model::Picture drawn = Model::Of(drawer.target);
    int32_t differences = 0;
    for (int32_t y = 0; y < 40; ++y)
    {
        for (int32_t x = 0; x < 100; ++x)
        {
            if (!SameColor(drawn.At(x, y), expected.At(x, y)) && differences++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << Describe(drawn.At(x, y))
                              << " instead of " << Describe(expected.At(x, y));
        }
    }
    EXPECT_EQ(differences, 0);
}
} // namespace
