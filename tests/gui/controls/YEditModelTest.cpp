#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/YCharFilter.h"
#include "services/YXMLItem.h"
#include "tests/gui/controls/EditTestSupport.h"

namespace
{

std::string LinesOf(const YEdit& edit)
{
    std::string joined;
    for (const YEdit::Line& line : edit.GetLines())
    {
        joined += (joined.empty() ? "" : " ") + std::to_string(line.start) + "+" +
                  std::to_string(line.length);
    }
    return joined;
}

// The seven filters: what they let through, what they refuse, the keyboard's key groups.
TEST(YCharFilterTest, EachFilterAcceptsItsCharactersAndNamesItsKeyGroups)
{
    const struct
    {
        const char* name;
        const YCharFilter::Interface& filter;
        std::u16string accepted;
        std::u16string refused;
        uint8_t groups;
    } cases[] = {
        {"all", YCharFilter::AllFilter::Instance, u"aZ9-. \u00e9\t\u20ac", u"", 23},
        {"letters", YCharFilter::LettersFilter::Instance, u"azAZ", u"09-. \u00e9@[`{", 1},
        {"alpha", YCharFilter::AlphaFilter::Instance, u"azAZ09-. ", u"_,+\u00e9/:", 7},
        {"alpha strict", YCharFilter::AlphaStrictFilter::Instance, u"azAZ09", u"-. \u00e9", 3},
        {"integer", YCharFilter::IntegerFilter::Instance, u"09-", u".a+ e", 2},
        {"hexadecimal", YCharFilter::IntegerHexaFilter::Instance, u"09afAF", u"gG-x.@`", 10},
        {"float", YCharFilter::FloatFilter::Instance, u"09-.", u"a,e +", 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (char16_t accepted : c.accepted)
            EXPECT_TRUE(c.filter.IsAllowed(accepted)) << int(accepted);
        for (char16_t refused : c.refused)
            EXPECT_FALSE(c.filter.IsAllowed(refused)) << int(refused);
        EXPECT_EQ(c.groups, c.filter.GetKeyGroups());
    }
}

// Widths are advances plus the spacing; a surrogate pair is one character, as wide as the
// one glyph of its code point, that a fit never splits.
TEST(YFontMeasuringTest, WidthsFitsAndWrapsFollowAdvancesSpacingAndBreaks)
{
    FakeFont font;
    font.CharSpacing = 1; // every character is 6 wide
    const YString smile = Heap(u"a\U0001F600b");
    EXPECT_EQ(0, font.GetTextWidth(YString()));
    EXPECT_EQ(30, font.GetTextWidth(YString("hello")));
    EXPECT_EQ(18, font.GetTextWidth(smile));
    EXPECT_EQ(12, font.GetTextWidth(YString("hello"), 3, 10));

    const struct
    {
        const char* name;
        YString text;
        int32_t width;
        int32_t fit;
        int32_t fitUsed;
        int32_t wrap;
        int32_t wrapUsed;
    } cases[] = {
        // The first word and its blank, with the width of the word alone.
        {"hello world in eight characters", YString("hello world"), 48, 8, 48, 6, 30},
        {"all of it fits", YString("hello world"), 100, 11, 66, 11, 66},
        {"a line feed ends both", YString("ab\ncd"), 100, 2, 12, 3, 12},
        {"control characters take no width", Heap(u"a\u0001b"), 12, 3, 12, 3, 12},
        {"a tab has its glyph's width", YString("a\tb"), 12, 2, 12, 2, 6},
        {"one word longer than the width", YString("abcdefgh"), 20, 3, 18, 3, 18},
        {"a pair is not split", smile, 11, 1, 6, 1, 6},
        {"a pair fits whole", smile, 12, 3, 12, 3, 12},
        {"nothing fits", YString("abc"), 5, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32_t used = -1;
        EXPECT_EQ(c.fit, font.GetCharsInWidth(c.text, 0, -1, c.width, used));
        EXPECT_EQ(c.fitUsed, used);
        EXPECT_EQ(c.wrap, font.GetWrapLength(c.text, 0, -1, c.width, used));
        EXPECT_EQ(c.wrapUsed, used);
    }
}

using YEditModelTest = EditTest;

// Display lines of a multi-line edit whose text area is 94 pixels wide (18 characters of
// 5 pixels fit the 93 the wrapping measures against).
TEST_F(YEditModelTest, MultiLineTextsSplitIntoDisplayLines)
{
    // The vertical bar takes its strip right of the text, the horizontal one below it.
    YEdit* edit = MakeEdit("", YSize{100 + EditStyle::BarWidth, 60}, true);
    Open();
    const struct
    {
        const char* name;
        const char* text;
        bool wrap;
        const char* lines;
        int32_t width;
    } cases[] = {
        {"an empty text has one empty line", "", true, "0+0", 0},
        {"a trailing newline gives an empty last line", "ab\n", true, "0+2 3+0", 0},
        {"a long word is split without losing a character", "aaaaaaaaaaaaaaaaaaaaaaaaa", true,
         "0+18 18+7", 0},
        {"a wrap breaks after the last blank", "aaaa bbbbbbbbbbbbbbbbbb", true, "0+4 5+18", 0},
        {"a character wider than the area takes a line of its own", "aWb", true, "0+1 1+1 2+1", 0},
        {"newlines end wrapped lines", "ab\ncd", true, "0+2 3+2", 0},
        {"unwrapped lines keep their length and measure the widest", "ab\ncdefg\n", false,
         "0+2 3+5 9+0", 25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        edit->SetOption(YEdit::WrapLinesOption, c.wrap);
        edit->SetText(YString::FromAnsi(c.text));
        EXPECT_EQ(c.lines, LinesOf(*edit));
        if (!c.wrap)
        {
            EXPECT_EQ(c.width, edit->GetLinesWidth());
        }
        EXPECT_EQ(c.wrap ? 5 : 4, edit->GetPageLines());
    }
}

// A text area of no width keeps no lines; the cursor's line is then 0, and every line key
// is taken without a move.
TEST_F(YEditModelTest, AnEditWithoutWidthKeepsNoLinesAndTakesEveryLineKey)
{
    YEdit* edit = MakeEdit("ab\ncd\nef", YSize{6, 60}, true);
    Open();
    EXPECT_EQ("", LinesOf(*edit));
    EXPECT_EQ(0, edit->GetCursorLine());
    edit->SetFocus();
    edit->SetCursorPos(4);
    for (uint32_t key :
         {ywin::VK_UP, ywin::VK_DOWN, ywin::VK_HOME, ywin::VK_END, ywin::VK_PRIOR, ywin::VK_NEXT})
    {
        Key(key);
        EXPECT_EQ(4, edit->GetCursorPos()) << key;
    }
    EXPECT_EQ(0, edit->CharIndexAt(20, 20));
}

// Only an exactly equal text is no change; one that differs in case or accents replaces.
TEST_F(YEditModelTest, SetTextTakesEveryTextButTheSameOne)
{
    YEdit* edit = MakeEdit("Name");
    Open();
    edit->SetCursorPos(4);
    edit->SetSelection(1, 3);
    edit->SetText(YString("Name"));
    EXPECT_EQ(4, edit->GetCursorPos());
    EXPECT_EQ(3, edit->GetSelectionEnd());

    for (const std::u16string& text :
         {std::u16string(u"name"), std::u16string(u"N\u00e1me"), std::u16string(u"Na")})
    {
        edit->SetSelection(1, 3);
        edit->SetText(Heap(text));
        EXPECT_EQ(text, Chars(edit->GetText()));
        EXPECT_EQ(-1, edit->GetSelectionEnd());
        EXPECT_LE(edit->GetCursorPos(), edit->GetText().Length());
    }
}

// The cursor and selection operations at their bounds.
TEST_F(YEditModelTest, CursorSelectionAndMaximumLengthKeepToTheText)
{
    YEdit* edit = MakeEdit("0123456789");
    Open();
    edit->SetCursorPos(-5);
    EXPECT_EQ(0, edit->GetCursorPos());
    edit->SetCursorPos(1000);
    EXPECT_EQ(10, edit->GetCursorPos());

    int32_t first = 0;
    int32_t last = 0;
    edit->SetSelection(7, 3);
    edit->GetSelection(first, last);
    EXPECT_EQ(3, first);
    EXPECT_EQ(6, last);

    // A selection past the end removes up to the end; the cursor stands where it began.
    edit->SetSelection(6, 40);
    edit->DeleteSelection();
    EXPECT_EQ("012345", Ascii(edit->GetText()));
    EXPECT_EQ(6, edit->GetCursorPos());
    EXPECT_EQ(-1, edit->GetSelectionEnd());

    edit->SetText(YString("abcdefgh"));
    edit->SetCursorPos(8);
    edit->SetMaxLength(5);
    EXPECT_EQ("abcde", Ascii(edit->GetText()));
    EXPECT_EQ(5, edit->GetCursorPos());
    edit->SetMaxLength(-1);
    EXPECT_EQ("abcde", Ascii(edit->GetText()));

    EXPECT_EQ(1, edit->GetResizeFlags());
    edit->SetOption(YEdit::MultiLineOption, true);
    EXPECT_EQ(3, edit->GetResizeFlags());
}

// A show character masks single-line text only.
TEST_F(YEditModelTest, AShowCharacterMasksASingleLineText)
{
    YEdit* edit = MakeEdit("");
    edit->SetShowChar(u'*');
    EXPECT_EQ("", Ascii(edit->GetDisplayText()));
    edit->SetText(YString("abc"));
    EXPECT_EQ("***", Ascii(edit->GetDisplayText()));
    edit->SetText(YString("ab\ncd"));
    edit->SetOption(YEdit::MultiLineOption, true);
    EXPECT_EQ("ab\ncd", Ascii(edit->GetDisplayText()));
}

// Points to characters: inside, left of a scrolled text, and above and below the lines.
TEST_F(YEditModelTest, CharIndexAtFindsTheCharacterUnderAPoint)
{
    YEdit* single = MakeEdit("abcdefghijklmnopqrstuvwxyzabcdefghij");
    YEdit* multi = MakeEdit("ab\ncd\nef", YSize{100, 60}, true);
    multi->SetPositionInParent(YPoint{150, 10});
    Open();
    EXPECT_EQ(2, single->CharIndexAt(3 + 12, 10));
    EXPECT_EQ(0, single->CharIndexAt(3, 10));
    single->SetHorizontalScroll(4);
    EXPECT_EQ(4 + 2, single->CharIndexAt(3 + 12, 10));
    // Left of the text: the characters before the first visible one that the distance
    // reaches.
    EXPECT_EQ(3, single->CharIndexAt(3 - 3, 10));
    EXPECT_EQ(2, single->CharIndexAt(3 - 7, 10));

    EXPECT_EQ(7, multi->CharIndexAt(3 + 6, 55));
    EXPECT_EQ(1, multi->CharIndexAt(3 + 6, -25));
    EXPECT_EQ(4, multi->CharIndexAt(3 + 6, 3 + 10));
    EXPECT_EQ(2, multi->CharIndexAt(300, 3));

    single->SetOption(YEdit::CenterTextOption, true);
    single->SetCursorPos(9);
    EXPECT_EQ(9, single->CharIndexAt(3, 10));
}

// The XML attributes: each flag alone, the filter by name, the limits and the selection.
TEST_F(YEditModelTest, XmlAttributesSetTheirOwnSettings)
{
    const struct
    {
        const char* attribute;
        const char* value;
        uint8_t options;
    } flags[] = {
        {"wraplines", "0", YEdit::ClipboardOption},
        {"readonly", "2", YEdit::WrapLinesOption | YEdit::ReadOnlyOption | YEdit::ClipboardOption},
        {"multiline", "2",
         YEdit::WrapLinesOption | YEdit::MultiLineOption | YEdit::ClipboardOption},
        {"centertext", "2",
         YEdit::WrapLinesOption | YEdit::CenterTextOption | YEdit::ClipboardOption},
    };
    for (const auto& f : flags)
    {
        YEdit edit(nullptr, "Edit", YString());
        YXMLItem item(YString("edit"));
        item.SetAttribute(YString::FromAnsi(f.attribute), YString::FromAnsi(f.value));
        edit.LoadFromXml(item);
        EXPECT_EQ(f.options, edit.Flags().Byte(YControlFlags::OptionByte)) << f.attribute;
    }

    const struct
    {
        const char* value;
        const YCharFilter::Interface* filter;
    } filters[] = {{"int", &YCharFilter::IntegerFilter::Instance},
                   {"INT", &YCharFilter::IntegerFilter::Instance},
                   {"Float", &YCharFilter::FloatFilter::Instance},
                   {"hex", &YCharFilter::AllFilter::Instance},
                   {"", &YCharFilter::AllFilter::Instance}};
    for (const auto& f : filters)
    {
        YEdit edit(nullptr, "Edit", YString());
        edit.SetCharFilter(&YCharFilter::LettersFilter::Instance);
        YXMLItem item(YString("edit"));
        item.SetAttribute(YString("filter"), YString::FromAnsi(f.value));
        edit.LoadFromXml(item);
        EXPECT_EQ(f.filter, edit.GetCharFilter()) << f.value;
    }

    YEdit edit(nullptr, "Edit", YString());
    YXMLItem item(YString("edit"));
    item.SetAttribute(YString("text"), YString("abcdefgh"));
    item.SetAttribute(YString("maxlength"), YString("6"));
    item.SetAttribute(YString("cursorpos"), YString("3x"));
    item.SetAttribute(YString("showchar"), YString("#!"));
    item.SetAttribute(YString("selectionend"), YString("5"));
    edit.LoadFromXml(item);
    // The length is set before the text, which is then taken whole.
    EXPECT_EQ("abcdefgh", Ascii(edit.GetText()));
    EXPECT_EQ(6, edit.GetMaxLength());
    EXPECT_EQ(3, edit.GetCursorPos());
    EXPECT_EQ(u'#', edit.GetShowChar());
    EXPECT_EQ(5, edit.GetSelectionEnd());

    YXMLItem empty(YString("edit"));
    empty.SetAttribute(YString("showchar"), YString(""));
    edit.LoadFromXml(empty);
    EXPECT_EQ(u'#', edit.GetShowChar());
}

// A multi-line edit of two visible lines keeps the cursor's line and column in view as
// the keys move it; clicks count from the first visible line.
TEST_F(YEditModelTest, AMultiLineEditScrollsTheCursorIntoView)
{
    YEdit* edit = MakeEdit("a\nb\nc\nd\ne", YSize{100 + EditStyle::BarWidth, 30}, true);
    Open();
    edit->SetFocus();
    Settle();
    ASSERT_EQ(2, edit->GetPageLines());
    const struct
    {
        uint32_t key;
        int32_t line;
        int32_t firstLine;
    } steps[] = {
        {ywin::VK_DOWN, 1, 0},  {ywin::VK_DOWN, 2, 1},  {ywin::VK_NEXT, 4, 3},
        {ywin::VK_NEXT, 4, 3},  {ywin::VK_PRIOR, 2, 2}, {ywin::VK_UP, 1, 1},
        {ywin::VK_PRIOR, 0, 0},
    };
    for (const auto& step : steps)
    {
        Key(step.key);
        EXPECT_EQ(step.line, edit->GetCursorLine()) << step.key;
        EXPECT_EQ(step.firstLine, edit->GetFirstLine()) << step.key;
    }
    Key(ywin::VK_NEXT);
    Key(ywin::VK_NEXT);
    EXPECT_EQ(3, edit->GetFirstLine());
    EXPECT_EQ(6, edit->CharIndexAt(3, 3 + 5));

    // Without wrapping the view follows the column, in pixels.
    edit->SetOption(YEdit::WrapLinesOption, false);
    edit->SetText(YString("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nb"));
    edit->SetCursorPos(0);
    Key(ywin::VK_END);
    EXPECT_EQ(30, edit->GetCursorPos());
    EXPECT_EQ(150 - 94 + 1, edit->GetHorizontalScroll());
    Key(ywin::VK_HOME);
    EXPECT_EQ(0, edit->GetHorizontalScroll());
}

} // namespace
