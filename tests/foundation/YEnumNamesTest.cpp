/*
 * Checks that enumeration names can be read back from their values, with one table row for each
 * enumeration handed to a shared helper.
 */
#include "foundation/YNameTable.h"

#include <gtest/gtest.h>

#include "foundation/YLocale.h"
#include "foundation/YThread.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"

namespace
{
const EnumCase s_enums[] = {
    EnumRow<YLocale::Language>("language", 142, "Nynorsk"),
    EnumRow<YLocale::Country>("country", 241, "Zimbabwe"),
    EnumRow<YThread::Priority>("thread priority", 7, "Critical"),
};
} // namespace

TEST(YEnumNames, EveryEnumerationHasItsMembersAndReadsItsNamesBack)
{
    ExpectEveryEnumerationReadsItsNamesBack(s_enums);
}

TEST(YEnumNames, TextsOutsideTheTableAreEmpty)
{
    // Country's row above gives 241, and 241 itself already reads as empty, as does -1.
    EXPECT_EQ(YGetEnumText<YLocale::Country>(241), "");
    EXPECT_EQ(YGetEnumText<YLocale::Country>(-1), "");
}
