/*
 * Checks that name tables and enumerations turn values into texts and back without loss. A test
 * builds rows of cases and passes them as a span to the matching Expect function, which walks the
 * rows and compares both directions. The checks are non-fatal EXPECTs, so a failing row is
 * reported with its label or text and the rows after it still run.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>

#include "foundation/YNameTable.h"
#include "foundation/YStringConversion.h"
#include "tests/foundation/TestStrings.h"

// The checks every name table and every enumeration named by one passes; each
// library's tests list the tables of that library.

struct NameTableCase
{
    const char* what;
    // Held by reference, so the table must outlive the row.
    const YNameTable& names;
    int32_t parsed; // how many of the names the parser knows
    std::function<int32_t(const YString&)> parse;
    const char* first;
    const char* last;
};

// A text with every other letter's case swapped.
inline YString MixedCase(const YString& text)
{
    std::u16string chars = Chars(text);
    // Steps over indices 0, 2, 4, so "Width" becomes "wiDtH". Only ASCII letters change, by the 32
    // between their cases; other characters stay.
    for (size_t i = 0; i < chars.size(); i += 2)
    {
        char16_t& c = chars[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return Heap(chars);
}

inline void ExpectEveryNameParsesBackInAnyCase(std::span<const NameTableCase> tables)
{
    for (const NameTableCase& t : tables)
    {
        EXPECT_EQ(t.names.Text(0), YString::FromAnsi(t.first)) << t.what;
        EXPECT_EQ(t.names.Text(t.names.count - 1), YString::FromAnsi(t.last)) << t.what;
        EXPECT_EQ(t.names.Text(t.names.count), "") << t.what << ": outside the table";
        EXPECT_EQ(t.names.Text(-1), "") << t.what;
        std::set<std::u16string> distinct;
        // Values from parsed up to the table's count are not parsed back, so a table may hold
        // names its parser does not know.
        for (int32_t value = 0; value < t.parsed; ++value)
        {
            YString name = t.names.Text(value);
            // Lowercased first, so two names that differ only in case count as a repeat and leave
            // the set smaller than parsed.
            distinct.insert(Chars(YStringConversion::ToLower(name)));
            EXPECT_EQ(t.parse(name), value) << t.what << " " << Ascii(name);
            EXPECT_EQ(t.parse(YStringConversion::ToUpper(name)), value) << t.what;
            EXPECT_EQ(t.parse(MixedCase(name)), value) << t.what;
        }
        EXPECT_EQ(static_cast<int32_t>(distinct.size()), t.parsed) << t.what << ": names repeat";
    }
}

// A parser's answer for one text.
struct ParseCase
{
    std::function<int32_t(const YString&)> parse;
    const char* text;
    int32_t value;
};

inline void ExpectParses(std::span<const ParseCase> cases)
{
    for (const ParseCase& c : cases)
        EXPECT_EQ(c.parse(YString::FromAnsi(c.text)), c.value) << c.text;
}

struct EnumCase
{
    const char* what;
    int32_t count;
    YString (*text)(int32_t);
    int32_t (*parse)(const YString&);
    int32_t expectedCount; // the number of members the enumeration has
    const char* last;      // the name of its last member
    int32_t fallback;      // what an empty or unknown text gives
};

template <typename T>
EnumCase EnumRow(const char* what, int32_t count, const char* last, int32_t fallback = 0)
{
    // The caller's count goes to expectedCount, while count comes from the name table. A row made
    // with 3 and "Last" thus fails unless the table has three names and value 2 reads "Last".
    return {what,    YEnumNames<T>::Count, YGetEnumText<T>, YEnumNames<T>::Parse, count, last,
            fallback};
}

inline void ExpectEveryEnumerationReadsItsNamesBack(std::span<const EnumCase> enums)
{
    for (const EnumCase& e : enums)
    {
        EXPECT_EQ(e.count, e.expectedCount) << e.what;
        EXPECT_EQ(e.text(e.count - 1), YString::FromAnsi(e.last)) << e.what;
        for (int32_t value = 0; value < e.count; ++value)
        {
            YString name = e.text(value);
            EXPECT_FALSE(name.IsEmpty()) << e.what << " " << value;
            EXPECT_EQ(e.parse(YStringConversion::ToUpper(name)), value) << e.what << " " << value;
        }
        // A fallback may equal a real member's value, 0 by default.
        EXPECT_EQ(e.parse(""), e.fallback) << e.what;
        EXPECT_EQ(e.parse("no such name at all"), e.fallback) << e.what;
    }
}
