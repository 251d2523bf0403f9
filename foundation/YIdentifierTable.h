#pragma once

#include <cstdint>

#include "foundation/YString.h"

// The hash of an identifier text over its first prefixLength characters: h = 1,
// k = 5; per character (8-bit characters sign-extended) the accent is dropped and
// A to Z folded to a to z, the low 8 bits taken as a signed byte b, h ^= b * k and
// k + 1. Accents are dropped as the name comparisons drop them, so a text found
// equal to a name always starts its search in that name's chain.
uint32_t YIdentifierHash(const YString& text, int32_t prefixLength);

// Fills the index of an identifier table over count names: chooses the prefix
// length and places every name in one slot, chaining the names of a home slot.
void YBuildIdentifierIndex(const char* const* names, int32_t count, int32_t* heads, int32_t* links,
                           int32_t& prefixLength);

// The number of the name that equals the text (ignoring case and accents), or -1.
int32_t YFindIdentifier(const char* const* names, int32_t count, const int32_t* heads,
                        const int32_t* links, int32_t prefixLength, const YString& text);

// The lookup index of one enumeration's name table: N slots, one per name. A
// name's home slot is its hash modulo N; the chain from a home slot passes through
// every name whose home it is, so a lookup hashes a short prefix and compares with
// the names of one chain. Parsers keep one as a function-local static, built on
// their first non-empty text, exactly once even when threads race for it, and only
// read afterwards.
template <int N> class YIdentifierTable
{
    static_assert(N > 0);

public:
    // names: the first N entries of a constant name array, name i for value i.
    explicit YIdentifierTable(const char* const* names) : m_names(names)
    {
        YBuildIdentifierIndex(m_names, N, m_heads, m_links, m_prefixLength);
    }

    // The value whose name equals the text, or -1.
    int32_t Find(const YString& text) const
    {
        return YFindIdentifier(m_names, N, m_heads, m_links, m_prefixLength, text);
    }

    int32_t GetPrefixLength() const noexcept { return m_prefixLength; }
    // The name number held by a slot, and the next slot of its chain (N ends it).
    int32_t GetSlotName(int32_t slot) const noexcept { return m_heads[slot]; }
    int32_t GetSlotLink(int32_t slot) const noexcept { return m_links[slot]; }

private:
    const char* const* m_names;
    int32_t m_heads[N];
    int32_t m_links[N];
    int32_t m_prefixLength = 1;
};
