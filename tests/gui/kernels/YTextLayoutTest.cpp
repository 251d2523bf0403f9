#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/YUnicode.h"
#include "gui/images/YBitmap.h"
#include "gui/kernels/YTextLayout.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{

using Points = std::set<std::pair<int32_t, int32_t>>;

// The fake font draws every printable character as one pixel at its pen
// position on the line's top row, so the pixels drawn are the pen positions.
struct Laid
{
    int32_t lineCount, widest, totalHeight;
    Points pens;
};

// Advance 5, blank 3, line height 10, ascent 8, a one-pixel glyph at the pen.
void MakeDotFont(FakeFont& font)
{
    font.blankAdvance = 3;
    font.maskLeft = 0;
    font.maskTop = 0;
    font.maskWidth = font.maskHeight = 1;
}

Laid Lay(const YString& text, YRectangle rectangle, uint8_t flags, FakeFont& font)
{
    YBitmap target;
    Paint(target, 80, 80, [](int32_t, int32_t) { return YColor{0, 0, 0, 0}; });
    YTextSource source{text, font, 0};
    YTextLayout layout;
    YTextLayout::Compute(layout, rectangle, source, flags);
    Laid laid{layout.lineCount, layout.widest, layout.totalHeight, {}};
    YTextLayout::DrawGlyphs<YColorOp::Copy>(target, layout, YColor{255, 255, 255, 255});
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 80; ++x)
            if (target.GetColor(x, y).alpha != 0)
                laid.pens.insert({x, y});
    return laid;
}

Laid Lay(const YString& text, YRectangle rectangle, uint8_t flags)
{
    FakeFont font;
    MakeDotFont(font);
    return Lay(text, rectangle, flags, font);
}

// A rectangle at (10, 20) of that inner width and height.
YRectangle Box(int32_t width, int32_t height = 50)
{
    return YRectangle{10, 20, 10 + width - 1, 20 + height - 1};
}

