#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "foundation/YAccentTable.h"

namespace
{
TEST(YAccentTable, HoldsTheSortedPairsFromU00C0ToUFB4E)
{
    ASSERT_EQ(YAccentTable::Count, 988);
    EXPECT_EQ(YAccentTable::Pairs[0].accented, 0x00C0);
    EXPECT_EQ(YAccentTable::Pairs[0].base, u'A');
    EXPECT_EQ(YAccentTable::Pairs[987].accented, 0xFB4E);
    EXPECT_EQ(YAccentTable::Pairs[987].base, 0x05E4);
    for (int i = 1; i < YAccentTable::Count; ++i)
        EXPECT_LT(YAccentTable::Pairs[i - 1].accented, YAccentTable::Pairs[i].accented) << i;
}

struct BaseCase
{
    char16_t c;
    char16_t base;
};

TEST(YAccentTable, BaseOf)
{
    const BaseCase cases[] = {
        {0x00C0, u'A'},   {0x1EA4, u'A'},   {0x0419, 0x0418}, {0xFB2E, 0x05D0}, {0x00E8, u'e'},
        {0x00FF, u'y'},   {0x00D8, 0x00D8}, {0x20AC, 0x20AC}, {0x00DF, 0x00DF}, {u'A', u'A'},
        {0x00BF, 0x00BF}, {0x0344, 0x0344}, {0xAC00, 0xAC00}, {0x1B06, 0x1B06}, {0xFFFF, 0xFFFF},
    };
    for (const BaseCase& c : cases)
        EXPECT_EQ(YAccentTable::BaseOf(c.c), c.base) << std::hex << int(c.c);
}

bool Excluded(UChar32 c)
{
    return (c >= 0xAC00 && c <= 0xD7A3) || c == 0x0344 || (c >= 0x1B06 && c <= 0x1B43);
}

// Checked against ICU's own copy of the Unicode database: every character of the
// range whose one-step canonical decomposition has two or more characters is in
// the table, paired with the first character of its full decomposition, and no
// other character is.
TEST(YAccentTable, AgreesWithIcuDecompositions)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    int found = 0;
    for (UChar32 c = 0xC0; c <= 0xFFFF; ++c)
    {
        icu::UnicodeString raw;
        bool decomposes = nfc->getRawDecomposition(c, raw) && raw.countChar32() >= 2;
        char16_t base = YAccentTable::BaseOf(static_cast<char16_t>(c));
        if (!decomposes || Excluded(c))
        {
            EXPECT_EQ(base, c) << std::hex << c;
            continue;
        }
        ++found;
        icu::UnicodeString full = nfd->normalize(icu::UnicodeString(c), status);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(base, full.charAt(0)) << std::hex << c;
    }
    EXPECT_EQ(found, YAccentTable::Count);
}
} // namespace
