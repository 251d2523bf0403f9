/*
 * Checks a value that is an index into a caller's list of texts, given as a plain array with a
 * count or as a string list. Texts, steps and positions all end in that one index, which is kept
 * between 0 and the count minus 1. The string list stays with the caller and is read whenever a
 * text is needed, so it has to outlive the value. A text that matches no item leaves the index
 * alone, where an enumeration value would fall back to its first member.
 */
#include "values/YValueList.h"

#include <gtest/gtest.h>

#include "foundation/YStringList.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"

namespace
{
using ArrayList = YValueList<const char*, const char* const*, int>;
using StringList = YValueList<YString, const YStringList&, int>;

// "All" takes index 0, which makes the other indexes equal to the numbers they show: "7" is at
// index 7.
const char* const s_channels[17] = {"All", "1",  "2",  "3",  "4",  "5",  "6",  "7", "8",
                                    "9",   "10", "11", "12", "13", "14", "15", "16"};

// A MIDI channel bound to the caller's variable.
struct Channel
{
    // Bind() runs while the object is still being built. It touches only variable, which is
    // declared first and already holds its number.
    explicit Channel(int32_t initial, int count = 17)
        : variable(initial), value(Bind(), s_channels, count)
    {
    }
    ArrayList::Reference Bind() { return ArrayList::Reference::Bind(variable); }
    int32_t variable;
    ArrayList value;
};

std::u16string TextOf(const YContent& content)
{
    return Chars(content.GetText());
}

YString Announced(YValue&, const YString&)
{
    return "announced";
}
} // namespace

TEST(YValueList, RestoresItemsByTextAndIgnoresTextsThatNameNone)
{
    Channel channel(5);
    YXMLItem item("controller");
    item.SetAttribute("value", "all");
    channel.value.Restore(item);
    EXPECT_EQ(channel.variable, 0);
    item.SetAttribute("value", "7");
    channel.value.Restore(item);
    EXPECT_EQ(channel.variable, 7);
    item.SetAttribute("value", "17");
    channel.value.Restore(item);
    EXPECT_EQ(channel.variable, 7) << "a text that names no item changes nothing";
    EXPECT_FALSE(channel.value.ParseDisplayText("seventeen"));

    // Runs from 7 past the end and stops at 16, the item that is then stored.
    channel.value.Step(100);
    YXMLItem stored("controller");
    EXPECT_TRUE(channel.value.Store(stored));
    EXPECT_EQ(stored.GetAttribute("value", ""), "16");
    Channel back(0);
    back.value.Restore(stored);
    EXPECT_EQ(back.variable, 16);

    YXMLItem empty("controller");
    back.value.Restore(empty);
    EXPECT_EQ(back.variable, 0) << "without the attribute the default returns";
}

TEST(YValueList, TheItemTextIsStoredWhateverTheDisplayShows)
{
    Channel channel(3);
    // The function changes the display only; GetText still gives the item, and SetText still looks
    // for one.
    channel.value.SetDisplayTextFunction(Announced, nullptr, 0);
    EXPECT_EQ(channel.value.GetDisplayText(), "announced");
    EXPECT_EQ(channel.value.GetText(), "3");
    channel.value.SetText("9");
    EXPECT_EQ(channel.variable, 9) << "stored text is read as an item";

    YXMLItem definition("value");
    definition.SetAttribute("id", "Channel");
    definition.SetAttribute("value", "12");
    channel.value.LoadDefinition(definition);
    EXPECT_EQ(channel.value.GetKey(), "Channel");
    EXPECT_EQ(channel.variable, 9) << "a list value takes no value from its definition";
}

TEST(YValueList, ConstructionAndStepsStayWithinTheItems)
{
    Channel high(40);
    EXPECT_EQ(high.variable, 16);
    Channel low(-2);
    EXPECT_EQ(low.variable, 0);
    EXPECT_FALSE(low.value.Step(-1));
    Channel fifteen(15);
    EXPECT_TRUE(fifteen.value.Step(3));
    EXPECT_EQ(fifteen.variable, 16);
    // Half of the last index: 0.5 * 16 selects item 8, which is "8".
    EXPECT_TRUE(fifteen.value.Set01(0.5));
    EXPECT_EQ(fifteen.variable, 8);
    EXPECT_EQ(fifteen.value.Get01(), 0.5);
    EXPECT_EQ(TextOf(fifteen.value.GetDisplayContentAt(1.0)), u"16");
    EXPECT_EQ(TextOf(fifteen.value.GetStepContent(0)), u"All");
    EXPECT_TRUE(fifteen.value.SetStep(30));
    EXPECT_EQ(fifteen.variable, 16) << "a step index beyond the items selects the last";
    EXPECT_EQ(TextOf(fifteen.value.GetStepContent(17)), u"");
}

TEST(YValueList, ListsOfNoneOrOneItemAreSafe)
{
    // The count decides, not the array behind it: a negative one acts as 0, and the initial 3
    // becomes 0 although no item stands there.
    for (int count : {0, -4})
    {
        Channel none(3, count);
        EXPECT_EQ(none.variable, 0);
        EXPECT_EQ(none.value.GetStepCount(), 0);
        EXPECT_EQ(none.value.FormatDisplayText(), "");
        EXPECT_EQ(none.value.Get01(), 0.0);
        EXPECT_EQ(TextOf(none.value.GetStepContent(0)), u"");
        EXPECT_EQ(TextOf(none.value.GetDisplayContentAt(0.5)), u"");
        EXPECT_FALSE(none.value.ParseDisplayText("All"));
        EXPECT_FALSE(none.value.Step(1));
        EXPECT_FALSE(none.value.SetStep(2));
        EXPECT_EQ(none.variable, 0);
    }
    Channel one(0, 1);
    EXPECT_EQ(one.value.Get01(), 0.0) << "a single item has position 0, not 0/0";
    // The last index is 0, so the whole travel selects the item already held and nothing changes.
    EXPECT_FALSE(one.value.Set01(1.0));
    EXPECT_EQ(one.value.GetText(), "All");
}

TEST(YValueList, StringListItemsAreReadAtEachAccess)
{
    YStringList names;
    names.Add("Low");
    names.Add("Mid");
    // The literal is split because a hexadecimal escape takes in the hex digits that follow it,
    // and the d is one.
    names.Add(Heap(u"m\x00CD"
                   u"d"));
    int32_t index = 1;
    StringList value(StringList::Reference::Bind(index), names, names.Count());
    EXPECT_EQ(value.FormatDisplayText(), "Mid");
    // Replaced after the value was built; the new text shows, so the value keeps no copy of the
    // old one.
    names[1] = Heap(u"Presence");
    EXPECT_EQ(Chars(value.FormatDisplayText()), u"Presence");
    EXPECT_TRUE(value.ParseDisplayText("MID"));
    EXPECT_EQ(index, 2) << "matched ignoring case and accents";
    // Items 0 and 2 now compare equal, and the index moves from 2 to 0.
    names[0] = "mid";
    EXPECT_TRUE(value.ParseDisplayText("Mid"));
    EXPECT_EQ(index, 0) << "of two equal items the first is selected";

    // The null entry shows as an empty text, and a search passes over it to find "C" at index 2.
    const char* const gaps[3] = {"A", nullptr, "C"};
    int32_t slot = 1;
    ArrayList withGap(ArrayList::Reference::Bind(slot), gaps, 3);
    EXPECT_EQ(withGap.FormatDisplayText(), "") << "a missing entry shows nothing";
    EXPECT_TRUE(withGap.ParseDisplayText("c"));
    EXPECT_EQ(slot, 2);
}
