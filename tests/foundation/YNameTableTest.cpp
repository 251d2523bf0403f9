/*
 * Checks the lookup from text to number, first through the parsers of the name tables and then
 * directly in YIdentifierTable and its hash. The hash of a short prefix leads to a chain of slots,
 * and the whole text decides, so a prefix alone finds nothing. The parsers differ in how they
 * treat unknown text, and their first use may come from several threads at once.
 */
#include "foundation/YNameTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "foundation/YContent.h"
#include "foundation/YException.h"
#include "foundation/YIdentifierTable.h"
#include "foundation/YLocale.h"
#include "foundation/YThread.h"
#include "tests/foundation/ConcurrencySupport.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"

namespace
{
const NameTableCase s_tables[] = {
    {"language", YLanguageNames, 142, YParseLanguage, "Default", "Nynorsk"},
    {"country", YCountryNames, 241, YParseCountry, "Default", "Zimbabwe"},
    {"thread priority", YThreadPriorityNames, 7, YParseThreadPriority, "Idle", "Critical"},
    {"alignment", YAlignmentNames, 11, YParseAlignment, "center,center", "right,bottom"},
};
} // namespace

TEST(YNameTable, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
}

TEST(YNameTable, EmptyAndUnknownTexts)
{
    // Zimbabwe is the last of 241 countries, hence 240. A trailing space is not trimmed, and the
    // country parser then answers 0 where the alignment parser would throw.
    const ParseCase cases[] = {
        {YParseAlignment, "LEFT,TOP", 5}, {YParseAlignment, "yyy", 3},
        {YParseLanguage, "French", 37},   {YParseCountry, "Zimbabwe", 240},
        {YParseCountry, "Zimbabwe ", 0},
    };
    ExpectParses(cases);
}

TEST(YNameTable, TheAlignmentParserRefusesUnknownNames)
{
    EXPECT_EQ(MessageOf([] { YParseAlignment("top,left"); }),
              u"Invalid YAlignment identifier to parse (top,left).");
}

TEST(YNameTable, AccentedSixteenBitTextsFindThePlainNames)
{
    EXPECT_EQ(YParseCountry(Heap(u"R\x00C9UNION")), 176);
    EXPECT_EQ(YParseLanguage(Heap(u"Volap\x00FCk")), 133);
    // The literal is split because a hex escape takes in all hex digits that follow; unsplit, the
    // A of And would become part of it.
    EXPECT_EQ(YParseCountry(Heap(u"S\x00C3oTom\x00E9"
                                 u"AndPr\x00CDncipe")),
              185);
}

TEST(YIdentifierTable, BuildChoosesThePrefixAndPlacesTheNames)
{
    // Five names whose two-letter prefixes spread best for their cost.
    const char* const names[5] = {"Up and down", "Full range", "Up only", "Down only", "Interval"};
    YIdentifierTable<5> table(names);
    EXPECT_EQ(table.GetPrefixLength(), 2);
    // Both "Up" names and "Interval" meet in slot 2, as their hashes 232 and 152 leave 2 modulo
    // five. The chain runs through slots 2, 1 and 0, and link 5, the table size, ends it.
    const int32_t slotNames[5] = {2, 4, 0, 1, 3};
    const int32_t slotLinks[5] = {5, 0, 1, 5, 5};
    for (int32_t s = 0; s < 5; ++s)
    {
        EXPECT_EQ(table.GetSlotName(s), slotNames[s]) << s;
        EXPECT_EQ(table.GetSlotLink(s), slotLinks[s]) << s;
    }
    EXPECT_EQ(table.Find("up only"), 2);
    EXPECT_EQ(table.Find("UP AND DOWN"), 0);
    EXPECT_EQ(table.Find("Up"), -1) << "a prefix alone is no name";
    EXPECT_EQ(table.Find("Interval "), -1);

    // A table whose names share their whole prefix: every chain still reaches them.
    const char* const same[4] = {"name", "Name", "nAme", "other"};
    YIdentifierTable<4> repeated(same);
    // Three entries match when case is ignored, and the first of them answers.
    EXPECT_EQ(repeated.Find("NAME"), 0);
    EXPECT_EQ(repeated.Find("Other"), 3);

    const char* const empty[1] = {""};
    YIdentifierTable<1> blank(empty);
    // An empty name still leaves a prefix length of 1, not 0.
    EXPECT_EQ(blank.GetPrefixLength(), 1);
}

TEST(YIdentifierTable, HashFoldsCaseAndAccentsOfTheFirstCharacters)
{
    // h = 1 ^ ('a' * 5) ^ ('b' * 6) over two characters.
    EXPECT_EQ(YIdentifierHash("abc", 2), 1u ^ (97u * 5) ^ (98u * 6));
    // The third character lies beyond the length of 2 and has no effect.
    EXPECT_EQ(YIdentifierHash("ABC", 2), YIdentifierHash("abz", 2));
    EXPECT_EQ(YIdentifierHash(Heap(u"\x00C1"
                                   "b"),
                              5),
              YIdentifierHash("ab", 5));
    EXPECT_EQ(YIdentifierHash("", 3), 1u);
    // Bytes from 0x80 count as negative: a literal 0xE9 is -23.
    EXPECT_EQ(YIdentifierHash(YString::FromLiteral("\xE9"), 1),
              1u ^ static_cast<uint32_t>(-23 * 5));
}

TEST(YNameTable, ThreadsRacingForTheFirstParseAllFindTheirNames)
{
    // Hosts restore several instances at once: the first parse of a table may
    // come from many threads together, and every one must see the whole table.
    constexpr int ThreadCount = 8;
    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ready.fetch_add(1);
                // Holds the threads until all eight are running, so that their first parses fall
                // together.
                while (ready.load() < ThreadCount)
                {
                }
                for (int32_t i = 0; i < YCountryNames.count; ++i)
                {
                    // The threads start 31 values apart, at 0, 31 and so on up to 217, and the
                    // modulo still takes each through all 241.
                    int32_t value = (i + t * 31) % YCountryNames.count;
                    if (YParseCountry(YCountryNames.Text(value)) != value)
                        wrong.fetch_add(1);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
