#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YTextLayout.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RendererModel.h"
#include "tests/gui/RendererTestSupport.h"

namespace
{

// One 1 by 1 glyph per character at its pen on the line's top row.
void MakeDot(FakeFont& font)
{
    font.maskLeft = 0;
    font.maskTop = 0;
    font.maskWidth = font.maskHeight = 1;
}

// The colours of a cell of the picture, row by row.
std::vector<uint32_t> CellPixels(const YBitmap& picture, int32_t x0, int32_t y0, int32_t width,
                                 int32_t height)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = y0; y < y0 + height; ++y)
        for (int32_t x = x0; x < x0 + width; ++x)
        {
            const YColor p = picture.GetColor(x, y);
            pixels.push_back(uint32_t(p.red) << 16 | uint32_t(p.green) << 8 | p.blue);
        }
    return pixels;
}

TEST(YTextOutput, ShadowComesFirstOnlyForTallFontsAndVisibleColours)
{
    struct Case
    {
        const char* name;
        int32_t lineHeight;
        uint8_t shadowAlpha;
        YColor colour;
        int op;
        bool text, shadow;
    };
    const YColor white{255, 255, 255, 255};
    const Case cases[] = {
        {"line height 11", 11, 255, white, 3, true, true},
        {"line height 10", 10, 255, white, 3, true, false},
        {"shadow alpha 0", 11, 0, white, 3, true, false},
        {"colour alpha 0", 11, 255, YColor{255, 255, 255, 0}, 3, false, false},
        {"no operation", 11, 255, white, 0, false, false},
        {"operation 17", 11, 255, white, 17, false, false},
        {"half shadow", 11, 128, YColor{10, 20, 30, 200}, 3, true, true},
    };
    const YColor grey{128, 128, 128, 255};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeFont font(c.lineHeight, 8);
        MakeDot(font);
        YBitmap target;
        Paint(target, 20, 20, [&](int32_t, int32_t) { return grey; });
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        drawer.SetTextShadowAlpha(c.shadowAlpha);
        drawer.AlignedTextOut(&font, YRectangle{2, 3, 17, 17}, YString("a"), 0, c.colour,
                              YColorOp(c.op));
        // Copy writes the colour with the weighted alpha.
        auto copied = [](YColor colour) {
            return YColor{colour.blue, colour.green, colour.red,
                          uint8_t(((colour.alpha + 1) * 255) >> 8)};
        };
        const YColor shadowColour{uint8_t(255 - c.colour.blue), uint8_t(255 - c.colour.green),
                                  uint8_t(255 - c.colour.red),
                                  uint8_t(((c.colour.alpha + 1) * c.shadowAlpha) >> 8)};
        EXPECT_TRUE(SameColor(target.GetColor(2, 3), c.text ? copied(c.colour) : grey));
        EXPECT_TRUE(SameColor(target.GetColor(3, 4), c.shadow ? copied(shadowColour) : grey));
        int changed = 0;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x)
                changed += !SameColor(target.GetColor(x, y), grey);
        EXPECT_EQ(changed, int(c.text) + int(c.shadow));
    }

    // The shadow lies under the text where they overlap: the text is drawn last.
    FakeFont wide(11, 8);
    wide.maskLeft = 0;
    wide.maskTop = 0;
    YBitmap target;
    Paint(target, 20, 20, [&](int32_t, int32_t) { return grey; });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&target);
    drawer.SetTextShadowAlpha(255);
    drawer.AlignedTextOut(&wide, YRectangle{2, 3, 17, 17}, YString("a"), 0, white, YColorOp::Copy);
    EXPECT_TRUE(SameColor(target.GetColor(3, 4), white));
    EXPECT_TRUE(SameColor(target.GetColor(5, 6), YColor{0, 0, 0, 255}));
}

