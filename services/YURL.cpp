/*
 * Splits a URL into host, path and port, percent-encodes text, and resolves a reference against a
 * base path. Both encoders run the UTF-8 bytes through one shared template and differ in the test
 * that picks the bytes to escape. The resolver works on UTF-16 characters and encodes nothing, so
 * escapes already in its input stay as they are.
 */
#include "services/YURL.h"

#include <cstring>
#include <string>

#include "foundation/YStringConversion.h"

namespace
{
const char s_hexDigits[] = "0123456789ABCDEF";

std::string UTF8Of(const YString& text)
{
    YSharedMemoryBlock bytes = text.ToUTF8Buffer(false);
    return std::string(static_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(bytes.GetSize()));
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The bytes as text, each escaped as "%XX" where escape says so.
template <typename Escape> YString PercentEncode(const YString& text, Escape escape)
{
    std::string out;
    // Unsigned bytes keep both table indexes within 0 to 15: 0xE9 gives 14 and 9, so "%E9".
    for (unsigned char c : UTF8Of(text))
    {
        if (escape(c))
        {
            out += '%';
            out += s_hexDigits[c >> 4];
            out += s_hexDigits[c & 15];
        }
        else
            out += static_cast<char>(c);
    }
    // Every byte left is ASCII.
    return YString::FromAnsi(out.c_str());
}

// The path with its "." and ".." segments resolved (RFC 3986, 5.2.4).
std::u16string RemoveDotSegments(std::u16string input)
{
    std::u16string output;
    while (!input.empty())
    {
        if (input.rfind(u"../", 0) == 0)
            input.erase(0, 3);
        else if (input.rfind(u"./", 0) == 0)
            input.erase(0, 2);
        else if (input.rfind(u"/./", 0) == 0)
            input.erase(0, 2);
        else if (input == u"/.")
            input = u"/";
        else if (input.rfind(u"/../", 0) == 0 || input == u"/..")
        {
            // Dropping three characters leaves the slash that starts the next segment, and the
            // last segment already output goes too: "/a/b/../c" gets here with output "/a/b" and
            // input "/../c", and ends as "/a/c".
            input = input.size() == 3 ? std::u16string(u"/") : input.substr(3);
            size_t last = output.rfind(u'/');
            output.erase(last == std::u16string::npos ? 0 : last);
        }
        else if (input == u"." || input == u"..")
            input.clear();
        else
        {
            // The search starts at 1 because a slash at 0 belongs to the segment being moved. At
            // least one character goes each time, so the loop ends.
            size_t end = input.find(u'/', 1);
            if (end == std::u16string::npos)
                end = input.size();
            output += input.substr(0, end);
            input.erase(0, end);
        }
    }
    return output;
}

std::u16string CharsOf(const YString& text)
{
    std::u16string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out += text.CharAt(i);
    return out;
}
} // namespace

void YSplitURL(const YString& url, YString& host, YString& path, uint16_t& port)
{
    YString rest = url;
    int32_t scheme = rest.FindNoCase("://", 0);
    if (scheme >= 0)
        rest = rest.Mid(scheme + 3, rest.Length());
    int32_t slash = rest.FindChar(u'/', 0);
    if (slash >= 0)
    {
        host = rest.Mid(0, slash);
        path = rest.Mid(slash, rest.Length());
    }
    else
    {
        host = rest;
        path = "/";
    }
    port = 80;
    int32_t colon = host.FindChar(u':', 0);
    if (colon >= 0)
    {
        // An optional "-" and decimal digits, modulo 65536.
        uint16_t given = static_cast<uint16_t>(
            YStringConversion::StringToInteger(host.Mid(colon + 1, host.Length())) & 0xFFFF);
        // 65536 wraps to 0, so ":65536" leaves port 80, as ":0" does.
        if (given != 0)
            port = given;
        host = host.Mid(0, colon);
    }
}

YString YURLEncode(const YString& text, const char* keep)
{
    return PercentEncode(text,
                         [keep](unsigned char c) {
                             // strchr also finds the zero that ends keep, so a zero byte is tested
                             // first; unescaped, it would cut the text short at c_str().
                             return !IsUnreserved(c) && (c == 0 || std::strchr(keep, c) == nullptr);
                         });
}

YString YURLEscapeControls(const YString& text)
{
    // "%" and the reserved characters pass, so escapes already present are not encoded twice; a
    // space becomes "%20".
    return PercentEncode(text, [](unsigned char c) { return c <= 32 || c >= 0x7F; });
}

YString YURLResolvePath(const YString& basePath, const YString& reference)
{
    std::u16string ref = CharsOf(reference);
    ref = ref.substr(0, ref.find(u'#'));
    size_t queryStart = ref.find(u'?');
    std::u16string query = queryStart == std::u16string::npos ? u"" : ref.substr(queryStart);
    std::u16string refPath = ref.substr(0, queryStart);

    std::u16string base = CharsOf(basePath);
    base = base.substr(0, base.find(u'?'));
    std::u16string path;
    // A reference without a path keeps the base path but brings its own query: "?x=1" against
    // "/a/b?y=2" gives "/a/b?x=1".
    if (refPath.empty())
        path = base;
    else if (refPath[0] == u'/')
        path = RemoveDotSegments(refPath);
    else
    {
        size_t lastSlash = base.rfind(u'/');
        std::u16string directory =
            lastSlash == std::u16string::npos ? u"/" : base.substr(0, lastSlash + 1);
        // "../d?q" against "/a/b/c" joins as "/a/b/../d" and resolves to "/a/d"; the query is
        // added afterwards, so dots in it are left alone.
        path = RemoveDotSegments(directory + refPath);
    }
    if (path.empty() || path[0] != u'/')
        path.insert(0, u"/");
    path += query;
    return YString::FromWide(path.c_str(), static_cast<int32_t>(path.size()));
}
