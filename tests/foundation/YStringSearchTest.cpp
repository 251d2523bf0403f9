/*
 * Checks comparison, searching, splitting, sorting and fuzzy name matching of strings, mostly with
 * tables of inputs and expected results. Small helpers turn string lists into standard vectors and
 * comparison results into signs, so that whole results can be compared at once. Sorting and
 * searching are also run against independent references: a naive search and a sorted copy of the
 * input. The random cases use fixed seeds, so a failure repeats on the next run. The sorted
 * lookups need lists already in the order that ignores case and accents, which the tests set up by
 * their order of insertion.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "foundation/YNameMatch.h"
#include "foundation/YNamedRecordList.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringList.h"
#include "tests/foundation/TestStrings.h"

namespace
{
// Reduces a comparison result to -1, 0 or 1, since the tests fix only its sign: 5 gives 1 - 0 = 1,
// and -3 gives 0 - 1 = -1.
int Sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

// Copies the texts out in list order, so that one assertion covers the count, the order and the
// content.
std::vector<std::u16string> Texts(const YStringList& list)
{
    std::vector<std::u16string> out;
    for (const YString& s : list)
        out.push_back(Chars(s));
    return out;
}

YStringList ListOf(std::initializer_list<const char*> texts)
{
    YStringList list;
    for (const char* t : texts)
        list.Add(YString::FromLiteral(t));
    return list;
}

// --- Comparison ------------------------------------------------------------

struct CompareCase
{
    std::u16string a;
    std::u16string b;
    int noCase;   // expected sign ignoring case and accents
    int noAccent; // expected sign ignoring accents only
};

TEST(YStringCompare, FoldsCaseAndAccents)
{
    // The first differing character decides. Ignoring accents only, "Crème" against "CREME"
    // matches at "C", then "r" (0x72) lies above "R" (0x52), which gives 1. "Größe" against
    // "größe" is already decided by "G" below "g", hence -1.
    const CompareCase cases[] = {
        {u"Cr\u00E8me", u"CREME", 0, 1},
        {u"Cr\u00E8me", u"creme", 0, -1},
        {u"Cr\u00E8me", u"Creme", 0, 0},
        {u"Gr\u00F6\u00DFe", u"gr\u00F6\u00DFe", 0, -1},
        {u"Gr\u00F6\u00DFe", u"GROSSE", 1, 1}, // ß has no base letter
        {u"abc", u"abd", -1, -1},
        {u"ab", u"abc", -1, -1}, // the terminator against "c"
        {u"", u"", 0, 0},
        {u"\u00C5ngstr\u00F6m", u"angstrom", 0, -1},
        {u"\u0419", u"\u0418", 0, 0}, // Cyrillic short I has I as its base
        {u"[", u"a", -1, -1},         // "[" lies between "Z" and "a": case folding is ASCII only
        {u"\u00E6", u"ae", 1, 1},     // æ is a letter of its own
    };
    for (const CompareCase& c : cases)
    {
        // Each character is cut to one byte here, which affects only the text shown on failure.
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " / " +
                     std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(Sign(YCompareNoCaseWideWide(c.a.c_str(), c.b.c_str(), YCompareWhole)), c.noCase);
        EXPECT_EQ(Sign(YCompareNoAccentWideWide(c.a.c_str(), c.b.c_str(), YCompareWhole)),
                  c.noAccent);
        // Swapping the arguments must flip the sign; an order without this property could not be
        // used for sorting.
        EXPECT_EQ(Sign(YCompareNoCaseWideWide(c.b.c_str(), c.a.c_str(), YCompareWhole)), -c.noCase);
    }
}

TEST(YStringCompare, AllFormsAgreeOnTheSameText)
{
    // 8-bit and 16-bit forms of the same ASCII texts give the same result.
    const char* texts[] = {"", "a", "A", "abc", "ABD", "Preset", "PRESET", "preset 2", "z", "[x"};
    // Pairs every text with every text, itself included, so equality, prefixes and both argument
    // orders are covered.
    for (const char* a : texts)
    {
        // Widening character by character is exact only because the texts are ASCII; a high byte
        // could be sign-extended.
        std::u16string wa(a, a + std::char_traits<char>::length(a));
        for (const char* b : texts)
        {
            std::u16string wb(b, b + std::char_traits<char>::length(b));
            int noCase = Sign(YCompareNoCaseWideWide(wa.c_str(), wb.c_str(), YCompareWhole));
            EXPECT_EQ(Sign(YCompareNoCaseAnsiAnsi(a, b, YCompareWhole)), noCase);
            EXPECT_EQ(Sign(YCompareNoCaseAnsiWide(a, wb.c_str(), YCompareWhole)), noCase);
            EXPECT_EQ(Sign(YCompareNoCaseWideAnsi(wa.c_str(), b, YCompareWhole)), noCase);
            int noAccent = Sign(YCompareNoAccentWideWide(wa.c_str(), wb.c_str(), YCompareWhole));
            EXPECT_EQ(Sign(YCompareNoAccentAnsiAnsi(a, b, YCompareWhole)), noAccent);
            EXPECT_EQ(Sign(YCompareNoAccentAnsiWide(a, wb.c_str(), YCompareWhole)), noAccent);
            EXPECT_EQ(Sign(YCompareNoAccentWideAnsi(wa.c_str(), b, YCompareWhole)), noAccent);
            // Case-sensitive ASCII order is the order of the C library.
            EXPECT_EQ(noAccent, Sign(std::strcmp(a, b)));
        }
    }
}

TEST(YStringCompare, HighBytesOfLiteralsAreSignExtended)
{
    // The byte 0xE8 reads as U+FFE8, not as è (U+00E8).
    const char text[] = "\xE8";
    // Where char is signed, the byte 0xE8 is -24, and converting it to 16 bits gives 0x10000 - 24
    // = 0xFFE8.
    const char16_t wide[] = {0xFFE8, 0};
    const char16_t accented[] = {0xE8, 0};
    EXPECT_EQ(YCompareNoCaseAnsiWide(text, wide, YCompareWhole), 0);
    EXPECT_NE(YCompareNoCaseAnsiWide(text, accented, YCompareWhole), 0);
}

TEST(YStringCompare, StopsAfterTheCount)
{
    // Three characters match when case is ignored. A count of 4 reaches "X" against "y", and a
    // count of 0 compares nothing, so even unrelated texts are equal.
    EXPECT_EQ(YCompareNoCaseAnsiAnsi("abcX", "ABCy", 3), 0);
    EXPECT_NE(YCompareNoCaseAnsiAnsi("abcX", "ABCy", 4), 0);
    EXPECT_EQ(YCompareNoCaseAnsiAnsi("abc", "xyz", 0), 0);
}

TEST(YStringCompare, CompareNoCaseTakesPositionsInBothForms)
{
    YString literal = "xxPreset";
    YString heap = Heap(u"PRESET");
    // Position 2 skips the "xx". From position 0, as checked below, "x" is compared with "P" and
    // sorts after it.
    EXPECT_EQ(YStringConversion::CompareNoCase(literal, 2, heap, 0, YCompareWhole), 0);
    EXPECT_EQ(YStringConversion::CompareNoCase(heap, 0, literal, 2, YCompareWhole), 0);
    EXPECT_GT(YStringConversion::CompareNoCase(literal, 0, heap, 0, YCompareWhole), 0);
    EXPECT_EQ(YStringConversion::CompareNoCase(Heap(u"Cr\u00C8ME"), 0, "creme", 0, YCompareWhole),
              0);
    // From position 3, "PRESET" continues with "SET".
    EXPECT_EQ(YStringConversion::CompareNoCase(heap, 3, "SET", 0, 3), 0);
    // Positions past the end compare as the empty tail.
    EXPECT_EQ(YStringConversion::CompareNoCase(heap, 50, "", 0, YCompareWhole), 0);
}

// --- Search and replace ----------------------------------------------------

TEST(YStringSearch, FindCharLooksFromTheStartOn)
{
    // The result counts from the beginning of the text, not from the start position: searching
    // "a/b/c" from 2 gives 3. A negative start acts as 0, a start past the end finds nothing, and
    // case matters, so "A" is not found in "abc".
    const struct
    {
        const char* text;
        char16_t c;
        int32_t start;
        int32_t expected;
    } cases[] = {
        {"a/b/c", u'/', 0, 1},  {"a/b/c", u'/', 1, 1},  {"a/b/c", u'/', 2, 3},
        {"a/b/c", u'/', 4, -1}, {"a/b/c", u'/', -5, 1}, {"a/b/c", u'/', 99, -1},
        {"", u'/', 0, -1},      {"abc", u'A', 0, -1},
    };
    for (const auto& c : cases)
    {
        YString literal = YString::FromLiteral(c.text);
        // The same characters in a second string, so that both forms of string have to give the
        // same index.
        YString heap = Heap(Chars(literal));
        EXPECT_EQ(literal.FindChar(c.c, c.start), c.expected) << c.text << " " << c.start;
        EXPECT_EQ(heap.FindChar(c.c, c.start), c.expected) << c.text << " " << c.start;
    }
}

TEST(YStringSearch, FindNoCaseIgnoresAsciiCaseOnly)
{
    YString text = "Hello World";
    EXPECT_EQ(text.FindNoCase("WORLD", 0), 6);
    EXPECT_EQ(text.FindNoCase("WORLD", 6), 6);
    // "World" begins at 6, so a start of 7 has already passed it. The text has 11 characters,
    // which puts the start of 12 in the next check beyond the end.
    EXPECT_EQ(text.FindNoCase("WORLD", 7), -1);
    EXPECT_EQ(text.FindNoCase("WORLD", 12), -1);
    // An empty search text is never found, unlike in the standard library, where it matches at the
    // start position.
    EXPECT_EQ(text.FindNoCase("", 0), -1);
    EXPECT_EQ(text.FindNoCase("hello", -5), 0);
    EXPECT_EQ(text.FindNoCase("Hello World!", 0), -1);
    EXPECT_EQ(text.FindNoCase("d", 0), 10);
    // The "û" is the same character on both sides, so only the ASCII letters need folding.
    EXPECT_EQ(Heap(u"Cr\u00E8me br\u00FBl\u00E9e").FindNoCase(Heap(u"BR\u00FBL"), 0), 6);
    // Accents count in searches.
    EXPECT_EQ(Heap(u"Cr\u00E8me").FindNoCase("creme", 0), -1);
    EXPECT_EQ(YString().FindNoCase("a", 0), -1);
}

TEST(YStringSearch, FindNoCaseMatchesANaiveSearch)
{
    std::mt19937 random(7);
    // With just two letters in two cases, partial and overlapping matches are frequent, and these
    // are what a search most easily gets wrong.
    const char16_t alphabet[] = u"aAbB";
    for (int round = 0; round < 500; ++round)
    {
        std::u16string hay(random() % 12, u'a');
        for (char16_t& c : hay)
            c = alphabet[random() % 4];
        // One to four characters, never none: for an empty needle the standard search would return
        // the start, while FindNoCase returns -1.
        std::u16string needle(random() % 4 + 1, u'a');
        for (char16_t& c : needle)
            c = alphabet[random() % 4];
        auto lower = [](std::u16string s)
        {
            for (char16_t& c : s)
                c = (c >= u'A' && c <= u'Z') ? c + 32 : c;
            return s;
        };
        // Ranges from 0 to 13 while the text has at most 11 characters, so some starts lie past
        // the end.
        int32_t start = static_cast<int32_t>(random() % 14);
        size_t found = start <= static_cast<int32_t>(hay.size())
                           ? lower(hay).find(lower(needle), static_cast<size_t>(start))
                           : std::u16string::npos;
        int32_t expected = found == std::u16string::npos ? -1 : static_cast<int32_t>(found);
        ASSERT_EQ(Heap(hay).FindNoCase(Heap(needle), start), expected);
    }
}

TEST(YStringSearch, ReplaceNoCaseDoesNotSearchTheReplacement)
{
    // Each of the three letters becomes two, giving six. If the search resumed inside the inserted
    // text, it would keep finding new matches there.
    YString text = "aAa";
    EXPECT_EQ(text.ReplaceNoCase("a", "aa"), 3);
    EXPECT_EQ(Chars(text), u"aaaaaa");

    YString path = "C:/Presets/PRESET.xml";
    // Only the matched part is replaced: "Presets" keeps its "s" and becomes "Banks".
    EXPECT_EQ(path.ReplaceNoCase("preset", "Bank"), 2);
    EXPECT_EQ(Chars(path), u"C:/Banks/Bank.xml");

    YString unchanged = "abc";
    EXPECT_EQ(unchanged.ReplaceNoCase("", "x"), 0);
    EXPECT_EQ(unchanged.ReplaceNoCase("d", "x"), 0);
    EXPECT_EQ(Chars(unchanged), u"abc");

    YString removal = "x--y--";
    EXPECT_EQ(removal.ReplaceNoCase("--", ""), 2);
    EXPECT_EQ(Chars(removal), u"xy");
}

TEST(YStringSearch, ReplaceNoCaseLeavesCopiesAlone)
{
    YString text = Heap(u"one two one");
    YString copy(text);
    // The copy is made first, so a replacement written into storage shared by both strings would
    // show up in it.
    text.ReplaceNoCase("ONE", "1");
    EXPECT_EQ(Chars(text), u"1 two 1");
    EXPECT_EQ(Chars(copy), u"one two one");
}

// --- Splitting and joining -------------------------------------------------

struct SplitCase
{
    const char* text;
    const char* separator;
    std::vector<std::u16string> pieces;
};

TEST(YStringSplit, SplitAtACharacter)
{
    // Separators at the beginning yield no pieces, but between pieces each extra one yields an
    // empty piece. In ";;a;;b;" the first two are skipped, then come "a", an empty piece and "b",
    // and the last separator adds nothing.
    const SplitCase cases[] = {
        {";;a;;b;", ";", {u"a", u"", u"b"}},
        {";;;", ";", {}},
        {"", ";", {}},
        {"abc", ";", {u"abc"}},
        {"a;b", ";", {u"a", u"b"}},
        {"Band 1 Gain", " ", {u"Band", u"1", u"Gain"}},
    };
    for (const SplitCase& c : cases)
    {
        YStringList list;
        // Only the first character of the separator is used, so it must not be empty.
        YString::FromLiteral(c.text).Split(static_cast<char16_t>(c.separator[0]), list);
        EXPECT_EQ(Texts(list), c.pieces) << c.text;
    }
}

TEST(YStringSplit, SplitByText)
{
    // Unlike splitting at a character, a separator at the very beginning yields an empty first
    // piece. One at the end still adds nothing, an empty separator leaves the text whole, and the
    // separator matches regardless of ASCII case.
    const SplitCase cases[] = {
        {"--a--b", "--", {u"", u"a", u"b"}},
        {"a--", "--", {u"a"}},
        {"", "--", {}},
        {"a", "", {u"a"}},
        {"oneANDtwoandthree", "and", {u"one", u"two", u"three"}},
        {"a----b", "--", {u"a", u"", u"b"}},
    };
    for (const SplitCase& c : cases)
    {
        YStringList list;
        YString::FromLiteral(c.text).SplitByText(YString::FromLiteral(c.separator), list);
        EXPECT_EQ(Texts(list), c.pieces) << c.text;
    }
}

TEST(YStringSplit, PiecesAreAppendedToWhatTheListHolds)
{
    YStringList list = ListOf({"first"});
    YString("a,b").Split(u',', list);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"first", u"a", u"b"}));
}

TEST(YStringSplit, JoinIsTheInverseOfSplit)
{
    EXPECT_EQ(Chars(YStringList().Join(", ")), u"");
    EXPECT_EQ(Chars(ListOf({"a", "b"}).Join(", ")), u"a, b");
    EXPECT_EQ(Chars(ListOf({"solo"}).Join(", ")), u"solo");
    // The round trip holds for texts without separators at either end. ";;a;;b;" would come back
    // as "a;;b", because Split drops the outer ones.
    for (const char* text : {"a;b", "a;;b", "x", "1;2;3;4"})
    {
        YStringList pieces;
        YString::FromLiteral(text).Split(u';', pieces);
        EXPECT_EQ(Chars(pieces.Join(";")), Chars(YString::FromLiteral(text)));
    }
}

TEST(YStringSplit, JoinWithDash)
{
    // The dash appears only between two non-empty parts, so a missing part leaves no stray
    // separator.
    EXPECT_EQ(Chars(YString::JoinWithDash("Band 1", "Gain")), u"Band 1 - Gain");
    EXPECT_EQ(Chars(YString::JoinWithDash("", "Gain")), u"Gain");
    EXPECT_EQ(Chars(YString::JoinWithDash("Band 1", "")), u"Band 1");
    EXPECT_EQ(Chars(YJoinWithDash("A", "B")), u"A - B");
}

// --- String list -----------------------------------------------------------

TEST(YStringList, RemoveAtReleasesAndShrinks)
{
    YStringList list = ListOf({"a", "b", "c"});
    // Taken before the removal, to show that a string copied from the list keeps its text once its
    // element is gone.
    YString held = list[1];
    list.RemoveAt(1);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"a", u"c"}));
    // The capacity follows the count down, from 3 elements to 2, and reaches 0 with a null item
    // pointer when the last one goes.
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(Chars(held), u"b");
    list.RemoveAt(0, true);
    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Items(), nullptr);
}

TEST(YStringList, RemoveAtOutsideTheListThrows)
{
    YStringList list = ListOf({"a", "b"});
    // The index 2 equals the count, which makes it the first one past the valid range.
    for (int32_t index : {-1, 2, 100})
    {
        try
        {
            list.RemoveAt(index);
            // Reached only when RemoveAt did not throw.
            ADD_FAILURE() << index;
        }
        catch (const YException& e)
        {
            EXPECT_EQ(Chars(e.GetMessage()), u"Index out of range.");
            EXPECT_EQ(e.GetCode(), 0);
        }
    }
    // A refused removal must leave the list as it was.
    EXPECT_EQ(list.Count(), 2);
}

TEST(YStringList, ClearFreesEverything)
{
    YStringList list = ListOf({"a", "b", "c"});
    list.Add(Heap(u"heap"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    // Clearing a list that is already empty must be harmless.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// Compares neighbours only and accepts equal ones. Lists with no or one element count as sorted,
// because the loop does not run.
bool IsSorted(const YStringList& list)
{
    for (int32_t i = 1; i < list.Count(); ++i)
    {
        if (YStringConversion::CompareNoCase(list[i - 1], 0, list[i], 0, YCompareWhole) > 0)
            return false;
    }
    return true;
}

TEST(YStringList, QuickSortOrdersIgnoringCase)
{
    YStringList list = ListOf({"b", "A", "c", "a"});
    // Both bounds are inclusive, so the last one is the count minus 1.
    list.QuickSort(0, list.Count() - 1);
    ASSERT_TRUE(IsSorted(list));
    EXPECT_EQ(Chars(list[2]), u"b");
    EXPECT_EQ(Chars(list[3]), u"c");
    // "A" and "a" compare equal, so the sort may leave them in either order. Sorting the pair by
    // character code makes the expected result definite.
    std::vector<std::u16string> firstTwo{Chars(list[0]), Chars(list[1])};
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::u16string>{u"A", u"a"}));

    // Equal keys throughout test that the partitioning ends and stays inside the range.
    YStringList same = ListOf({"x", "X", "x", "X", "x", "X", "x"});
    same.QuickSort(0, 6);
    EXPECT_EQ(same.Count(), 7);
    for (const YString& s : same)
        EXPECT_EQ(YStringConversion::CompareNoCase(s, 0, "x", 0, YCompareWhole), 0);
}

TEST(YStringList, QuickSortGivesASortedPermutation)
{
    std::mt19937 random(2024);
    const char16_t* pool[] = {u"preset", u"Preset", u"PRESET", u"b\u00E9ta", u"BETA", u"alpha",
                              u"Zeta",   u"zeta 2", u"",       u"\u00C5r",   u"ar",   u"omega"};
    for (int size = 0; size <= 40; ++size)
    {
        YStringList list;
        std::vector<std::u16string> before;
        for (int i = 0; i < size; ++i)
        {
            // The pool mixes names that are equal apart from case or accents, and about a third of
            // the picks get a digit appended, so lists contain both equal and nearly equal keys.
            std::u16string t = pool[random() % 12];
            if (random() % 3 == 0)
                t += static_cast<char16_t>(u'0' + random() % 10);
            list.Add(Heap(t));
            before.push_back(t);
        }
        // For an empty list the last index would be -1, so the sort is skipped.
        if (size > 0)
            list.QuickSort(0, size - 1);
        ASSERT_TRUE(IsSorted(list)) << size;
        std::vector<std::u16string> after = Texts(list);
        // Both copies are sorted by character code and compared, which shows that nothing was lost
        // or doubled. The order check alone would also accept a list filled with copies of one
        // element.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        ASSERT_EQ(after, before) << size;
    }
}

TEST(YStringList, QuickSortOfASubRangeLeavesTheRest)
{
    // "z" and "y" are out of place on purpose: a sort that strayed past positions 1 to 4 would
    // move them.
    YStringList list = ListOf({"z", "d", "c", "b", "a", "y"});
    list.QuickSort(1, 4);
    EXPECT_EQ(Texts(list), (std::vector<std::u16string>{u"z", u"a", u"b", u"c", u"d", u"y"}));
}

TEST(YStringList, FindSortedFindsEveryElementAndNothingElse)
{
    YStringList list = ListOf({"readme.txt"});
    EXPECT_EQ(list.FindSorted(0, 0, "README.TXT"), 0);
    // A last index of -1 describes an empty range, which yields -1 even though the list has a
    // matching element.
    EXPECT_EQ(list.FindSorted(0, -1, "readme.txt"), -1);

    for (int size = 1; size <= 33; ++size)
    {
        YStringList sorted;
        // Even numbers from 1000 to at most 1064 all have four digits, so their text order is
        // their numeric order. The odd numbers searched below fall into the gaps or just past the
        // end, and "0999" falls before the first.
        for (int i = 0; i < size; ++i)
            sorted.Add(YString::FromInteger(1000 + 2 * i));
        for (int i = 0; i < size; ++i)
        {
            ASSERT_EQ(sorted.FindSorted(0, size - 1, YString::FromInteger(1000 + 2 * i)), i);
            ASSERT_EQ(sorted.FindSorted(0, size - 1, YString::FromInteger(1001 + 2 * i)), -1);
        }
        ASSERT_EQ(sorted.FindSorted(0, size - 1, "0999"), -1);
    }
}

// --- Name-sorted record lists ----------------------------------------------

TEST(YNamedRecordList, InsertSortedGoesBeforeEqualNames)
{
    YNameIndexList list;
    EXPECT_EQ(list.InsertSorted({"a", 1}), 0);
    EXPECT_EQ(list.InsertSorted({"B", 2}), 1);
    EXPECT_EQ(list.InsertSorted({"c", 3}), 2);
    // "b" equals "B" when case is ignored and goes before it, so the values now run 1, 4, 2, 3.
    EXPECT_EQ(list.InsertSorted({"b", 4}), 1);
    EXPECT_EQ(list[1].value, 4);
    EXPECT_EQ(list[2].value, 2);
    EXPECT_EQ(list.InsertSorted({"zz", 5}), 4);
    // "À" is compared as "a", so it is placed before the existing "a" at index 0.
    EXPECT_EQ(list.InsertSorted({Heap(u"\u00C0"), 6}), 0);
}

TEST(YNamedRecordList, FindSortedByName)
{
    YNamedTextList texts;
    const char* names[] = {"Gain", "Frequency", "Q", "Band", "Type", "Enabled", "Order"};
    for (const char* name : names)
        texts.InsertSorted({YString::FromLiteral(name),
                            YString::ConcatLiteral("text of ", YString::FromLiteral(name))});
    int32_t last = texts.Count() - 1;
    for (const char* name : names)
    {
        // Upper case makes the searched name differ from the stored one, so an exact comparison
        // would miss most of them.
        int32_t index = texts.FindSorted(0, last, YString::FromLiteral(name).ToUpper());
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(Chars(texts[index].value),
                  Chars(YString::ConcatLiteral("text of ", YString::FromLiteral(name))));
    }
    EXPECT_EQ(texts.FindSorted(0, last, "Gain2"), -1);

    YNameIndexList indices;
    indices.InsertSorted({"Mix", 7});
    // Takes a name here as well, and returns the index 0, not the stored value 7.
    EXPECT_EQ(indices.FindSortedByValue(0, 0, "MIX"), 0);
    // The beginning of a name is not a match.
    EXPECT_EQ(indices.FindSorted(0, 0, "mi"), -1);
}

TEST(YNamedRecordList, InsertAtClipsTheIndexAndSharesTheName)
{
    YNamedValueList list;
    YString name = Heap(u"shared");
    // An index past the end is clipped to the count, here 0, and a negative one to 0. After the
    // three insertions the values run 2, 3, 1.
    EXPECT_EQ(list.InsertAt(5, {name, 1}), 0);
    EXPECT_EQ(list.InsertAt(-3, {"first", 2}), 0);
    EXPECT_EQ(list.InsertAt(1, {"middle", 3}), 1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Capacity(), 4);
    // Equal pointers show that the record uses the same characters as the original string instead
    // of a second buffer.
    EXPECT_EQ(list[2].name.GetWide(), name.GetWide());
    EXPECT_EQ(list[2].value, 1);

    YNameIndexList indices;
    EXPECT_EQ(indices.InsertAt(0, {"x", 1}), 0);
    YNamedTextList texts;
    EXPECT_EQ(texts.InsertAt(9, {"k", name}), 0);
    EXPECT_EQ(texts[0].value.GetWide(), name.GetWide());
}

// --- Name matching ---------------------------------------------------------

TEST(YNameMatch, NormalizeNameWords)
{
    // Characters other than ASCII letters and digits are removed, a number is joined to the word
    // before it, and words left empty are dropped.
    YStringList words = ListOf({"Out-put", "2", ""});
    YNormalizeNameWords(words);
    EXPECT_EQ(Texts(words), (std::vector<std::u16string>{u"Output 2"}));

    YStringList band = ListOf({"Band", "1", "Gain", "(dB)", "3", "4"});
    YNormalizeNameWords(band);
    // Successive numbers all go to the same word: "(dB)" becomes "dB", then takes "3" and "4".
    EXPECT_EQ(Texts(band), (std::vector<std::u16string>{u"Band 1", u"Gain", u"dB 3 4"}));

    // The number has no word before it to join, so it stays on its own.
    YStringList leading = ListOf({"12", "!!", "x"});
    YNormalizeNameWords(leading);
    EXPECT_EQ(Texts(leading), (std::vector<std::u16string>{u"12", u"x"}));
}

struct ScoreCase
{
    std::u16string a;
    std::u16string b;
    int32_t score;
};

TEST(YNameMatch, Scores)
{
    // The best score goes to a first name whose words all appear in a row in the second. Otherwise
    // a single common word gives 1 and a run of two gives 4 + 1, so "A B" and "C D" together give
    // 10. "Band 1" is one word, so against "Band 2 Gain" only "Gain" counts. An empty first name
    // matches a second name with words, but not an empty one.
    const ScoreCase cases[] = {
        {u"Band 1 Gain", u"Band 1 Gain", YNameMatchBest},
        {u"Band 1 Gain", u"Band 2 Gain", 1},
        {u"", u"anything", YNameMatchBest},
        {u"Band 1 Gain", u"Band 1 Gain Extra", YNameMatchBest},
        {u"band 1 GAIN", u"Band 1 Gain", YNameMatchBest},
        // Words keep ASCII letters and digits only: the accented letter goes.
        {u"Cr\u00E8me", u"CRME", YNameMatchBest},
        {u"Cr\u00E8me", u"CREME", 0},
        // More words than the second name has: no longer the best score.
        {u"Band 1 Gain Extra", u"Gain", 1},
        {u"Low Band Gain", u"High Band Gain Q", 4 + 1},
        {u"A B C D E", u"A B X C D", 4 + 1 + 4 + 1},
        {u"Gain", u"", 0},
        {u"", u"", 0},
        {u"Gain", u"!! ??", 0},
        {u"Alpha Beta", u"Gamma", 0},
    };
    for (const ScoreCase& c : cases)
    {
        EXPECT_EQ(YNameMatchScore(Heap(c.a), Heap(c.b)), c.score)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
    }
}

TEST(YNameMatch, LongRepeatedNamesStayBelowTheBestScore)
{
    std::u16string many;
    for (int i = 0; i < 2000; ++i)
        many += u"x ";
    // The "y" has no counterpart in the second name, so however long the common run is, the score
    // must stay below that of a full match.
    EXPECT_EQ(YNameMatchScore(Heap(many + u"y"), Heap(many)), YNameMatchBest - 1);
}
} // namespace
