/*
 * Checks how an enumeration value turns numbers, names, steps and positions into a member index
 * held in a variable. Name arrays feed name tables and parse functions, and the YEnumNames
 * specialisations hand both to YValueEnum, so they have to stand before its first use with those
 * types. The tests then drive construction, text, storing, definitions, stepping, positions and
 * direct writes by the owner. Calls such as Step and ParseDisplayText return whether the variable
 * moved, not whether the input was understood. Many expectations start from the index the line
 * before them left, so their order matters.
 */
#include "values/YValueEnum.h"

#include <gtest/gtest.h>

#include "foundation/YCharFilter.h"
#include "foundation/YLocale.h"
#include "foundation/YThread.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"

// Enumerations of the test's own, named as the effect adapter's range, note-controller
// and multiparameter value modes are: the value library knows no enumeration above it.
enum TestRangeMode : int32_t;
// An enumeration with a fixed underlying type is usable without enumerators, so its members exist
// here only as indexes into the name arrays.
enum TestNoteMode : int32_t;
enum TestValueMode : int32_t;

namespace
{
// The position of a name is the number of its member, so reordering breaks the expectations: "Up
// only" is 2 and "Interval" is 4.
const char* const s_rangeModes[5] = {
    "Up and down", "Full range", "Up only", "Down only", "Interval",
};
// Some names begin with another whole name: "On/Off" is 2 and "On/Off (all octaves)" is 3.
// Restoring 3 from its stored text needs the full name to be compared.
const char* const s_noteModes[6] = {
    "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)",
};
const char* const s_valueModes[2] = {"Percents", "By first parameter"};
const YNameTable s_rangeModeNames = YNameTable::Of(s_rangeModes);
const YNameTable s_noteModeNames = YNameTable::Of(s_noteModes);
const YNameTable s_valueModeNames = YNameTable::Of(s_valueModes);

// A text that names no member ends as 0, the first one, and not as the value's default: the
// definition test reads "nothing" into a value that started at 2 and gets 0.
int32_t ParseRangeMode(const YString& text)
{
    return YParseName<s_rangeModes>(text);
}

int32_t ParseNoteMode(const YString& text)
{
    return YParseName<s_noteModes>(text);
}

int32_t ParseValueMode(const YString& text)
{
    return YParseName<s_valueModes>(text);
}
} // namespace

// clang-format off
template <> struct YEnumNames<TestRangeMode> : YEnumNamesOf<s_rangeModeNames, ParseRangeMode, 5> {};
// The last argument is the length of the name array and has to change with it.
template <> struct YEnumNames<TestNoteMode> : YEnumNamesOf<s_noteModeNames, ParseNoteMode, 6> {};
template <> struct YEnumNames<TestValueMode> : YEnumNamesOf<s_valueModeNames, ParseValueMode, 2> {};
// clang-format on

namespace
{
using RangeMode = YValueEnum<TestRangeMode>;

// A range mode bound to the caller's variable.
struct BoundRange
{
    explicit BoundRange(int32_t initial) : variable(initial) {}
    // Members are initialised in declaration order, so the number is in place before value binds
    // to it and limits it. With the two swapped, value would read an uninitialised variable.
    int32_t variable;
    RangeMode value{RangeMode::Reference::Bind(variable)};
};

std::u16string TextOf(const YContent& content)
{
    return Chars(content.GetText());
}

// Answers an empty text with "announced" and other texts with an empty string. Formatting asks
// with an empty text, while a name read from a definition must still select its member although
// this function would answer it with nothing.
YString Announced(YValue&, const YString& text)
{
    return text.IsEmpty() ? YString("announced") : YString();
}
} // namespace

TEST(YValueEnum, ConstructionBringsTheVariableWithinTheMembers)
{
    for (auto [initial, held] : {std::pair{7, 4}, {-3, 0}, {2, 2}})
    {
        BoundRange range(initial);
        EXPECT_EQ(range.variable, held) << initial;
        EXPECT_EQ(range.value.GetDefaultValue(), held);
        EXPECT_TRUE(range.value.IsAssigned());
    }
    RangeMode own(RangeMode::Reference(3));
    EXPECT_EQ(own.GetValue(), 3);
    EXPECT_EQ(own.GetKey(), "value");
    EXPECT_EQ(own.GetStepCount(), 5);
    EXPECT_EQ(own.GetCharFilter(), &YCharFilter::AllFilter::Instance);
}

