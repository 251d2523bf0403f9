#pragma once

#include <cstdint>

#include "foundation/YNameTable.h"
#include "foundation/YString.h"

// The languages and countries that settings and control descriptions name; their
// members are known by name only (YEnumNames), numbered as in the name tables.
struct YLocale
{
    enum Language : int32_t;
    enum Country : int32_t;
};

extern const YNameTable YLanguageNames;
extern const YNameTable YCountryNames;

// The value of the name that equals the text; 0 ("Default") for an empty text or
// one that is no name.
int32_t YParseLanguage(const YString& text);
int32_t YParseCountry(const YString& text);

// clang-format off
template <> struct YEnumNames<YLocale::Language>
    : YEnumNamesOf<YLanguageNames, YParseLanguage, 142> {};
template <> struct YEnumNames<YLocale::Country> : YEnumNamesOf<YCountryNames, YParseCountry, 241> {};
// clang-format on
