#include "foundation/YCharFilter.h"

namespace YCharFilter
{
const AlphaStrictFilter AlphaStrictFilter::Instance;

bool AlphaStrictFilter::IsAllowed(char16_t c) const
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
} // namespace YCharFilter