TEST(YTextLayout, LinesBreakPlaceAndAlignByTheRules)
{
    struct Case
    {
        const char* name;
        YString text;
        YRectangle rectangle;
        uint8_t flags;
        Laid expected;
    };
    const Case cases[] = {
        // Room for "ab", the blank and "c": the blank is consumed, not drawn.
        {"two words", "ab cd", Box(18), 0, {2, 10, 20, {{10, 20}, {15, 20}, {10, 30}, {15, 30}}}},
        {"word wider than the rectangle",
         "abcdef",
         Box(12),
         0,
         {3, 10, 30, {{10, 20}, {15, 20}, {10, 30}, {15, 30}, {10, 40}, {15, 40}}}},
        {"too narrow for the first character", "a", Box(4), 0, {0, 0, 0, {}}},
        // The blanks take the first line; "a" is wider than the line yet takes the second
        // alone, and "b" after the next blank is not lost.
        {"too narrow for a later character", "  a b", Box(4), 0, {4, 5, 40, {{10, 30}, {10, 50}}}},
        {"character and line break", "a\n", Box(40), 0, {1, 5, 10, {{10, 20}}}},
        {"lone line break", "\n", Box(40), 0, {1, 0, 10, {}}},
        {"empty line between", "a\n\nb", Box(40), 0, {3, 5, 30, {{10, 20}, {10, 40}}}},
        {"controls take no room",
         "a\x01\x02"
         "b",
         Box(40),
         0,
         {1, 10, 10, {{10, 20}, {15, 20}}}},
        {"tab is a blank", "a\tb", Box(40), 0, {1, 13, 10, {{10, 20}, {18, 20}}}},
        {"single line stops at the line break",
         "ab\ncd",
         Box(40),
         YTextFlags::SingleLine,
         {1, 10, 10, {{10, 20}, {15, 20}}}},
        {"single line keeps a trailing blank's width",
         "ab ",
         Box(4),
         YTextFlags::SingleLine,
         {1, 13, 10, {{10, 20}, {15, 20}}}},
        {"centre by the odd pixel to the left",
         "ab",
         Box(15),
         YTextFlags::Center,
         {1, 10, 10, {{13, 20}, {18, 20}}}},
        {"centre wider line starts left",
         "abc",
         Box(12),
         YTextFlags::Center | 16,
         {1, 15, 10, {{9, 20}, {14, 20}, {19, 20}}}},
        {"right", "ab", Box(15), YTextFlags::Right, {1, 10, 10, {{15, 20}, {20, 20}}}},
        {"vertical centre",
         "ab",
         Box(40, 15),
         YTextFlags::VerticalCenter,
         {1, 10, 10, {{10, 22}, {15, 22}}}},
        {"bottom", "ab", Box(40, 15), YTextFlags::Bottom, {1, 10, 10, {{10, 25}, {15, 25}}}},
        {"never above the top",
         "ab",
         Box(40, 5),
         YTextFlags::Bottom,
         {1, 10, 10, {{10, 20}, {15, 20}}}},
        // Lines 20 and 30 start inside 20..34; after them the next top is 40.
        {"drawing stops below the bottom",
         "a\nb\nc",
         Box(40, 15),
         0,
         {3, 5, 30, {{10, 20}, {10, 30}}}},
        // Spare 3 over one blank; the last line keeps natural spacing.
        {"justify shares the spare over blanks",
         "ab c dd",
         Box(21),
         YTextFlags::Justify,
         {2, 18, 20, {{10, 20}, {15, 20}, {26, 20}, {10, 30}, {15, 30}}}},
        // No blank: the spare 2 becomes a step after every character.
        {"justify without blanks",
         "abcdef",
         Box(12),
         YTextFlags::Justify,
         {3, 10, 30, {{10, 20}, {17, 20}, {10, 30}, {17, 30}, {10, 40}, {15, 40}}}},
        // A remainder of 5 over 3 blanks: 1, 2, 2.
        {"justify shares grow to the right",
         "a b c d ee",
         Box(34),
         YTextFlags::Justify,
         {2, 29, 20, {{10, 20}, {19, 20}, {29, 20}, {39, 20}, {10, 30}, {15, 30}}}},
        {"justify ends paragraphs left",
         "abc\nde",
         Box(40),
         YTextFlags::Justify,
         {2, 15, 20, {{10, 20}, {15, 20}, {20, 20}, {10, 30}, {15, 30}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Laid laid = Lay(c.text, c.rectangle, c.flags);
        EXPECT_EQ(laid.lineCount, c.expected.lineCount);
        EXPECT_EQ(laid.widest, c.expected.widest);
        EXPECT_EQ(laid.totalHeight, c.expected.totalHeight);
        EXPECT_EQ(laid.pens, c.expected.pens);
    }
}

TEST(YTextLayout, EightBitLiteralsLookUpSignExtendedCodesAndSpacingAddsToAdvances)
{
    FakeFont font;
    font.CharSpacing = 2;
    YTextSource source{YString("\x80\xFF"
                               "a"),
                       font, 0};
    YTextLayout layout;
    YTextLayout::Compute(layout, YRectangle{0, 0, 99, 99}, source, 0);
    EXPECT_EQ(layout.widest, 3 * (5 + 2));
    EXPECT_EQ(font.GetGlyphCache().Find(0xFF80) != nullptr, true);
    EXPECT_EQ(font.GetGlyphCache().Find(0xFFFF) != nullptr, true);

    int32_t width = 0, height = 0;
    font.GetTextSize(YString("ab\ncde"), width, height);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(height, 20);
}

// The dot font, with characters beyond 16 bits and "W" 9 wide.
class WideFont : public FakeFont
{
public:
    WideFont() { MakeDotFont(*this); }
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        FakeFont::RenderGlyph(character, glyph);
        if (character > 0xFFFF || character == 'W')
            glyph->advanceX = 9;
    }
};

// The text with "W" (as wide in WideFont) in place of each pair.
std::u16string PlainForm(const std::u16string& units)
{
    const YString text = Heap(units);
    std::u16string plain;
    for (size_t i = 0; i < units.size(); ++i)
    {
        const bool pair = YCharacterUnits(text, int32_t(i), text.Length()) == 2;
        plain += pair ? u'W' : units[i];
        i += pair ? 1 : 0;
    }
    return plain;
}

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// The units each wrapped line starts at and takes.
Ranges LineRanges(const YString& text, YFont& font, YRectangle rectangle)
{
    YTextSource source{text, font, 0};
    YTextLayout layout;
    YTextLayout::Compute(layout, rectangle, source, 0);
    Ranges ranges;
    for (int32_t start = 0;;)
    {
        source.position = start;
        layout.NextLine();
        if (layout.consumed == 0)
            return ranges;
        ranges.push_back({start, layout.consumed});
        start += layout.consumed;
    }
}

// A word wider than its line is cut where the line is full, but never between the two
// halves of a pair: the pair moves to the next line whole, or takes a line alone when it
// is wider than the line. Each text is laid out as its plain form is, with "W" (as wide)
// in place of each pair: the same cuts and the same pens.
TEST(YTextLayout, AForcedCutKeepsASurrogatePairWhole)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        int32_t width;
        Ranges expected; // in the text's units
    };
    const Case cases[] = {
        {"pair moves whole to the next line", u"ab\U0001F642cd", 12, {{0, 2}, {2, 2}, {4, 2}}},
        {"pair ends a full line", u"a\U0001F642b", 14, {{0, 3}, {3, 1}}},
        {"pair wider than the line takes it alone",
         u"ab\U0001F642cd",
         7,
         {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}}},
        {"wide pairs side by side after a word",
         u"a \U0001F642\U0001F642 b",
         7,
         {{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}}},
        {"wide pair as the text's first character gives no line", u"\U0001F642a", 7, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const YString text = Heap(c.text);
        const std::u16string plain = PlainForm(c.text);
        // Where each unit of the text lands in the plain form.
        auto toPlain = [&](int32_t unit)
        {
            int32_t pairs = 0;
            for (int32_t i = 0; i + 1 < unit; ++i)
                if (YCharacterUnits(text, i, text.Length()) == 2)
                    ++pairs, ++i;
            return unit - pairs;
        };
        WideFont font;
        const Ranges ranges = LineRanges(text, font, Box(c.width));
        EXPECT_EQ(ranges, c.expected);
        Ranges mapped;
        for (const auto& [start, taken] : ranges)
        {
            const int32_t end = start + taken;
            EXPECT_FALSE(end < text.Length() && YIsHighSurrogate(text.CharAt(end - 1)) &&
                         YIsLowSurrogate(text.CharAt(end)))
                << "a line ends between the halves at " << end;
            mapped.push_back({toPlain(start), toPlain(end) - toPlain(start)});
        }
        const YString plainText = Heap(plain);
        WideFont plainFont;
        EXPECT_EQ(LineRanges(plainText, plainFont, Box(c.width)), mapped) << "plain cuts";
        const Laid laid = Lay(text, Box(c.width, 60), 0, font);
        const Laid reference = Lay(plainText, Box(c.width, 60), 0, plainFont);
        EXPECT_EQ(laid.lineCount, reference.lineCount);
        EXPECT_EQ(laid.widest, reference.widest);
        EXPECT_EQ(laid.pens, reference.pens) << "one glyph per pair, where the plain one is";
    }
}

