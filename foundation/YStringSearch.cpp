// Searching, replacing, splitting and joining of YString.
#include <algorithm>

#include "foundation/YString.h"
#include "foundation/YStringConversion.h"
#include "foundation/YStringList.h"

namespace
{
// Has to fold exactly the characters that YStringConversion::ToLower folds, because FindNoCase
// compares its result with a needle lowered there.
char16_t LowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}
} // namespace

int32_t YString::FindChar(char16_t c, int32_t start) const
{
    for (int32_t i = std::max(start, 0); i < m_length; ++i)
    {
        if (CharAt(i) == c)
            return i;
    }
    return -1;
}

int32_t YString::FindNoCase(const YString& needle, int32_t start) const
{
    start = std::max(start, 0);
    int32_t m = needle.Length();
    // An empty needle is never found, which also keeps ReplaceNoCase and SplitByText from looping
    // without moving forward.
    if (start > m_length || m == 0)
        return -1;
    // One lowered copy of the needle; the text is folded as it is read.
    const YString lowered = YStringConversion::ToLower(needle);
    const char16_t* wanted = lowered.GetWide();
    // A needle longer than the text makes the bound negative, so the loop does not run and the
    // answer is -1.
    for (int32_t i = start; i <= m_length - m; ++i)
    {
        int32_t k = 0;
        while (k < m && LowerAscii(CharAt(i + k)) == wanted[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

int32_t YString::ReplaceNoCase(const YString& needle, const YString& replacement)
{
    // One pass into a new string: replacing in place would move the rest of the text at
    // every match.
    int32_t i = FindNoCase(needle, 0);
    if (i < 0)
        return 0;
    YString result;
    int32_t count = 0;
    int32_t copied = 0;
    while (i >= 0)
    {
        result.Append(Mid(copied, i - copied));
        result.Append(replacement);
        // The search resumes behind the match in the old text, so inserted replacements are never
        // searched: "aaa" with "aa" replaced by "b" gives "ba".
        copied = i + needle.Length();
        ++count;
        i = FindNoCase(needle, copied);
    }
    result.Append(Mid(copied, m_length - copied));
    *this = std::move(result);
    return count;
}

// Separators in front are skipped, but later neighbours enclose an empty piece and one at the end
// adds none: ",,a,,b," gives "a", "" and "b". The pieces are added to what the target already
// holds.
void YString::Split(char16_t separator, YStringList& target) const
{
    int32_t start = 0;
    while (start < m_length && CharAt(start) == separator)
        ++start;
    while (start < m_length)
    {
        int32_t i = start;
        while (i < m_length && CharAt(i) != separator)
            ++i;
        target.Add(Mid(start, i - start));
        start = i + 1;
    }
}

// Unlike Split, a separator at the very start gives an empty first piece. The separator is matched
// ignoring ASCII case, and an empty one leaves the whole text as one piece.
void YString::SplitByText(const YString& separator, YStringList& target) const
{
    int32_t p = 0;
    while (p < m_length)
    {
        int32_t i = FindNoCase(separator, p);
        if (i < 0)
        {
            target.Add(Mid(p, m_length - p));
            return;
        }
        target.Add(Mid(p, i - p));
        p = i + separator.Length();
    }
}

YString YString::JoinWithDash(const YString& a, const YString& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    YString joined(a);
    joined.AppendAnsi(" - ");
    joined.Append(b);
    return joined;
}

YString YJoinWithDash(const YString& a, const YString& b)
{
    return YString::JoinWithDash(a, b);
}
