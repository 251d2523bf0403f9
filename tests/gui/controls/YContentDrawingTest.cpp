/*
 * Checks where the text and image of a content are drawn, which colours and alphas they get, and
 * that the drawer's clip is restored. The tests build a YContent, change its YContentData through
 * MakePrivate and pass it to Draw with a ContentDrawer, whose recorded texts and blits the
 * expectations then read. A new drawer is made for every Draw call, so a count of one text or one
 * blit means that call alone. Rectangles include their right and bottom edges: {0, 0, 99, 19} is
 * 100 wide and 20 high.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "foundation/YContent.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YContentImage.h"
#include "tests/gui/controls/ContentTestSupport.h"

namespace
{
void PrintRectangle(const YRectangle& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace

namespace
{
YContent Text(const char* text, uint8_t flags = 8)
{
    return YContent::FromText(YString::FromAnsi(text), flags);
}

// Turns a rectangle into the exact spelling used in the expectation table, spaces after the commas
// included. Comparing strings lets an empty one stand for "nothing drawn".
std::string Show(const YRectangle& r)
{
    std::ostringstream out;
    PrintRectangle(r, &out);
    return out.str();
}

// Where the text and the image of a content land, drawn into a rectangle. Sizes of the
// test drawer: characters 5 wide, lines 10 high; space across 3, down 4; borders 5 and 6;
// standard icon n is n x 2n.
TEST(ContentDrawing, PlacesTextAndImageByAlignmentPositionAndBorders)
{
    const struct
    {
        const char* name;
        // A function rather than a finished content, so that a case can adjust its content in
        // several steps.
        std::function<YContent()> make;
        YRectangle rectangle;
        const char* text;  // where the text went; empty: none drawn
        const char* image; // where the image went
    } cases[] = {
        {"left, top: the whole rectangle, without measuring",
         []
         {
             YContent c = Text("abc");
             // Without this the default borders of 5 and 6 would shrink the rectangle, as the case
             // with the style's borders shows.
             c.MakePrivate().SetBorder(0, 0);
             return c;
         },
         {0, 0, 99, 19},
         "(0, 0, 99, 19)",
         ""},
        {"centred: the measured block in the middle",
         []
         {
             YContent c = Text("abcd", 24);
             YContentData& d = c.MakePrivate();
             d.SetBorder(0, 0);
             // Alignment 0 centres both ways. The text is 4 * 5 = 20 wide and 10 high, so it
             // starts at (100 - 20) / 2 = 40 across and (30 - 10) / 2 = 10 down.
             d.alignment = 0;
             return c;
         },
         {0, 0, 99, 29},
         "(40, 10, 59, 19)",
         ""},
        {"right, bottom",
         []
         {
             YContent c = Text("abcd", 24);
             YContentData& d = c.MakePrivate();
             d.SetBorder(0, 0);
             // The 20 x 10 block ends at the far edges: 99 - 20 + 1 = 80 and 29 - 10 + 1 = 20.
             d.alignment = 10;
             return c;
         },
         {0, 0, 99, 29},
         "(80, 20, 99, 29)",
         ""},
        {"the image left of the text with its own wider space",
         []
         {
             YContent c = Text("abc");
             YContentData& d = c.MakePrivate();
             d.SetBorder(0, 0);
             d.SetStdIcon(16);
             d.imagePosition = YContentData::ImageLeft;
             // Replaces the style's 3. The icon takes columns 0 to 15, four stay free, and the
             // text starts at 16 + 4 = 20. The icon is 32 high, but its area stops at the 20 rows
             // available.
             d.space = 4;
             return c;
         },
         {0, 0, 99, 19},
         "(20, 0, 99, 19)",
         "(0, 0, 15, 19)"},
        {"the image right of the text, the style's space",
         []
         {
             YContent c = Text("abc");
             YContentData& d = c.MakePrivate();
             d.SetBorder(0, 0);
             // Icon 10 takes the last ten columns, 90 to 99. The style's space of 3 leaves 87 to
             // 89 free, so the text ends at 86.
             d.SetStdIcon(10);
             d.imagePosition = YContentData::ImageRight;
             return c;
         },
         {0, 0, 99, 19},
         "(0, 0, 86, 19)",
         "(90, 0, 99, 19)"},
        {"the image above the text, the style's space down",
         []
         {
             YContent c = Text("abc");
             YContentData& d = c.MakePrivate();
             d.SetBorder(0, 0);
             // Icon 5 is 10 high and takes rows 0 to 9; four free rows follow, so the text starts
             // at 14. The image area keeps the full width although the icon is only 5 wide.
             d.SetStdIcon(5);
             d.imagePosition = YContentData::ImageAbove;
             return c;
         },
         {0, 0, 99, 59},
         "(0, 14, 99, 59)",
         "(0, 0, 99, 9)"},
        {"borders from the style's sizes 4 and 5",
         [] { return Text("abc"); },
         {0, 0, 99, 19},
         "(5, 6, 94, 13)",
         ""},
        {"an image alone",
         []
         {
             // The icon is 4 x 8, yet the blit gets the whole area inside the borders: 10 + 1, 10
             // + 2, 49 - 1 and 49 - 2.
             YContent c = YContent::FromStdIcon(4, 0);
             c.MakePrivate().SetBorder(1, 2);
             return c;
         },
         {10, 10, 49, 49},
         "",
         "(11, 12, 48, 47)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ContentDrawer drawer;
        const YContent content = c.make();
        content->Draw(content, drawer, c.rectangle);
        if (*c.text == 0)
            EXPECT_TRUE(drawer.texts.empty());
        else
        {
            // An assertion, because the next line reads element 0; a failure leaves the test
            // before that access.
            ASSERT_EQ(drawer.texts.size(), 1u);
            EXPECT_EQ(Show(drawer.texts[0].rectangle), c.text);
        }
        if (*c.image == 0)
            EXPECT_TRUE(drawer.blits.empty());
        else
        {
            ASSERT_EQ(drawer.blits.size(), 1u);
            EXPECT_EQ(Show(drawer.blits[0].rectangle), c.image);
        }
        // Drawn inside the rectangle, the drawer's clip put back afterwards.
        for (const YRectangle& clip : drawer.clipsWhileDrawing)
            EXPECT_EQ(clip, c.rectangle);
        EXPECT_EQ(drawer.clip, (YRectangle{-1000, -1000, 1000, 1000}));
    }
}

TEST(ContentDrawing, ColoursAndAlphasComeFromTheContentTheStyleAndTheState)
{
    // The standard colour with the text alpha; an index past the table reads as the text
    // colour; the own colour.
    const struct
    {
        uint32_t index;
        uint8_t textAlpha;
        YColor expected;
    } colours[] = {
        {3, 255, YColor{3, 30, 200, 252}},
        {11, 128, YColor{11, 110, 200, uint8_t((245 * 128) >> 8)}},
        {12, 255, YColor{0, 0, 200, 255}},
        {0x7FFFFFFF, 255, YColor{0, 0, 200, 255}},
        {YContentData::OwnColor, 255, YColor{1, 2, 3, 4}},
    };
    for (const auto& c : colours)
    {
        SCOPED_TRACE(c.index);
        ContentDrawer drawer;
        YContent content = Text("x");
        YContentData& data = content.MakePrivate();
        data.textColorIndex = c.index;
        data.textAlpha = c.textAlpha;
        // The lowest byte is the first colour component, so this value reads as {1, 2, 3, 4}. Only
        // the row with OwnColor uses it; the other rows would show these components if the index
        // were ignored.
        data.color = 0x04030201;
        content->Draw(content, drawer, YRectangle{0, 0, 49, 19});
        ASSERT_EQ(drawer.texts.size(), 1u);
        EXPECT_EQ(drawer.texts[0].colour, c.expected);
    }

    // The image's alpha is the drawer's state alpha scaled by the image alpha.
    for (const auto& [state, imageAlpha, expected] :
         {std::tuple{128, 255, 128}, std::tuple{255, 255, 255}, std::tuple{255, 127, 127},
          std::tuple{0, 255, 0}})
    {
        ContentDrawer drawer;
        // The scaling must keep full alpha neutral: state 128 with image alpha 255 stays 128,
        // where a plain (128 * 255) >> 8 would give 127.
        drawer.stateAlpha = state;
        YContent content = YContent::FromStdIcon(3, 0);
        content.MakePrivate().imageAlpha = static_cast<uint8_t>(imageAlpha);
        content->Draw(content, drawer, YRectangle{0, 0, 49, 19});
        ASSERT_EQ(drawer.blits.size(), 1u);
        EXPECT_EQ(drawer.blits[0].alpha, expected) << state << " " << imageAlpha;
    }
}

// An alpha mask shown through image kind 1 is coloured with its tint colour and the
// state alpha, as the mask's own colouring would do it.
TEST(ContentDrawing, ATintedMaskIsColouredWithItsStandardColour)
{
    YAlphaMask mask;
    mask.SetSize(3, 2);
    const uint8_t coverage[] = {0, 128, 255, 255, 64, 1};
    // Filled row by row, three to a row: i = 4 is column 1 of row 1, with coverage 64. The pixel
    // comparison below relies on the same order.
    for (int32_t i = 0; i < 6; ++i)
        mask.SetCoverage(i % 3, i / 3, coverage[i]);
    YContentImage image(&mask);
    YContent content = YContent::FromTintedImage(&image, 6, 0);
    content.MakePrivate().SetBorder(0, 0);
    ContentDrawer drawer;
    drawer.stateAlpha = 200;
    content->Draw(content, drawer, YRectangle{0, 0, 9, 9});
    ASSERT_EQ(drawer.blits.size(), 1u);
    EXPECT_EQ(drawer.blits[0].alpha, 255) << "the alpha went into the colour";
    YColor tint = ContentDrawer::StdColour(6);
    // Draw has to work the state alpha of 200 into the tint before colouring, so the reference
    // does the same. Adding 1 first makes an alpha of 255 scale to exactly 200.
    tint.alpha = static_cast<uint8_t>(((tint.alpha + 1) * 200) >> 8);
    YBitmap reference;
    mask.ToColoredBitmap(reference, tint);
    // Six pixels are the mask's own 3 x 2, although the target is 10 x 10: the blit carries
    // unscaled pixels.
    ASSERT_EQ(drawer.blits[0].pixels.size(), 6u);
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(drawer.blits[0].pixels[i], reference.GetPixels()[i]) << i;
        // Ties the result to the coverage independently of ToColoredBitmap. Coverage 0 gives 0 and
        // 255 gives the tint's alpha unchanged; coverage 1 rounds down to 0, as the scaled tint
        // alpha is at most 200.
        EXPECT_EQ(drawer.blits[0].pixels[i].alpha, ((tint.alpha + 1) * coverage[i]) >> 8) << i;
    }
}

TEST(ContentDrawing, TheClipIsPutBackAlsoWhenTheDrawingFunctionThrows)
{
    YContent content = YContent::Create();
    YContentData& data = content.MakePrivate();
    data.flags |= YContentData::HasControl;
    data.customDraw = [](const YContent&, YDrawer& drawer, const YRectangle& r)
    {
        // The clip is the full rectangle, while the function's own rectangle is reduced by the
        // default borders: 10 + 5, 10 + 6, 40 - 5 and 30 - 6. A mismatch throws logic_error, which
        // the handler for runtime_error below does not catch, so the test fails.
        if (!(drawer.GetClipRectangle() == YRectangle{10, 10, 40, 30}) ||
            !(r == YRectangle{15, 16, 35, 24}))
            throw std::logic_error("drawn in the wrong place");
        throw std::runtime_error("drawing failed");
    };
    ContentDrawer drawer;
    // Differs from the drawer's initial clip, so resetting to that one instead of restoring this
    // one would be noticed.
    drawer.clip = YRectangle{0, 0, 100, 100};
    try
    {
        content->Draw(content, drawer, YRectangle{10, 10, 40, 30});
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "drawing failed");
    }
    EXPECT_EQ(drawer.clip, (YRectangle{0, 0, 100, 100}));
}
} // namespace
