/*
 * Checks the writer and the reader of XML items against each other and against libxml2. The
 * writer's output is compared byte for byte in the indented and the compact layout; the reader is
 * given hand-made documents with odd names, encodings, broken bytes and cut ends. Random trees go
 * through both, so a change to the escaping, wrapping or order of one side has to fit the other.
 * Written and ReadDocument are the shared ways from a tree to text and back.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <string>

#include "foundation/YEncoding.h"
#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStreams.h"
#include "tests/services/TestDocuments.h"

namespace
{
// The first line of documents written as utf-8. By itself it also serves the reader tests as a
// document without any element.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The example tree: settings version=3 with band (on=1, gain=0) and note (a<b).
void MakeExample(YXMLItem& root)
{
    root.SetName("settings");
    root.SetIntAttribute("version", 3);
    YXMLItem* band = root.AddSubItem("band");
    // The expected documents show "gain" before "on", so the writer orders attributes by name and
    // not by the time they were set.
    band->SetAttribute("on", "1");
    band->SetAttribute("gain", "0");
    root.AddSubItem("note")->SetText("a<b");
}

std::string WriteFailure(const YXMLItem& root, bool compact, const YString& encoding = "utf-8")
{
    return MessageOf([&] { Written(root, compact, encoding); });
}

TEST(YXMLWriter, IndentedLayout)
{
    YXMLItem root;
    MakeExample(root);
    // An element with neither text nor children closes itself. Text stands on lines of its own,
    // one tab deeper than its element.
    EXPECT_EQ(Written(root, false), Declaration + "<settings version=\"3\">\n"
                                                  "\t<band gain=\"0\" on=\"1\"/>\n"
                                                  "\t<note>\n"
                                                  "\t\ta&lt;b\n"
                                                  "\t</note>\n"
                                                  "</settings>\n");
}

TEST(YXMLWriter, CompactLayout)
{
    YXMLItem root;
    MakeExample(root);
    root.GetSubItem(0)->AddSubItem("point")->AddSubItem("deep");
    // The compact layout breaks the line after each direct child of the root and after the root
    // itself. What lies deeper, such as point and deep, runs on without a break.
    EXPECT_EQ(Written(root, true),
              Declaration + "<settings version=\"3\"><band gain=\"0\" on=\"1\"><point><deep/>"
                            "</point></band>\n<note>a&lt;b</note>\n</settings>\n");
    YXMLItem single("state");
    EXPECT_EQ(Written(single, true), Declaration + "<state/>\n");
}

TEST(YXMLWriter, EscapesValuesAndTexts)
{
    YXMLItem root("x");
    root.SetAttribute("v", Heap(u"\"'&<>\n\t\r\u00E9"));
    // Line feed, tab and carriage return are written as numeric references, because a parser turns
    // raw ones in an attribute into spaces. The letter beyond ASCII goes out as its two UTF-8
    // bytes.
    EXPECT_EQ(Written(root, false), Declaration + "<x v=\"&quot;&apos;&amp;&lt;&gt;&#10;&#9;&#13;"
                                                  "\xC3\xA9\"/>\n");
    // A lone surrogate is dropped by itself; what follows it is written.
    YXMLItem lone("x");
    lone.SetAttribute("v", Heap(u"a\xD800T?>"));
    // The literal is in two parts because a hexadecimal escape takes in all hexadecimal digits
    // that follow it, so the "c" would become part of the surrogate's number.
    lone.SetText(Heap(u"\xDBFF<b\xDC00"
                      "c"));
    EXPECT_EQ(Written(lone, true), Declaration + "<x v=\"aT?&gt;\">&lt;bc</x>\n");
}

TEST(YXMLWriter, WrapsTextLines)
{
    struct Case
    {
        std::string text;
        std::string lines;
    };
    std::string fifty9(59, 'a');
    std::string long150(150, 'b');
    std::string spaced = std::string(70, 'c') + " " + std::string(30, 'd');
    std::string words;
    for (int i = 0; i < 20; ++i)
        words += (i > 0 ? " " : "") + std::string("word") + std::to_string(i);
    std::string exactly = std::string(60, 'e') + " f";
    // A space ends the line once the line has at least 60 characters, and a word is never split.
    // The words up to word9 take 59 characters, so word10 still joins them, and the space after
    // it, at 66, breaks the line. The 150 characters without a space stay whole, and a space at
    // the very end starts no empty line.
    const Case cases[] = {
        {fifty9, "\t" + fifty9 + "\n"},
        {long150, "\t" + long150 + "\n"},
        {spaced, "\t" + std::string(70, 'c') + "\n\t" + std::string(30, 'd') + "\n"},
        {exactly, "\t" + std::string(60, 'e') + "\n\tf\n"},
        {std::string(61, 'g') + " ", "\t" + std::string(61, 'g') + "\n"},
        {words, "\tword0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word10\n"
                "\tword11 word12 word13 word14 word15 word16 word17 word18 word19\n"},
    };
    for (const Case& c : cases)
    {
        YXMLItem root("t");
        root.SetText(YString::FromAnsi(c.text.c_str()));
        EXPECT_EQ(Written(root, false), Declaration + "<t>\n" + c.lines + "</t>\n") << c.text;
    }
}

TEST(YXMLWriter, IndentationStopsAt32Tabs)
{
    YXMLItem root("l0");
    YXMLItem* item = &root;
    for (int i = 1; i < 40; ++i)
        item = item->AddSubItem(YString::FromAnsi(("l" + std::to_string(i)).c_str()));
    std::string document = Written(root, false);
    // l39 lies 39 levels deep and gets 32 tabs, while l31 still has its full 31. The depth of the
    // tree itself is not limited by this.
    EXPECT_NE(document.find(std::string(32, '\t') + "<l39/>\n"), std::string::npos);
    EXPECT_EQ(document.find(std::string(33, '\t')), std::string::npos);
    EXPECT_NE(document.find(std::string(31, '\t') + "<l31>\n"), std::string::npos);
}

TEST(YXMLWriter, DeclarationKeepsTheCallersSpelling)
{
    // The same character shows which codec was used: U+0160 is C5 A0 in UTF-8 and 8A in
    // windows-1250, while the declaration repeats the name exactly as the caller gave it.
    YXMLItem root("r");
    root.SetText(Heap(u"\u0160"));
    EXPECT_EQ(Written(root, true, "UTF8"), "<?xml version=\"1.0\" encoding=\"UTF8\"?>\n"
                                           "<r>\xC5\xA0</r>\n");
    EXPECT_EQ(Written(root, true, "windows-1250"),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<r>\x8A</r>\n");
    EXPECT_EQ(WriteFailure(root, true, "utf-16"),
              "Settings documents cannot be written in UTF-16.");
    EXPECT_EQ(WriteFailure(root, true, "UTF-16LE"),
              "Settings documents cannot be written in UTF-16.");
    // ISO-8859-1 proper has no U+0160. The byte 8A shows that the name latin1 selects the
    // windows-1252 table.
    EXPECT_EQ(Written(root, true, "latin1"),
              "<?xml version=\"1.0\" encoding=\"latin1\"?>\n<r>\x8A</r>\n");
    EXPECT_EQ(WriteFailure(root, true, "klingon"), "No codec found for encoding klingon.");
}

TEST(YXMLWriter, RefusesNamesThatNoParserCouldRead)
{
    YXMLItem empty;
    YMemoryStream stream;
    EXPECT_THROW(empty.WriteToStream(stream, false, "utf-8"), YException);
    // The stream's buffer is no C string, so its length comes from GetSize.
    std::string partial(static_cast<const char*>(stream.GetSharedBuffer().GetData()),
                        static_cast<size_t>(stream.GetSize()));
    EXPECT_EQ(partial, Declaration) << "the declaration reached the stream before the failure";
    EXPECT_EQ(WriteFailure(empty, true), "XML entity cannot have empty name.");

    // Each name breaks the naming rule in its own way: a space, a quote or markup inside it, or a
    // digit, hyphen or question mark at its start. It is tried as an element name and as an
    // attribute name, since the two are reported with different messages.
    for (const char* name : {"a b", "a\"", "a<b", "a=b", "a/b", "1a", "-a", "?xml", "a&b"})
    {
        YXMLItem element(YString::FromAnsi(name));
        EXPECT_EQ(WriteFailure(element, false),
                  std::string("XML entity cannot have the name \"") + name + "\".");
        YXMLItem attribute("x");
        attribute.SetAttribute(YString::FromAnsi(name), "1");
        EXPECT_EQ(WriteFailure(attribute, true),
                  std::string("XML attribute cannot have the name \"") + name + "\".");
    }
    // Digits, the hyphen, the dot and U+00B7 are allowed after the first character. Letters beyond
    // ASCII are allowed too, including one that takes a surrogate pair.
    YXMLItem good(Heap(u"_a-1.b\u00B7\u00E9\u4E2D\U0001F600"));
    good.SetAttribute("DefaultSizeVellumbra", "560,560");
    EXPECT_NO_THROW(Written(good, false));
}

// The reader takes names the writer refuses; a tree read from outside sheds them and can be
// written again with all the rest.
TEST(YXMLWriter, ATreeThatDropsUnwritableNamesWritesTheRest)
{
    struct Case
    {
        const char* what;
        const char* document;
        int32_t dropped;
        const char* kept; // a document of what is left
    };
    // The count covers what was removed directly. The element 1b counts as one, although its
    // attribute and its child go with it; in the last case q), 1b and 2 make three.
    const Case cases[] = {
        {"nothing to drop", "<s a=\"1\"><b c=\"2\"/></s>", 0, "<s a=\"1\"><b c=\"2\"/></s>"},
        {"an attribute with a bracket", "<s a=\"1\" b)c=\"2\" d=\"3\"/>", 1,
         "<s a=\"1\" d=\"3\"/>"},
        {"an attribute starting with a digit", "<s 1a=\"1\" a=\"2\"/>", 1, "<s a=\"2\"/>"},
        {"a deep attribute", "<s><b><c x=\"1\" x;y=\"2\"/></b></s>", 1,
         "<s><b><c x=\"1\"/></b></s>"},
        {"an element with its subtree", "<s><1b x=\"1\"><d/></1b><e/></s>", 1, "<s><e/></s>"},
        {"elements and attributes together", "<s q)=\"1\"><1b/><c 2=\"2\" ok=\"3\"/></s>", 3,
         "<s><c ok=\"3\"/></s>"},
    };
    for (const Case& c : cases)
    {
        YXMLItem tree;
        ASSERT_TRUE(ReadDocument(tree, c.document)) << c.what;
        EXPECT_EQ(tree.DropUnwritableNames(), c.dropped) << c.what;
        // The expected rest is read and written in the same way as the tree, so the comparison
        // does not depend on how the table spells it.
        YXMLItem kept;
        ASSERT_TRUE(ReadDocument(kept, c.kept)) << c.what;
        EXPECT_EQ(Written(tree, true), Written(kept, true)) << c.what;
    }
}

TEST(YXMLWriter, WritesARepeatedAttributeNameOnce)
{
    YXMLItem item;
    ASSERT_TRUE(ReadDocument(item, "<a v=\"1\" V=\"2\" v=\"3\"/>"));
    ASSERT_EQ(item.GetAttributes().Count(), 3);
    EXPECT_EQ(Chars(item.GetAttribute("v", "")), u"3") << "the later of equal names is found";
    // The later of two equal names stands first and is the one kept; names equal
    // but for case are written so that they read back in the same order.
    std::string written = Written(item, true);
    // A document may not repeat an attribute name, so the older v="1" is left out. The reader puts
    // the later of equal names in front; v="3" is therefore written last, stands first after
    // reading, and a second writing gives the same bytes.
    EXPECT_EQ(written, Declaration + "<a V=\"2\" v=\"3\"/>\n");
    YXMLItem back;
    ASSERT_TRUE(ReadDocument(back, written));
    ASSERT_EQ(back.GetAttributes().Count(), 2);
    EXPECT_EQ(Chars(back.GetAttributes()[0]->name), u"v");
    EXPECT_EQ(Chars(back.GetAttribute("v", "")), u"3");
    EXPECT_EQ(Written(back, true), written);

    // A value found in a document is the value its next save keeps.
    YXMLItem sizes;
    // The last of the three sizes wins, even though other attributes stand between them and the
    // first value is the largest.
    ASSERT_TRUE(ReadDocument(sizes, "<r size=\"6\" a=\"1\" size=\"1\" b=\"2\" size=\"3\"/>"));
    EXPECT_EQ(Chars(sizes.GetAttribute("size", "")), u"3");
    YXMLItem saved;
    ASSERT_TRUE(ReadDocument(saved, Written(sizes, false)));
    EXPECT_EQ(Chars(saved.GetAttribute("size", "")), u"3");
}

TEST(YXMLReader, ReadsWhatTheWriterWrites)
{
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        RandomTrees random(seed);
        YXMLItem tree(random.Name());
        random.Fill(tree, 4, 4);
        for (bool compact : {false, true})
        {
            // The target starts with a name, an attribute and a child of its own. Reading has to
            // replace all of it; a reader that merged would leave the stale parts in the tree.
            YXMLItem back("before");
            back.SetAttribute("stale", "1");
            back.AddSubItem("stale");
            // The seed goes into the message to tell which tree failed.
            ASSERT_TRUE(ReadDocument(back, Written(tree, compact))) << seed;
            ExpectEqualTrees(tree, back);
            EXPECT_FALSE(back.HasAttribute("stale"));
        }
    }
}

TEST(YXMLReader, JoinsQuotedValueLinesWithNothing)
{
    YXMLItem item;
    // Raw line ends inside a quoted value vanish, so "one", "two" and "three" grow together. A
    // line end that has to survive must be written as a reference, which is what the writer does.
    ASSERT_TRUE(ReadDocument(item, "<a v=\"one\r\ntwo\nthree\"><b>x\ny</b></a>"));
    EXPECT_EQ(Chars(item.GetAttribute("v", "")), u"onetwothree");
    EXPECT_EQ(Chars(item.GetSubItem(0)->GetText()), u"x y") << "a line end in text is a space";
}

TEST(YXMLReader, DeclarationSwitchesTheEncoding)
{
    YXMLItem item;
    // In windows-1250 the bytes 8A, 9A and E8 are U+0160, U+0161 and U+010D. Neither 8A nor 9A
    // could start a character in UTF-8, so the declared codec must be in use.
    ASSERT_TRUE(ReadDocument(item, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                                   "<r v=\"\x8A\">\x9A\xE8</r>"));
    EXPECT_EQ(Chars(item.GetAttribute("v", "")), u"\u0160");
    EXPECT_EQ(Chars(item.GetText()), u"\u0161\u010D");

    // Common aliases and spellings of the encodings load too.
    YXMLItem latin1;
    // Spaces around the encoding's name and the case of its letters do not matter.
    ASSERT_TRUE(ReadDocument(latin1, "<?xml version=\"1.0\" encoding=\" Latin1 \"?>\n<r>\xE9</r>"));
    EXPECT_EQ(Chars(latin1.GetText()), u"\u00E9");
    YXMLItem unnamed;
    ASSERT_TRUE(ReadDocument(unnamed, "<?xml version=\"1.0\" encoding=\"\"?>\n<r>\xC3\xA9</r>"));
    EXPECT_EQ(Chars(unnamed.GetText()), u"\u00E9") << "no name means UTF-8";

    YXMLItem bom;
    ASSERT_TRUE(ReadDocument(bom, "\xEF\xBB\xBF<r>\xC3\xA9</r>"));
    EXPECT_EQ(Chars(bom.GetText()), u"\u00E9") << "a UTF-8 byte-order mark is dropped";

    YXMLItem unknown;
    try
    {
        ReadDocument(unknown, "<?xml version=\"1.0\" encoding=\"klingon\"?><r/>");
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "No codec found for encoding klingon.");
    }
}

// Settings files as the writer has always made them, in both layouts, read back
// to the same tree: every escape it writes, wrapped text, characters of two to
// four bytes.
TEST(YXMLReader, StoredSettingsReadBackUnchanged)
{
    // The comment's text is wrapped by the writer's own rule: up to "the" the first line has 58
    // characters, too few for a break, and with "indented" it has 67. On reading, the line end and
    // the tabs become one space, while the referenced line feed stays a line feed.
    const std::string indented =
        Declaration +
        "<settings name=\"Warm &amp; &quot;bright&quot; &lt;a&gt; &apos;x&apos;\" version=\"3\">\n"
        "\t<band gain=\"-3.25\" lines=\"a&#10;b&#9;c&#13;d\" note=\"caf\xC3\xA9 \xE4\xB8\xAD "
        "\xF0\x9F\x98\x80\"/>\n"
        "\t<comment>\n"
        "\t\tA text long enough to be wrapped over several lines in the indented\n"
        "\t\tlayout &amp; escaped: &lt;b&gt;&#10;next\n"
        "\t</comment>\n"
        "</settings>\n";
    const std::string compact = Declaration +
                                "<settings name=\"Warm &amp; &quot;bright&quot; &lt;a&gt; "
                                "&apos;x&apos;\" version=\"3\"><band gain=\"-3.25\" "
                                "lines=\"a&#10;b&#9;c&#13;d\" note=\"caf\xC3\xA9 \xE4\xB8\xAD "
                                "\xF0\x9F\x98\x80\"/>\n<comment>A text long enough to be wrapped "
                                "over several lines in the indented layout &amp; escaped: "
                                "&lt;b&gt;&#10;next</comment>\n</settings>\n";
    for (const std::string& document : {indented, compact})
    {
        YXMLItem item;
        ASSERT_TRUE(ReadDocument(item, document));
        EXPECT_EQ(Chars(item.GetAttribute("name", "")), u"Warm & \"bright\" <a> 'x'");
        EXPECT_EQ(Chars(item.GetAttribute("version", "")), u"3");
        ASSERT_EQ(item.GetSubItemCount(), 2);
        const YXMLItem* band = item.GetSubItem(0);
        EXPECT_EQ(Chars(band->GetAttribute("gain", "")), u"-3.25");
        EXPECT_EQ(Chars(band->GetAttribute("lines", "")), u"a\nb\tc\rd");
        EXPECT_EQ(Chars(band->GetAttribute("note", "")), u"caf\u00E9 \u4E2D \U0001F600");
        EXPECT_EQ(Chars(item.GetSubItem(1)->GetText()),
                  u"A text long enough to be wrapped over several lines in the indented layout & "
                  u"escaped: <b>\nnext");
        // And the writer still makes the same bytes of the tree.
        EXPECT_EQ(Written(item, document == compact), document);
    }
}

// A byte that breaks a UTF-8 sequence is read again: the markup after a Latin-1
// letter stays markup, and overlong forms of "<" or a line end are no markup.
TEST(YXMLReader, BrokenUtf8LosesNoMarkupAndMakesNone)
{
    YXMLItem item;
    // E9 announces a sequence of three bytes in UTF-8, but the next byte is "<". It becomes one
    // U+FFFD, and the "<" is taken as the start of a tag. The text before and after the child is
    // joined with a space.
    ASSERT_TRUE(ReadDocument(item, "<r><a>\xE9<b/>x</a></r>"));
    ASSERT_EQ(item.GetSubItemCount(), 1);
    const YXMLItem* a = item.GetSubItem(0);
    EXPECT_EQ(Chars(a->GetText()), u"\uFFFD x");
    ASSERT_EQ(a->GetSubItemCount(), 1);
    EXPECT_EQ(Chars(a->GetSubItem(0)->GetName()), u"b");

    YXMLItem overlong;
    // C0 8A and C0 BC are two-byte forms of a line feed and of "<", which UTF-8 forbids. Each of
    // their bytes becomes a U+FFFD, so "b/>" stays text and no element arises. The literal is
    // split so that the "b" does not join the escape before it.
    ASSERT_TRUE(ReadDocument(overlong, "<r v=\"\xC0\x8A\">\xC0\xBC"
                                       "b/></r>"));
    EXPECT_EQ(overlong.GetSubItemCount(), 0);
    EXPECT_EQ(Chars(overlong.GetText()), u"\uFFFD\uFFFD"
                                         "b/>");
    EXPECT_EQ(Chars(overlong.GetAttribute("v", "")), u"\uFFFD\uFFFD");
}

TEST(YXMLReader, EmptyAndElementlessStreams)
{
    YXMLItem named("kept");
    named.SetText("old");
    // A stream without a single byte gives false and no exception. The attributes, children and
    // text are those of a cleared item, but the name stays.
    EXPECT_FALSE(ReadDocument(named, ""));
    EXPECT_EQ(Chars(named.GetName()), u"kept");
    EXPECT_TRUE(named.GetText().IsEmpty()) << "the item was cleared";

    // A document without elements is accepted when the item already has a name, and is an error
    // when it has none.
    EXPECT_TRUE(ReadDocument(named, Declaration));
    YXMLItem unnamed;
    try
    {
        ReadDocument(unnamed, Declaration);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "The XML does not contain any elements.");
        EXPECT_EQ(e.GetCode(), 0);
    }
}

// A truncated preset or state must fail, not load as a smaller tree.
TEST(YXMLReader, ADocumentEndingInsideAnElementIsAnError)
{
    YXMLItem root;
    MakeExample(root);
    std::string document = Written(root, false);
    // The first cut takes the line end and the last ">", the second the whole closing tag with its
    // line end, 12 bytes. The third falls right after the space that follows "<band", inside a
    // start tag.
    for (size_t cut : {document.size() - 2, document.size() - 12, Declaration.size() + 30})
    {
        YXMLItem item;
        try
        {
            ReadDocument(item, document.substr(0, cut));
            FAIL() << cut;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(e.GetCode(), 256);
            // rfind with position 0 tests for the prefix. The rest of the message depends on where
            // the cut falls, so it is shown and not compared.
            EXPECT_EQ(Ascii(e.GetMessage()).rfind("Invalid file contents. ", 0), 0u)
                << Ascii(e.GetMessage());
        }
    }
    YXMLItem item;
    try
    {
        ReadDocument(item, "<settings><band gain=\"0\"/>");
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Invalid file contents. Unexpected end of file.");
    }
}

TEST(YXMLReader, ReadErrorsOfTheStreamPassThrough)
{
    // The document itself is complete, so the error comes from the stream. Its message must arrive
    // unchanged, without the "Invalid file contents." that the reader puts before its own errors.
    ByteStream stream("<settings><band gain=\"0\"/><band gain=\"1\"/></settings>");
    stream.failAfter = 20;
    YXMLItem item;
    try
    {
        item.ReadFromStream(stream);
        FAIL();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "read failed");
    }
}

// libxml2, a conforming parser, as the reference for what the writer emits.
class LibXml2
{
public:
    explicit LibXml2(const std::string& document)
    {
        // Without the recovery option, a document that is not well formed gives a null pointer.
        // The flags keep the parser from using the network and from printing its messages.
        m_doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    // xmlFreeDoc accepts a null pointer, so a failed parse needs no special case.
    ~LibXml2() { xmlFreeDoc(m_doc); }
    bool IsWellFormed() const { return m_doc != nullptr; }
    // The nodes belong to the document, so the pointer is valid while this object lives.
    xmlNode* Root() const { return xmlDocGetRootElement(m_doc); }

private:
    xmlDoc* m_doc;
};

std::u16string FromUtf8(const xmlChar* text)
{
    // libxml2 can return null for an attribute with an empty value; that counts as an empty text.
    if (text == nullptr)
        return {};
    const char* bytes = reinterpret_cast<const char*>(text);
    YSharedMemoryBlock block =
        YSharedMemoryBlock::Borrow(bytes, static_cast<int32_t>(std::strlen(bytes)));
    return Chars(YEncoding::GetCodec("utf-8").Decode(block));
}

// Runs of white space become one space, the ends are trimmed.
std::u16string Normalised(const std::u16string& text)
{
    std::u16string out;
    bool space = false;
    for (char16_t c : text)
    {
        if (c <= 32)
        {
            // A space is remembered only after the first visible character and written only before
            // the next one, so neither end can get one: "  a \n b " becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        out += c;
    }
    return out;
}

// Walks both trees in step and calls itself for each child element. The attributes are looked up
// by name, because libxml2 keeps the order of the document and the item has its own. Comments and
// other kinds of nodes are passed over.
void ExpectSameAsLibXml2(const YXMLItem& item, xmlNode* node)
{
    EXPECT_EQ(FromUtf8(node->name), Chars(item.GetName()));
    int32_t attributes = 0;
    for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
    {
        // libxml2 allocates this string for the caller, so it has to be released with xmlFree
        // after the comparison.
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        EXPECT_EQ(FromUtf8(value),
                  Chars(item.GetAttribute(Heap(FromUtf8(attribute->name)), "missing")));
        xmlFree(value);
        ++attributes;
    }
    // The loop finds attributes that the item lacks; the count finds those that the item has in
    // excess.
    EXPECT_EQ(attributes, item.GetAttributes().Count());
    std::u16string text;
    int32_t index = 0;
    for (xmlNode* child = node->children; child != nullptr; child = child->next)
    {
        if (child->type == XML_TEXT_NODE)
            text += u" " + FromUtf8(child->content);
        else if (child->type == XML_ELEMENT_NODE)
        {
            // Stops before an index beyond the last child is used. ASSERT leaves just this call,
            // so the levels above go on with their own checks.
            ASSERT_LT(index, item.GetSubItemCount());
            ExpectSameAsLibXml2(*item.GetSubItem(index++), child);
        }
    }
    EXPECT_EQ(index, item.GetSubItemCount());
    EXPECT_EQ(Normalised(text), Chars(item.GetText()));
}

TEST(YXMLReader, DeclaredEncodingDecodesTheRestOfItsLineWhateverTheReadSizes)
{
    // Each document has its declaration and characters beyond ASCII on one line. The
    // conforming ones are also read by libxml2, the reference for the whole tree.
    struct Case
    {
        const char* name;
        std::string document;
        std::u16string root, attribute, text;
        bool conforming;
    };
    // The bytes are chosen to tell the codecs apart: 80 is the euro sign in windows-1252, and 8A
    // is U+0160 in windows-1250. The last two documents are not conforming: one has a UTF-8 mark
    // before another encoding's name, the other has white space and an unknown entry in the
    // declaration. The quoted ">" must not end the declaration early.
    const Case cases[] = {
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><caf\xE9 a=\"\xE9t\xE9\">\xFC"
         "ber<s b=\"\xC4\"/>\xDF</caf\xE9>\n",
         u"caf\u00E9", u"\u00E9t\u00E9", u"\u00FCber \u00DF", true},
        {"windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x80\xE9\">\x9A\xE8</r>", u"r",
         u"\u20AC\u00E9", u"\u0161\u00E8", true},
        {"latin1, the document going on in the next line",
         "<?xml version=\"1.0\" encoding=\"latin1\"?><r a=\"\xE0\">\xE7"
         "a\n<s>\xF1</s>\xFF</r>",
         u"r", u"\u00E0", u"\u00E7a \u00FF", true},
        {"after a byte-order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1250\"?><r a=\"\x8A\">\x9A</r>",
         u"r", u"\u0160", u"\u0161", false},
        {"after white space, a greater-than sign quoted in the declaration",
         " \r\n <?xml version=\"1.0\" note=\"a>b\" encoding=\"latin1\"?><r a=\"\xE9\">\xE9</r>",
         u"r", u"\u00E9", u"\u00E9", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YXMLItem whole;
        ASSERT_TRUE(ReadDocument(whole, c.document));
        EXPECT_EQ(Chars(whole.GetName()), c.root);
        EXPECT_EQ(Chars(whole.GetAttribute("a", "")), c.attribute);
        EXPECT_EQ(Chars(whole.GetText()), c.text);
        if (c.conforming)
        {
            LibXml2 reference(c.document);
            ASSERT_TRUE(reference.IsWellFormed());
            ExpectSameAsLibXml2(whole, reference.Root());
        }
        // The same tree, however few bytes each read of the stream gives.
        for (int32_t chunk = 1; chunk <= 64; ++chunk)
        {
            SCOPED_TRACE("reads of " + std::to_string(chunk) + " bytes");
            ByteStream stream(c.document);
            stream.chunk = chunk;
            YXMLItem pieces;
            ASSERT_TRUE(pieces.ReadFromStream(stream));
            ExpectEqualTrees(whole, pieces);
        }
    }
}

TEST(YXMLWriter, OutputIsWellFormedForAConformingParser)
{
    // These seeds do not overlap with the 1 to 40 of the round-trip test, so other trees are
    // tried.
    for (uint32_t seed = 100; seed < 130; ++seed)
    {
        RandomTrees random(seed);
        YXMLItem tree(random.Name());
        random.Fill(tree, 4, 4);
        for (bool compact : {false, true})
        {
            std::string document = Written(tree, compact);
            LibXml2 parsed(document);
            ASSERT_TRUE(parsed.IsWellFormed()) << document;
            ExpectSameAsLibXml2(tree, parsed.Root());
        }
    }
    YXMLItem controls("c");
    // XML 1.0 has no form for these characters, not even a numeric reference, so escaping cannot
    // help and the writer has to drop them.
    controls.SetAttribute("v", Heap(u"a\u0001b\u001Fc\uFFFE"));
    controls.SetText(Heap(u"\u0007bell"));
    LibXml2 parsed(Written(controls, false));
    EXPECT_TRUE(parsed.IsWellFormed()) << "characters XML cannot carry are left out";
}

// xmllint from libxml2-utils accepts the example documents of both layouts.
TEST(YXMLWriter, XmllintAcceptsTheOutput)
{
    YXMLItem root;
    MakeExample(root);
    RandomTrees random(7);
    random.Fill(*root.AddSubItem("random"), 3, 3);
    for (bool compact : {false, true})
    {
        std::string path = ::testing::TempDir() + "/settings" + (compact ? "c" : "i") + ".xml";
        // Binary mode keeps the bytes as the writer made them.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::string document = Written(root, compact);
        std::fwrite(document.data(), 1, document.size(), file);
        std::fclose(file);
        // The quotes keep a temporary folder with spaces in one argument. The command must be
        // installed, because the shell's own failure to find it is also a result other than 0.
        std::string command = "xmllint --noout '" + path + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << document;
        // The check before this is an EXPECT, which does not leave the test, so the file is
        // removed after a failure too.
        std::remove(path.c_str());
    }
}
} // namespace
