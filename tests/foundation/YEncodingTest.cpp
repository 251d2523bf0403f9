/*
 * Tests the codecs that YEncoding::GetCodec finds by name: UTF-8, UTF-16, ASCII and the
 * single-byte code pages. Decoded and Encoded look the codec up at each call, so the conversion
 * tests depend on the name registry as well. Expected results come from hand-written tables, from
 * iconv and ICU, and from the page data itself. Registry and reverse indexes are shared by the
 * whole process, built when needed and dropped by ReleaseCaches, while references to codecs stay
 * valid across a release.
 */
#include "foundation/YEncoding.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/ustring.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/YCodePageData.h"
#include "foundation/YException.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/TestStreams.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// The length is passed along, so zero bytes inside the string reach the decoder and the tests can
// check what it does with them.
YSharedMemoryBlock Block(const std::string& bytes)
{
    return YSharedMemoryBlock::Borrow(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::u16string Decoded(const char* encoding, const std::string& bytes)
{
    return Chars(YEncoding::GetCodec(YString::FromAnsi(encoding)).Decode(Block(bytes)));
}

// With terminate set, a zero character of the encoding's own width follows the text: one byte in
// UTF-8 and the code pages, two in UTF-16.
std::string Encoded(const char* encoding, const YString& text, bool terminate = false)
{
    return BytesOf(YEncoding::GetCodec(YString::FromAnsi(encoding)).Encode(text, terminate));
}

// glibc's converter: the reference for the standard part of UTF-8.
std::string Iconv(const char* to, const char* from, const std::string& input)
{
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure by the value -1 cast to its handle type, not by a null handle.
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = input;
    // Four output bytes for each input byte are more than UTF-16 to UTF-8 needs, where two bytes
    // become at most three, so the conversion can't run out of room.
    std::string out(input.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    // iconv moves both pointers and lowers both counters as it goes. What remains in outLeft is
    // the unused tail, which the resize below cuts off.
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string Utf16LeBytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text)
    {
        // Low byte first, whatever the machine's own order: U+20AC becomes AC 20.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Gives the text of the exception that the lookup throws, or "(nothing thrown)" when the name is
// found.
std::u16string MessageOfLookup(const char* name)
{
    return MessageOf([name] { YEncoding::GetCodec(YString::FromAnsi(name)); });
}
} // namespace

TEST(YEncodingGetCodec, FixedNamesAndCodePageNames)
{
    struct Case
    {
        const char* name;
        const char* codec;
    };
    // Upper and lower case are equal, and blanks or line ends around a name are ignored. Blanks
    // inside count: "ISO 8859-8-I" is a known spelling, while "latin 1" is rejected in a later
    // test. The Latin-1 names lead to windows-1252, so byte 0x80 read as ISO-8859-1 is the euro
    // sign.
    const Case cases[] = {
        {"", "utf8"}, // a document that names no encoding is UTF-8
        {" \t", "utf8"},
        {"utf8", "utf8"},
        {"UTF-8", "utf8"},
        {"Utf8", "utf8"},
        {"utf16", "utf16"},
        {"UTF-16", "utf16"},
        {"Utf16", "utf16"},
        {"iso-8859-1", "windows-1252"},
        {"ISO-8859-1", "windows-1252"},
        {"cp1252", "windows-1252"},
        {"KOI8-RU", "KOI8-U"},
        {"greek", "ISO-8859-7"},
        {"HP-ROMAN8", "roman8"},
        {"apple roman", "Apple Roman"},
        {"ISO 8859-8-I", "ISO-8859-8"},
        // Common aliases, names with blanks around them.
        {"latin1", "windows-1252"},
        {"L1", "windows-1252"},
        {"iso_8859-1", "windows-1252"},
        {"ISO8859-1", "windows-1252"},
        {"iso-8859-1 ", "windows-1252"},
        {"windows-1252\r\n", "windows-1252"},
        {" UTF-8", "utf8"},
        {"UTF-16LE", "utf16"},
        {"utf16le", "utf16"},
        {"ASCII", "ascii"},
        {"us-ascii", "ascii"},
        {"l2", "ISO-8859-2"},
        {"ISO_8859-5", "ISO-8859-5"},
        {"latin5", "ISO-8859-9"},
        {"koi8r", "KOI8-R"},
        {"866", "IBM866"},
        {"x-cp1251", "windows-1251"},
        {"macintosh", "Apple Roman"},
        {"r8", "roman8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YEncoding::GetCodec(YString::FromAnsi(c.name)).GetName(),
                  YString::FromAnsi(c.codec))
            << c.name;
}

TEST(YEncodingGetCodec, EveryNameOfEveryPageFindsItsPage)
{
    for (const YCodePageData& page : YCodePages)
    {
        // The list of names ends with a null pointer, and its first entry is the name the codec
        // reports. A name listed under two pages would fail here for one of them.
        for (const char* const* name = page.names; *name != nullptr; ++name)
        {
            std::string upper = *name;
            // toupper is defined only for unsigned char values and EOF, so a plain char, which may
            // be negative, is cast first.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& spelling : {std::string(*name), upper})
                EXPECT_EQ(YEncoding::GetCodec(YString::FromAnsi(spelling.c_str())).GetName(),
                          YString::FromLiteral(page.names[0]))
                    << spelling;
        }
    }
}

TEST(YEncodingGetCodec, UnknownNamesThrowWithTheNameAsGiven)
{
    // No big-endian UTF-16 codec exists: reading one as little-endian would
    // garble every character.
    for (const char* name : {"utf-16be", "utf-32", "ISO-8859-1x", "latin 1", " klingon "})
    {
        try
        {
            YEncoding::GetCodec(YString::FromAnsi(name));
            ADD_FAILURE() << name;
        }
        catch (const YException& e)
        {
            // The message repeats the name with its blanks, as in " klingon ", although the lookup
            // itself ignores them.
            EXPECT_EQ(Chars(e.GetMessage()),
                      u"No codec found for encoding " + Chars(YString::FromAnsi(name)) + u".");
            EXPECT_EQ(e.GetCode(), 0);
        }
    }
}

TEST(YEncodingReleaseCaches, LookupsAndEncodingWorkAgainAfterTheRelease)
{
    // The cast holds because KOI8-R is a code page; the UTF codecs are not tables. The reference
    // is kept across the release below on purpose.
    const auto& koi8 = static_cast<const YEncoding::TableCodec&>(YEncoding::GetCodec("KOI8-R"));
    // The result is not needed: the first encoding is what fills the reverse index counted next.
    Encoded("KOI8-R", Heap(u"\x0416"));
    EXPECT_EQ(koi8.GetReverseIndexCount(), 128);

    YEncoding::ReleaseCaches();
    EXPECT_EQ(koi8.GetReverseIndexCount(), 0);
    // The registry is built again rather than left marked as built and empty.
    EXPECT_EQ(MessageOfLookup("KOI8-R"), u"(nothing thrown)");
    // The rebuilt registry has to lead to the same object, since callers may still hold references
    // from before the release.
    EXPECT_EQ(&YEncoding::GetCodec("koi8-r"), &koi8);
    EXPECT_EQ(Encoded("KOI8-R", Heap(u"\x0416")), "\xF6");
    EXPECT_EQ(koi8.GetReverseIndexCount(), 128);
}

TEST(YEncodingReleaseCaches, FirstUsesFromManyThreadsBuildOnce)
{
    // Empties the caches left by earlier tests, so that the threads below really compete for the
    // first build.
    YEncoding::ReleaseCaches();
    const std::u16string text = u"\x20AC\x0160\x017D caf\x00E9";
    const std::string expected = "\x80\x8A\x8E caf\xE9";
    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&]
            {
                ++ready;
                // Spins until all eight threads have arrived, so that their first lookups and
                // encodings overlap as closely as possible.
                while (ready.load() < 8)
                {
                }
                for (int i = 0; i < 50; ++i)
                {
                    // Encoding needs the registry and the reverse index. Decoding uses another
                    // name of the same page, so the alias lookup runs under the same competition.
                    if (Encoded("windows-1252", Heap(text)) != expected ||
                        Decoded("CP1252", expected) != text)
                        ++wrong;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // Eight competing first uses must leave the same 128 entries that a single encoding leaves for
    // KOI8-R.
    EXPECT_EQ(static_cast<const YEncoding::TableCodec&>(YEncoding::GetCodec("windows-1252"))
                  .GetReverseIndexCount(),
              128);
}

TEST(YEncodingUtf8, DecodesEachIllFormedPieceAsOneReplacement)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    // A sequence cut short gives one U+FFFD for the bytes that were valid so far: F0 9F 98 before
    // a new F0 is one piece. In E0 80 BC the 80 may not follow E0, so no two bytes belong together
    // and three replacements come out. Some literals are split because a hex escape would take a
    // following "b" or "A" as one more digit.
    const Case cases[] = {
        {"\xC3\xA9", u"\x00E9"},
        {"\xEF\xBB\xBF\x41", u"A"}, // the byte-order mark is dropped
        {"a\xEF\xBB\xBF"
         "b",
         u"ab"},                               // wherever it stands
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // a pair above U+FFFF
        // The byte that breaks a sequence is read again: nothing after it is lost.
        {"\xC3\x41", u"\xFFFD"
                     "A"},
        {"\xE9<b/>", u"\xFFFD<b/>"},
        {"\xE2\x82\x0A"
         "b",
         u"\xFFFD\n"
         "b"},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", u"\xFFFD\xD83D\xDE00"},
        {std::string("\xC3\x00"
                     "b",
                     3),
         u"\xFFFD"}, // a zero ends the text, also inside a sequence
        {"\x80\x41", u"\xFFFD"
                     "A"}, // a stray continuation byte
        {"\xFF\xF8\x41", u"\xFFFD\xFFFD"
                         "A"}, // bytes that never start a sequence
        // Overlong forms mean nothing, least of all markup or line ends.
        {"\xC0\xBC", u"\xFFFD\xFFFD"},
        {std::string("\xC0\x80", 2), u"\xFFFD\xFFFD"},
        {"\xC0\x8A\xC0\x8D", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"\xC1\xBF", u"\xFFFD\xFFFD"},
        {"\xE0\x80\xBC", u"\xFFFD\xFFFD\xFFFD"},
        {"\xF0\x80\x80\xBC", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        // Surrogates and values beyond U+10FFFF.
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"\xED\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"\xF5\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}, // U+10FFFF itself
        {"\xED\x9F\xBF", u"\xD7FF"},
        {std::string("A\0B", 3), u"A"}, // a zero byte ends the text
        {"ab\xE2\x82", u"ab\xFFFD"},    // unfinished at the end
        {"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded("utf8", c.bytes), c.text) << testing::PrintToString(c.bytes);
}

// ICU follows the Unicode standard's practice of one U+FFFD per maximal subpart:
// random bytes, rich in lead and continuation bytes, decode as ICU decodes them
// (byte-order marks aside, which the codec drops).
TEST(YEncodingUtf8, ReplacesAsIcuDoesOnRandomBytes)
{
    // Holds the edges of the lead and continuation ranges, so short random strings often hit the
    // special cases. Zero is left out: it ends the text for the codec, but not for ICU, which is
    // given a length.
    const uint8_t pool[] = {0x41, 0x0A, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                            0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                            0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF, 0xBB};
    std::mt19937 random(99);
    // Both bounds are inclusive, hence the last index and not the size.
    std::uniform_int_distribution<size_t> pick(0, sizeof pool - 1);
    for (int round = 0; round < 2000; ++round)
    {
        std::string bytes;
        for (int i = 0; i < 12; ++i)
            bytes += static_cast<char>(pool[pick(random)]);
        // No UTF-8 byte yields more than one UTF-16 unit, since even a four-byte sequence gives
        // only two. The extra unit leaves room for the terminator.
        std::u16string reference(bytes.size() + 1, u'\0');
        int32_t length = 0;
        // ICU functions return without doing anything when the error code already holds a failure,
        // so each round starts from zero.
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(reference.data()),
                             static_cast<int32_t>(reference.size()), &length, bytes.data(),
                             static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &error);
        ASSERT_TRUE(U_SUCCESS(error));
        reference.resize(static_cast<size_t>(length));
        // EF, BB and BF are all in the pool, so marks do occur. The codec drops them wherever they
        // stand, and the reference has to follow.
        std::erase(reference, u'\xFEFF');
        ASSERT_EQ(Decoded("utf8", bytes), reference) << testing::PrintToString(bytes);
    }
}

TEST(YEncodingUtf8, EncodesEveryCodePointByRfc3629)
{
    struct Case
    {
        std::u16string text;
        std::string bytes;
    };
    // In D800 D800 DC00 the first unit has no partner and disappears, and the other two form
    // U+10000, which is F0 90 80 80. The pair DBFF DE41 is U+10FE41: its low byte is 0x41, the
    // letter A, but it has to come out as F4 8F B9 81.
    const Case cases[] = {
        {u"\x00E9", "\xC3\xA9"},
        {u"\xD83D\xDE00"
         "A",
         "\xF0\x9F\x98\x80"
         "A"},
        // An unpaired surrogate is dropped alone, never with the unit after it.
        {u"\xD800T?>", "T?>"},
        {u"\xD800\xD800\xDC00", "\xF0\x90\x80\x80"},
        {u"\xDC00", ""},
        {u"\xDC00\xD800", ""},
        {u"a\xDBFF", "a"}, // a high surrogate at the end
        // Code points U+10FE01 to U+10FEFF get four bytes like every other one at
        // or above U+10000: none of them may come out as a raw "A" or "<".
        {u"\xDBFF\xDE41", "\xF4\x8F\xB9\x81"},
        {u"\xDBFF\xDE3C", "\xF4\x8F\xB8\xBC"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {u"\x07FF\x0800\xFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encoded("utf8", Heap(c.text)), c.bytes) << testing::PrintToString(c.bytes);

    EXPECT_EQ(Encoded("utf8", "A", true), std::string("A\0", 2));
    // Literal bytes are sign-extended first: 0xE9 is U+FFE9.
    EXPECT_EQ(Encoded("utf8", YString::FromLiteral("\xE9")), "\xEF\xBF\xA9");
    // The string's own conversion has to give the same bytes as the codec, including the final
    // zero.
    EXPECT_EQ(BytesOf(Heap(u"\x00E9").ToUTF8Buffer(true)), std::string("\xC3\xA9\0", 3));
}

TEST(YEncodingUtf8, AgreesWithIconvOnValidText)
{
    std::mt19937 random(1234);
    // Starts at 1 because a zero would end the text when it is decoded again.
    std::uniform_int_distribution<uint32_t> anyPoint(1, 0x10FFFF);
    std::uniform_int_distribution<uint32_t> smallPoint(1, 0x7FF);
    for (int round = 0; round < 200; ++round)
    {
        std::u16string text;
        for (int i = 0; i < 40; ++i)
        {
            // A draw over the whole range nearly always lies above U+FFFF. Every third one is
            // taken below U+0800 so that one- and two-byte forms occur too.
            uint32_t cp = (i % 3 == 0) ? smallPoint(random) : anyPoint(random);
            // A lone surrogate is not a code point that iconv accepts, and U+FEFF would be dropped
            // on decoding and break the round trip.
            if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF)
                continue;
            if (cp >= 0x10000)
            {
                // A pair carries the value less 0x10000, ten bits in each half: U+1F600 leaves
                // 0xF600, which gives D83D and DE00.
                text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            else
                text += static_cast<char16_t>(cp);
        }
        // Naming the byte order makes iconv take the units as they are, without looking for a
        // byte-order mark.
        std::string reference = Iconv("UTF-8", "UTF-16LE", Utf16LeBytes(text));
        ASSERT_EQ(Encoded("utf8", Heap(text)), reference) << round;
        ASSERT_EQ(Decoded("utf8", reference), text) << round;
    }
}

TEST(YEncodingUtf16, LittleEndianUnitsWithoutAMark)
{
    // "A" and the euro sign become 41 00 AC 20, with no mark in front.
    EXPECT_EQ(Encoded("utf16", Heap(u"A\x20AC")), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(Encoded("utf16", "A", true), std::string("A\0\0\0", 4));
    // Unlike the UTF-8 codec, this one keeps a byte-order mark as the character U+FEFF.
    EXPECT_EQ(Decoded("utf16", std::string("\xFF\xFE"
                                           "A\0",
                                           4)),
              u"\xFEFF"
              "A");
    EXPECT_EQ(Decoded("utf16", std::string("A\0B", 3)), u"A") << "an odd last byte is ignored";
    EXPECT_EQ(Decoded("utf16", std::string("A\0\0\0B\0", 6)), u"A") << "a zero unit ends";
}

TEST(YEncodingAscii, SignExtendsAndDropsAccents)
{
    // An accented letter falls back to its base letter. The euro sign has none and keeps just its
    // low byte, AC.
    EXPECT_EQ(Encoded("ascii", Heap(u"\x00E9")), "e");
    EXPECT_EQ(Encoded("ascii", Heap(u"\x20AC")), "\xAC");
    // The byte is widened as a signed value: 0xE9 is -23, which is U+FFE9 in sixteen bits. Bytes
    // above 0x7F therefore don't decode to Latin-1 letters here.
    EXPECT_EQ(Decoded("ascii", "\xE9"), u"\xFFE9");
    EXPECT_EQ(Decoded("ascii", std::string("ab\0c", 4)), u"ab");
}

TEST(YEncodingCodePages, DecodingAndEncodingSingleBytes)
{
    struct Case
    {
        const char* page;
        uint8_t byte;
        char16_t character;
    };
    const Case cases[] = {
        {"windows-1252", 0x80, u'\x20AC'}, {"ISO-8859-1", 0x80, u'\x20AC'},
        {"windows-1252", 0xE9, u'\x00E9'}, {"ISO-8859-8", 0xAF, u'\x203E'},
        {"KOI8-R", 0xF6, u'\x0416'},       {"IBM850", 0x82, u'\x00E9'},
        {"Apple Roman", 0xDB, u'\x20AC'},  {"IBM874", 0x80, u'\x20AC'},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Decoded(c.page, std::string(1, static_cast<char>(c.byte))),
                  std::u16string(1, c.character))
            << c.page;
        EXPECT_EQ(Encoded(c.page, Heap(std::u16string(1, c.character))),
                  std::string(1, static_cast<char>(c.byte)))
            << c.page;
    }
    // Each entry is a page name and one byte, split at the colon. These bytes have no character in
    // their page and decode to U+FFFD.
    for (const char* undefined : {"windows-1252:\x81", "greek:\xA4", "hp-roman8:\x80"})
    {
        std::string entry = undefined;
        std::string page = entry.substr(0, entry.find(':'));
        EXPECT_EQ(Decoded(page.c_str(), entry.substr(entry.find(':') + 1)), u"\xFFFD") << entry;
    }
    EXPECT_EQ(Encoded("windows-1252", Heap(u"a\x0100"
                                           "b")),
              "ab")
        << "unmappable is dropped";
    // As a signed value 0x80 is -128, which widens to U+FF80, so this is not the euro sign that
    // byte 0x80 stands for in the page.
    EXPECT_EQ(Encoded("windows-1252", YString::FromLiteral("\x80")), "")
        << "a literal byte is U+FF80, which the page lacks";
    EXPECT_EQ(Decoded("windows-1252", std::string("a\0b", 3)), u"a");
    EXPECT_EQ(Encoded("windows-1252", "a", true), std::string("a\0", 2));
}

TEST(YEncodingCodePages, EveryDefinedByteRoundTrips)
{
    for (const YCodePageData& page : YCodePages)
    {
        const YEncoding::Codec& codec = YEncoding::GetCodec(YString::FromLiteral(page.names[0]));
        std::string all;
        // Starts at 1 because a zero byte would end the decoded text at once.
        for (int byte = 1; byte <= 0xFF; ++byte)
            all += static_cast<char>(byte);
        YString text = codec.Decode(Block(all));
        // Every byte has to give exactly one character, defined or not. Stopping here on a
        // mismatch keeps the index byte - 1 below within the text.
        ASSERT_EQ(text.Length(), 255) << page.names[0];
        for (int byte = 1; byte <= 0xFF; ++byte)
        {
            char16_t c = text.CharAt(byte - 1);
            // All undefined bytes of a page share U+FFFD, so they can't be told apart on the way
            // back; the next test covers what they encode to.
            if (c == 0xFFFD)
                continue;
            // This also shows that no two defined bytes of a page share a character, because
            // encoding could return only one of them.
            EXPECT_EQ(BytesOf(codec.Encode(Heap(std::u16string(1, c)), false)),
                      std::string(1, static_cast<char>(byte)))
                << page.names[0] << " byte " << byte;
        }
    }
}

TEST(YEncodingCodePages, ReplacementCharacterEncodesToTheLastUndefinedByteFound)
{
    struct Case
    {
        const char* page;
        const char* bytes;
    };
    // U+FFFD is not dropped like other unmappable characters when the page has undefined bytes: it
    // encodes to one of them. In windows-1252 that is 0x8F, although 0x81 decodes to U+FFFD as
    // well, so a change in how the reverse index picks among equal characters would show here. An
    // empty string means that nothing is written.
    const Case cases[] = {
        {"ISO-8859-3", "\xE3"},   {"ISO-8859-6", "\xBC"},   {"ISO-8859-7", "\xFF"},
        {"ISO-8859-8", "\xD2"},   {"IBM874", "\x99"},       {"windows-1250", "\x88"},
        {"windows-1251", "\x98"}, {"windows-1252", "\x8F"}, {"windows-1253", "\x9C"},
        {"windows-1254", "\x90"}, {"windows-1255", "\xD9"}, {"windows-1257", "\x9A"},
        {"windows-1258", "\x90"}, {"roman8", "\x92"},       {"KOI8-R", ""},
        {"KOI8-U", ""},           {"ISO-8859-2", ""},       {"windows-1256", ""},
        {"Apple Roman", ""},      {"IBM866", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encoded(c.page, Heap(u"\xFFFD")), c.bytes) << c.page;
}

TEST(YEncodingCodePages, KoiRuIsKoiU)
{
    std::string all;
    // Only the upper half is compared. Both names resolve to the page KOI8-U, so the two texts
    // must agree byte for byte.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(Decoded("KOI8-RU", all), Decoded("KOI8-U", all));
}
