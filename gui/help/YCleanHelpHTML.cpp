/*
 * Turns help text into a small, fixed subset of HTML and, separately, encodes a file name for use
 * in a link. The cleaner walks the text once from left to right: each step looks at one position,
 * appends what may stay to the output and gives back the position to go on from. Elements from a
 * fixed table are written in the table's own spelling and kept on a stack, so that their ends come
 * out balanced even when the input's do not. Other tags vanish while the text between them stays,
 * and stray markup characters become character references.
 */
#include "gui/help/YCleanHelpHTML.h"

#include <array>
#include <cstring>
#include <string>

#include "foundation/YMemoryBlock.h"

namespace
{
// An opening tag has to match as a whole, up to its ">", so "<b >" or a span with a further
// attribute is not recognised. Both strings must be lower case, because At lowers only the text.
struct Element
{
    const char* open; // written as given; matched ignoring case
    const char* close;
};

// The index in this table is the "kind" kept in m_open and m_dropped. The order is free, since no
// opening tag here is the beginning of another.
constexpr Element s_elements[] = {
    {"<span class=\"name\">", "</span>"},
    {"<span class=\"shortcut\">", "</span>"},
    {"<span class=\"shortcutnop\">", "</span>"},
    {"<span class=\"control\">", "</span>"},
    {"<span class=\"value\">", "</span>"},
    {"<span class=\"range\">", "</span>"},
    {"<span class=\"reference\">", "</span>"},
    {"<span class=\"symbol\">", "</span>"},
    {"<span class=\"example\">", "</span>"},
    {"<span class=\"cred\">", "</span>"},
    {"<span class=\"cblue\">", "</span>"},
    {"<span class=\"cgreen\">", "</span>"},
    {"<b>", "</b>"},
    {"<i>", "</i>"},
    {"<h1>", "</h1>"},
    {"<h2>", "</h2>"},
};
constexpr int32_t s_elementCount = int32_t(std::size(s_elements));
constexpr char s_lineBreak[] = "<br />";
// Only a beginning, without ">": whatever follows it in the tag is accepted too.
constexpr char s_iconTag[] = "<img icon";

// Deeper nesting than any help text has; past it opening tags and their ends are dropped.
constexpr int32_t s_maximalDepth = 32;

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Whether the piece (lower case) stands at the position, ignoring case unless asked not to.
bool At(const YString& text, int32_t at, const char* piece, bool exact = false)
{
    const int32_t length = int32_t(std::strlen(piece));
    if (at + length > text.Length())
        return false;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = text.CharAt(at + i);
        if ((exact ? c : Lower(c)) != char16_t(piece[i]))
            return false;
    }
    return true;
}

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c, bool hex)
{
    return (c >= u'0' && c <= u'9') ||
           (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
}

// Used both for single UTF-16 units of the text and for the values of numeric references. The
// surrogate range matters for the latter: "&#xD800;" is refused here.
bool IsAllowedCharacter(uint32_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    if (c >= 0x7F && c < 0xA0)
        return false;
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

// The length of the character reference at "at" that HTML reads as the help window does
// (the named ones STML knows, numeric ones of allowed characters), else 0.
int32_t ReferenceLength(const YString& text, int32_t at)
{
    // Entity names are case-sensitive.
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;"})
    {
        if (At(text, at, name, true))
            return int32_t(std::strlen(name));
    }
    if (!At(text, at, "&#"))
        return 0;
    const bool hex = at + 2 < text.Length() && Lower(text.CharAt(at + 2)) == u'x';
    int32_t end = at + (hex ? 3 : 2);
    uint32_t value = 0;
    const int32_t first = end;
    // Eight digits at most keep the value within 32 bits, in hex as well as in decimal. A ninth
    // digit then stands where ";" is expected, so the reference is refused. For "&#x41;" the
    // digits start at 3, the value becomes 65, end stops at 5 and the result is 6.
    while (end < text.Length() && IsDigit(text.CharAt(end), hex) && end - first < 8)
    {
        const char16_t c = Lower(text.CharAt(end));
        value = value * (hex ? 16 : 10) + uint32_t(c <= u'9' ? c - u'0' : c - u'a' + 10);
        ++end;
    }
    if (end == first || end >= text.Length() || text.CharAt(end) != u';' ||
        !IsAllowedCharacter(value))
        return 0;
    return end + 1 - at;
}

class Cleaner
{
public:
    explicit Cleaner(const YString& text) : m_text(text) {}

    // The output and the stack are not reset, so a Cleaner serves for one run only.
    YString Run()
    {
        for (int32_t at = 0; at < m_text.Length();)
            at = Step(at);
        // Whatever the text left open is closed here, innermost first.
        while (m_depth > 0)
            Close();
        return YString::FromWide(m_out.data(), int32_t(m_out.size()));
    }

private:
    // The returned position is always greater than the given one; the loop in Run ends because of
    // that.
    int32_t Step(int32_t at)
    {
        const char16_t c = m_text.CharAt(at);
        if (c == u'<')
            return Tag(at);
        if (c == u'>')
            return Put("&gt;", at + 1);
        if (c == u'&')
        {
            const int32_t length = ReferenceLength(m_text, at);
            // A lone "&" is escaped and only that one character consumed, so "&#0;" comes out as
            // "&amp;#0;".
            if (length == 0)
                return Put("&amp;", at + 1);
            Copy(at, length);
            return at + length;
        }
        // A surrogate pair must be copied as a whole, before the next test, which replaces each
        // unpaired half.
        if (c >= 0xD800 && c < 0xDC00 && at + 1 < m_text.Length() &&
            m_text.CharAt(at + 1) >= 0xDC00 && m_text.CharAt(at + 1) < 0xE000)
        {
            Copy(at, 2);
            return at + 2;
        }
        if (c >= 0xD800 && c < 0xE000)
        {
            m_out.push_back(u'\uFFFD');
            return at + 1;
        }
        if (IsAllowedCharacter(c))
            m_out.push_back(c);
        return at + 1;
    }

    // The first ">" at or after the position, -1 when there is none; positions only grow,
    // so that the text is searched once however many "<" it holds.
    int32_t NextClose(int32_t at)
    {
        // A found position stays the first one until the scan has passed it, and -1 holds for the
        // rest of the text.
        if (m_nextClose == -2 || (m_nextClose >= 0 && m_nextClose < at))
            m_nextClose = m_text.FindChar(u'>', at);
        return m_nextClose;
    }

    int32_t Tag(int32_t at)
    {
        const int32_t end = NextClose(at);
        if (At(m_text, at, s_iconTag))
        {
            // The generator removes it up to its ">" and puts its own picture or word there;
            // what stands inside never reaches the page. A tag that runs to the end is closed
            // here, so that the ends of the open elements that follow it stay.
            const int32_t length = end < 0 ? m_text.Length() - at : end + 1 - at;
            Copy(at, length);
            if (end < 0)
                m_out.push_back(u'>');
            return at + length;
        }
        if (At(m_text, at, s_lineBreak))
            return Put(s_lineBreak, at + int32_t(std::strlen(s_lineBreak)));
        for (int32_t kind = 0; kind < s_elementCount; ++kind)
        {
            const Element& element = s_elements[kind];
            if (At(m_text, at, element.open))
            {
                Open(kind);
                return at + int32_t(std::strlen(element.open));
            }
        }
        for (int32_t kind = 0; kind < s_elementCount; ++kind)
        {
            const Element& element = s_elements[kind];
            if (At(m_text, at, element.close))
            {
                End(kind);
                return at + int32_t(std::strlen(element.close));
            }
        }
        // "a < b" keeps its sign as "&lt;", while "<em>x</em>" leaves just "x". A tag ends at the
        // first ">", even one inside quotes. Without any ">" ahead, the "<" is escaped, as
        // dropping up to the end would lose the remaining text.
        const char16_t next = at + 1 < m_text.Length() ? m_text.CharAt(at + 1) : u' ';
        const bool looksLikeTag = IsLetter(next) || next == u'/' || next == u'!' || next == u'?';
        if (looksLikeTag && end >= 0)
            return end + 1;
        return Put("&lt;", at + 1);
    }

    void Open(int32_t kind)
    {
        // The opening is counted instead of written, so that End can swallow the matching end
        // later.
        if (m_depth == s_maximalDepth)
        {
            ++m_dropped[size_t(kind)];
            return;
        }
        m_open[size_t(m_depth++)] = kind;
        Put(s_elements[kind].open, 0);
    }

    // Ends the innermost open element of the kind (all spans end alike) and those inside it.
    void End(int32_t kind)
    {
        const char* close = s_elements[kind].close;
        // Dropped openings take their ends first; otherwise such an end would close an outer
        // element still on the stack. All kinds with the same end are checked, as "</span>" does
        // not tell which span it belongs to.
        for (int32_t k = 0; k < s_elementCount; ++k)
        {
            if (std::strcmp(s_elements[k].close, close) == 0 && m_dropped[size_t(k)] > 0)
            {
                --m_dropped[size_t(k)];
                return;
            }
        }
        // For "<b><i>x</b>y</i>" the "</b>" finds level 0 and closes the i, then the b. The later
        // "</i>" finds nothing open and is dropped, giving "<b><i>x</i></b>y".
        int32_t level = m_depth - 1;
        while (level >= 0 && std::strcmp(s_elements[m_open[size_t(level)]].close, close) != 0)
            --level;
        if (level < 0)
            return;
        while (m_depth > level)
            Close();
    }

    // Needs m_depth above 0, as it pops before it reads the kind.
    void Close() { Put(s_elements[m_open[size_t(--m_depth)]].close, 0); }

    // Hands "next" back unchanged so that Step and Tag can write and return in one statement; Open
    // and Close ignore it. The piece must be ASCII, since each char is widened by itself.
    int32_t Put(const char* piece, int32_t next)
    {
        for (const char* p = piece; *p != 0; ++p)
            m_out.push_back(char16_t(*p));
        return next;
    }

    void Copy(int32_t at, int32_t length)
    {
        for (int32_t i = 0; i < length; ++i)
            m_out.push_back(m_text.CharAt(at + i));
    }

    // Not a copy: the text has to outlive the Cleaner.
    const YString& m_text;
    std::u16string m_out;
    // Kinds of the open elements, outermost first; only the first m_depth entries count.
    std::array<int32_t, s_maximalDepth> m_open{};
    std::array<int32_t, s_elementCount> m_dropped{};
    int32_t m_depth = 0;
    int32_t m_nextClose = -2; // not searched yet
};
} // namespace

YString YCleanHelpHTML(const YString& text)
{
    return Cleaner(text).Run();
}

// Percent-encodes the UTF-8 bytes, so a character outside ASCII gives several groups: "a b/é"
// becomes "a%20b%2F%C3%A9". Slashes are encoded too, so a name with a path in it turns into a
// single segment.
YString YHtmlFileReference(const YString& fileName)
{
    static constexpr char s_hex[] = "0123456789ABCDEF";
    const YSharedMemoryBlock bytes = fileName.ToUTF8Buffer(false);
    const auto* data = static_cast<const uint8_t*>(bytes.GetData());
    std::u16string out;
    for (int32_t i = 0; i < bytes.GetSize(); ++i)
    {
        const uint8_t b = data[i];
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
        if (plain)
            out.push_back(char16_t(b));
        else
        {
            out.push_back(u'%');
            out.push_back(char16_t(s_hex[b >> 4]));
            out.push_back(char16_t(s_hex[b & 15]));
        }
    }
    return YString::FromWide(out.data(), int32_t(out.size()));
}