TEST(YTextOutput, EveryColourOperationBlendsTheGlyphCoverage)
{
    for (YColorOp mode : DrawingModes)
    {
        SCOPED_TRACE(ModeName(mode));
        FakeFont font; // line height 10: no shadow
        font.coverage = [](int32_t x, int32_t y) { return uint8_t(37 + 61 * x + 23 * y); };
        Draws draws(uint32_t(mode) * 7919u);
        YBitmap target;
        RandomPicture(target, 24, 16, draws);
        YColor colour = draws.Colour();
        colour.alpha = uint8_t(colour.alpha | 1);
        Model::Picture expected = Model::Of(target);
        // "ab" at (3, 2): pens at 3 and 8, masks at left 1, top 2 below the line top.
        for (int32_t pen : {3, 8})
            for (int32_t y = 0; y < font.maskHeight; ++y)
                for (int32_t x = 0; x < font.maskWidth; ++x)
                {
                    YColor& t = expected.At(pen + 1 + x, 2 + 2 + y);
                    t = Model::BlendColour(int(mode), t, colour, font.coverage(x, y));
                }
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        drawer.SetTextShadowAlpha(255);
        drawer.AlignedTextOut(&font, YRectangle{3, 2, 22, 14}, YString("ab"), 0, colour, mode);
        EXPECT_TRUE(SamePixels(target, expected));
    }
}

} // namespace

namespace
{

// A paragraph in DejaVu Sans at four sizes in every alignment, shadow on,
// for a person to look at.
// A character beyond 16 bits is one character however it is held: one glyph of its
// code point, one missing-glyph box where the font lacks it, as a lone surrogate is.
// Each text is measured and drawn as its reference is (a noncharacter the font lacks
// stands for its box), and the picture shows them in pairs.
TEST(YTextOutput, ACharacterBeyondSixteenBitsIsOneGlyph)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string reference; // empty: the font's own glyph, not the box
    };
    const Case cases[] = {
        {"a pair the font lacks is one box", u"x\U0001F642x", u"x\uFFFFx"},
        {"a lone first half is one box", u"x\xD83Dx", u"x\uFFFFx"},
        {"a lone second half is one box", u"x\xDE00x", u"x\uFFFFx"},
        {"halves in the wrong order are two boxes", u"x\xDE00\xD83Dx", u"x\uFFFF\uFFFFx"},
        {"a pair at the end is one box", u"xx\U0001F642", u"xx\uFFFF"},
        {"a pair the font has is its glyph", u"x\U0001F600x", u""},
    };
    YFont font;
    LoadByPath(font, DejaVuSansPath);
    font.SetSize(20, 0);
    const int32_t cellWidth = 120;
    const int32_t cellHeight = 32;
    const YColor background{40, 44, 52, 255};
    const YColor ink{240, 240, 240, 255};
    auto draw = [&](YBitmap& target, int32_t x, int32_t y, const YString& text)
    {
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&target);
        drawer.SetTextShadowAlpha(0);
        drawer.AlignedTextOut(&font,
                              YRectangle{x + 4, y + 4, x + cellWidth - 5, y + cellHeight - 5}, text,
                              YTextFlags::SingleLine, ink, YColorOp::Alphablend);
    };
    auto cellPixels = [&](const YBitmap& picture, int32_t x0, int32_t y0)
    { return CellPixels(picture, x0, y0, cellWidth, cellHeight); };
    YBitmap picture;
    Paint(picture, 2 * cellWidth, cellHeight * int32_t(std::size(cases)),
          [&](int32_t, int32_t) { return background; });
    const YString box = Heap(u"\uFFFF");
    for (size_t row = 0; row < std::size(cases); ++row)
    {
        const Case& c = cases[row];
        SCOPED_TRACE(c.name);
        const YString text = Heap(c.text);
        const bool ownGlyph = c.reference.empty();
        const YString reference = Heap(ownGlyph ? u"x\uFFFFx" : c.reference);
        const int32_t y = int32_t(row) * cellHeight;
        draw(picture, 0, y, text);
        draw(picture, cellWidth, y, reference);

        int32_t width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
        font.GetTextSize(text, width, height);
        font.GetTextSize(reference, referenceWidth, referenceHeight);
        const int32_t boxWidth = font.GetGlyph(0xFFFF)->advanceX;
        const int32_t glyphWidth = font.GetGlyph(0x1F600)->advanceX;
        ASSERT_GT(boxWidth, 0);
        ASSERT_NE(glyphWidth, boxWidth) << "the two cases must tell apart";
        const int32_t expected = referenceWidth + (ownGlyph ? glyphWidth - boxWidth : 0);
        EXPECT_EQ(width, expected) << "laid out";
        EXPECT_EQ(height, referenceHeight);
        EXPECT_EQ(font.GetTextWidth(text), expected) << "measured for edits";
        EXPECT_EQ(font.GetMinimalTextWidth(text, 0), expected) << "narrowest wrap";
        const bool same = cellPixels(picture, 0, y) == cellPixels(picture, cellWidth, y);
        EXPECT_EQ(same, !ownGlyph) << "drawn";
    }
    WriteArtefact(picture, "text-beyond-sixteen-bits.png");
}

