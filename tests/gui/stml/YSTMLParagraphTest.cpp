#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/stml/STMLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

struct RunSpec
{
    std::u16string text;
    int32_t font = -1;
    bool inverted = false;
    // An inline standard icon instead of text, when not -1.
    int32_t icon = -1;
};

std::unique_ptr<YSTMLParagraph> Paragraph(uint8_t flags, std::initializer_list<RunSpec> runs)
{
    auto paragraph = std::make_unique<YSTMLParagraph>();
    paragraph->flags = flags;
    for (const RunSpec& spec : runs)
    {
        auto* run = new YSTMLRun();
        paragraph->runs.Add(run);
        run->font = spec.font;
        run->inverted = spec.inverted ? 1 : 0;
        if (spec.icon >= 0)
        {
            auto* image = new YSTMLImage();
            image->kind = YSTMLImage::StdIcon;
            image->number = spec.icon;
            run->object = image;
            run->text = YString(" ");
        }
        else
        {
            run->text = Heap(spec.text);
        }
    }
    return paragraph;
}

constexpr uint8_t Left = YSTMLParagraph::AlignLeft;
constexpr uint8_t Center = YSTMLParagraph::AlignCenter;
constexpr uint8_t Right = YSTMLParagraph::AlignRight;
constexpr uint8_t Justify = YSTMLParagraph::AlignJustify;
constexpr uint8_t Single = YSTMLParagraph::SingleLine;

// Drawn into (0, 0) of the width, 100 high; the fake fonts draw each glyph
// as one pixel at its pen position on the line's baseline offset, so the
// logged glyph corners are the pen positions.
TEST(YSTMLParagraph, LinesBreakAlignAndJustifyByTheRules)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<YSTMLParagraph> paragraph;
        int32_t width;
        // Advance of characters and of blanks of font 0; 0 keeps 6 and 3.
        int32_t advance;
        int32_t blank;
        bool inverted;
        Calls calls;
    };
    Case cases[] = {
        {"two one-letter words: the space stays on the first line",
         Paragraph(Left, {{u"a b"}}),
         10,
         0,
         0,
         false,
         {"text a 0,0 000000FF", "text b 0,10 000000FF"}},
        {"a word longer than the line breaks after its last fitting character",
         Paragraph(Left, {{u"abcdefgh"}}),
         20,
         0,
         0,
         false,
         {"text a 0,0 000000FF", "text b 6,0 000000FF", "text c 12,0 000000FF",
          "text d 0,10 000000FF", "text e 6,10 000000FF", "text f 12,10 000000FF",
          "text g 0,20 000000FF", "text h 6,20 000000FF"}},
        {"centred width 9 in 10",
         Paragraph(Center, {{u"a"}}),
         10,
         9,
         3,
         false,
         {"text a 1,0 000000FF"}},
        {"centred width 8 in 10",
         Paragraph(Center, {{u"a"}}),
         10,
         8,
         3,
         false,
         {"text a 1,0 000000FF"}},
        {"right",
         Paragraph(Right, {{u"ab"}}),
         20,
         0,
         0,
         false,
         {"text a 8,0 000000FF", "text b 14,0 000000FF"}},
        // Five characters 90 wide in 100: 2 a gap, the remainder 2 to the two
        // spaces one by one; the line's last blank gets nothing.
        {"justified: per-gap share and remainder",
         Paragraph(Justify, {{u"X Y  Z", -1, true}}),
         100,
         30,
         15,
         false,
         {"fill 0,0,29,9 000000FF", "text X 0,0 FFFFFFFF", "fill 32,0,47,9 000000FF",
          "fill 50,0,79,9 000000FF", "text Y 50,0 FFFFFFFF", "fill 82,0,97,9 000000FF",
          "fill 100,0,114,9 000000FF", "fill 0,10,29,19 000000FF", "text Z 0,10 FFFFFFFF"}},
        // The first line's remainder (1) has no space to go to and is
        // dropped: the second line's space gets its own remainder only.
        {"a remainder without spaces is not carried to later lines",
         Paragraph(Justify, {{u"XXXX Y Z", -1, true}}),
         100,
         31,
         10,
         false,
         {"fill 0,0,30,9 000000FF", "text X 0,0 FFFFFFFF", "fill 34,0,64,9 000000FF",
          "text X 34,0 FFFFFFFF", "fill 68,0,98,9 000000FF", "text X 68,0 FFFFFFFF",
          "fill 0,10,30,19 000000FF", "text X 0,10 FFFFFFFF", "fill 40,10,50,19 000000FF",
          "fill 60,10,90,19 000000FF", "text Y 60,10 FFFFFFFF", "fill 100,10,109,19 000000FF",
          "fill 0,20,30,29 000000FF", "text Z 0,20 FFFFFFFF"}},
        {"lines ended by a line feed and the last line stay left",
         Paragraph(Justify, {{u"a b\nc d"}}),
         100,
         0,
         0,
         false,
         {"text a 0,0 000000FF", "text b 9,0 000000FF", "text c 0,10 000000FF",
          "text d 9,10 000000FF"}},
        {"two line feeds leave an empty line",
         Paragraph(Left, {{u"a\n\nb"}}),
         100,
         0,
         0,
         false,
         {"text a 0,0 000000FF", "text b 0,20 000000FF"}},
        {"a single line overflows to the right",
         Paragraph(Justify | Single, {{u"abcdefgh"}}),
         20,
         0,
         0,
         false,
         {"text a 0,0 000000FF", "text b 6,0 000000FF", "text c 12,0 000000FF",
          "text d 18,0 000000FF", "text e 24,0 000000FF", "text f 30,0 000000FF",
          "text g 36,0 000000FF", "text h 42,0 000000FF"}},
        {"a right-aligned single line starts left of the rectangle",
         Paragraph(Right | Single, {{u"abcdefgh"}}),
         20,
         0,
         0,
         false,
         {"text a -28,0 000000FF", "text b -22,0 000000FF", "text c -16,0 000000FF",
          "text d -10,0 000000FF", "text e -4,0 000000FF", "text f 2,0 000000FF",
          "text g 8,0 000000FF", "text h 14,0 000000FF"}},
        {"a single line ending in a space does not draw it but keeps its width",
         Paragraph(Right | Single, {{u"ab ", -1, true}}),
         30,
         0,
         0,
         false,
         {"fill 15,0,20,9 000000FF", "text a 15,0 FFFFFFFF", "fill 21,0,26,9 000000FF",
          "text b 21,0 FFFFFFFF"}},
        {"the rest after a line feed of a single line is not shown",
         Paragraph(Left | Single, {{u"a\nb"}}),
         30,
         0,
         0,
         false,
         {"text a 0,0 000000FF"}},
        // The icon (4 x 20) raises the line to 20; the text sits on the
        // line's ascent, that of its largest font (12).
        {"an inline image raises the line; text sits on the ascent",
         Paragraph(Left, {{u"a"}, {u"", -1, false, YStdIconHelp}, {u"B", YStdFontLarge1}}),
         100,
         0,
         0,
         false,
         {"text a 0,4 000000FF", "image 6,0,9,19 4x20 255", "text B 10,0 000000FF"}},
        {"inverted characters in a normal paragraph: light on text-coloured boxes",
         Paragraph(Left, {{u"a", -1, true}, {u"b"}}),
         100,
         0,
         0,
         false,
         {"fill 0,0,5,9 000000FF", "text a 0,0 FFFFFFFF", "text b 6,0 000000FF"}},
        {"inverted characters in an inverted paragraph: dark on inverted boxes",
         Paragraph(Left, {{u"a", -1, true}, {u"b"}}),
         100,
         0,
         0,
         true,
         {"fill 0,0,5,9 FFFFFFFF", "text a 0,0 000000FF", "text b 6,0 FFFFFFFF"}},
        {"a rectangle narrower than the first character shows nothing",
         Paragraph(Left, {{u"abc"}}),
         5,
         0,
         0,
         false,
         {}},
    };
    for (Case& c : cases)
    {
        RecordingDrawer drawer;
        drawer.AddIcon(YStdIconHelp, 4, 20);
        if (c.advance != 0)
            drawer.SetFont(0, c.advance, c.blank);
        YSTMLContext context = ContextOf(nullptr, drawer);
        c.paragraph->Draw(context, YRectangle{0, 0, c.width - 1, 99}, c.inverted);
        EXPECT_EQ(drawer.calls, c.calls) << c.name;
    }
}

