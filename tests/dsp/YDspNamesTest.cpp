#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dsp/envelope/YEnvelope.h"
#include "dsp/filters/YAudioFilters.h"
#include "dsp/generator/YSignalGenerator.h"
#include "dsp/spectral/YSignalWindow.h"
#include "tests/foundation/NameTableCases.h"
#include "tests/foundation/TestStrings.h"
#include "values/YValueEnum.h"

namespace
{
const NameTableCase s_tables[] = {
    {"filter type", YFilterTypeNames, 11, YParseFilterType, "Peak", "AllPass6"},
    {"envelope point", YEnvelopePointTypeNames, 12, YParseEnvelopePointType, "Mode 1", "Sines"},
    {"envelope smoothing", YEnvelopeSmoothingTypeNames, 2, YParseEnvelopeSmoothingType, "Mode 1",
     "Mode 2"},
    {"window type", YSignalWindowTypeNames, 9, YParseSignalWindowType, "Rectangular",
     "DirectSound"},
    {"generator mode", YSignalGeneratorModeNames, 2, YParseSignalGeneratorMode, "Normal",
     "Harmonics"},
};

const EnumCase s_enums[] = {
    EnumRow<YSignalWindowType>("window type", 9, "Kaiser"),
    EnumRow<YSignalGeneratorMode>("generator mode", 2, "Harmonics"),
    EnumRow<FilterType::FilterType>("filter type", 11, "AllPass6"),
};
} // namespace

TEST(YDspNames, EveryNameParsesBackToItsValueInAnyCase)
{
    ExpectEveryNameParsesBackInAnyCase(s_tables);
}

TEST(YDspNames, EveryEnumerationHasItsMembersAndReadsItsNamesBack)
{
    ExpectEveryEnumerationReadsItsNamesBack(s_enums);
}

TEST(YDspNames, EmptyAndUnknownTexts)
{
    const ParseCase cases[] = {
        {YParseFilterType, "AllPass", 9},
        {YParseFilterType, "allpass6", 10},
        {YParseFilterType, "Notch", 8},
        {YParseFilterType, "Bell", 0},
        {YParseSignalWindowType, "DirectSound", 0},
    };
    ExpectParses(cases);
    // The window types' name table carries one display name past the members.
    EXPECT_EQ(YGetEnumText<YSignalWindowType>(9), "DirectSound");
    YValueEnum<YSignalWindowType> window(YValueEnum<YSignalWindowType>::Reference(12));
    EXPECT_EQ(window.GetValue(), 8) << "nine window types; the tenth name is for display only";
}

TEST(YFilterTypes, PropertiesAndButtonRows)
{
    // The shelves and the peak set a gain; the pass and all-pass filters have an order; the
    // first-order filters have no Q; the type buttons go in rows Peak | LowShelf HighShelf |
    // LowPass HighPass | LowPass6 HighPass6 | BandPass Notch | AllPass AllPass6. No type's
    // gain is shown in percent.
    const std::set<std::string> withGain = {"Peak", "LowShelf", "HighShelf"};
    const std::set<std::string> withOrder = {"LowPass",   "HighPass", "LowPass6",
                                             "HighPass6", "AllPass",  "AllPass6"};
    const std::set<std::string> withQ = {"Peak",     "LowShelf", "HighShelf", "LowPass",
                                         "HighPass", "BandPass", "Notch",     "AllPass"};
    const std::set<std::string> rowStarts = {"Peak",     "LowShelf", "LowPass",
                                             "LowPass6", "BandPass", "AllPass"};
    for (int32_t type = 0; type < 11; ++type)
    {
        const std::string name = Ascii(YGetEnumText<FilterType::FilterType>(type));
        EXPECT_EQ(YFilterTypeHasGain(type), withGain.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeHasOrder(type), withOrder.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeHasQ(type), withQ.count(name) == 1) << name;
        EXPECT_EQ(YFilterTypeStartsButtonRow(type), rowStarts.count(name) == 1) << name;
        EXPECT_FALSE(YFilterTypeGainIsPercent(type)) << name;
    }
    for (int32_t outside : {-1, 11, 1000})
        EXPECT_FALSE(YFilterTypeHasGain(outside) || YFilterTypeHasOrder(outside) ||
                     YFilterTypeHasQ(outside) || YFilterTypeStartsButtonRow(outside) ||
                     YFilterTypeGainIsPercent(outside));
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(11), "");
}

TEST(YFilterTypes, EveryTypeRestoresAsItself)
{
    // Both all-pass types have names of their own; "AllPass", which older
    // settings hold for either, reads as the second-order one.
    for (int32_t type = 0; type < 11; ++type)
        EXPECT_EQ(YParseFilterType(YGetEnumText<FilterType::FilterType>(type)), type) << type;
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(9), "AllPass");
    EXPECT_EQ(YGetEnumText<FilterType::FilterType>(10), "AllPass6");
    EXPECT_EQ(YParseFilterType("ALLPASS"), 9);
}
