#include "foundation/YAccentTable.h"

#include <algorithm>

char16_t YAccentTable::BaseOf(char16_t c) noexcept
{
    // The table starts at U+00C0: everything below costs one test.
    if (c < 0xC0)
        return c;
    const YAccentPair* end = Pairs + Count;
    const YAccentPair* found = std::lower_bound(
        Pairs, end, c, [](const YAccentPair& pair, char16_t key) { return pair.accented < key; });
    return found != end && found->accented == c ? found->base : c;
}
