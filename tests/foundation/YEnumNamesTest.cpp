#include "foundation/YEnumNames.h"

#include <gtest/gtest.h>

#include "foundation/YStringConversion.h"
#include "tests/foundation/TestStrings.h"

namespace
{
struct EnumCase
{
    const char* what;
    int32_t count;
    YString (*text)(int32_t);
    int32_t (*parse)(const YString&);
    int32_t expectedCount; // the number of members the enumeration has
    const char* last;      // the name of its last member
    int32_t fallback;      // what an empty or unknown text gives
};

template <typename T>
EnumCase Row(const char* what, int32_t count, const char* last, int32_t fallback = 0)
{
    return {what,    YEnumNames<T>::Count, YGetEnumText<T>, YEnumNames<T>::Parse, count, last,
            fallback};
}

const EnumCase s_enums[] = {
    Row<YRangeMode>("range mode", 5, "Interval"),
    Row<YNoteControllerMode>("note controller mode", 6, "Switch (all octaves)"),
    Row<YMultiParameterMode>("multiparameter mode", 4, "Banks"),
    Row<YMultiParameterValueMode>("multiparameter value mode", 2, "By first parameter"),
    Row<YSpectralAnalyzerChannelMode>("analyzer channel mode", 4, "Left and right", 2),
    Row<YSignalWindowType>("window type", 9, "Kaiser"),
    Row<YStdIcon>("icon", 53, "phone"),
    Row<YStdBitmap>("bitmap", 5, "exclamation"),
    Row<YStdCursor>("cursor", 14, "hollow"),
    Row<YStdFont>("font", 8, "large4"),
    Row<YStdColor>("colour", 8, "blue"),
    Row<YHorizontalObjectLayout>("horizontal layout", 3, "Right"),
    Row<YVerticalObjectLayout>("vertical layout", 3, "Bottom"),
    Row<YLocale::Language>("language", 142, "Nynorsk"),
    Row<YLocale::Country>("country", 241, "Zimbabwe"),
    Row<YThread::Priority>("thread priority", 7, "Critical"),
    Row<YControlType>("control type", 22, "menubar"),
    Row<YCaptionType>("caption type", 4, "large"),
    Row<YModalValue>("modal value", 5, "no"),
    Row<YCheckBoxState>("check box state", 3, "grayed"),
    Row<FilterType::FilterType>("filter type", 11, "AllPass6"),
};
} // namespace

TEST(YEnumNames, EveryEnumerationHasItsMembersAndReadsItsNamesBack)
{
    for (const EnumCase& e : s_enums)
    {
        EXPECT_EQ(e.count, e.expectedCount) << e.what;
        EXPECT_EQ(e.text(e.count - 1), YString::FromAnsi(e.last)) << e.what;
        for (int32_t value = 0; value < e.count; ++value)
        {
            YString name = e.text(value);
            EXPECT_FALSE(name.IsEmpty()) << e.what << " " << value;
            EXPECT_EQ(e.parse(YStringConversion::ToUpper(name)), value) << e.what << " " << value;
        }
        EXPECT_EQ(e.parse(""), e.fallback) << e.what;
        EXPECT_EQ(e.parse("no such name at all"), e.fallback) << e.what;
    }
}

TEST(YEnumNames, TextsOutsideTheTableAreEmpty)
{
    EXPECT_EQ(YGetEnumText<YRangeMode>(5), "");
    EXPECT_EQ(YGetEnumText<YRangeMode>(-1), "");
    EXPECT_EQ(YGetEnumText<YLocale::Country>(241), "");
    // The window types' name table carries one display name past the members.
    EXPECT_EQ(YGetEnumText<YSignalWindowType>(9), "DirectSound");
    EXPECT_EQ(YGetEnumText<YSpectralAnalyzerChannelMode>(2), "Mix");
}
