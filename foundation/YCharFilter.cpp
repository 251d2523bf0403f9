#include "foundation/YCharFilter.h"

namespace YCharFilter
{
const AllFilter AllFilter::Instance;
const FloatFilter FloatFilter::Instance;
const IntegerFilter IntegerFilter::Instance;
const AlphaStrictFilter AlphaStrictFilter::Instance;

bool FloatFilter::IsAllowed(char16_t c) const
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

bool IntegerFilter::IsAllowed(char16_t c) const
{
    return (c >= u'0' && c <= u'9') || c == u'-';
}

bool AlphaStrictFilter::IsAllowed(char16_t c) const
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
} // namespace YCharFilter