TEST(YValueEnum, TextsSelectMembersInAnyCaseAndUnknownOnesTheFallback)
{
    BoundRange range(0);
    EXPECT_TRUE(range.value.ParseDisplayText("UP ONLY"));
    EXPECT_EQ(range.variable, 2);
    EXPECT_EQ(range.value.FormatDisplayText(), "Up only");
    // An unknown text still returns true here because it moves the variable from 2 to the fallback
    // 0. The same fallback from 0 is no change and returns false.
    EXPECT_TRUE(range.value.ParseDisplayText("no range mode"));
    EXPECT_EQ(range.variable, 0);
    EXPECT_FALSE(range.value.ParseDisplayText("")) << "already at the fallback";
    EXPECT_FALSE(range.value.ParseDisplayText("up")) << "a prefix is no name";
}

TEST(YValueEnum, StoresAndRestoresTheName)
{
    using NoteMode = YValueEnum<TestNoteMode>;
    NoteMode mode(NoteMode::Reference(3));
    YXMLItem item("controller");
    // The name is stored, not the number, so after a member is renamed its old text reads as an
    // unknown one.
    EXPECT_TRUE(mode.Store(item));
    EXPECT_EQ(item.GetAttribute("value", ""), "On/Off (all octaves)");

    NoteMode back(NoteMode::Reference(0));
    back.Restore(item);
    EXPECT_EQ(back.GetValue(), 3);

    NoteMode fresh(NoteMode::Reference(5));
    // Moves the value off its default, from 5 to 3, so that the 5 found after restoring must come
    // from the default.
    fresh.Step(-2);
    YXMLItem empty("controller");
    fresh.Restore(empty);
    EXPECT_EQ(fresh.GetValue(), 5) << "an item without the attribute restores the default";

    // A display-text function replaces the name in every text of the value.
    mode.SetDisplayTextFunction(Announced, nullptr, 0);
    EXPECT_EQ(mode.GetDisplayText(), "announced");
    EXPECT_EQ(mode.GetText(), "announced");
}

TEST(YValueEnum, DefinitionsNameTheDefaultAndTheValue)
{
    struct Case
    {
        const char* defaultName; // null: no such attribute
        const char* valueName;
        int32_t value;
        int32_t defaultValue;
    };
    // A value without a default sets both numbers, and so does a default without a value. With
    // both present each sets its own: "INTERVAL" gives 4 and "down only" gives 3. The last case
    // names neither and keeps the 2 the value was built with.
    const Case cases[] = {
        {nullptr, "Full range", 1, 1}, {"down only", "INTERVAL", 4, 3}, {"Interval", nullptr, 4, 4},
        {"nothing", nullptr, 0, 0},    {nullptr, nullptr, 2, 2},
    };
    for (const Case& c : cases)
    {
        RangeMode range(RangeMode::Reference(2));
        YXMLItem definition("value");
        definition.SetAttribute("id", "RangeMode");
        if (c.defaultName != nullptr)
            definition.SetAttribute("default", YString::FromAnsi(c.defaultName));
        if (c.valueName != nullptr)
            definition.SetAttribute("value", YString::FromAnsi(c.valueName));
        range.SetDisplayTextFunction(Announced, nullptr, 0);
        range.LoadDefinition(definition);
        EXPECT_EQ(range.GetValue(), c.value) << c.valueName;
        EXPECT_EQ(range.GetDefaultValue(), c.defaultValue) << c.defaultName;
        EXPECT_EQ(range.GetKey(), "RangeMode");
    }
}

