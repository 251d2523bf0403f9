/*
 * Checks how YTranslate and YTranslationTable look up a text together with its context, and who
 * owns a table. Some tests query a local table directly; others hand one to Install, after which
 * the free function YTranslate and exception messages use it. The installed table is global state,
 * so the fixture deletes it after each test.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "foundation/YException.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "foundation/YTranslationTable.h"
#include "tests/foundation/TestStrings.h"

namespace
{
class YTranslationTableTest : public testing::Test
{
protected:
    void TearDown() override { YTranslationTable::DeleteInstalled(); }
};

TEST_F(YTranslationTableTest, WithoutATableTextsPassUnchanged)
{
    // Holds only because every test's TearDown removes what it installed.
    ASSERT_EQ(YTranslationTable::Installed(), nullptr);
    YString heap = Heap(u"Schlie\u00DFen");
    for (const YString& context : {YString(), YString("Menu"), Heap(u"x")})
    {
        YString literal = YTranslate("Close", context);
        EXPECT_TRUE(literal.IsLiteral());
        EXPECT_EQ(Chars(literal), u"Close");
        EXPECT_EQ(YTranslate(heap, context).GetWide(), heap.GetWide());
    }
}

TEST_F(YTranslationTableTest, AnInstalledTableTranslatesItsPairs)
{
    auto table = std::make_unique<YTranslationTable>();
    table->Add("Close", "", Heap(u"Schlie\u00DFen"));
    YTranslationTable::Install(std::move(table));

    // Lookup ignores case, so all three spellings reach the one entry.
    for (const char* text : {"Close", "close", "CLOSE"})
        EXPECT_EQ(Chars(YTranslate(YString::FromLiteral(text))), u"Schlie\u00DFen") << text;
    // An entry with an empty context is no fallback for other contexts: the text comes back as it
    // was.
    EXPECT_EQ(Chars(YTranslate("Close", "Menu")), u"Close");
    EXPECT_EQ(Chars(YTranslate("Open")), u"Open");
}

TEST_F(YTranslationTableTest, ContextsTellEqualTextsApart)
{
    YTranslationTable table;
    table.Add("Open", "", "Offnen");
    table.Add("Open", "Door", "Aufmachen");
    // Contexts ignore case too, so this has the same key as the entry above and overwrites
    // "Aufmachen" instead of adding a second one.
    table.Add("Open", "door", "replaced");
    EXPECT_EQ(Chars(table.Translate("open", "")), u"Offnen");
    EXPECT_EQ(Chars(table.Translate("open", "DOOR")), u"replaced");
    EXPECT_EQ(Chars(table.Translate("open", "Window")), u"open");
}

TEST_F(YTranslationTableTest, ManyEntriesAreAllFound)
{
    // Enough entries that every bucket holds several, sorted by text and context.
    YTranslationTable table;
    const int count = 3000;
    for (int i = 0; i < count; ++i)
    {
        YString text = YString::ConcatLiteral("Message ", YString::FromInteger(i));
        table.Add(text, "", YString::ConcatLiteral("T", YString::FromInteger(i)));
        table.Add(text, "ctx", YString::ConcatLiteral("C", YString::FromInteger(i)));
    }
    for (int i = 0; i < count; ++i)
    {
        // The upper-case query for i = 7 must find "T7" without a context and "C7" under "CTX",
        // while the unknown context returns "MESSAGE 7" in the caller's own spelling.
        YString text = YString::ConcatLiteral("MESSAGE ", YString::FromInteger(i));
        ASSERT_EQ(Ascii(table.Translate(text, "")), "T" + std::to_string(i));
        ASSERT_EQ(Ascii(table.Translate(text, "CTX")), "C" + std::to_string(i));
        ASSERT_EQ(Ascii(table.Translate(text, "other")), "MESSAGE " + std::to_string(i));
    }
    // The last number added is 2999, so this one misses.
    EXPECT_EQ(Ascii(table.Translate("Message 3000", "")), "Message 3000");
}

TEST_F(YTranslationTableTest, MessagesThrownThroughTheHookAreTranslated)
{
    auto table = std::make_unique<YTranslationTable>();
    table->Add("Invalid character to be converted to a number.", "", "Kein Ziffernzeichen.");
    YTranslationTable::Install(std::move(table));
    try
    {
        // 'g' is one past the last hex digit, so the call must throw.
        YHexDigitToNumber(u'g');
        ADD_FAILURE();
    }
    catch (const YException& e)
    {
        EXPECT_EQ(Ascii(e.GetMessage()), "Kein Ziffernzeichen.");
    }
    YTranslationTable::DeleteInstalled();
    EXPECT_EQ(YTranslationTable::Installed(), nullptr);
    EXPECT_EQ(Ascii(YTranslate("Invalid character to be converted to a number.")),
              "Invalid character to be converted to a number.");
}

// Reports its own destruction through a reference, so the flag must outlive the object.
struct Witness : YObject
{
    explicit Witness(bool& deleted) : deleted(deleted) {}
    ~Witness() override { deleted = true; }
    bool& deleted;
};

TEST_F(YTranslationTableTest, TheOwnedObjectDiesWithTheTable)
{
    bool deleted = false;
    {
        YTranslationTable table;
        table.SetOwnedObject(std::make_unique<Witness>(deleted));
        EXPECT_FALSE(deleted);
    }
    EXPECT_TRUE(deleted);

    deleted = false;
    auto installed = std::make_unique<YTranslationTable>();
    installed->SetOwnedObject(std::make_unique<Witness>(deleted));
    YTranslationTable::Install(std::move(installed));
    // Installing a second table destroys the first, and its owned object with it.
    YTranslationTable::Install(std::make_unique<YTranslationTable>());
    EXPECT_TRUE(deleted);
}
} // namespace
