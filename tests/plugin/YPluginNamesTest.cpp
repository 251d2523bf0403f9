#include <gtest/gtest.h>

#include "plugin/YAudioEffectPluginModes.h"
#include "plugin/YAudioPlugin.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"

namespace
{
const NameTableCase s_tables[] = {
    {"channel mode", YChannelModeNames, 8, YParseChannelMode, "Left + Right", "Surround"},
    {"range mode", YRangeModeNames, 5, YParseRangeMode, "Up and down", "Interval"},
    {"note controller mode", YNoteControllerModeNames, 6, YParseNoteControllerMode, "Linear",
     "Switch (all octaves)"},
    {"multiparameter mode", YMultiParameterModeNames, 4, YParseMultiParameterMode, "Normal",
     "Banks"},
    {"multiparameter value mode", YMultiParameterValueModeNames, 2, YParseMultiParameterValueMode,
     "Percents", "By first parameter"},
};

const EnumCase s_enums[] = {
    EnumRow<YRangeMode>("range mode", 5, "Interval"),
    EnumRow<YNoteControllerMode>("note controller mode", 6, "Switch (all octaves)"),
    EnumRow<YMultiParameterMode>("multiparameter mode", 4, "Banks"),
    EnumRow<YMultiParameterValueMode>("multiparameter value mode", 2, "By first parameter"),
};
} // namespace

TEST(YPluginNames, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
}

TEST(YPluginNames, EveryEnumerationHasItsMembersAndReadsItsNamesBack)
{
    ExpectEveryEnumerationReadsItsNamesBack(s_enums);
}

TEST(YPluginNames, EmptyAndUnknownTexts)
{
    const ParseCase cases[] = {
        {YParseChannelMode, "Mid", 0},
        {YParseChannelMode, "Mono", 3},
        {YParseRangeMode, "up only", 2},
        {YParseRangeMode, "Up", 0},
        {YParseNoteControllerMode, "on/off (ALL octaves)", 3},
        {YParseMultiParameterValueMode, "by first", 0},
    };
    ExpectParses(cases);
    EXPECT_EQ(YGetEnumText<YRangeMode>(5), "");
    EXPECT_EQ(YGetEnumText<YRangeMode>(-1), "");
}

TEST(YChannelModes, TextsOfEveryMode)
{
    EXPECT_EQ(YGetChannelModeText(5), "Mono + Stereo");
    EXPECT_EQ(YGetChannelModeDisplayName(5), "Mid + Side");
    EXPECT_EQ(YGetChannelModeShortName(5), "M+S");
    EXPECT_EQ(YGetChannelModeShortName(7), "7.1");
    EXPECT_EQ(YGetChannelModeHelpText(4), "<p><b>Side</b><p>Processes stereo content.");
    EXPECT_EQ(YGetChannelModeHelpText(0),
              "<p><b>Left + Right</b><p>Default setting for stereo (or mono) processing.");
    for (int32_t mode = 0; mode < 8; ++mode)
    {
        EXPECT_FALSE(YGetChannelModeDisplayName(mode).IsEmpty());
        EXPECT_FALSE(YGetChannelModeShortName(mode).IsEmpty());
        EXPECT_FALSE(YGetChannelModeDescription(mode).IsEmpty());
    }
    EXPECT_EQ(YGetChannelModeDisplayName(8), "");
}
