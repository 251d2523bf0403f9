/*
 * Defines the shared instances and the character tests of the filters, built from ASCII range
 * checks and a few literal characters.
 */
#include "foundation/YCharFilter.h"

namespace YCharFilter
{
const AllFilter AllFilter::Instance;
const FloatFilter FloatFilter::Instance;
const IntegerFilter IntegerFilter::Instance;
const AlphaStrictFilter AlphaStrictFilter::Instance;
const LettersFilter LettersFilter::Instance;
const AlphaFilter AlphaFilter::Instance;
const IntegerHexaFilter IntegerHexaFilter::Instance;

namespace
{
// Fixed ranges make the answer independent of the locale; an accented letter such as U+00E9 fails
// both.
bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

bool FloatFilter::IsAllowed(char16_t c) const
{
    // Each character is judged alone, so a text like "1-2.3" passes character by character.
    return IsDigit(c) || c == u'-' || c == u'.';
}

bool IntegerFilter::IsAllowed(char16_t c) const
{
    return IsDigit(c) || c == u'-';
}

bool AlphaStrictFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c) || IsDigit(c);
}

bool LettersFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c);
}

bool AlphaFilter::IsAllowed(char16_t c) const
{
    return IsLetter(c) || IsDigit(c) || c == u'-' || c == u'.' || c == u' ';
}

bool IntegerHexaFilter::IsAllowed(char16_t c) const
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace YCharFilter