// A word wrapped in a rectangle too narrow for it is cut into lines, and a pair the font
// lacks stays one box on one line: each text draws as its reference does, with the
// missing-glyph noncharacter in place of each pair. The picture shows them side by side.
TEST(YTextOutput, AWrappedWordKeepsEachPairOneBox)
{
    YFont font;
    LoadByPath(font, DejaVuSansPath);
    font.SetSize(20, 0);
    const int32_t box = font.AdvanceAt(Heap(u"\uFFFF"), 0);
    const int32_t x = font.AdvanceAt(Heap(u"x"), 0);
    ASSERT_GT(box, 0);
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string reference;
        int32_t width; // of the rectangle
    };
    // A leading line break lets a character wider than the line take a later line alone.
    const Case cases[] = {
        {"pairs wider than the line", u"\nx\U0001F642\U0001F642x", u"\nx\uFFFF\uFFFFx",
         std::min(box, x) - 1},
        {"pair at the cut moves whole", u"xx\U0001F642xx", u"xx\uFFFFxx", 2 * x + box / 2},
        {"pair ends a full line", u"x\U0001F642xx", u"x\uFFFFxx", x + box},
    };
    const int32_t cellWidth = 4 * (x + box);
    const int32_t cellHeight = 8 * font.LineHeight;
    const YColor background{40, 44, 52, 255};
    const YColor ink{240, 240, 240, 255};
    YBitmap picture;
    Paint(picture, 2 * cellWidth, cellHeight * int32_t(std::size(cases)),
          [&](int32_t, int32_t) { return background; });
    auto draw = [&](int32_t left, int32_t top, const std::u16string& text, int32_t width)
    {
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&picture);
        drawer.SetTextShadowAlpha(0);
        drawer.AlignedTextOut(
            &font, YRectangle{left + 4, top + 4, left + 4 + width - 1, top + cellHeight - 5},
            Heap(text), 0, ink, YColorOp::Alphablend);
    };
    auto cellPixels = [&](int32_t x0, int32_t y0)
    { return CellPixels(picture, x0, y0, cellWidth, cellHeight); };
    for (size_t row = 0; row < std::size(cases); ++row)
    {
        const Case& c = cases[row];
        SCOPED_TRACE(c.name);
        const int32_t y = int32_t(row) * cellHeight;
        draw(0, y, c.text, c.width);
        draw(cellWidth, y, c.reference, c.width);
        int32_t width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
        font.LayOutText(Heap(c.text), 0, c.width - 1, 1 << 20, width, height);
        font.LayOutText(Heap(c.reference), 0, c.width - 1, 1 << 20, referenceWidth,
                        referenceHeight);
        EXPECT_EQ(width, referenceWidth);
        EXPECT_EQ(height, referenceHeight) << "as many lines";
        EXPECT_TRUE(cellPixels(0, y) == cellPixels(cellWidth, y)) << "drawn alike";
    }
    WriteArtefact(picture, "text-wrapped-pairs.png");
}

