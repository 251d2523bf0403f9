/*
 * Checks the URL functions through tables of inputs and expected texts: splitting into host, path
 * and port, encoding of single values, escaping of whole paths, and resolving of references
 * against a base path.
 */
#include <gtest/gtest.h>
#include <string>

#include "services/YURL.h"
#include "tests/foundation/TestStrings.h"

TEST(YURL, SplitTakesHostPathAndPort)
{
    struct Case
    {
        const char* url;
        const char* host;
        const char* path;
        uint16_t port;
    } cases[] = {
        {"http://h:8080/a/b", "h", "/a/b", 8080},
        {"h", "h", "/", 80},
        {"h:0", "h", "/", 80},
        {"HTTP://www.example.com/x?y=1", "www.example.com", "/x?y=1", 80},
        {"h:65617/p", "h", "/p", 81}, // modulo 65536
        {"h:abc", "h", "/", 80},
    };
    for (const Case& c : cases)
    {
        YString host;
        YString path;
        uint16_t port = 0;
        YSplitURL(YString::FromAnsi(c.url), host, path, port);
        EXPECT_EQ(Ascii(host), c.host) << c.url;
        EXPECT_EQ(Ascii(path), c.path) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
}

TEST(YURL, EncodeKeepsUnreservedAndEncodesUTF8Bytes)
{
    struct Case
    {
        std::u16string text;
        const char* keep;
        const char* encoded;
    } cases[] = {
        {u"a-b.c_d~e", "", "a-b.c_d~e"},
        {u"1 2&3=4+5%6/7?", "", "1%202%263%3D4%2B5%256%2F7%3F"},
        {u"\u4E2D", "", "%E4%B8%AD"},
        {u"\u00E9", "", "%C3%A9"},
        {u"\U0001F600", "", "%F0%9F%98%80"},
        {u"a@b?c", "@", "a@b%3Fc"},
        {u"", "", ""},
    };
    for (const Case& c : cases)
    {
        YString text = YString::FromWide(c.text.c_str(), static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(Ascii(YURLEncode(text, c.keep)), c.encoded);
    }
}

TEST(YURL, EscapeControlsLeavesTheStructureOfAPath)
{
    // Unlike YURLEncode, this keeps the slash, question mark, equals sign and ampersand that give
    // a path its structure. Spaces and characters beyond ASCII are escaped.
    EXPECT_EQ(Ascii(YURLEscapeControls(YString::FromWide(u"/a b/\u00E9?x=1&y=2"))),
              "/a%20b/%C3%A9?x=1&y=2");
    // Carriage return and line feed must not stay raw, or the rest of the text would begin a
    // header line of its own.
    EXPECT_EQ(Ascii(YURLEscapeControls(YString::FromWide(u"/x\r\nHost: evil"))),
              "/x%0D%0AHost:%20evil");
    // DEL is a control character too: no request line carries it raw.
    EXPECT_EQ(Ascii(YURLEscapeControls(YString::FromWide(u"/a\u007Fb~"))), "/a%7Fb~");
}

TEST(YURL, ResolvePathFollowsReferenceResolution)
{
    // The normal examples of RFC 3986, section 5.4.1, path and query only.
    const char* base = "/b/c/d;p?q";
    struct Case
    {
        const char* reference;
        // The base loses what follows its last slash, giving "/b/c/", before the reference is
        // added: "../g" then becomes "/b/g". Steps above the root stay at the root, a fragment is
        // dropped, and parameters such as ";x=1" belong to their segment and vanish with it.
        const char* resolved;
    } cases[] = {
        {"g", "/b/c/g"},      {"./g", "/b/c/g"},        {"g/", "/b/c/g/"},  {"/g", "/g"},
        {"?y", "/b/c/d;p?y"}, {"g?y", "/b/c/g?y"},      {"g#s", "/b/c/g"},  {";x", "/b/c/;x"},
        {"", "/b/c/d;p"},     {".", "/b/c/"},           {"./", "/b/c/"},    {"..", "/b/"},
        {"../", "/b/"},       {"../g", "/b/g"},         {"../..", "/"},     {"../../", "/"},
        {"../../g", "/g"},    {"../../../g", "/g"},     {"/./g", "/g"},     {"/../g", "/g"},
        {"g.", "/b/c/g."},    {"..g", "/b/c/..g"},      {"./../g", "/b/g"}, {"g/./h", "/b/c/g/h"},
        {"g/../h", "/b/c/h"}, {"g;x=1/../y", "/b/c/y"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ascii(YURLResolvePath(YString::FromAnsi(base), YString::FromAnsi(c.reference))),
                  c.resolved)
            << c.reference;
    }
}
