/*
 * Feeds small documents, and a few very large ones, to the entity table and the XML parser, and
 * compares what comes out with literal expectations. Markup goes through ParseInto, which joins a
 * source and a parser for one item; the tests then read the item's name, text, attributes and sub
 * items. Faults arrive as YException, which FailureOf turns into a message and code that can be
 * compared. The last test drives the underlying engine directly through a recording subclass. Each
 * test builds its own items and strings, so the tests share no state and can run in any order.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/YException.h"
#include "services/YMLParser.h"
#include "services/YMemoryStream.h"
#include "services/YXMLEntityTable.h"
#include "services/YXMLParser.h"
#include "tests/foundation/TestStrings.h"

namespace
{
YString Text(const char16_t* text)
{
    return Heap(text);
}

// Parses markup given as one text into the item; the parse's result.
bool ParseInto(YXMLItem& item, const YString& markup)
{
    // Source and parser live for this one call, while the item belongs to the caller and keeps
    // what was read. A syntax error leaves here as an exception, so the returned bool answers a
    // different question, covered by ResultTellsWhetherMarkupWasRead.
    YMLSource source(markup);
    YLibraryInternals::YXMLParser builder(item);
    return builder.Parse(source);
}

struct Failure
{
    std::string message;
    int32_t code;
};

// Only YException is caught, so another exception type still fails the test by itself. Markup that
// parses gives "no exception" and -1, which makes a missing error show up as a readable mismatch
// of the message. The item is dropped with the call, so use ParseInto where the tree matters.
Failure FailureOf(const char16_t* markup)
{
    YXMLItem item;
    try
    {
        ParseInto(item, Text(markup));
    }
    catch (const YException& e)
    {
        return {Ascii(e.GetMessage()), e.GetCode()};
    }
    return {"no exception", -1};
}

// Copies the pairs in list order without sorting them, so comparing the result checks the order
// the parser left as well as the names and values.
std::vector<std::pair<std::u16string, std::u16string>> Attributes(const YXMLItem& item)
{
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    for (const YAttribute* attribute : item.GetAttributes())
        attributes.emplace_back(Chars(attribute->name), Chars(attribute->value));
    return attributes;
}

TEST(YXMLEntityTable, DecodesTheSettingsEntities)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* decoded;
    };
    // The numeric limits come in pairs: &#1114111; is U+10FFFF, the last code point, and decodes,
    // while &#x110000; is one above it and stays as text. The reference with twenty nines checks
    // that a value too big for an integer is refused and does not wrap round into a valid
    // character. Leading zeros do not count towards a limit, as &#0000066; gives B.
    const Case cases[] = {
        {u"a &amp; b", u"a & b"},
        {u"&lt;&gt;&apos;&quot;", u"<>'\""},
        {u"&amp;lt;", u"&lt;"}, // a produced ampersand is not decoded again
        {u"&#38;amp;", u"&amp;"},
        {u"&&amp;", u"&&"},
        {u"&#10;", u"\n"},
        {u"&#13;", u"\r"},
        {u"&#9;&#10;", u"\t\n"},
        {u"no entities", u"no entities"},
        // Character references by their value.
        {u"x&#100;y", u"xdy"},
        {u"&#x41;&#65;&#0000066;&#x00043;", u"AABC"},
        {u"&#xe9;&#xE9;", u"\u00E9\u00E9"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#1114111;", u"\U0010FFFF"},
        // Only the full name and its ";", compared exactly; the rest is text.
        {u"&AMP;", u"&AMP;"},
        {u"&ampXY", u"&ampXY"},
        {u"&ampx", u"&ampx"},
        {u"&amp", u"&amp"},
        {u"x&\u00C1mp;y", u"x&\u00C1mp;y"},
        {u"&unknown; &", u"&unknown; &"},
        {u"&#65", u"&#65"},
        {u"&#;&#x;&#X41;&#x-1;&# 65;", u"&#;&#x;&#X41;&#x-1;&# 65;"},
        // Code points XML does not allow stay as they are written.
        {u"&#0;&#1;&#x1F;&#xD800;&#xDFFF;&#xFFFE;&#xFFFF;",
         u"&#0;&#1;&#x1F;&#xD800;&#xDFFF;&#xFFFE;&#xFFFF;"},
        {u"&#x110000;&#99999999999999999999;", u"&#x110000;&#99999999999999999999;"},
        {u"&", u"&"},
        {u"&#", u"&#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chars(YXMLEntityTable::Settings().Decode(Text(c.text))), c.decoded)
            << Ascii(Text(c.text));
}

TEST(YXMLEntityTable, EscapesTheSettingsCharactersAndDropsWhatXMLCannotCarry)
{
    YXMLEntityTable table(YXMLEntityTable::SettingsPairs, YXMLEntityTable::SettingsPairCount);
    table.Build();
    EXPECT_EQ(Chars(table.Escape(Text(u"\"'&<>\n\t\r"))),
              u"&quot;&apos;&amp;&lt;&gt;&#10;&#9;&#13;");
    // The zero is added as a single character because a literal appended as a pointer would end at
    // it. The rest then follows in a second literal, so the expected "abcde" proves that Escape
    // goes on past the zero.
    std::u16string controls = u"a\u0001b\u001Fc";
    controls += u'\0';
    controls += u"d\uFFFEe\uFFFF\u00E9\u20AC";
    EXPECT_EQ(Chars(table.Escape(Heap(controls))), u"abcde\u00E9\u20AC");
    // Unpaired surrogates go alone; two of them around a dropped control stay
    // apart instead of joining into a pair.
    std::u16string surrogates = u"\xD857";
    surrogates += u'\x01';
    surrogates += u"\xDF54|\xD83D\xDE00|\xDC00\xD800";
    EXPECT_EQ(Chars(table.Escape(Heap(surrogates))), u"|\xD83D\xDE00|");
    YString plain = Text(u"nothing to escape");
    // Compares the two pointers, not the characters: text without anything to escape must come
    // back in the same buffer.
    EXPECT_EQ(table.Escape(plain).GetWide(), plain.GetWide()) << "shared, not copied";

    std::u16string longText(3000, u'x');
    // The one escaped character stands in the middle, with 1500 plain units before it and 1499
    // after, so a long run has to be copied on both sides. The result is 3003 units, as one unit
    // becomes four.
    longText[1500] = u'<';
    std::u16string expected = longText.substr(0, 1500) + u"&lt;" + longText.substr(1501);
    EXPECT_EQ(Chars(table.Escape(Heap(longText))), expected) << "runs longer than the staging";

    // Build is left out here on purpose: Escape must give the same answer on a table that was
    // never built.
    YXMLEntityTable unbuilt(YXMLEntityTable::SettingsPairs, YXMLEntityTable::SettingsPairCount);
    EXPECT_EQ(Chars(unbuilt.Escape(Text(u"a&b"))), u"a&amp;b");
}

TEST(YXMLParser, ReadsElementsAttributesAndText)
{
    // The item starts with a name of its own to show that the root element's name replaces it.
    YXMLItem root("old");
    EXPECT_TRUE(ParseInto(root, Text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                     u"<settings version=\"3\">\n\t<band gain=\"0\" on=\"1\"/>\n"
                                     u"\t<note>\n\t\ta&lt;b\n\t</note>\n</settings>\n")));
    EXPECT_EQ(Chars(root.GetName()), u"settings");
    // The decltype names the vector type so that a braced list can stand for the expected value.
    // The parentheses around it are needed because the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(Attributes(root), (decltype(Attributes(root)){{u"version", u"3"}}));
    // An ASSERT and not an EXPECT, since the lines below dereference both sub items.
    ASSERT_EQ(root.GetSubItemCount(), 2);
    YXMLItem* band = root.GetSubItem(0);
    EXPECT_EQ(Attributes(*band), (decltype(Attributes(root)){{u"gain", u"0"}, {u"on", u"1"}}));
    EXPECT_EQ(band->GetDepth(), 1u);
    EXPECT_EQ(Chars(root.GetSubItem(1)->GetText()), u"a<b");
    EXPECT_EQ(band->GetNext(), root.GetSubItem(1));
}

// A document, the text its root element reads and its number of sub items.
struct TextCase
{
    const char16_t* markup;
    const char16_t* text;
    int32_t subItems;
};

// Taking the array by reference lets N be deduced, so a case can be added without keeping a count.
// Each case gets a fresh item, and the markup is printed on failure because the line number is the
// same for the whole table.
template <size_t N> void ExpectTexts(const TextCase (&cases)[N])
{
    for (const TextCase& c : cases)
    {
        YXMLItem item;
        ParseInto(item, Text(c.markup));
        EXPECT_EQ(Chars(item.GetText()), c.text) << Ascii(Text(c.markup));
        EXPECT_EQ(item.GetSubItemCount(), c.subItems) << Ascii(Text(c.markup));
    }
}

TEST(YXMLParser, NormalisesTextAndJoinsMixedContent)
{
    // Runs of spaces and line ends shrink to one space and vanish at both ends. Text on the two
    // sides of a child element is joined by a space too, so x<b/>y reads "x y", while text inside
    // the child stays out of the parent's.
    const TextCase cases[] = {
        {u"<a>  a   b  </a>", u"a b", 0},
        {u"<a>x<b/>y</a>", u"x y", 1},
        {u"<a>\n\tone\n\ttwo\n</a>", u"one two", 0},
        {u"<a> <![CDATA[a<b]]> </a>", u"a<b", 0},
        {u"<a>&amp;lt;</a>", u"&lt;", 0},
        {u"<a><!-- note --><b>in b</b></a>", u"", 1},
        {u"<a>\u00E9\u4E2D</a>", u"\u00E9\u4E2D", 0},
        {u"<a>\n  ab\n  cd  ef\n</a>", u"ab cd ef", 0},
        {u"<a>ab\ncd</a>", u"ab cd", 0},
    };
    ExpectTexts(cases);

    // Runs longer than any staging, over lines; a quoted value keeps its spaces and lines.
    const std::u16string run(1000, u'f');
    const std::u16string value = u"  " + run + u"\n" + run + u" ";
    YXMLItem item;
    // The first two runs touch and must join without a gap, although they are 2000 units together;
    // only the line end before the third becomes a space. The attribute holds the same kind of
    // line end and must keep it, along with its outer spaces.
    ParseInto(item,
              Heap(u"<a v=\"" + value + u"\"> \n\t" + run + run + u"\n\t" + run + u"\n\t</a>"));
    EXPECT_EQ(Chars(item.GetText()), run + run + u" " + run);
    EXPECT_EQ(Attributes(item), (decltype(Attributes(item)){{u"v", value}}));
}

// A document read from its UTF-8 bytes: multibyte characters at every place around the
// ends of the reader's buffer, references, a CDATA section and CRLF line ends.
TEST(YXMLParser, ReadsUtf8BytesWhereverTheReadersBufferEnds)
{
    // One character each of two, three and four bytes, nine bytes in a row, so a buffer end can
    // fall inside each length of sequence.
    const std::string wide = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // Growing the filler by one byte per round shifts all that follows it. The filler stands in
    // the attribute and again in the text, so the second group of wide characters moves two bytes
    // per round.
    for (size_t pad = 900; pad < 1100; ++pad)
    {
        const std::string filler(pad, 'f');
        const std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a v=\"" + filler +
                                  wide + " &lt;\">\r\n  " + filler + wide +
                                  "&amp;x\r\n  <![CDATA[ <b>&amp; ]]>\r\n</a>\r\n";
        YMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        // Writing leaves the position behind the last byte, so without this the item would read
        // from the end.
        stream.Seek(0, YSeekFromStart);
        YXMLItem item;
        ASSERT_TRUE(item.ReadFromStream(stream)) << pad;
        const std::u16string run(pad, u'f');
        // The CRLF and the indent before the section become one space, and the spaces inside the
        // section are trimmed. Its &amp; stays as five characters because references are not
        // decoded in a section, unlike the one just before it.
        EXPECT_EQ(Chars(item.GetText()), run + u"\u00E9\u20AC\U0001F600&x <b>&amp;") << pad;
        EXPECT_EQ(Attributes(item),
                  (decltype(Attributes(item)){{u"v", run + u"\u00E9\u20AC\U0001F600 <"}}))
            << pad;
    }
    // Markup given as a literal text reads as the same markup in a heap text.
    YXMLItem literal;
    ASSERT_TRUE(ParseInto(literal, YString("<a n=\"1\"> x &amp; y </a>")));
    EXPECT_EQ(Chars(literal.GetText()), u"x & y");
    EXPECT_EQ(Attributes(literal), (decltype(Attributes(literal)){{u"n", u"1"}}));
}

// Names that come again keep the spelling of each use, also when more names than a few
// alternate.
TEST(YXMLParser, RepeatedNamesKeepTheirOwnSpelling)
{
    std::u16string markup = u"<a>";
    std::u16string expected;
    // Three of the eleven names differ only in case, so a lookup that ignores case could hand back
    // the wrong spelling. Each name also serves as attribute name and value, which lets the loop
    // below check all three against each other.
    const std::u16string names[] = {u"item", u"Item", u"ITEM", u"b", u"c",     u"d",
                                    u"e",    u"f",    u"g",    u"h", u"\u00E9"};
    for (int round = 0; round < 3; ++round)
    {
        for (const std::u16string& name : names)
        {
            markup += u"<" + name + u" " + name + u"=" + name + u"/>";
            expected += name + u"|";
        }
    }
    YXMLItem item;
    ASSERT_TRUE(ParseInto(item, Heap(markup + u"</a>")));
    std::u16string read;
    for (const YXMLItem* sub : item.GetSubItems())
    {
        ASSERT_EQ(sub->GetAttributes().Count(), 1);
        EXPECT_EQ(Chars(sub->GetAttributes()[0]->name), Chars(sub->GetName()));
        EXPECT_EQ(Chars(sub->GetAttributes()[0]->value), Chars(sub->GetName()));
        read += Chars(sub->GetName()) + u"|";
    }
    EXPECT_EQ(read, expected);
    // A name changed in one item is changed there alone.
    item.GetSubItem(0)->GetAttributes()[0]->name.Append(YString("2"));
    // With eleven names per round, index 11 is the first item of the second round and has the same
    // name as index 0. If both used one buffer that Append changes in place, this one would read
    // "item2" as well.
    EXPECT_EQ(Chars(item.GetSubItem(11)->GetAttributes()[0]->name), u"item");
    EXPECT_EQ(Chars(item.GetSubItem(0)->GetAttributes()[0]->name), u"item2");
}

TEST(YXMLParser, AttributeValueForms)
{
    YXMLItem item;
    // The attributes are written as n, q, e, AMP and expected in sorted order. An unquoted value
    // is accepted, an empty one is kept, and &AMP; stays text because entity names are
    // case-sensitive even where attribute names are not.
    ParseInto(item, Text(u"<a n=12 q=\"x &quot;y&quot; &#10;z\" e=\"\" AMP=\"&AMP;&amp;\"/>"));
    EXPECT_EQ(Attributes(item),
              (decltype(Attributes(item)){
                  {u"AMP", u"&AMP;&"}, {u"e", u""}, {u"n", u"12"}, {u"q", u"x \"y\" \nz"}}));

    YXMLItem twice;
    ParseInto(twice, Text(u"<a v=\"1\" V=\"2\"/>"));
    EXPECT_EQ(Attributes(twice), (decltype(Attributes(twice)){{u"V", u"2"}, {u"v", u"1"}}))
        << "the later of two equal names goes in front";
}

// A zero unit cannot stand in XML; in a damaged document it must cost no more
// than itself: the rest of the quoted value stays.
TEST(YXMLParser, AZeroUnitInAQuotedValueLosesNothingAfterIt)
{
    // The zero is appended as a character, since a literal passed as a pointer would end at it.
    // The text length, not a terminator, must decide where the value ends; the expected U+FFFD
    // marks the zero's place.
    std::u16string markup = u"<a q=\"before";
    markup += u'\0';
    markup += u"after &amp; more\"/>";
    YXMLItem item;
    ParseInto(item, Heap(markup));
    EXPECT_EQ(Attributes(item), (decltype(Attributes(item)){{u"q", u"before\uFFFDafter & more"}}));
}

// The attributes of one element are sorted once, not inserted one by one: a
// document with very many of them must load in about linear time. They arrive
// here in order, with a name repeated in three spellings among them.
TEST(YXMLParser, AnElementWithAHundredThousandAttributes)
{
    constexpr int Count = 100000;
    std::u16string markup = u"<a";
    for (int i = 0; i < Count; ++i)
    {
        char attribute[32];
        // Five digits with leading zeros make the text order equal the numeric order, so n00009
        // comes before n00010. Entry i can then be checked at a fixed index below.
        snprintf(attribute, sizeof attribute, " n%05d=\"%d\"", i, i);
        markup += Chars(YString::FromAnsi(attribute));
        if (i == Count / 2)
            markup += u" dup=\"1\" DUP=\"2\" d\u00FCp=\"3\"";
    }
    markup += u"/>";
    YXMLItem item;
    ParseInto(item, Heap(markup));
    const YXMLItem::AttributeList& attributes = item.GetAttributes();
    ASSERT_EQ(attributes.Count(), Count + 3);
    // "dup" sorts before every "n": the later of equal names first.
    EXPECT_EQ(Chars(attributes[0]->value), u"3");
    EXPECT_EQ(Chars(attributes[1]->value), u"2");
    EXPECT_EQ(Chars(attributes[2]->value), u"1");
    for (int i = 0; i < Count; ++i)
    {
        char name[16];
        snprintf(name, sizeof name, "n%05d", i);
        // The three equal names in front shift entry i to index i + 3.
        ASSERT_EQ(Ascii(attributes[i + 3]->name), name);
        ASSERT_EQ(Ascii(attributes[i + 3]->value), std::to_string(i));
    }
    EXPECT_EQ(Ascii(item.GetAttribute("n54321", "")), "54321");
}

// Comments and CDATA sections end at their first closing sequence, which may
// stand anywhere in a word; the section's words are joined by one space.
TEST(YXMLParser, CommentsAndSectionsEndAtTheirFirstClosingSequence)
{
    // In x]]]> the closing sequence starts at the second bracket, so the first one is still text.
    // A <b/> within a comment is no element, and since that comment ends at its first -->, the
    // second --> in the last case is left over as text.
    const TextCase cases[] = {
        {u"<a><![CDATA[x]]]></a>", u"x]", 0},
        {u"<a><![CDATA[x]]y]]></a>", u"x]]y", 0},
        {u"<a><![CDATA[ one \n\t two ]]></a>", u"one two", 0},
        {u"<a><![CDATA[one]]>two<![CDATA[three]]></a>", u"one two three", 0},
        {u"<a><![CDATA[]] >]]></a>", u"]] >", 0},
        {u"<a><!--x--><b/><!-- - -- --><b/><!---->y</a>", u"y", 2},
        {u"<a><!--<b/>--><!--x-->--></a>", u"-->", 0},
    };
    ExpectTexts(cases);
    EXPECT_EQ(FailureOf(u"<a><![CDATA[x]]</a>").message,
              "Invalid file contents. No ending delimiter found.");
    EXPECT_EQ(FailureOf(u"<a><!-- x -- ></a>").message,
              "Invalid file contents. No ending delimiter found.");
}

// A compact document may hold very many comments and sections on one line
// without a space: each must cost its own length, not the rest of the line.
TEST(YXMLParser, CommentsAndSectionsOnOneLongLineCostTheirOwnLength)
{
    constexpr int Count = 300000;
    std::u16string markup = u"<a>";
    // One round in a thousand writes a section, which makes 300 sections among almost 600,000
    // comments. Searching the rest of the line for each would take quadratic time, which shows as
    // a very slow test and not as a failed comparison.
    for (int i = 0; i < Count; ++i)
        markup += i % 1000 == 0 ? u"<![CDATA[s]]><!--c-->" : u"<!--c--><!--c-->";
    markup += u"<b/></a>";
    YXMLItem item;
    ParseInto(item, Heap(markup));
    std::u16string expected = u"s";
    // The first "s" is already in place, so this adds the 299 others, each with the space that
    // joins separate sections.
    for (int i = 1000; i < Count; i += 1000)
        expected += u" s";
    EXPECT_EQ(Chars(item.GetText()), expected);
    EXPECT_EQ(item.GetSubItemCount(), 1);
}

TEST(YXMLParser, SkipsDeclarationsCommentsAndWhatFollowsTheRoot)
{
    YXMLItem item;
    // Reading stops once the root is closed: the lone quote and equals sign behind it would
    // otherwise raise an error. The double hyphen inside the comment does not end it.
    EXPECT_TRUE(ParseInto(item, Text(u"<!DOCTYPE settings [ ]> <!-- a -- comment -->"
                                     u"<settings/> trailing <garbage \" =")));
    EXPECT_EQ(Chars(item.GetName()), u"settings");
    EXPECT_EQ(item.GetSubItemCount(), 0);
}

TEST(YXMLParser, ResultTellsWhetherMarkupWasRead)
{
    // True does not mean that an element was found: a declaration or a comment alone is enough.
    // Only empty input and plain white space give false.
    struct Case
    {
        const char16_t* markup;
        bool result;
    };
    const Case cases[] = {
        {u"", false},
        {u"   \n  ", false},
        {u"<?xml version=\"1.0\"?>", true},
        {u"<!-- only a comment -->", true},
        {u"<a/>", true},
    };
    for (const Case& c : cases)
    {
        YXMLItem item("kept");
        EXPECT_EQ(ParseInto(item, Text(c.markup)), c.result) << Ascii(Text(c.markup));
    }
}

TEST(YXMLParser, SyntaxErrorsNameTheFault)
{
    struct Case
    {
        const char16_t* markup;
        const char* sentence;
    };
    // Several faults share a sentence, so a case pins the message and not the exact spot.
    // Apostrophes do not quote a value, which is why b='x y' breaks at its space. A closing tag
    // with nothing open reports the same fault as one with the wrong name.
    const Case cases[] = {
        {u"<a>< ", "No element name found."},
        {u"<a><", "No element name found."},
        {u"<a></a x>", "Invalid closing element syntax."},
        {u"<a / b>", "Invalid element finishing sequence."},
        {u"<a b=\"1\" =>", "Special character found where attribute expected."},
        {u"<a <b>", "Special character found where attribute expected."},
        {u"<a !>", "Special character found where attribute expected."},
        {u"<a b>", "Invalid character found where attribute expected."},
        {u"<a b='x y'/>", "Invalid character found where attribute expected."},
        {u"<a b=\"1\"", "Invalid character found where attribute expected."},
        {u"<a b", "Invalid character found where attribute expected."},
        {u"<?xml version=\"1.0\" ? x>", "Invalid special element sequence."},
        {u"<a b=\"unclosed", "No ending delimiter found."},
        {u"<a><!-- open comment", "No ending delimiter found."},
        {u"<a><![CDATA[ open", "No ending delimiter found."},
        {u"<a><!DOCTYPE open", "No ending delimiter found."},
        {u"<a></b>", "Invalid closing element name."},
        {u"</a>", "Invalid closing element name."},
    };
    for (const Case& c : cases)
    {
        Failure failure = FailureOf(c.markup);
        EXPECT_EQ(failure.message, std::string("Invalid file contents. ") + c.sentence)
            << Ascii(Text(c.markup));
        EXPECT_EQ(failure.code, 256) << Ascii(Text(c.markup));
    }
}

TEST(YXMLParser, TextOutsideTheRootIsRefused)
{
    Failure failure = FailureOf(u"stray <a/>");
    // This error has neither the common opening sentence nor the code 256 of the syntax errors, so
    // callers that look at the code see a difference.
    EXPECT_EQ(failure.message, "Text outside of any element.");
    EXPECT_EQ(failure.code, 0);
}

TEST(YXMLParser, NestingIsCapped)
{
    auto nested = [](int levels)
    {
        std::u16string markup;
        for (int i = 0; i < levels; ++i)
            markup += u"<e>";
        for (int i = 0; i < levels; ++i)
            markup += u"</e>";
        return Heap(markup);
    };
    YXMLItem deep;
    ParseInto(deep, nested(YLibraryInternals::YXMLParser::MaxDepth));
    const YXMLItem* item = &deep;
    // Starts at 1 because the root is itself a level; the loop then follows the first child down.
    // The literal 256 below also pins the value of MaxDepth, so changing the constant fails here.
    int levels = 1;
    while (item->GetSubItemCount() > 0)
    {
        item = item->GetSubItem(0);
        ++levels;
    }
    EXPECT_EQ(levels, 256);

    YXMLItem tooDeep;
    try
    {
        ParseInto(tooDeep, nested(YLibraryInternals::YXMLParser::MaxDepth + 1));
        // FAIL returns from the test and throws nothing that the handler below would take for the
        // expected error.
        FAIL() << "257 levels are refused";
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Invalid file contents. Elements are nested too deeply.");
        EXPECT_EQ(e.GetCode(), 256);
    }
}

TEST(YXMLParser, ReadingIntoASubItemStopsAtItsEnd)
{
    YXMLItem outer("outer");
    YXMLItem* inner = outer.AddSubItem("inner");
    // The item read into has a parent, so <after/> could be attached there as a sibling. Both
    // counts are checked to show that it lands neither inside the item nor behind it.
    ParseInto(*inner, Text(u"<doc><x/></doc><after/>"));
    EXPECT_EQ(Chars(inner->GetName()), u"doc");
    EXPECT_EQ(inner->GetSubItemCount(), 1);
    EXPECT_EQ(outer.GetSubItemCount(), 1) << "nothing is added behind the item read";
}

// The engine with callbacks of its own, as the styled text uses it.
class Recorder final : public YMLParser<YAttribute, YList<YAttribute, 2>>
{
public:
    bool OnElement(const YString& name, YList<YAttribute, 2>& attributes, bool closing) override
    {
        events.push_back((closing ? u"/" : u"") + Chars(name) + u"#" +
                         std::u16string(1, static_cast<char16_t>(u'0' + attributes.Count())));
        return false;
    }
    std::vector<std::u16string> events;
};

TEST(YMLParser, EmptyElementTagsOpenAndClose)
{
    Recorder recorder;
    YMLSource source(Text(u"<center>a<b x=1/>c</center><br/>"));
    EXPECT_TRUE(recorder.Parse(source));
    // The engine reports an empty element as an opening and a closing call, and the closing one
    // still carries the attribute, hence /b#1. It also goes on to <br/> after the first top-level
    // element has closed.
    EXPECT_EQ(recorder.events, (std::vector<std::u16string>{u"center#0", u"b#1", u"/b#1",
                                                            u"/center#0", u"br#0", u"/br#0"}))
        << "the default OnText ignores text";
}
} // namespace
