/*
 * Checks the help cleaner and the file reference maker against tables of input and expected
 * output. Each row is widened to a YString, run through the function and compared as a whole
 * string, so a stray or missing character fails it. The rows share no state, so they can be added
 * or reordered freely.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/help/YCleanHelpHTML.h"
#include "tests/foundation/TestStrings.h"

namespace
{
YString Wide(const std::u16string& text)
{
    // The length is passed explicitly because one row holds a NUL character in mid-text. It counts
    // UTF-16 units, so U+1D11E counts as two.
    return YString::FromWide(text.data(), int32_t(text.size()));
}

std::u16string Repeated(const std::u16string& piece, int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(YCleanHelpHTML, KeepsItsElementsInOrderAndTurnsTheRestIntoText)
{
    // At most 32 elements stay open: of 40 nested <b>, 8 are dropped along with 8 of the ends, so
    // the y lands outside them all. An icon tag ends at its first angle, even inside quotes, which
    // leaves the quote and an escaped angle as text.
    const struct
    {
        const char* what;
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {"plain text", u"Nothing to do.", u"Nothing to do."},
        {"kept elements", u"<span class=\"name\">N</span> <B>b</B><i>i</i><br /><h2>H</h2>",
         u"<span class=\"name\">N</span> <b>b</b><i>i</i><br /><h2>H</h2>"},
        {"icon tags stay whole", u"a <img icon=left x=\"<b>\"> b <img icon",
         u"a <img icon=left x=\"<b>\"&gt; b <img icon>"},
        {"an icon tag to the end keeps the ends after it", u"<b>x <img icon=left",
         u"<b>x <img icon=left></b>"},
        {"unknown tags go", u"<script>x</script><b onclick=y>z</b><a href=q>w</a>", u"xzw"},
        {"declarations and comments go", u"<!DOCTYPE x><?pi ?>a<!-- b", u"a&lt;!-- b"},
        {"a lone angle", u"a < b > c <", u"a &lt; b &gt; c &lt;"},
        {"references",
         u"&amp;&lt;&gt;&quot; &#65;&#X42; &apos; &nbsp; & &#0; &#xD800; &# &AMP; &Lt;",
         u"&amp;&lt;&gt;&quot; &#65;&#X42; &amp;apos; &amp;nbsp; &amp; &amp;#0; &amp;#xD800; "
         u"&amp;# &amp;AMP; &amp;Lt;"},
        {"open elements end at the end", u"<b><span class=\"value\">x",
         u"<b><span class=\"value\">x</span></b>"},
        {"an end closes what is inside it", u"<b><i>x</b>y</i>", u"<b><i>x</i></b>y"},
        {"an end with nothing open goes", u"</span></b>x</h1>", u"x"},
        {"controls and broken pairs",
         u"a" + std::u16string(1, u'\0') + u"\u0001\t\n\r\u007F\u0085b\xDC00\xD800\U0001D11E\uFFFF",
         u"a\t\n\rb\uFFFD\uFFFD\U0001D11E"},
        {"too deep", Repeated(u"<b>", 40) + u"x" + Repeated(u"</b>", 40) + u"y",
         Repeated(u"<b>", 32) + u"x" + Repeated(u"</b>", 32) + u"y"},
        {"too deep, ends beyond the drops", Repeated(u"<i>", 33) + u"x" + Repeated(u"</i>", 34),
         Repeated(u"<i>", 32) + u"x" + Repeated(u"</i>", 32)},
    };
    for (const auto& c : cases)
    {
        // Names the row in a failure, since the loop carries on after one.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Chars(YCleanHelpHTML(Wide(c.in))), c.out);
    }
}

TEST(YCleanHelpHTML, FileReferencesEscapeAllButThePlainCharacters)
{
    // Escapes are per UTF-8 byte: U+00E4 gives two, U+20AC three, and the surrogate pair of
    // U+1D11E four. A slash is escaped too.
    const struct
    {
        std::u16string name;
        const char* reference;
    } cases[] = {
        {u"Owner_knob-1.2~x.png", "Owner_knob-1.2~x.png"},
        {u"a b#c?d%e\"f<g>&'.png", "a%20b%23c%3Fd%25e%22f%3Cg%3E%26%27.png"},
        {u"\u00E4\u20AC\U0001D11E", "%C3%A4%E2%82%AC%F0%9D%84%9E"},
        {u"a/b", "a%2Fb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ascii(YHtmlFileReference(Wide(c.name))), c.reference);
}
} // namespace
