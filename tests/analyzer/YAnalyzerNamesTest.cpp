/*
 * Checks that the analyzer's channel mode names and their values convert both ways, and that text
 * which is no name gives 2, the mix. The tables feed shared helpers, and the last test goes
 * through a YValueEnum instead.
 */
#include <gtest/gtest.h>

#include "analyzer/YSpectralAnalyzerT.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueEnum.h"

namespace
{
const NameTableCase s_tables[] = {
    {"analyzer channel mode", YSpectralAnalyzerChannelModeNames, 4,
     YParseSpectralAnalyzerChannelMode, "Left", "Left and right"},
};

const EnumCase s_enums[] = {
    EnumRow<YSpectralAnalyzerChannelMode>("analyzer channel mode", 4, "Left and right", 2),
};
} // namespace

TEST(YAnalyzerNames, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
    ExpectEveryEnumerationReadsItsNamesBack(s_enums);
    EXPECT_EQ(YGetEnumText<YSpectralAnalyzerChannelMode>(2), "Mix");
}

// Only a whole name matches, though in any case: a prefix or a trailing space falls back to 2,
// while the upper-case name still gives 3.
TEST(YAnalyzerNames, UnknownChannelModesReadTheMix)
{
    // The analyzer reads the mixed channel when the name is unknown.
    const ParseCase cases[] = {
        {YParseSpectralAnalyzerChannelMode, "LEFT AND RIGHT", 3},
        {YParseSpectralAnalyzerChannelMode, "Lef", 2},
        {YParseSpectralAnalyzerChannelMode, "Left and right ", 2},
        {YParseSpectralAnalyzerChannelMode, "", 2},
    };
    ExpectParses(cases);
}

TEST(YAnalyzerNames, AChannelModeValueReadsTheMixForAnUnknownName)
{
    // Built with 0, so the 2 expected below differs from the number it started with.
    YValueEnum<YSpectralAnalyzerChannelMode> channel(
        YValueEnum<YSpectralAnalyzerChannelMode>::Reference(0));
    channel.SetFromDisplayText("neither");
    EXPECT_EQ(channel.GetValue(), 2) << "the analyzer reads the mix";
    EXPECT_EQ(channel.GetText(), "Mix");
}
