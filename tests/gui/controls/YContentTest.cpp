/*
 * Checks how a content measures itself, how text layout finds its widths, and how an XML
 * description fills a content. Tables of cases drive the first and the last of these, with one
 * loop that builds each case, runs it and compares. The measuring loop feeds the height it has
 * just measured back in as the limit for the width. The layout test compares against a slow search
 * of its own, and that search is held to widths worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YException.h"
#include "gui/drawing/YDrawerContentStyle.h"
#include "gui/kernels/YTextLayout.h"
#include "gui/stml/YSTML.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ContentTestSupport.h"

namespace
{
// A content object that measures as a block of 1000 pixels: the height for a width and
// the width for a height are 1000 divided by them; at least 7 wide and 9 high.
class BlockObject : public YContentObject
{
public:
    int32_t MeasureForWidth(const YContentStyle&, int32_t width, int32_t* widthOut) const override
    {
        if (widthOut != nullptr)
            *widthOut = width;
        // Integer division, so neither limit may be zero: the case that uses this object leaves it
        // 60 - 10 = 50 wide and 32 - 12 = 20 high.
        return 1000 / width;
    }
    int32_t MeasureForHeight(const YContentStyle&, int32_t height) const override
    {
        return 1000 / height;
    }
    int32_t GetMinimalWidth(const YContentStyle&) const override { return 7; }
    int32_t GetMinimalHeight(const YContentStyle&) const override { return 9; }
};

YContent Text(const char* text, uint8_t flags = 8)
{
    return YContent::FromText(YString::FromAnsi(text), flags);
}

YContent TextAndIcon(const char* text, int32_t icon, int32_t position, int32_t space = 0)
{
    YContent content = Text(text);
    YContentData& data = content.MakePrivate();
    data.SetStdIcon(icon);
    // Going by the cases, 0 puts the icon right of the text, 1 left of it and 3 above it.
    data.imagePosition = position;
    // Zero leaves the gap to the style, so the cases expect 3 across or 4 down; the case with 9
    // gets 9 instead.
    data.space = space;
    return content;
}

struct Measures
{
    int32_t height;   // MeasureForWidth at the case's width
    int32_t widthOut; // what it left in the width out
    int32_t width;    // MeasureForHeight at that height
    int32_t minimalWidth;
    int32_t minimalHeight;
    bool operator==(const Measures&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Measures; otherwise a failure prints raw bytes.
void PrintTo(const Measures& m, std::ostream* out)
{
    *out << "{" << m.height << ", " << m.widthOut << ", " << m.width << ", " << m.minimalWidth
         << ", " << m.minimalHeight << "}";
}

// Sizes across: characters 5 (font 1: 7), space 3, border 5 on each side; down: a line
// 10, space 4, border 6 on each side; icon 8 is 8 x 16.
TEST(ContentMeasuring, TheFourMeasuresAddTextImageSpaceAndBorders)
{
    BlockObject block;
    const struct
    {
        const char* name;
        std::function<YContent()> make;
        int32_t width;
        // What the width out holds before the call. The 7 in two cases tells adding from setting:
        // an empty text makes it 7 + 10 = 17, a content drawn by a function leaves 7.
        int32_t widthIn;
        Measures expected;
    } cases[] = {
        {"an icon left of the text",
         [] { return TextAndIcon("Ok", 8, 1); },
         200,
         0,
         {16 + 12, 8 + 3 + 10 + 10, 8 + 3 + 10 + 10, 8 + 3 + 10 + 10, 16 + 12}},
        {"an icon above the text",
         [] { return TextAndIcon("Ok", 8, 3); },
         200,
         0,
         {16 + 4 + 10 + 12, 10 + 10, 10 + 10, 10 + 10, 16 + 4 + 10 + 12}},
        {"an icon right of the text, its own wider space",
         [] { return TextAndIcon("Ok", 8, 0, 9); },
         200,
         0,
         {16 + 12, 8 + 9 + 10 + 10, 8 + 9 + 10 + 10, 8 + 9 + 10 + 10, 16 + 12}},
        {"an empty text and no image: the borders, added to the caller's width",
         [] { return Text(""); },
         200,
         7,
         {12, 7 + 10, 10, 10, 12}},
        {"drawn by a function: nothing, the width out untouched",
         []
         {
             YContent content = Text("Ok");
             YContentData& data = content.MakePrivate();
             // The flag is added to those of the text, so the zeros also show that the text is not
             // measured once a function draws the content.
             data.flags |= YContentData::HasControl;
             data.customDraw = [](const YContent&, YDrawer&, const YRectangle&) {};
             return content;
         },
         200,
         7,
         {0, 7, 0, 0, 0}},
        {"a text that wraps at 40 pixels inside",
         [] { return Text("aaa bbb ccc", 0); },
         50,
         0,
         {20 + 12, 35 + 10, 35 + 10, 15 + 10, 10 + 12}},
        {"one line whatever the width",
         [] { return Text("aaa bbb", 24); },
         20,
         0,
         {10 + 12, 35 + 10, 35 + 10, 15 + 10, 10 + 12}},
        {"its own borders",
         []
         {
             YContent content = Text("ab");
             content.MakePrivate().SetBorder(1, 2);
             return content;
         },
         200,
         0,
         {10 + 4, 10 + 2, 10 + 2, 10 + 2, 10 + 4}},
        {"a standard bitmap alone",
         []
         {
             YContent content = YContent::FromStdBitmap(2, 0);
             return content;
         },
         200,
         0,
         {10 + 12, 12 + 10, 12 + 10, 12 + 10, 10 + 12}},
        {"the bold font",
         []
         {
             YContent content = Text("Ok");
             content.MakePrivate().font = 1;
             return content;
         },
         200,
         0,
         {10 + 12, 14 + 10, 14 + 10, 14 + 10, 10 + 12}},
        {"an object measures inside the borders",
         [&block]
         {
             YContent content = YContent::Create();
             YContentData& data = content.MakePrivate();
             data.flags = YContentData::HasControl;
             data.object = &block;
             return content;
         },
         60,
         0,
         {1000 / 50 + 12, 50 + 10, 1000 / 20 + 10, 7 + 10, 9 + 12}},
    };
    ContentDrawer drawer;
    YDrawerContentStyle style(drawer);
    for (const auto& c : cases)
    {
        const YContent content = c.make();
        const YContentData& data = *content.Get();
        Measures m{};
        m.widthOut = c.widthIn;
        // For the wrapping text, 50 leaves 50 - 10 = 40 inside. The first two words take 7 * 5 =
        // 35 and the third no longer fits, so there are two lines: 20 + 12 = 32 high and 35 + 10 =
        // 45 wide.
        m.height = data.MeasureForWidth(content, style, c.width, &m.widthOut);
        // Takes the measured height, so the wrapping text gets 32 - 12 = 20, room for two lines,
        // and comes back to 35 + 10 = 45. The text kept on one line reports 45 as well, although
        // its case allows only 20.
        m.width = data.MeasureForHeight(content, style, m.height);
        m.minimalWidth = data.GetMinimalWidth(content, style);
        m.minimalHeight = data.GetMinimalHeight(content, style);
        EXPECT_EQ(m, c.expected) << c.name;
        // No width out is the same height.
        EXPECT_EQ(data.MeasureForWidth(content, style, c.width, nullptr), c.expected.height)
            << c.name;
    }
}

// The widest word and the width for a height, against layouts the test makes itself.
TEST(ContentMeasuring, TextWidthsFollowTheLaidOutText)
{
    FakeFont font;
    EXPECT_EQ(YTextLayout::GetMinimalWidth(YString("abc  de"), font, 0), 15);
    EXPECT_EQ(YTextLayout::GetMinimalWidth(YString(""), font, 0), 0);
    // The flag 16 leaves no place to break, so the seven characters count with both spaces: 7 * 5
    // = 35.
    EXPECT_EQ(YTextLayout::GetMinimalWidth(YString("abc  de"), font, 16), 35) << "one line";
    font.CharSpacing = 1;
    // The spacing is added for each character, the last included: 3 * (5 + 1) = 18.
    EXPECT_EQ(YTextLayout::GetMinimalWidth(YString("abc  de"), font, 0), 18);
    font.CharSpacing = 0;

    // The narrowest width whose layout is at most the height high, found by trying every
    // width from the widest word ("aaaa", 4 x 5) up; narrower ones break words. The text's
    // width without a limit when none is.
    const YString text("aaaa bb cccc");
    auto narrowest = [&](int32_t height)
    {
        int32_t unlimited = 0;
        int32_t lines = 0;
        // A first layout with ample room gives the end of the search: 12 * 5 = 60 on one line.
        YTextLayout::Measure(text, font, YRectangle{0, 0, 100000, 100000}, 0, unlimited, lines);
        for (int32_t w = 20; w <= unlimited; ++w)
        {
            int32_t used = 0;
            int32_t h = 0;
            // The right edge belongs to the rectangle, so w - 1 makes it w wide.
            YTextLayout::Measure(text, font, YRectangle{0, 0, w - 1, 100000}, 0, used, h);
            // The first fit is the narrowest, because w only grows. The width the text used is
            // returned, not w, since that is what GetWidthForHeight is compared with.
            if (h <= height)
                return used;
        }
        return unlimited;
    };
    // The 5 is less than one line of 10, so no width fits and the search falls through to the
    // unlimited 60.
    for (int32_t height : {10, 20, 30, 5})
    {
        EXPECT_EQ(YTextLayout::GetWidthForHeight(text, font, 0, height), narrowest(height))
            << height;
    }
    // Fixed widths for the search itself: it uses the same layout code as GetWidthForHeight, so
    // both could agree on a wrong number.
    EXPECT_EQ(narrowest(10), 60);
    // Two lines need 7 * 5 = 35, for "aaaa bb" as for "bb cccc"; at 34 the text takes three.
    EXPECT_EQ(narrowest(20), 35);
    EXPECT_EQ(YTextLayout::GetWidthForHeight(text, font, 24, 5), 60) << "one line";
}

using Attributes = std::vector<std::pair<const char*, const char*>>;

TEST(ContentXml, TheDescriptionSetsTheContent)
{
    const struct
    {
        const char* name;
        Attributes attributes;
        std::function<void(const YContentData&)> check;
    } cases[] = {
        {"text and icon",
         {{"text", "Gain"}, {"icon", "ok"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.flags, YContentData::HasText | YContentData::HasImage);
             EXPECT_EQ(Ascii(d.text), "Gain");
             EXPECT_EQ(d.imageKind, YContentData::StdIconImage);
             EXPECT_EQ(d.image.number, 29);
         }},
        {"an unknown icon is the first one",
         {{"icon", "nosuchicon"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.imageKind, YContentData::StdIconImage);
             EXPECT_EQ(d.image.number, 0);
         }},
        {"a bitmap only without an icon",
         {{"icon", "up"}, {"bitmap", "question"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.imageKind, YContentData::StdIconImage);
             EXPECT_EQ(d.image.number, 2);
         }},
        {"a bitmap",
         {{"bitmap", "question"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.imageKind, YContentData::StdBitmapImage);
             EXPECT_EQ(d.image.number, 3);
         }},
        {"styled text leaves out text, icon and bitmap",
         {{"stml", "<b>Bold</b>"}, {"text", "plain"}, {"icon", "ok"}, {"bitmap", "no"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.flags, YContentData::HasDocument);
             EXPECT_TRUE(d.text.IsEmpty());
             ASSERT_NE(dynamic_cast<YSTML*>(d.document), nullptr);
             EXPECT_GT(d.document->GetItemCount(), 0);
         }},
        {"a closing li without a row keeps the document",
         {{"stml", "<b>x</b></li>"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.flags, YContentData::HasDocument);
             ASSERT_NE(d.document, nullptr);
         }},
        {"font, alignment and space",
         {{"font", "bold"}, {"alignment", "right,bottom"}, {"spacebetweentextandbitmap", "12"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.font, 1);
             EXPECT_EQ(d.alignment, 10);
             EXPECT_EQ(d.space, 12);
         }},
        {"borders: a minus sign, digits up to a letter, the other from the style",
         {{"borderx", "-3"}},
         [](const YContentData& d)
         {
             EXPECT_NE(d.flags & YContentData::HasBorder, 0);
             EXPECT_EQ(d.borderX, -3);
             // One key is enough to give the content borders of its own, and those need both
             // numbers, so the missing one is taken from the style: 6 down.
             EXPECT_EQ(d.borderY, 6);
         }},
        {"bordery alone",
         {{"bordery", "7px"}},
         [](const YContentData& d)
         {
             EXPECT_EQ(d.borderX, 5);
             EXPECT_EQ(d.borderY, 7);
         }},
        {"digits beyond any range are held, then cut to 16 bits",
         {{"borderx", "99999999999999999999"}, {"spacebetweentextandbitmap", "-99999999999"}},
         [](const YContentData& d)
         {
             // The number is first held at 2147483647, whose low 16 bits are all ones, and that is
             // -1 in a signed field.
             EXPECT_EQ(d.borderX, -1) << "2147483647 cut to 16 bits";
             EXPECT_EQ(d.space, INT32_MIN);
         }},
    };
    ContentDrawer drawer;
    YDrawerContentStyle style(drawer);
    for (const auto& c : cases)
    {
        YXMLItem element(YString("content"));
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        YContent content = YContent::Create();
        content.MakePrivate().LoadFromXml(element, &style);
        // Has to come ahead of the check: the lambdas do not know which case they belong to, and
        // this adds its name to their failures.
        SCOPED_TRACE(c.name);
        c.check(*content.Get());
    }

    // Borders already the content's own stay so; the key given changes its border only.
    YXMLItem element(YString("content"));
    element.SetAttribute(YString("borderx"), YString("2"));
    YContent own = YContent::Create();
    // With borders of its own the content keeps 1 for the missing key; without them it would have
    // got the style's 6, as in the case above.
    own.MakePrivate().SetBorder(1, 1);
    own.MakePrivate().LoadFromXml(element, &style);
    EXPECT_EQ(own->borderX, 2);
    EXPECT_EQ(own->borderY, 1);

    // An unknown alignment throws; what was read before it stays.
    YXMLItem wrong(YString("content"));
    wrong.SetAttribute(YString("text"), YString("kept"));
    wrong.SetAttribute(YString("alignment"), YString("middle"));
    YContent partial = YContent::Create();
    EXPECT_THROW(partial.MakePrivate().LoadFromXml(wrong, &style), YException);
    EXPECT_EQ(Ascii(partial->text), "kept");
}
} // namespace