// A word longer than its line is cut where the line is full, never between the two
// halves of a pair: the pair is one glyph and moves to the next line whole. The naming
// font logs a glyph by the low byte of its code, so U+1F650 shows as "P".
TEST(YSTMLParagraph, AForcedCutKeepsASurrogatePairWhole)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        int32_t width;
        int32_t height;
        Calls calls;
    };
    const Case cases[] = {
        {"pair moves whole to the next line",
         u"abc\U0001F650d",
         20,
         20,
         {"text a 0,0 000000FF", "text b 6,0 000000FF", "text c 12,0 000000FF",
          "text P 0,10 000000FF", "text d 6,10 000000FF"}},
        {"pair ends a full line",
         u"ab\U0001F650cd",
         18,
         20,
         {"text a 0,0 000000FF", "text b 6,0 000000FF", "text P 12,0 000000FF",
          "text c 0,10 000000FF", "text d 6,10 000000FF"}},
        {"pairs side by side",
         u"a\U0001F650\U0001F650b",
         14,
         20,
         {"text a 0,0 000000FF", "text P 6,0 000000FF", "text P 0,10 000000FF",
          "text b 6,10 000000FF"}},
        {"pair after a wrapped blank",
         u"ab \U0001F650c",
         14,
         20,
         {"text a 0,0 000000FF", "text b 6,0 000000FF", "text P 0,10 000000FF",
          "text c 6,10 000000FF"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto paragraph = Paragraph(Left, {{c.text}});
        RecordingDrawer drawer;
        YSTMLContext context = ContextOf(nullptr, drawer);
        int32_t used = -1;
        EXPECT_EQ(paragraph->GetHeightForWidth(context, c.width, used), c.height);
        paragraph->Draw(context, YRectangle{0, 0, c.width - 1, 99}, false);
        EXPECT_EQ(drawer.calls, c.calls);
    }
}

// A justified line spreads its spare width over the gaps between characters, and a pair is
// one character: one gap after it, none between its halves, and one inverted box. Each
// text draws as its plain form does, with "P" in place of each U+1F650 (the naming font
// logs that pair as "P", as wide as any character). The first case is also worked by
// hand: its first line is four characters (the closing blank among them) 18 wide in 24,
// three gaps of 2.
TEST(YSTMLParagraph, AJustifiedLineGivesAPairTheGapsOfOneCharacter)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string plain;
        int32_t width;
    };
    const Case cases[] = {
        {"pair before a blank", u"a\U0001F650b c", u"aPb c", 24},
        {"pairs between blanks", u"a \U0001F650\U0001F650 b c dd", u"a PP b c dd", 40},
        {"pairs without blanks, cut by the width", u"a\U0001F650b\U0001F650\U0001F650cd",
         u"aPbPPcd", 28},
        {"pair ends the justified line", u"ab \U0001F650 c\U0001F650 d", u"ab P cP d", 33},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto draw = [&](const std::u16string& text)
        {
            auto paragraph = Paragraph(Justify, {{text, -1, true}});
            RecordingDrawer drawer;
            YSTMLContext context = ContextOf(nullptr, drawer);
            paragraph->Draw(context, YRectangle{0, 0, c.width - 1, 99}, false);
            return drawer.calls;
        };
        const Calls calls = draw(c.text);
        const Calls reference = draw(c.plain);
        EXPECT_GT(reference.size(), 0u);
        EXPECT_EQ(calls, reference);
    }
    auto paragraph = Paragraph(Justify, {{u"a\U0001F650b c"}});
    RecordingDrawer drawer;
    YSTMLContext context = ContextOf(nullptr, drawer);
    paragraph->Draw(context, YRectangle{0, 0, 23, 99}, false);
    EXPECT_EQ(drawer.calls, (Calls{"text a 0,0 000000FF", "text P 8,0 000000FF",
                                   "text b 16,0 000000FF", "text c 0,10 000000FF"}));
}

