/*
 * Feeds rows that pair a name list with its parser to one shared round-trip check, so covering
 * another list takes only another row.
 */
#include <gtest/gtest.h>

#include "equalizer/YEqualizerBase.h"
#include "tests/foundation/NameTableCases.h"

namespace
{
const NameTableCase s_tables[] = {
    {"low-pass type", YLowPassTypeNames, 11, YParseLowPassType, "LP 6", "LP 120"},
    {"high-pass type", YHighPassTypeNames, 11, YParseHighPassType, "HP 6", "HP 120"},
};
} // namespace

TEST(YEqualizerNames, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
}