// A justified line spreads its spare width over the gaps between characters, and a pair is
// one character: it takes one gap after it and none between its halves. Each text is laid
// out as its plain form is, with "W" (as wide) in place of each pair. The first case is
// also worked by hand: its first line "\U0001F642a " is three characters (the closing blank
// among them) 14 wide in 16, two steps of 1.
TEST(YTextLayout, AJustifiedLineGivesAPairTheGapsOfOneCharacter)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        int32_t width;
    };
    const Case cases[] = {
        {"pair before a word", u"\U0001F642a b", 16},
        {"pairs between blanks", u"a \U0001F642\U0001F642 b c dd", 40},
        {"pairs without blanks, cut by the width", u"a\U0001F642b\U0001F642\U0001F642cd", 34},
        {"pair ends the justified line", u"ab \U0001F642 c\U0001F642 d", 33},
        {"pair starts every line", u"\U0001F642a \U0001F642b \U0001F642c", 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const YString text = Heap(c.text);
        const std::u16string plain = PlainForm(c.text);
        WideFont font;
        WideFont plainFont;
        const Laid laid = Lay(text, Box(c.width, 60), YTextFlags::Justify, font);
        const Laid reference = Lay(Heap(plain), Box(c.width, 60), YTextFlags::Justify, plainFont);
        EXPECT_GT(laid.lineCount, 1) << "a justified line before the last";
        EXPECT_EQ(laid.lineCount, reference.lineCount);
        EXPECT_EQ(laid.widest, reference.widest);
        EXPECT_EQ(laid.pens, reference.pens) << "every character where the plain one is";
    }
    WideFont font;
    EXPECT_EQ(Lay(Heap(u"\U0001F642a b"), Box(16), YTextFlags::Justify, font).pens,
              (Points{{10, 20}, {20, 20}, {10, 30}}));
}

} // namespace
