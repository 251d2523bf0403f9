#include "foundation/YCodePageData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace
{

// Reads the single-byte mappings of one of glibc's charmap files.
std::map<int, int> ReadCharmap(const std::string& name)
{
    std::map<int, int> map;
    std::string path = "/usr/share/i18n/charmaps/" + name + ".gz";
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return map;
    char line[512];
    while (gzgets(file, line, sizeof line))
    {
        unsigned code = 0, byte = 0;
        char tail = 0;
        // "<U20AC>     /x80         EURO SIGN": single-byte entries only.
        if (std::sscanf(line, "<U%x> /x%2x%c", &code, &byte, &tail) == 3 &&
            (tail == ' ' || tail == '\t'))
            map[int(byte)] = int(code);
    }
    gzclose(file);
    return map;
}

const YCodePageData* FindPage(const char* name)
{
    for (const YCodePageData& page : YCodePages)
        for (const char* const* n = page.names; *n; ++n)
            if (std::strcmp(*n, name) == 0)
                return &page;
    return nullptr;
}

struct CharmapCase
{
    const char* page;
    const char* charmap;
    // Bytes where the page deliberately differs from glibc's file.
    std::set<int> differs;
};

class CodePageAgainstCharmap : public ::testing::TestWithParam<CharmapCase>
{
};

std::set<int> Range(int first, int last)
{
    std::set<int> s;
    for (int b = first; b <= last; ++b)
        s.insert(b);
    return s;
}

} // namespace

TEST_P(CodePageAgainstCharmap, MatchesGlibcExceptWhereDocumented)
{
    const CharmapCase& c = GetParam();
    const YCodePageData* page = FindPage(c.page);
    ASSERT_NE(page, nullptr);
    std::map<int, int> reference = ReadCharmap(c.charmap);
    if (reference.empty())
        GTEST_SKIP() << "charmap " << c.charmap << " not installed";
    for (int byte = 0x80; byte <= 0xFF; ++byte)
    {
        auto it = reference.find(byte);
        int expected = it == reference.end() ? 0xFFFD : it->second;
        int actual = page->table[byte - 0x80];
        if (c.differs.count(byte))
            EXPECT_NE(actual, expected) << c.page << " byte " << std::hex << byte;
        else
            EXPECT_EQ(actual, expected) << c.page << " byte " << std::hex << byte;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllPages, CodePageAgainstCharmap,
    ::testing::Values(
        CharmapCase{"KOI8-R", "KOI8-R", {}}, CharmapCase{"KOI8-U", "KOI8-U", {}},
        CharmapCase{"ISO-8859-2", "ISO-8859-2", {}}, CharmapCase{"ISO-8859-3", "ISO-8859-3", {}},
        CharmapCase{"ISO-8859-4", "ISO-8859-4", {}}, CharmapCase{"ISO-8859-5", "ISO-8859-5", {}},
        CharmapCase{"ISO-8859-6", "ISO-8859-6", {}},
        // glibc has the 2003 edition with euro, drachma and ypogegrammeni.
        CharmapCase{"ISO-8859-7", "ISO-8859-7", {0xA4, 0xA5, 0xAA}},
        // glibc has the macron at 0xAF and the direction marks at 0xFD/0xFE.
        CharmapCase{"ISO-8859-8", "ISO-8859-8", {0xAF, 0xFD, 0xFE}},
        CharmapCase{"ISO-8859-9", "ISO-8859-9", {}}, CharmapCase{"ISO-8859-10", "ISO-8859-10", {}},
        CharmapCase{"ISO-8859-13", "ISO-8859-13", {}},
        CharmapCase{"ISO-8859-14", "ISO-8859-14", {}},
        CharmapCase{"ISO-8859-16", "ISO-8859-16", {}}, CharmapCase{"IBM850", "IBM850", {}},
        CharmapCase{"IBM874", "IBM874", {}}, CharmapCase{"IBM866", "IBM866", {}},
        CharmapCase{"windows-1250", "CP1250", {}}, CharmapCase{"windows-1251", "CP1251", {}},
        CharmapCase{"windows-1252", "CP1252", {}}, CharmapCase{"windows-1253", "CP1253", {}},
        CharmapCase{"windows-1254", "CP1254", {}}, CharmapCase{"windows-1255", "CP1255", {}},
        CharmapCase{"windows-1256", "CP1256", {}}, CharmapCase{"windows-1257", "CP1257", {}},
        CharmapCase{"windows-1258", "CP1258", {}},
        // The page follows Apple's published table (increment sign, Apple logo);
        // glibc maps those two bytes to a Greek delta and a private-use code.
        CharmapCase{"Apple Roman", "MACINTOSH", {0xC6, 0xF0}},
        // glibc carries C1 controls in 0x80..0x9F; the page leaves them undefined.
        CharmapCase{"roman8", "HP-ROMAN8", Range(0x80, 0x9F)}),
    [](const ::testing::TestParamInfo<CharmapCase>& info)
    {
        std::string name = info.param.page;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(CodePageData, NamesAndShapeOfEveryPage)
{
    std::set<std::string> seen;
    for (const YCodePageData& page : YCodePages)
    {
        int names = 0;
        while (names < 7 && page.names[names])
            ++names;
        EXPECT_GE(names, 1);
        EXPECT_LE(names, 6) << "at most six names, a null pointer ends the list";
        for (int i = 0; i < names; ++i)
            EXPECT_TRUE(seen.insert(page.names[i]).second) << "duplicate name " << page.names[i];
        // No byte from 0x80 maps below 0x80, and only U+FFFD may repeat.
        std::set<int> codes;
        for (uint16_t code : page.table)
        {
            EXPECT_GE(code, 0x80);
            if (code != 0xFFFD)
            {
                EXPECT_TRUE(codes.insert(code).second) << page.names[0] << " repeats " << code;
            }
        }
    }
}

TEST(CodePageData, DeliberateDifferences)
{
    struct Row
    {
        const char* page;
        int byte;
        int code;
    } rows[] = {
        {"ISO-8859-8", 0xAF, 0x203E}, {"greek", 0xA4, 0xFFFD},        {"hp-roman8", 0x80, 0xFFFD},
        {"ISO-8859-1", 0x80, 0x20AC}, {"windows-1252", 0x81, 0xFFFD}, {"hp-roman8", 0xFF, 0xFFFD},
    };
    for (const Row& r : rows)
    {
        const YCodePageData* page = FindPage(r.page);
        ASSERT_NE(page, nullptr) << r.page;
        EXPECT_EQ(page->table[r.byte - 0x80], r.code) << r.page;
    }
    EXPECT_EQ(FindPage("KOI8-RU"), FindPage("KOI8-U"));
}
