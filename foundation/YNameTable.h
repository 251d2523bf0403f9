#pragma once

#include <cstdint>
#include <iterator>

#include "foundation/YIdentifierTable.h"
#include "foundation/YString.h"

// The names under which the enumerations of settings files, styles, XML control
// descriptions and configuration files are stored (part of those file formats),
// and the parsers that read them back. A name table holds the name of value i at
// position i; parsers compare ignoring case and accents. Each table lives beside
// the enumeration it names.
struct YNameTable
{
    const char* const* names;
    int32_t count;

    template <int N> static constexpr YNameTable Of(const char* const (&names)[N]) noexcept
    {
        return {names, N};
    }

    // The name of the value as a literal text; the empty text outside the table.
    YString Text(int32_t value) const noexcept
    {
        return value >= 0 && value < count ? YString::FromLiteral(names[value]) : YString();
    }
};

// The value of the name equal to a non-empty text among the first Count names,
// or -1. Each name array has its own lookup table, built on the first call.
template <const auto& Names, int Count = static_cast<int>(std::size(Names))>
int32_t YLookupName(const YString& text)
{
    static const YIdentifierTable<Count> table(Names);
    return table.Find(text);
}

// The value of the name that equals the text; the fallback for an empty text or
// one that is no name.
template <const auto& Names, int Count = static_cast<int>(std::size(Names))>
int32_t YParseName(const YString& text, int32_t fallback = 0)
{
    if (text.IsEmpty())
        return fallback;
    int32_t value = YLookupName<Names, Count>(text);
    return value < 0 ? fallback : value;
}

// Throws the message, with the text for {0}.
[[noreturn]] void YThrowUnknownName(const char* message, const YString& text);

// As YParseName, but a text that is no name throws the message (the text for {0});
// an empty text gives empty.
template <const auto& Names>
int32_t YParseNameOrThrow(const YString& text, const char* message, int32_t empty = 0)
{
    if (text.IsEmpty())
        return empty;
    int32_t value = YLookupName<Names>(text);
    if (value < 0)
        YThrowUnknownName(message, text);
    return value;
}

// The names of an enumeration: Count members, numbered 0 to Count - 1; Text gives
// a member's name (the empty text outside the name table), Parse the member of a
// name, or the enumeration's fallback member. Specialised beside each enumeration
// that is shown and stored by name.
template <typename T> struct YEnumNames;

template <const YNameTable& Table, int32_t (*Parser)(const YString&), int32_t N> struct YEnumNamesOf
{
    static constexpr int32_t Count = N;
    static YString Text(int32_t value) noexcept { return Table.Text(value); }
    static int32_t Parse(const YString& text) { return Parser(text); }
};

// The stored name of a member.
template <typename T> YString YGetEnumText(int32_t value)
{
    return YEnumNames<T>::Text(value);
}