// A justified line of pairs the font has (U+1F600) and plain letters: each glyph lands where
// the rule puts it, a pair being one character. The line is the text's first, broken at the
// blank before a last "x" that does not fit; the spare width is spread as a step after each
// character (the closing blank among them) and what is left over its blanks, the later ones
// taking the larger shares. The reference draws each character alone at that pen.
TEST(YTextOutput, AJustifiedLineOfPairsPutsEachGlyphWhereItsGapsSay)
{
    YFont font;
    LoadByPath(font, DejaVuSansPath);
    font.SetSize(20, 0);
    const std::u16string line = u"\U0001F600 x\U0001F600x \U0001F600\U0001F600";
    const YString text = Heap(line + u" x");
    // The characters of the line and their advances.
    std::vector<std::u16string> characters;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const bool pair = i + 1 < line.size() && line[i] >= 0xD800 && line[i] <= 0xDBFF;
        characters.push_back(line.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    ASSERT_EQ(characters.size(), 8u);
    int32_t width = 0;
    std::vector<int32_t> advances;
    for (const std::u16string& c : characters)
    {
        advances.push_back(font.AdvanceAt(Heap(c), 0));
        width += advances.back();
    }
    const int32_t blank = font.AdvanceAt(Heap(u" "), 0);
    const int32_t x = font.AdvanceAt(Heap(u"x"), 0);
    ASSERT_NE(font.GetGlyph(0x1F600)->mask, nullptr) << "the font has the pair's glyph";
    // Room for the closing blank, not for the "x" after it.
    const int32_t rectWidth = width + blank + x - 1;
    const int32_t spare = rectWidth - width;
    const int32_t gaps = int32_t(characters.size()); // the closing blank makes one more
    const int32_t step = spare / gaps;
    int32_t remainder = spare - gaps * step;
    int32_t blanksLeft = 2;
    ASSERT_GT(step, 0);

    const int32_t left = 6, top = 6;
    const int32_t rowHeight = 2 * font.LineHeight + 12;
    const YColor background{40, 44, 52, 255};
    const YColor ink{240, 240, 240, 255};
    YBitmap picture;
    // The rectangle's edges marked on both rows.
    Paint(
        picture, rectWidth + 2 * left, 2 * rowHeight,
        [&](int32_t px, int32_t) {
            return px == left - 1 || px == left + rectWidth ? YColor{90, 90, 110, 255} : background;
        });
    auto draw = [&](int32_t at, int32_t y, const YString& what, uint8_t flags)
    {
        YDrawerToYBitmap drawer;
        drawer.SetTargetBitmap(&picture);
        drawer.SetTextShadowAlpha(0);
        drawer.AlignedTextOut(&font, YRectangle{at, y, at + rectWidth - 1, y + rowHeight - 9}, what,
                              flags, ink, YColorOp::Alphablend);
    };
    draw(left, top, text, YTextFlags::Justify);
    // The reference: each character alone at its pen, and the last line's "x".
    int32_t pen = left;
    for (size_t k = 0; k < characters.size(); ++k)
    {
        draw(pen, rowHeight + top, Heap(characters[k]), YTextFlags::SingleLine);
        int32_t share = 0;
        if (characters[k] == u" ")
        {
            share = remainder / blanksLeft;
            remainder -= share;
            --blanksLeft;
        }
        pen += advances[k] + share + step;
    }
    draw(left, rowHeight + top + font.LineHeight, Heap(u"x"), YTextFlags::SingleLine);
    EXPECT_TRUE(CellPixels(picture, 0, 0, picture.GetWidth(), rowHeight) ==
                CellPixels(picture, 0, rowHeight, picture.GetWidth(), rowHeight))
        << "drawn where the gaps put each character";
    WriteArtefact(picture, "text-justified-pairs.png");
}

TEST(YTextOutput, ParagraphsToLookAt)
{
    const uint8_t flags[] = {0,
                             YTextFlags::Center,
                             YTextFlags::Right,
                             YTextFlags::Justify,
                             YTextFlags::VerticalCenter | YTextFlags::Center,
                             YTextFlags::Bottom | YTextFlags::Right,
                             YTextFlags::SingleLine};
    const int sizes[] = {9, 11, 13, 20};
    const int32_t cell = 180;
    YBitmap picture;
    Paint(picture, cell * int32_t(std::size(flags)), cell * int32_t(std::size(sizes)),
          [](int32_t x, int32_t y) {
              return YColor{uint8_t(90 + x % 40), 70, uint8_t(60 + y % 50), 255};
          });
    YDrawerToYBitmap drawer;
    drawer.SetTargetBitmap(&picture);
    drawer.SetTextShadowAlpha(160);
    const YString text("A quick brown fox jumps over the lazy dog.\nPack my box with five dozen "
                       "liquor jugs; sphinx of black quartz, judge my vow.");
    for (size_t row = 0; row < std::size(sizes); ++row)
    {
        YFont font;
        LoadByPath(font, DejaVuSansPath);
        font.SetSize(sizes[row], 0);
        for (size_t column = 0; column < std::size(flags); ++column)
        {
            YRectangle r{int32_t(column) * cell + 4, int32_t(row) * cell + 4,
                         int32_t(column + 1) * cell - 5, int32_t(row + 1) * cell - 5};
            drawer.AlignedTextOut(&font, r, text, flags[column], YColor{240, 240, 240, 255},
                                  YColorOp::Alphablend);
        }
    }
    WriteArtefact(picture, "text-paragraphs.png");
}

} // namespace
