/*
 * Exercises the string class through its public calls and compares the results with plain
 * std::u16string values. A YString is either a literal, pointing at 8-bit text it does not own, or
 * a heap string, whose 16-bit characters lie in a block shared by its copies. Heap builds the
 * second form and Chars reads both as 16-bit characters, so one expectation can serve either.
 * Tests of the two forms come first, then sharing and copy on write, block sizes, editing and
 * queries, and last the memory blocks that hand a string's bytes to other code.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "foundation/YCharFilter.h"
#include "foundation/YString.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Several tests compare addresses with this pointer, so their strings must be built from this
// constant and not from a second "banana", which the compiler need not place at the same address.
const char* const Banana = "banana";

TEST(YStringForms, LiteralRefersToTheTextWithoutCopying)
{
    YString s = YString::FromLiteral(Banana);
    EXPECT_TRUE(s.IsLiteral());
    EXPECT_EQ(s.GetLiteral(), Banana);
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(s.BlockSize(), 0);

    YString copy(s);
    EXPECT_TRUE(copy.IsLiteral());
    EXPECT_EQ(copy.GetLiteral(), Banana);

    YString implicitLiteral = "abc";
    EXPECT_TRUE(implicitLiteral.IsLiteral());
    EXPECT_EQ(implicitLiteral.Length(), 3);
}

TEST(YStringForms, NullAndEmptyGiveTheEmptyLiteral)
{
    YString empty;
    EXPECT_TRUE(empty.IsLiteral());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.GetLiteral()[0], 0);
    // FromAnsi and FromWide otherwise build heap strings; null is the case that yields a literal.
    // The strings in the braces live until the loop ends.
    for (const YString& s : {YString::FromLiteral(nullptr), YString::FromAnsi(nullptr),
                             YString::FromWide(nullptr), YString::Empty()})
    {
        EXPECT_TRUE(s.IsLiteral());
        EXPECT_EQ(s.Length(), 0);
        EXPECT_EQ(s.GetLiteral(), empty.GetLiteral()) << "the one static empty text";
    }
}

TEST(YStringForms, BytesAbove127AreSignExtended)
{
    // C3 is -61 as a signed byte and widening keeps the sign, hence 0xFFC3 and not 0x00C3. The
    // bytes are not decoded as UTF-8, where C3 A9 would be one character. Both forms must widen
    // alike, or equal texts would compare unequal.
    YString literal = YString::FromLiteral("a\xC3\xA9\x7F");
    EXPECT_EQ(Chars(literal), (std::u16string{u'a', 0xFFC3, 0xFFA9, 0x7F}));
    YString heap = YString::FromAnsi("a\xC3\xA9\x7F");
    EXPECT_FALSE(heap.IsLiteral());
    EXPECT_EQ(Chars(heap), Chars(literal));
    EXPECT_EQ(heap, literal);
}

TEST(YStringForms, FromCharAndFromWide)
{
    // A zero character ends the text at once, so the length is 0, yet the string has the heap
    // form: being empty does not imply being a literal.
    YString zero = YString::FromChar(0);
    EXPECT_FALSE(zero.IsLiteral());
    EXPECT_EQ(zero.Length(), 0);
    EXPECT_EQ(Chars(YString::FromChar(0x20AC)), u"\u20AC");
    YString wide = YString::FromWide(u"Cr\u00E8me");
    EXPECT_FALSE(wide.IsLiteral());
    EXPECT_EQ(Chars(wide), u"Cr\u00E8me");
    EXPECT_EQ(wide.GetWide()[wide.Length()], 0) << "terminated";
}

TEST(YStringForms, FromPrintfWidensTheFormattedBytes)
{
    YString s = YString::FromPrintf("%s-%d-%c", "ab", 42, '\xE9');
    EXPECT_FALSE(s.IsLiteral());
    EXPECT_EQ(Chars(s), (std::u16string{u'a', u'b', u'-', u'4', u'2', u'-', 0xFFE9}));
    // Of 10000 characters 8191 remain, one short of 8192, which leaves room for a terminator.
    // Longer output is cut without an error.
    std::string huge(10000, 'x');
    EXPECT_EQ(YString::FromPrintf("%s", huge.c_str()).Length(), 8191) << "the buffer is capped";
}

TEST(YStringSharing, CopiesShareUntilOneChanges)
{
    YString original = Heap(u"shared");
    YString copy(original);
    EXPECT_EQ(copy.GetWide(), original.GetWide()) << "a copy shares the block";

    // Two strings hold the block here, so the append must first move copy to a block of its own;
    // writing in place would change original too.
    copy.AppendAnsi("!");
    EXPECT_EQ(Chars(original), u"shared");
    EXPECT_EQ(Chars(copy), u"shared!");
    EXPECT_NE(copy.GetWide(), original.GetWide());

    YString second(original);
    original.Delete(0, 1);
    EXPECT_EQ(Chars(original), u"hared");
    EXPECT_EQ(Chars(second), u"shared") << "the copy keeps its text when the source changes";
}

TEST(YStringSharing, AppendingToALiteralLeavesTheLiteralUntouched)
{
    // The append has to widen the text into a new block, because a literal's bytes are not the
    // string's to write.
    static const char text[] = "Knob";
    YString s = YString::FromLiteral(text);
    s.AppendAnsi(" 1");
    EXPECT_FALSE(s.IsLiteral());
    EXPECT_EQ(Chars(s), u"Knob 1");
    EXPECT_STREQ(text, "Knob");
}

TEST(YStringSharing, AssignmentAndSelfOperations)
{
    YString s = Heap(u"abc");
    const char16_t* block = s.GetWide();
    const YString& same = s; // named apart, so the self-assignment reads as meant
    s = same;
    EXPECT_EQ(s.GetWide(), block) << "self-assignment changes nothing";
    EXPECT_EQ(Chars(s), u"abc");

    // Argument and target are one object, so the source characters must stay readable while the
    // target grows.
    s.Append(s);
    EXPECT_EQ(Chars(s), u"abcabc") << "appending a string to itself";
    // "abcabc" goes in after the first character: a + abcabc + bcabc. The result holds an a at 0,
    // 1, 4 and 9, hence the 4 replacements below; those brought in by the replacement are not
    // counted.
    s.Insert(1, s);
    EXPECT_EQ(Chars(s), u"aabcabcbcabc");
    EXPECT_EQ(s.ReplaceChar(u'a', s), 4);

    YString t = Heap(u"xyz");
    t.AssignLiteral("lit");
    EXPECT_TRUE(t.IsLiteral());
    EXPECT_EQ(t, "lit");
    t.Clear();
    EXPECT_TRUE(t.IsLiteral());
    EXPECT_EQ(t.Length(), 0);
}

TEST(YStringSharing, MovedFromStringIsEmptyLiteral)
{
    YString s = Heap(u"moving");
    // The address is noted before the move to show that the block changes hands without a copy.
    const char16_t* block = s.GetWide();
    YString t(std::move(s));
    EXPECT_EQ(t.GetWide(), block);
    EXPECT_TRUE(s.IsLiteral()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(s.Length(), 0);
}

// Copies of one string released on several threads at once must count the block
// exactly: a lost update frees it twice or never (the sanitizer build catches both).
TEST(YStringSharing, CopiesOnManyThreads)
{
    // The threads use this string by reference, so it must outlive them; the joins below ensure
    // that. They never change it and contend only for the count of its block.
    YString shared = Heap(u"shared between threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&shared]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    // Each pass takes two references, one by construction and one by assignment,
                    // and gives both back: 320000 of each over the 8 threads.
                    YString copy(shared);
                    YString other;
                    other = copy;
                    if (i % 1000 == 0)
                        other.AppendAnsi("x"); // copy on write, never into the shared block
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Chars(shared), u"shared between threads");
}

// A length in characters without the terminator, and the block size in bytes expected for it.
struct BlockSizeCase
{
    int32_t length;
    int32_t blockSize;
};

TEST(YStringBlocks, SizeIsTheSmallestPowerOfTwoForTextAndHeader)
{
    // The sizes fit 2 * (length + 1) + 8 bytes, that is the characters, the terminator and a
    // header of 8, rounded up to a power of two. Length 11 needs exactly 32; length 12 needs 34
    // and takes 64. Neighbouring lengths stand on both sides of such steps, so an error of one
    // character shows.
    const BlockSizeCase cases[] = {{0, 16},  {3, 16},   {4, 32},   {11, 32},  {12, 64},
                                   {27, 64}, {28, 128}, {59, 128}, {60, 256}, {1000, 2048}};
    for (const BlockSizeCase& c : cases)
    {
        YString s = Heap(std::u16string(static_cast<size_t>(c.length), u'x'));
        EXPECT_EQ(s.BlockSize(), c.blockSize) << "length " << c.length;
    }
}

TEST(YStringBlocks, AppendingGrowsOnlyWhenTheBlockIsFull)
{
    YString s = Heap(u"abcd");
    EXPECT_EQ(s.BlockSize(), 32);
    // Eleven characters need 2 * 12 + 8 = 32 bytes and just fill the block, so this append must
    // not grow it, while the twelfth character must.
    s.AppendAnsi("efghijk");
    EXPECT_EQ(s.Length(), 11);
    EXPECT_EQ(s.BlockSize(), 32);
    s.AppendAnsi("l");
    EXPECT_EQ(s.BlockSize(), 64);
    EXPECT_EQ(Chars(s), u"abcdefghijkl");
}

TEST(YStringBlocks, AppendNewLineAddsCharacterTenAsAppendingItsTextWould)
{
    YString s = Heap(u"abcdefghij");
    // With a second holder, the first AppendNewLine has to copy the block before it writes.
    YString shared(s);
    s.AppendNewLine();
    EXPECT_EQ(Chars(s), u"abcdefghij\n");
    EXPECT_EQ(s.BlockSize(), 32);
    EXPECT_EQ(Chars(shared), u"abcdefghij");
    // Starts with eleven characters and gets the twelfth through AppendAnsi, so both strings reach
    // the same text and size by different calls.
    YString reference = Heap(u"abcdefghij\n");
    reference.AppendAnsi("\n");
    s.AppendNewLine();
    EXPECT_EQ(Chars(s), Chars(reference));
    EXPECT_EQ(s.BlockSize(), reference.BlockSize());
    EXPECT_EQ(s.BlockSize(), 64);
}

TEST(YStringBlocks, ReserveOfASharedTextKeepsWhatFits)
{
    YString source = Heap(u"abcdef");
    YString s(source);
    // The number includes the terminator: 4 leaves room for three characters, and 3 below for two.
    // The shared block stays with source, which keeps its six.
    s.Reserve(4);
    EXPECT_EQ(Chars(s), u"abc");
    EXPECT_EQ(Chars(source), u"abcdef");
    YString literal = "abcdef";
    literal.Reserve(3);
    EXPECT_EQ(Chars(literal), u"ab");
}

struct MidCase
{
    const char* text;
    int32_t start, count;
    const char16_t* expected;
};

TEST(YStringEditing, Mid)
{
    // A count past the end is clipped. A start outside the text gives an empty result, and a
    // negative one is not moved to 0: -1 with count 2 gives "" and not "a".
    const MidCase cases[] = {
        {"abc", 1, 100, u"bc"}, {"abc", 5, 10, u""}, {"abc", -1, 2, u""},
        {"abc", 0, 0, u""},     {"abc", 1, 1, u"b"}, {"abc", 0, 2, u"ab"},
    };
    for (const MidCase& c : cases)
    {
        for (const YString& s : {YString::FromLiteral(c.text), YString::FromAnsi(c.text)})
            EXPECT_EQ(Chars(s.Mid(c.start, c.count)), c.expected) << c.text << " " << c.start;
    }
    YString literal = YString::FromLiteral(Banana);
    YString whole = literal.Mid(0, 6);
    EXPECT_TRUE(whole.IsLiteral()) << "the whole literal stays a literal";
    EXPECT_EQ(whole.GetLiteral(), Banana);
    EXPECT_TRUE(literal.Mid(6, 10).IsLiteral()) << "nothing left gives the empty literal";
    // "an" has no terminator of its own inside "banana", so it cannot be handed out as a literal
    // and needs a block.
    EXPECT_FALSE(literal.Mid(1, 2).IsLiteral());
}

struct DeleteCase
{
    int32_t start, count;
    const char16_t* expected;
};

TEST(YStringEditing, Delete)
{
    // Ranges behave as in Mid: a count past the end is clipped, while a start outside the text or
    // a count of 0 changes nothing.
    const DeleteCase cases[] = {{1, 100, u"a"}, {-1, 2, u"abc"}, {3, 1, u"abc"},
                                {0, 0, u"abc"}, {1, 1, u"ac"},   {0, 3, u""}};
    for (const DeleteCase& c : cases)
    {
        YString s = "abc";
        s.Delete(c.start, c.count);
        EXPECT_EQ(Chars(s), c.expected) << c.start << ", " << c.count;
    }
}

TEST(YStringEditing, InsertClipsThePosition)
{
    YString s = "ac";
    s.Insert(1, "b");
    EXPECT_EQ(Chars(s), u"abc");
    // Unlike Mid and Delete, Insert moves an outside position to the nearer end: -5 acts as 0, and
    // 100 as the length, which is 4 by then.
    s.Insert(-5, "<");
    s.Insert(100, ">");
    EXPECT_EQ(Chars(s), u"<abc>");
}

struct TrimCase
{
    const char16_t* text;
    const char16_t* both;
    const char16_t* left;
};

TEST(YStringEditing, TrimRemovesControlsAndSpaces)
{
    // Inner spaces stay, and a text of spaces alone becomes empty. U+00A0, the no-break space,
    // does not count as a space here.
    const TrimCase cases[] = {
        {u"  \t x y \r\n", u"x y", u"x y \r\n"},
        {u"   ", u"", u""},
        {u"", u"", u""},
        {u"abc", u"abc", u"abc"},
        {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
    };
    for (const TrimCase& c : cases)
    {
        YString both = Heap(c.text);
        both.Trim();
        EXPECT_EQ(Chars(both), c.both);
        YString left = Heap(c.text);
        left.TrimLeft();
        EXPECT_EQ(Chars(left), c.left);
    }
    YString literal = "x";
    literal.Trim();
    EXPECT_FALSE(literal.IsLiteral()) << "trimming makes the buffer own even without a change";
}

TEST(YStringEditing, ReplaceCharNeverSearchesTheReplacement)
{
    YString path = "a/b";
    // The scan continues behind the inserted text. If it looked at that text again, replacing / by
    // // would never end.
    EXPECT_EQ(path.ReplaceChar(u'/', "//"), 1);
    EXPECT_EQ(Chars(path), u"a//b");

    YString many = "/x//";
    EXPECT_EQ(many.ReplaceChar(u'/', "\\"), 3);
    EXPECT_EQ(Chars(many), u"\\x\\\\");

    YString none = "abc";
    EXPECT_EQ(none.ReplaceChar(u'z', "y"), 0);
    YString removed = "a-b-c";
    // An empty replacement removes the character, and each removal counts.
    EXPECT_EQ(removed.ReplaceChar(u'-', ""), 2);
    EXPECT_EQ(Chars(removed), u"abc");
}

TEST(YStringEditing, FilterKeepsAllowedCharacters)
{
    YString s = Heap(u"Out-put 2\u00E9_x");
    s.Filter(YCharFilter::AlphaStrictFilter::Instance);
    EXPECT_EQ(Chars(s), u"Output2x");
}

TEST(YStringEditing, ConcatLeavesItsInputs)
{
    YString a = "Band ";
    YString b = Heap(u"1");
    EXPECT_EQ(Chars(YString::Concat(a, b)), u"Band 1");
    EXPECT_EQ(Chars(YString::ConcatLiteral("Gain ", b)), u"Gain 1");
    EXPECT_EQ(Chars(a), u"Band ");
    EXPECT_TRUE(a.IsLiteral());
}

TEST(YStringEditing, ToUpperChangesOnlyAsciiLetters)
{
    // The characters ` and { stand directly before a and after z in ASCII, so a range check wrong
    // by one would change them.
    YString s = Heap(u"abz AZ \u00E9\u00FF{`");
    YString upper = s.ToUpper();
    EXPECT_EQ(Chars(upper), u"ABZ AZ \u00E9\u00FF{`");
    EXPECT_EQ(Chars(s), u"abz AZ \u00E9\u00FF{`");
    EXPECT_FALSE(YString("ABC").ToUpper().IsLiteral()) << "the copy's buffer is its own";
}

// The backward search starts at position and includes it.
struct FindLastCase
{
    const char* text;
    char16_t c;
    int32_t position;
    int32_t expected;
};

TEST(YStringQueries, FindLastChar)
{
    // From 3 the n at index 2 is found, not the one at 4. Position 100 is brought back to the last
    // index, and a negative one finds nothing.
    const FindLastCase cases[] = {{"banana", u'a', 100, 5}, {"banana", u'a', 0, -1},
                                  {"banana", u'b', 0, 0},   {"banana", u'n', 3, 2},
                                  {"banana", u'a', -1, -1}, {"", u'a', 5, -1},
                                  {"", u'a', 0, -1},        {"banana", u'x', 5, -1}};
    for (const FindLastCase& c : cases)
    {
        for (const YString& s : {YString::FromLiteral(c.text), YString::FromAnsi(c.text)})
            EXPECT_EQ(s.FindLastChar(c.c, c.position), c.expected) << c.text << " " << c.position;
    }
}

// The hash written out from its definition, independently of the class.
uint32_t ReferenceHash(const std::u16string& s)
{
    // One character's share: an ASCII capital is folded, then the low byte is taken as signed and
    // shifted by its index modulo 32. E9 becomes FFFFFFE9 before the shift, so such a byte also
    // sets the high bits.
    auto term = [&](size_t i)
    {
        char16_t c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c - 'A' + 'a');
        int32_t byte = static_cast<signed char>(static_cast<unsigned char>(c & 0xFF));
        return static_cast<uint32_t>(byte) << (i % 32);
    };
    uint32_t h = 0;
    // Below 16 characters every index counts. From there on every fourth does, at most 8 of them:
    // 20 characters give samples at 0, 4, 8, 12 and 16, and 40 characters give eight, the last at
    // 28.
    if (s.size() < 16)
        for (size_t i = 0; i < s.size(); ++i)
            h ^= term(i);
    else
        for (size_t k = 0; k < std::min<size_t>(s.size() / 4, 8); ++k)
            h ^= term(4 * k);
    return h;
}

TEST(YStringQueries, HashNoCase)
{
    EXPECT_EQ(YString("Knob").HashNoCase(), Heap(u"KNOB").HashNoCase());
    EXPECT_EQ(YString().HashNoCase(), 0u);

    std::u16string a(20, u'q'), b = a;
    b[1] = u'z';
    EXPECT_EQ(Heap(a).HashNoCase(), Heap(b).HashNoCase()) << "index 1 is not sampled";
    b = a;
    b[4] = u'z';
    EXPECT_NE(Heap(a).HashNoCase(), Heap(b).HashNoCase());

    std::u16string c(40, u'q'), d = c;
    // A shift by 28 keeps only the low four bits, 1 for q (hex 71) and A for z (hex 7A), so even
    // the last sample tells them apart.
    d[28] = u'z';
    EXPECT_NE(Heap(c).HashNoCase(), Heap(d).HashNoCase());

    for (const std::u16string& text :
         {std::u16string(u"Parameter"), std::u16string(u"\u00E9t\u00E9 \u0100"),
          std::u16string(u"A rather long name of 33 letters"), std::u16string(u"\xFF\x80")})
        EXPECT_EQ(Heap(text).HashNoCase(), ReferenceHash(text));
    EXPECT_EQ(YString::FromLiteral("\xE9t\xE9").HashNoCase(), Heap(u"\xE9t\xE9").HashNoCase())
        << "a literal byte and the character of the same low byte hash alike";
}

TEST(YStringQueries, EqualityComparesCharacters)
{
    EXPECT_EQ(YString("abc"), Heap(u"abc"));
    EXPECT_NE(YString("abc"), Heap(u"abd"));
    EXPECT_NE(YString("abc"), YString("ab"));
    EXPECT_NE(YString("ABC"), YString("abc"));
    EXPECT_EQ(Heap(u"\u00E9"), Heap(u"\u00E9"));
}

TEST(YStringBuffers, AsciiBufferFoldsAccentsOfHeapText)
{
    YSharedMemoryBlock creme = Heap(u"Cr\u00E8me").ToAsciiBuffer(true);
    ASSERT_EQ(creme.GetSize(), 6);
    EXPECT_STREQ(static_cast<const char*>(creme.GetData()), "Creme");

    // Characters the folding does not cover keep their low byte, so U+20AC becomes AC. No
    // terminator was asked for, so the bytes are compared singly and not as a C string.
    YSharedMemoryBlock notInTable = Heap(u"\u20AC\u00D8\u00BF").ToAsciiBuffer(false);
    ASSERT_EQ(notInTable.GetSize(), 3);
    const auto* bytes = static_cast<const unsigned char*>(notInTable.GetData());
    EXPECT_EQ(bytes[0], 0xAC);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[2], 0xBF);
}

TEST(YStringBuffers, AsciiBufferBorrowsALiteral)
{
    // A literal is 8-bit already, so the buffer points at its text and the argument only decides
    // whether the terminator counts in the size.
    YString s = YString::FromLiteral(Banana);
    YSharedMemoryBlock buffer = s.ToAsciiBuffer(true);
    EXPECT_EQ(buffer.GetData(), Banana);
    EXPECT_EQ(buffer.GetSize(), 7);
    EXPECT_TRUE(buffer.GetBlock()->IsBorrowed());
    EXPECT_EQ(s.ToAsciiBuffer(false).GetSize(), 6);
}

TEST(YStringBuffers, WideBufferOfALiteralIsAnOwnedWidenedCopy)
{
    YSharedMemoryBlock buffer = YString::FromLiteral("a\xE9").ToWideBuffer(true);
    ASSERT_EQ(buffer.GetSize(), 6);
    EXPECT_FALSE(buffer.GetBlock()->IsBorrowed());
    const auto* chars = static_cast<const char16_t*>(buffer.GetData());
    EXPECT_EQ(chars[0], u'a');
    EXPECT_EQ(chars[1], 0xFFE9);
    EXPECT_EQ(chars[2], 0);
}

// The buffer borrows the heap string's characters and keeps a reference on its
// block: it stays valid after the string changes or is destroyed.
TEST(YStringBuffers, WideBufferOfAHeapStringCannotDangle)
{
    YSharedMemoryBlock buffer;
    {
        YString s = Heap(u"path/name");
        buffer = s.ToWideBuffer(true);
        EXPECT_EQ(buffer.GetData(), s.GetWide()) << "no copy";
        EXPECT_EQ(buffer.GetSize(), 20);
        EXPECT_EQ(s.ToWideBuffer(false).GetSize(), 18);
        // The buffer's reference makes the block shared, so the replacement happens in a copy and
        // the text behind the buffer stays.
        s.ReplaceChar(u'/', "\\");
        EXPECT_EQ(Chars(s), u"path\\name");
    }
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(buffer.GetData())), u"path/name");

    YSharedMemoryBlock copy(buffer);
    buffer.Release();
    EXPECT_TRUE(buffer.IsNull());
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(copy.GetData())), u"path/name");
}

TEST(YSharedMemoryBlock, HandlesCountTheirBlock)
{
    YSharedMemoryBlock a = YSharedMemoryBlock::Allocate(4);
    std::memcpy(a.GetData(), "abc", 4);
    YSharedMemoryBlock b = a;
    EXPECT_EQ(b.GetData(), a.GetData());
    a = YSharedMemoryBlock();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_STREQ(static_cast<const char*>(b.GetData()), "abc");
    // b is the only holder by now, so a self-assignment that released before it took the new
    // reference would free the block.
    const YSharedMemoryBlock& sameBlock = b;
    b = sameBlock;
    EXPECT_EQ(b.GetSize(), 4);
    YSharedMemoryBlock empty;
    empty.Release(); // a null handle is ignored
    EXPECT_TRUE(empty.IsNull());
}
} // namespace
