#pragma once

#include <cstdint>

#include "foundation/YString.h"

// The entities of settings documents: each pair is a character and the name of
// the entity that stands for it (&amp; for the ampersand). The writer escapes
// through a lookup built once per document; the parser decodes with the pairs
// alone.
class YXMLEntityTable
{
public:
    struct Pair
    {
        char character;
        const char* name;
    };

    // For every character code below 256: whether it is replaced, and by what.
    struct Lookup
    {
        bool flags[256] = {};
        YString replacements[256];
    };

    YXMLEntityTable(const Pair* pairs, int32_t count) noexcept : m_count(count), m_pairs(pairs) {}
    YXMLEntityTable(const YXMLEntityTable&) = delete;
    YXMLEntityTable& operator=(const YXMLEntityTable&) = delete;
    ~YXMLEntityTable() { Clear(); }

    // The entities of settings documents: amp, lt, gt, apos, quot, and #10, #9
    // and #13 for the line feed, the tab and the carriage return, which a
    // conforming reader would otherwise turn into blanks inside attribute
    // values. The table holds no lookup: users that escape make their own table
    // over these pairs.
    static const YXMLEntityTable& Settings();
    static constexpr int32_t SettingsPairCount = 8;
    static const Pair SettingsPairs[SettingsPairCount];

    // (Re)builds the lookup: every pair's character is replaced by "&" + name +
    // ";". Control characters that XML 1.0 cannot carry (below 32 other than
    // tab, line feed and carriage return) are replaced by nothing.
    void Build();
    void Clear() noexcept;

    // The text with every character of the lookup replaced, and the
    // non-characters U+FFFE and U+FFFF and unpaired surrogates dropped. Without
    // a lookup, builds one for the call.
    YString Escape(const YString& text) const;
    // Replaces each reference by its character: "&" followed by the name of a
    // pair (exactly) and ";", and the character references "&#N;" and "&#xH;" of
    // the code points XML allows. Anything else stays as literal text. Scanning
    // goes on after the reference, so a produced ampersand is not decoded again.
    YString Decode(const YString& text) const;

    static YString EscapeWithLookup(const Lookup& lookup, const YString& text);

private:
    int32_t m_count;
    const Pair* m_pairs;
    Lookup* m_lookup = nullptr;
};