TEST(YSTMLParagraph, MeasuresHeightsAndWidths)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<YSTMLParagraph> paragraph;
        int32_t width;
        int32_t height;
        int32_t used;
        int32_t minimalWidth;
        int32_t minimalHeight;
    };
    Case cases[] = {
        {"two lines of one letter", Paragraph(Left, {{u"a b"}}), 10, 20, 6, 6, 10},
        {"two line feeds", Paragraph(Left, {{u"a\n\nb"}}), 100, 30, 6, 6, 10},
        {"a line feed at the end adds no line", Paragraph(Left, {{u"a\n"}}), 100, 10, 6, 6, 10},
        {"an empty paragraph is one line of its font", Paragraph(Left, {{u""}}), 100, 10, 0, 0, 10},
        {"an empty paragraph in a large font", Paragraph(Left, {{u"", YStdFontLarge1}}), 100, 16, 0,
         0, 16},
        {"the widest word", Paragraph(Justify, {{u"ab cde f"}}), 100, 10, 42, 18, 10},
        {"a single line is as wide as all of it", Paragraph(Left | Single, {{u"ab cd"}}), 10, 10,
         27, 27, 10},
        {"the largest font's line", Paragraph(Left, {{u"x", YStdFontBold}, {u"y", YStdFontLarge1}}),
         100, 16, 15, 15, 16},
        {"nothing fits: one line of the first font", Paragraph(Left, {{u"abc"}}), 5, 10, 0, 18, 10},
    };
    for (Case& c : cases)
    {
        RecordingDrawer drawer;
        YSTMLContext context = ContextOf(nullptr, drawer);
        EXPECT_EQ(c.paragraph->Layout(context, c.width, 1), c.height) << c.name;
        EXPECT_EQ(c.paragraph->height, c.height) << c.name;
        int32_t used = -1;
        EXPECT_EQ(c.paragraph->GetHeightForWidth(context, c.width, used), c.height) << c.name;
        EXPECT_EQ(used, c.used) << c.name;
        EXPECT_EQ(c.paragraph->GetMinimalWidth(context), c.minimalWidth) << c.name;
        EXPECT_EQ(c.paragraph->GetMinimalHeight(context), c.minimalHeight) << c.name;
    }
}

// An image without a kind is 0 x 0: the text around it measures and draws
// as if it were not there.
TEST(YSTMLParagraph, ImageWithoutKindTakesNoRoom)
{
    auto document = Parsed("<left>a<img>b");
    RecordingDrawer drawer;
    YSTMLContext context = ContextOf(document.get(), drawer);
    YSTMLItem& paragraph = *document->items[0];
    EXPECT_EQ(paragraph.GetMinimalWidth(context), 12);
    paragraph.Draw(context, YRectangle{0, 0, 99, 9}, false);
    EXPECT_EQ(drawer.calls, (Calls{"text a 0,0 000000FF", "text b 6,0 000000FF"}));
}
} // namespace
