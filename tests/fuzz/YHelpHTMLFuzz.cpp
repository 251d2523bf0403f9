// Help texts on their way into the HTML manual (from layouts and translations): after the
// STML conversion and the cleaning, the text holds no markup but the kept elements, each
// closed in order and never deeper than the bound; every "&" starts a reference; no control
// character or broken surrogate is left outside the icon tags (which the generator
// removes); and cleaning the result again changes nothing.
//
// The first byte chooses: bit 0 the rest read as pairs of bytes (units beyond 255).

#include <cstdint>
#include <string>
#include <vector>

#include "gui/help/YCleanHelpHTML.h"
#include "gui/help/YConvertSTMLToHTML.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
// The tags a cleaned text may hold, written as the cleaner writes them.
const char* const s_opening[] = {"<span class=\"name\">",
                                 "<span class=\"shortcut\">",
                                 "<span class=\"shortcutnop\">",
                                 "<span class=\"control\">",
                                 "<span class=\"value\">",
                                 "<span class=\"range\">",
                                 "<span class=\"reference\">",
                                 "<span class=\"symbol\">",
                                 "<span class=\"example\">",
                                 "<span class=\"cred\">",
                                 "<span class=\"cblue\">",
                                 "<span class=\"cgreen\">",
                                 "<b>",
                                 "<i>",
                                 "<h1>",
                                 "<h2>"};
const char* const s_closing[] = {"</span>", "</b>", "</i>", "</h1>", "</h2>"};
const char* const s_references[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&#"};

bool At(const std::u16string& text, size_t at, const char* piece, bool anyCase = false)
{
    for (size_t i = 0; piece[i] != 0; ++i)
    {
        if (at + i >= text.size())
            return false;
        char16_t c = text[at + i];
        if (anyCase && c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != char16_t(piece[i]))
            return false;
    }
    return true;
}

// The element name of a kept tag ("span", "b"...): what stands between "<" or "</" and the
// first blank or ">".
std::string NameOf(const char* tag)
{
    std::string name;
    for (const char* p = tag + (tag[1] == '/' ? 2 : 1); *p != ' ' && *p != '>'; ++p)
        name += *p;
    return name;
}

void Check(const YString& cleaned)
{
    const std::u16string text = Chars(cleaned);
    const std::string shown = YFuzzShow(cleaned);
    std::vector<std::string> open;
    for (size_t at = 0; at < text.size();)
    {
        const char16_t c = text[at];
        if (c == u'<')
        {
            if (At(text, at, "<img icon", true))
            {
                const size_t end = text.find(u'>', at);
                Y_FUZZ_CHECK_TEXT(end != std::u16string::npos, shown.c_str());
                at = end + 1;
                continue;
            }
            if (At(text, at, "<br />"))
            {
                at += 6;
                continue;
            }
            bool known = false;
            for (const char* tag : s_opening)
                if (!known && At(text, at, tag))
                {
                    open.push_back(NameOf(tag));
                    Y_FUZZ_CHECK_TEXT(open.size() <= 32, shown.c_str());
                    at += std::string(tag).size();
                    known = true;
                }
            for (const char* tag : s_closing)
                if (!known && At(text, at, tag))
                {
                    Y_FUZZ_CHECK_TEXT(!open.empty() && open.back() == NameOf(tag), shown.c_str());
                    open.pop_back();
                    at += std::string(tag).size();
                    known = true;
                }
            Y_FUZZ_CHECK_TEXT(known, shown.c_str());
            continue;
        }
        if (c == u'&')
        {
            bool reference = false;
            for (const char* start : s_references)
                reference = reference || At(text, at, start);
            Y_FUZZ_CHECK_TEXT(reference, shown.c_str());
        }
        Y_FUZZ_CHECK_TEXT(c != u'>', shown.c_str());
        Y_FUZZ_CHECK_TEXT(c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r', shown.c_str());
        if (c >= 0xD800 && c < 0xDC00)
        {
            Y_FUZZ_CHECK_TEXT(at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                                  text[at + 1] < 0xE000,
                              shown.c_str());
            at += 2;
            continue;
        }
        Y_FUZZ_CHECK_TEXT(c < 0xDC00 || c >= 0xE000, shown.c_str());
        ++at;
    }
    Y_FUZZ_CHECK_TEXT(open.empty(), shown.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t options = input.TakeByte();
    YString text = input.RestAsText((options & 1) != 0);
    YConvertSTMLToHTML(text);
    const YString cleaned = YCleanHelpHTML(text);
    Check(cleaned);
    Y_FUZZ_CHECK_TEXT(YCleanHelpHTML(cleaned) == cleaned, YFuzzShow(cleaned).c_str());
    return 0;
}
