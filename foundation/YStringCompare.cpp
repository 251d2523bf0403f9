/*
 * Compares zero-terminated texts of 8-bit or 16-bit characters unit by unit, ignoring accents and,
 * on request, ASCII case. One template loop serves the exported combinations of widths: overloads
 * widen each unit, and a compile-time flag decides about case. The YString entry point clamps its
 * positions, then picks the combination that matches the form of each string.
 */
#include "foundation/YStringCompare.h"

#include <algorithm>

#include "foundation/YAccentTable.h"
#include "foundation/YString.h"
#include "foundation/YStringConversion.h"

namespace
{
char16_t Unit(char c)
{
    return YString::Widen(c);
}

char16_t Unit(char16_t c)
{
    return c;
}

// The accent is removed before the case, so an accented capital whose base is A to Z is lowered
// too. The signed result lets the caller subtract two folded units.
template <bool IgnoreCase> int32_t Fold(char16_t c)
{
    // Below the accent table's first letter no look-up is needed (the common case of names).
    if (c >= 0xC0)
        c = YAccentTable::BaseOf(c);
    if (IgnoreCase && c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c + (u'a' - u'A'));
    return c;
}

// "Ab" against "aC" with case ignored: A and a both fold to 97, then 98 - 99 gives -1. A count of
// 0 or less gives 0.
template <bool IgnoreCase, typename A, typename B>
int32_t Compare(const A* a, const B* b, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // Equal units fold alike: only units that differ are looked up.
        const char16_t unitA = Unit(a[i]);
        const char16_t unitB = Unit(b[i]);
        if (unitA == unitB)
        {
            if (unitA == 0)
                return 0;
            continue;
        }
        int32_t x = Fold<IgnoreCase>(unitA);
        int32_t y = Fold<IgnoreCase>(unitB);
        if (x != y)
            return x - y;
        // Different units that both fold to 0 end the comparison as well; going on could read past
        // the terminator of one text.
        if (x == 0)
            return 0;
    }
    return 0;
}
} // namespace

int32_t YCompareNoCaseAnsiAnsi(const char* a, const char* b, int32_t count)
{
    return Compare<true>(a, b, count);
}

int32_t YCompareNoCaseAnsiWide(const char* a, const char16_t* b, int32_t count)
{
    return Compare<true>(a, b, count);
}

int32_t YCompareNoCaseWideAnsi(const char16_t* a, const char* b, int32_t count)
{
    return Compare<true>(a, b, count);
}

int32_t YCompareNoCaseWideWide(const char16_t* a, const char16_t* b, int32_t count)
{
    return Compare<true>(a, b, count);
}

int32_t YCompareNoAccentAnsiAnsi(const char* a, const char* b, int32_t count)
{
    return Compare<false>(a, b, count);
}

int32_t YCompareNoAccentAnsiWide(const char* a, const char16_t* b, int32_t count)
{
    return Compare<false>(a, b, count);
}

int32_t YCompareNoAccentWideAnsi(const char16_t* a, const char* b, int32_t count)
{
    return Compare<false>(a, b, count);
}

int32_t YCompareNoAccentWideWide(const char16_t* a, const char16_t* b, int32_t count)
{
    return Compare<false>(a, b, count);
}

// A position equal to the length points at the terminator: position 9 in a text of 5 becomes 5.
// The count needs no clamping because the loop stops at a zero unit, which also means that heap
// text behind an embedded zero is not compared.
int32_t YStringConversion::CompareNoCase(const YString& a, int32_t positionA, const YString& b,
                                         int32_t positionB, int32_t count)
{
    // Positions past the end compare as the empty tail.
    positionA = std::clamp(positionA, 0, a.Length());
    positionB = std::clamp(positionB, 0, b.Length());
    if (a.IsLiteral())
    {
        return b.IsLiteral() ? YCompareNoCaseAnsiAnsi(a.GetLiteral() + positionA,
                                                      b.GetLiteral() + positionB, count)
                             : YCompareNoCaseAnsiWide(a.GetLiteral() + positionA,
                                                      b.GetWide() + positionB, count);
    }
    return b.IsLiteral()
               ? YCompareNoCaseWideAnsi(a.GetWide() + positionA, b.GetLiteral() + positionB, count)
               : YCompareNoCaseWideWide(a.GetWide() + positionA, b.GetWide() + positionB, count);
}