TEST(YValueEnum, StepsStopAtTheEnds)
{
    BoundRange range(0);
    // Ten steps from 0 end at 4 and count as a change because the value moved at all.
    EXPECT_TRUE(range.value.Step(10));
    EXPECT_EQ(range.variable, 4);
    EXPECT_FALSE(range.value.Step(1));
    EXPECT_TRUE(range.value.StepScaled(-1, 50)) << "one name per step, however fast";
    EXPECT_EQ(range.variable, 3);
    EXPECT_TRUE(range.value.Step(-2147483647));
    EXPECT_EQ(range.variable, 0);
    EXPECT_FALSE(range.value.Step(-1));
    EXPECT_FALSE(range.value.SetDefault()) << "the default is where the value stands";
    // The number is taken as given and limited only when it is used, so 9 arrives in the variable
    // as 4.
    range.value.SetDefaultValue(9);
    EXPECT_TRUE(range.value.SetDefault());
    EXPECT_EQ(range.variable, 4) << "a default beyond the names is brought to the last";
    EXPECT_FALSE(range.value.SetDefault()) << "and then changes nothing";
}

TEST(YValueEnum, PositionsSelectTheNearestMemberHalvesGoingUp)
{
    struct Case
    {
        double position;
        int32_t index;
    };
    // A position is multiplied by the last index, 4, and rounded: 0.124 gives 0.496 and member 0,
    // while 0.125 gives exactly 0.5 and goes up to member 1.
    const Case cases[] = {{0.124, 0}, {0.125, 1}, {0.5, 2}, {1.0, 4}, {-0.2, 0}, {7.0, 4}};
    for (const Case& c : cases)
    {
        BoundRange range(2);
        range.value.Set01(c.position);
        EXPECT_EQ(range.variable, c.index) << c.position;
        EXPECT_EQ(TextOf(range.value.GetDisplayContentAt(c.position)),
                  Chars(YGetEnumText<TestRangeMode>(c.index)))
            << c.position;
    }
    BoundRange range(0);
    for (int32_t index = 0; index < 5; ++index)
    {
        // Get01 follows the variable even when it is written directly. Quarters are exact in
        // binary, which allows the exact comparison below.
        range.variable = index;
        EXPECT_EQ(range.value.Get01(), index / 4.0);
        range.value.Set01(range.value.Get01());
        EXPECT_EQ(range.variable, index) << "Get01 and Set01 are inverses";
    }

    using ValueMode = YValueEnum<TestValueMode>;
    // With two members the last index is 1, so 0.5 lies halfway and goes up to the second, whose
    // own position is 1.0.
    ValueMode two(ValueMode::Reference(0));
    EXPECT_EQ(two.Get01(), 0.0);
    EXPECT_TRUE(two.Set01(0.5));
    EXPECT_EQ(two.GetValue(), 1);
    EXPECT_EQ(two.Get01(), 1.0);
}

TEST(YValueEnum, StepIndexesOutsideTheMembersAreSafe)
{
    BoundRange range(3);
    EXPECT_FALSE(range.value.SetStep(3));
    EXPECT_TRUE(range.value.IsAssigned());
    EXPECT_TRUE(range.value.SetStep(9));
    EXPECT_EQ(range.variable, 4) << "an index beyond the last name selects the last";
    EXPECT_TRUE(range.value.SetStep(-5));
    EXPECT_EQ(range.variable, 0);
    // Selecting and showing treat a wrong index differently: SetStep limits it to the ends,
    // GetStepContent gives an empty text.
    EXPECT_EQ(TextOf(range.value.GetStepContent(4)), u"Interval");
    EXPECT_EQ(TextOf(range.value.GetStepContent(5)), u"");
    EXPECT_EQ(TextOf(range.value.GetStepContent(-1)), u"");
    // The owner may write the variable directly: a number beyond the names
    // shows nothing until the value validates it.
    range.variable = 99;
    EXPECT_EQ(range.value.FormatDisplayText(), "");
    range.value.Validate();
    EXPECT_EQ(range.variable, 4);
}

TEST(YValueEnum, FrameworkEnumerationsUseTheirOwnTables)
{
    YValueEnum<YLocale::Country> country(YValueEnum<YLocale::Country>::Reference(0));
    EXPECT_EQ(country.GetStepCount(), 241);
    country.Set01(1.0);
    EXPECT_EQ(country.GetText(), "Zimbabwe");
    YValueEnum<YThread::Priority> priority{
        YValueEnum<YThread::Priority>::Reference(YThread::Critical)};
    EXPECT_EQ(priority.GetText(), "Critical");
}
