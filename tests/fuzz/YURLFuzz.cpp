// Web addresses as servers send them back (a redirect's Location, a configured server) and
// texts the client escapes: a split address is its host, port and path again; an encoded or
// escaped text holds only what may stand in a request and decodes to the text's UTF-8; a
// resolved path is absolute, free of dot segments and fragments, and resolves to itself.

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/YString.h"
#include "services/YURL.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
std::u16string CharsOf(const YString& text)
{
    std::u16string chars;
    for (int32_t i = 0; i < text.Length(); ++i)
        chars += text.CharAt(i);
    return chars;
}

std::string UTF8Of(const YString& text)
{
    YSharedMemoryBlock bytes = text.ToUTF8Buffer(false);
    return std::string(static_cast<const char*>(bytes.GetData()),
                       static_cast<size_t>(bytes.GetSize()));
}

int DigitOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The bytes an escaped text stands for, checking that it holds only printable ASCII,
// escapes of two upper-case digits, and, outside escapes, only what allowed accepts.
template <typename Allowed> std::string Decoded(const YString& escaped, Allowed allowed)
{
    const std::u16string chars = CharsOf(escaped);
    std::string bytes;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        const char16_t c = chars[i];
        Y_FUZZ_CHECK(c > 32 && c < 127);
        if (c == u'%' && i + 2 < chars.size() && DigitOf(chars[i + 1]) >= 0 &&
            DigitOf(chars[i + 2]) >= 0)
        {
            bytes += static_cast<char>(DigitOf(chars[i + 1]) * 16 + DigitOf(chars[i + 2]));
            i += 2;
            continue;
        }
        Y_FUZZ_CHECK_TEXT(allowed(static_cast<unsigned char>(c)), YFuzzShow(escaped).c_str());
        bytes += static_cast<char>(c);
    }
    return bytes;
}

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || std::strchr("-._~", c) != nullptr;
}

bool HasDotSegment(const std::u16string& path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos)
            end = path.size();
        const std::u16string segment = path.substr(start, end - start);
        if (segment == u"." || segment == u"..")
            return true;
        start = end + 1;
    }
    return false;
}

void CheckSplit(const YString& url)
{
    YString host, path;
    uint16_t port = 0;
    YSplitURL(url, host, path, port);
    const std::u16string h = CharsOf(host), p = CharsOf(path), u = CharsOf(url);
    Y_FUZZ_CHECK(h.find(u'/') == std::u16string::npos && h.find(u':') == std::u16string::npos);
    Y_FUZZ_CHECK(!p.empty() && p[0] == u'/');
    Y_FUZZ_CHECK(port != 0);
    // Host and path stand in the address in that order, the path at its end or as "/".
    Y_FUZZ_CHECK(u.find(h) != std::u16string::npos);
    Y_FUZZ_CHECK(p == u"/" ||
                 (u.size() >= p.size() && u.compare(u.size() - p.size(), p.size(), p) == 0));
}

void CheckResolved(const YString& base, const YString& reference)
{
    const YString resolved = YURLResolvePath(base, reference);
    const std::u16string r = CharsOf(resolved);
    Y_FUZZ_CHECK(!r.empty() && r[0] == u'/');
    Y_FUZZ_CHECK(r.find(u'#') == std::u16string::npos);
    const std::u16string path = r.substr(0, r.find(u'?'));
    Y_FUZZ_CHECK_TEXT(!HasDotSegment(path), YFuzzShow(resolved).c_str());
    // An absolute path without dot segments leads to itself from anywhere.
    Y_FUZZ_CHECK(CharsOf(YURLResolvePath(base, resolved)) == r);
    Y_FUZZ_CHECK(CharsOf(YURLResolvePath(YString("/"), resolved)) == r);
    // The query of the reference, or the base path's own path for a bare query.
    const std::u16string ref = CharsOf(reference).substr(0, CharsOf(reference).find(u'#'));
    const size_t query = ref.find(u'?');
    if (query != std::u16string::npos)
        Y_FUZZ_CHECK(
            r.size() >= ref.size() - query &&
            r.compare(r.size() - (ref.size() - query), ref.size() - query, ref.substr(query)) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t choice = input.TakeByte();
    if (input.Size() > 16384)
        return 0;
    // The rest as one or two texts: the base and the reference split at the first U+0001.
    const YString text = input.RestAsText((choice & 1) != 0);
    const std::u16string chars = CharsOf(text);
    const size_t split = chars.find(u'\x01');
    const std::u16string first = chars.substr(0, split);
    const std::u16string second = split == std::u16string::npos ? u"" : chars.substr(split + 1);
    // The client's own path, as it makes one from an address, is the base.
    const YString base = YURLResolvePath(
        YString("/"), YString::FromWide(first.c_str(), static_cast<int32_t>(first.size())));
    const YString reference =
        YString::FromWide(second.c_str(), static_cast<int32_t>(second.size()));

    CheckSplit(text);
    CheckResolved(base, split == std::u16string::npos ? text : reference);

    const char* keeps[] = {"", "/", "@", "/?=&"};
    const char* keep = keeps[(choice >> 1) & 3];
    const std::string utf8 = UTF8Of(text);
    Y_FUZZ_CHECK(Decoded(YURLEncode(text, keep), [keep](unsigned char c)
                         { return IsUnreserved(c) || (*keep != 0 && std::strchr(keep, c)); }) ==
                 utf8);
    // Escaping controls keeps "%" as it is, so a decoded text is only as long or shorter.
    const YString escaped = YURLEscapeControls(text);
    Decoded(escaped, [](unsigned char c) { return c > 32 && c < 127; });
    Y_FUZZ_CHECK(size_t(escaped.Length()) >= utf8.size());
    return 0;
}
