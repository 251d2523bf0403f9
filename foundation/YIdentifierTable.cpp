/*
 * Builds and searches a compact hash index over a fixed array of names, with exactly as many slots
 * as names. The builder chooses how many leading characters to hash, then fills heads (slot to
 * name number) and links (slot to next slot, with count as the end mark). A search recomputes the
 * home slot, so it must get the same names, count and prefix length that the index was built with.
 */
#include "foundation/YIdentifierTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/YAccentTable.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"

uint32_t YIdentifierHash(const YString& text, int32_t prefixLength)
{
    // The growing factor k makes position matter, so "ab" and "ba" differ. For "a" alone, 97 * 5 =
    // 485 and 1 ^ 485 = 484; an empty text stays at 1.
    uint32_t h = 1;
    int32_t k = 5;
    int32_t n = std::min(text.Length(), prefixLength);
    for (int32_t i = 0; i < n; ++i)
    {
        char16_t c = YAccentTable::BaseOf(text.CharAt(i));
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        int32_t b = static_cast<int8_t>(c & 0xFF);
        h ^= static_cast<uint32_t>(b * k);
        ++k;
    }
    return h;
}

namespace
{
int32_t HomeSlot(const YString& name, int32_t prefixLength, int32_t count)
{
    return static_cast<int32_t>(YIdentifierHash(name, prefixLength) % static_cast<uint32_t>(count));
}
} // namespace

void YBuildIdentifierIndex(const char* const* names, int32_t count, int32_t* heads, int32_t* links,
                           int32_t& prefixLength)
{
    std::vector<YString> texts;
    int32_t longest = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        texts.push_back(YString::FromLiteral(names[i]));
        longest = std::max(longest, texts.back().Length());
    }

    // The prefix length: a longer prefix must pay for itself in fewer collisions,
    // and the first one that leaves at most two names per home slot is taken.
    int32_t best = std::numeric_limits<int32_t>::max();
    // Stays 1 when all names are empty and the loop never runs.
    int32_t chosen = 1;
    std::vector<int32_t> perSlot(static_cast<size_t>(count));
    for (int32_t length = 1; length <= longest; ++length)
    {
        std::fill(perSlot.begin(), perSlot.end(), 0);
        for (const YString& text : texts)
            ++perSlot[static_cast<size_t>(HomeSlot(text, length, count))];
        int32_t maxCount = 0;
        int32_t extra = 0;
        for (int32_t slotCount : perSlot)
        {
            maxCount = std::max(maxCount, slotCount);
            extra += std::max(slotCount - 1, 0);
        }
        // Slots holding 2, 2, 1, 0 and 0 names give extra 2, maxCount 2 and cost 4.
        int32_t cost = extra * maxCount;
        if (length + cost < best)
        {
            best = cost + length / 4;
            chosen = length;
            if (maxCount <= 2)
                break;
        }
    }
    prefixLength = chosen;

    // First pass: each name takes its home slot if it is still free; second pass:
    // the others take the lowest free slots, linked in right after their home.
    std::vector<bool> waiting(static_cast<size_t>(count), false);
    std::vector<bool> taken(static_cast<size_t>(count), false);
    // The value count is no valid slot, so it ends a chain.
    for (int32_t s = 0; s < count; ++s)
        links[s] = count;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t home = HomeSlot(texts[static_cast<size_t>(i)], chosen, count);
        if (taken[static_cast<size_t>(home)])
            waiting[static_cast<size_t>(i)] = true;
        else
        {
            taken[static_cast<size_t>(home)] = true;
            heads[home] = i;
        }
    }
    int32_t cursor = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!waiting[static_cast<size_t>(i)])
            continue;
        // Cannot run past the end: free slots and waiting names are equal in number.
        while (taken[static_cast<size_t>(cursor)])
            ++cursor;
        int32_t home = HomeSlot(texts[static_cast<size_t>(i)], chosen, count);
        taken[static_cast<size_t>(cursor)] = true;
        heads[cursor] = i;
        links[cursor] = links[home];
        links[home] = cursor;
        ++cursor;
    }
}

int32_t YFindIdentifier(const char* const* names, int32_t count, const int32_t* heads,
                        const int32_t* links, int32_t prefixLength, const YString& text)
{
    // All slots are filled, so heads[s] is valid even for a text whose hash is no name's home;
    // such a search merely walks the rest of another chain.
    for (int32_t s = HomeSlot(text, prefixLength, count); s != count; s = links[s])
    {
        if (YStringConversion::CompareNoCase(text, 0, YString::FromLiteral(names[heads[s]]), 0,
                                             YCompareWhole) == 0)
            return heads[s];
    }
    return -1;
}
