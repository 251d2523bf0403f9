#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/YEventTarget.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YZoomer.h"
#include "platform/YWinConstants.h"
#include "tests/gui/state/StateTestSupport.h"
#include "values/YValueList.h"
#include "values/YValueNumber.h"

namespace
{

// Counts the change notifications of the controls it watches.
struct ChangeCounter : YEventTarget
{
    void Changed(const YOnNotifyParams&) { ++count; }
    int32_t count = 0;
};

// The process's numbers read with a decimal comma for a scope, as some hosts set them; false
// when the machine has no such locale.
class CommaLocale
{
public:
    CommaLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        {
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
            {
                active = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    bool active = false;

private:
    std::string m_saved;
};

// The scroll bar reads its page, position, maximum and minimum and gives them to SetRange:
// the position held so that the page fits, a page as long as the range disables the bar.
TEST_F(StateTest, AScrollBarRestoresItsRangeHeldBySetRange)
{
    LiveWindow window(&style, YSize{300, 200});
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> stored;
        int32_t minimum, maximum, position, page;
        bool enabled;
    };
    const Case cases[] = {
        {"a position past the last page",
         {"mmin", "0", "mmax", "99", "pos", "95", "pagesize", "10"},
         0,
         99,
         90,
         10,
         true},
        {"a page as long as the range",
         {"mmin", "0", "mmax", "99", "pos", "0", "pagesize", "100"},
         0,
         99,
         0,
         100,
         false},
        {"nothing stored", {}, 5, 50, 20, 10, true},
        {"text for numbers",
         {"mmin", "x", "mmax", "12y", "pos", "-3", "pagesize", "4"},
         0,
         12,
         0,
         4,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        YScrollBar bar(&window, "bar", 2, 5, 50, 20, 10, 1);
        ChangeCounter changes;
        bar.onChange.AddHandler(&changes, &ChangeCounter::Changed);
        YXMLItem element("bar");
        SetAttributes(element, c.stored);
        bar.RestoreState(element);
        EXPECT_EQ(bar.GetMinimum(), c.minimum);
        EXPECT_EQ(bar.GetMaximum(), c.maximum);
        EXPECT_EQ(bar.GetScrollPosition(), c.position);
        EXPECT_EQ(bar.GetPageSize(), c.page);
        EXPECT_EQ(bar.IsEnabled(), c.enabled);
        YEventProcessor::GetGlobal().ProcessPendingEvents();
        EXPECT_EQ(changes.count, 0);
        YXMLItem stored("bar");
        EXPECT_TRUE(bar.StoreState(stored));
        EXPECT_EQ(AttributesOf(stored),
                  "mmax=" + std::to_string(c.maximum) + " mmin=" + std::to_string(c.minimum) +
                      " pagesize=" + std::to_string(c.page) + " pos=" + std::to_string(c.position));
    }
}

// Zoomers and splitters keep numbers with twelve digits and read them in any process
// locale; an absent number reads as the current one with six decimals, a splitter track of
// no size keeps its size, and only the tracks there are now are read.
TEST_F(StateTest, ZoomersAndSplittersKeepTheirNumbersInEveryLocale)
{
    LiveWindow window(&style, YSize{300, 200});
    for (const bool comma : {false, true})
    {
        SCOPED_TRACE(comma ? "comma locale" : "C locale");
        std::optional<CommaLocale> locale;
        if (comma && !locale.emplace().active)
            GTEST_SKIP() << "no locale with a decimal comma on this machine";

        YZoomer zoomer(&window, "zoomer", 1, 0.0, 10.0, YZoomer::ZoomInButton, 0.01);
        zoomer.SetAll(0.0, 10.0, 1.1234567891, 2.5, false);
        YXMLItem stored("zoomer");
        EXPECT_TRUE(zoomer.StoreState(stored));
        EXPECT_EQ(AttributesOf(stored), "mmax=10 mmin=0 pagesize=2.5 pos=1.1234567891");
        zoomer.SetAll(0.0, 10.0, 4.0, 1.0, false);
        zoomer.RestoreState(stored);
        EXPECT_DOUBLE_EQ(zoomer.viewStart, 1.1234567891);
        EXPECT_DOUBLE_EQ(zoomer.viewSize, 2.5);
        YXMLItem empty("zoomer");
        zoomer.RestoreState(empty);
        EXPECT_DOUBLE_EQ(zoomer.viewStart, 1.123457) << "six decimals";
        YXMLItem odd("zoomer");
        SetAttributes(odd, {"mmin", "0.5", "mmax", "nan", "pos", "inf", "pagesize", "0,25"});
        zoomer.RestoreState(odd);
        EXPECT_TRUE(std::isfinite(zoomer.viewStart) && std::isfinite(zoomer.rangeMaximum));
        EXPECT_EQ(zoomer.rangeMinimum, 0.5);
        // Ends too far apart for their distance to be a number would leave an infinite view:
        // such a range is refused and the zoomer keeps its own.
        zoomer.SetAll(0.0, 10.0, 4.0, 1.0, false);
        YXMLItem wide("zoomer");
        SetAttributes(wide, {"mmin", "-1e308", "mmax", "1e308", "pos", "0", "pagesize", "1"});
        zoomer.RestoreState(wide);
        EXPECT_EQ(zoomer.rangeMinimum, 0.0);
        EXPECT_EQ(zoomer.rangeMaximum, 10.0);
        EXPECT_EQ(zoomer.viewStart, 4.0);
        EXPECT_EQ(zoomer.viewSize, 1.0);

        YSplitter splitter(&window, "split", false);
        splitter.SetDimensions(YSize{1, 3});
        splitter.GetRows()[2].size = 1.0 / 3.0;
        YXMLItem ratios("split");
        EXPECT_TRUE(splitter.StoreState(ratios));
        EXPECT_EQ(AttributesOf(ratios), "columns0=100 row0=100 row1=100 row2=0.333333333333");
        SetAttributes(ratios,
                      {"row0", "0.5", "row1", "0", "row2", "-4", "row5", "7", "columns0", "2.25"});
        splitter.RestoreState(ratios);
        ASSERT_EQ(splitter.GetRows().Count(), 3);
        EXPECT_EQ(splitter.GetRows()[0].size, 0.5);
        EXPECT_EQ(splitter.GetRows()[1].size, 100.0) << "a ratio of 0 keeps the track";
        EXPECT_DOUBLE_EQ(splitter.GetRows()[2].size, 1.0 / 3.0);
        EXPECT_EQ(splitter.GetColumns()[0].size, 2.25);
    }
}

// Check boxes keep their state always; absent or impossible, the default state comes back,
// not the current one. Toggle buttons and radio members keep "switched": a stored "0"
// leaves a radio group alone. Plain buttons keep nothing.
TEST_F(StateTest, CheckBoxesAndButtonsKeepTheirSwitchedState)
{
    LiveWindow window(&style, YSize{300, 200});
    YCheckBox box(&window, "box");
    box.SetThreeState(true);
    YXMLItem defaults("box");
    SetAttributes(defaults, {"default", "1"});
    box.LoadFromXml(defaults);
    struct Case
    {
        const char* stored; // null: absent
        int32_t state;
    };
    for (const Case& c :
         {Case{"2", 2}, Case{nullptr, 1}, Case{"7", 1}, Case{"-1", 1}, Case{"0", 0}, Case{"1x", 1}})
    {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
        box.SetState(c.state == 2 ? 0 : 2);
        YXMLItem element("box");
        if (c.stored != nullptr)
            element.SetAttribute("check", YString::FromAnsi(c.stored));
        box.RestoreState(element);
        EXPECT_EQ(box.GetState(), c.state);
    }

    int32_t group = 0;
    YButton a(&window, "a", -1), b(&window, "b", -1), c(&window, "c", -1);
    a.SetGroup(&group, 0, &b);
    b.SetGroup(&group, 1, &c);
    c.SetGroup(&group, 2, &a);
    YXMLItem on("b");
    on.SetAttribute("switched", "1");
    b.RestoreState(on);
    EXPECT_EQ(group, 1);
    YXMLItem off("b");
    off.SetAttribute("switched", "0");
    b.RestoreState(off);
    c.RestoreState(off);
    EXPECT_EQ(group, 1) << "a stored 0 leaves the group";
    YXMLItem member("c");
    EXPECT_TRUE(c.StoreState(member));
    EXPECT_EQ(AttributesOf(member), "switched=0");

    YButton toggle(&window, "toggle", -1);
    toggle.SetSwitchable(true);
    YXMLItem none("toggle");
    toggle.Switch(true);
    toggle.RestoreState(none);
    EXPECT_TRUE(toggle.IsSwitched()) << "absent: the current state";
    toggle.RestoreState(off);
    EXPECT_FALSE(toggle.IsSwitched());

    YButton plain(&window, "plain", -1);
    YXMLItem nothing("plain");
    EXPECT_FALSE(plain.StoreState(nothing));
    EXPECT_EQ(AttributesOf(nothing), "");
}

// An edit keeps its text; a restore calls the change handlers, also without a text. A
// shorter text than the cursor, the selection and the lines were made for leaves them
// within it, so that keys, a click and a paint afterwards stay inside the text.
TEST_F(StateTest, AnEditTakesItsTextAndKeepsCursorAndSelectionWithinIt)
{
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetAutoSaveState(false);
    YEdit single(&window, "single", "a fairly long line of text");
    YMultiLineEdit multi(&window, "multi", "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight");
    single.SetPositionInParent(YPoint{10, 10});
    single.StoreSize(YSize{200, 24});
    multi.SetPositionInParent(YPoint{10, 40});
    multi.StoreSize(YSize{200, 60});
    single.SetMaxLength(5);
    window.Open(YPoint{100, 100});
    Settle();

    ChangeCounter changes;
    single.onChange.AddHandler(&changes, &ChangeCounter::Changed);
    YXMLItem stored("single");
    EXPECT_TRUE(single.StoreState(stored));
    EXPECT_EQ(AttributesOf(stored), "text=a fai");
    YXMLItem none("single");
    single.RestoreState(none);
    EXPECT_EQ(changes.count, 1) << "called also without a text";
    EXPECT_EQ(Ascii(single.GetText()), "a fai");
    YXMLItem longer("single");
    longer.SetAttribute("text", "abcdefghij");
    single.RestoreState(longer);
    EXPECT_EQ(Ascii(single.GetText()), "abcde") << "cut to the maximum length";

    multi.SetCursorPos(multi.GetText().Length());
    multi.SetSelection(30, 38);
    multi.EnsureCursorVisible();
    YXMLItem shorter("multi");
    shorter.SetAttribute("text", "ab\ncd");
    multi.RestoreState(shorter);
    EXPECT_EQ(Ascii(multi.GetText()), "ab\ncd");
    EXPECT_LE(multi.GetCursorPos(), 5);
    EXPECT_LE(multi.GetSelectionEnd(), 5);
    EXPECT_LE(multi.GetSelectionAnchor(), 5);
    size_t covered = 0;
    for (const auto& line : multi.GetLines())
        covered = std::max(covered, size_t(line.start + line.length));
    EXPECT_LE(covered, 5u) << "the lines were split again";

    multi.SetFocus();
    Settle();
    for (const uint32_t key :
         {uint32_t(ywin::VK_END), uint32_t(ywin::VK_LEFT), uint32_t(ywin::VK_DOWN),
          uint32_t(ywin::VK_BACK), uint32_t(ywin::VK_DELETE)})
    {
        backend->KeyDown(key);
        backend->KeyUp(key);
    }
    backend->Char(u'x');
    backend->MouseMove(YPoint{100 + 10 + 150, 100 + 40 + 50});
    backend->ButtonDown(ywin::Button::Left);
    backend->ButtonUp(ywin::Button::Left);
    Settle();
    YBitmap shown;
    Shot(window, shown);
    EXPECT_LE(multi.GetCursorPos(), multi.GetText().Length());
    EXPECT_NE(Ascii(multi.GetText()).find('x'), std::string::npos) << "the typing reached it";
}

// A value control keeps its value under the value's key and its maximum value in
// "MaxValue", which a restore adds when it is missing; absent, each takes its default. The
// restore shows the values and calls the change handlers at once, also without a value.
TEST_F(StateTest, AValueControlKeepsItsValuesAndShowsThemAgain)
{
    using IntValue = YValueNumber<int, int, 1, 0>;
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetAutoSaveState(false);
    int low = 20, high = 30, single = 5;
    IntValue lowValue(IntValue::Reference::Bind(low), 0, 100);
    IntValue highValue(IntValue::Reference::Bind(high), 0, 100);
    IntValue singleValue(IntValue::Reference::Bind(single), 0, 100);
    lowValue.SetDefaultValue(1);
    highValue.SetDefaultValue(90);
    YTracker range(&window, "range", &lowValue, false, &highValue, false);
    YTracker tracker(&window, "tracker", &singleValue);
    YTracker empty(&window, "empty");
    ChangeCounter changes;
    for (YControl* control : {static_cast<YControl*>(&range), static_cast<YControl*>(&tracker),
                              static_cast<YControl*>(&empty)})
        control->onChange.AddHandler(&changes, &ChangeCounter::Changed);

    YXMLItem stored("range");
    EXPECT_TRUE(range.StoreState(stored));
    EXPECT_EQ(AttributesOf(stored), "value=20");
    ASSERT_NE(stored.FindSubItem("MaxValue"), nullptr);
    EXPECT_EQ(AttributesOf(*stored.FindSubItem("MaxValue")), "value=30");

    struct Case
    {
        const char* value;    // null: absent
        const char* maxValue; // null: no "MaxValue"
        int low, high;
        const char* shown;
    };
    for (const Case& c :
         {Case{"40", "70", 40, 70, "40 .. 70"}, Case{"45", nullptr, 45, 90, "45 .. 90"},
          Case{nullptr, "50", 1, 50, "1 .. 50"}, Case{"80", "10", 10, 80, "10 .. 80"}})
    {
        SCOPED_TRACE(c.shown);
        YXMLItem element("range");
        if (c.value != nullptr)
            element.SetAttribute("value", YString::FromAnsi(c.value));
        if (c.maxValue != nullptr)
            element.GetOrAddSubItem("MaxValue")
                ->SetAttribute("value", YString::FromAnsi(c.maxValue));
        changes.count = 0;
        range.RestoreState(element);
        EXPECT_EQ(changes.count, 1) << "the handlers are called at once";
        EXPECT_NE(element.FindSubItem("MaxValue"), nullptr);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(Ascii(range.GetContent().Get()->GetText(range.GetContent())), c.shown);
    }

    YXMLItem level("tracker");
    level.SetAttribute("value", "77");
    tracker.RestoreState(level);
    EXPECT_EQ(single, 77);
    EXPECT_EQ(level.FindSubItem("MaxValue"), nullptr) << "a single value adds no MaxValue";
    YXMLItem again("tracker");
    EXPECT_TRUE(tracker.StoreState(again));
    EXPECT_EQ(AttributesOf(again), "value=77");

    YXMLItem nothing("empty");
    EXPECT_FALSE(empty.StoreState(nothing)) << "no value, nothing stored";
    EXPECT_EQ(AttributesOf(nothing), "");
    changes.count = 0;
    empty.RestoreState(nothing);
    EXPECT_EQ(changes.count, 1);
}

// A selector keeps its selected item; a restore holds it within the items, sets the value's
// step and sends no notification.
TEST_F(StateTest, ASelectorTakesItsItemWithinTheItems)
{
    using ListValue = YValueList<const char*, const char* const*, int>;
    static const char* const names[] = {"a", "b", "c", "d"};
    LiveWindow window(&style, YSize{300, 200});
    window.Flags().SetAutoSaveState(false);
    int index = 1;
    ListValue value(ListValue::Reference::Bind(index), names, 4);
    YSelector selector(&window, "selector", &value);
    YSelector bare(&window, "bare");
    ChangeCounter changes;
    selector.onChange.AddHandler(&changes, &ChangeCounter::Changed);
    ASSERT_EQ(selector.GetSelected(), 1);

    YXMLItem stored("selector");
    EXPECT_TRUE(selector.StoreState(stored));
    EXPECT_EQ(AttributesOf(stored), "selected=1");
    struct Case
    {
        const char* stored; // null: absent
        int32_t selected;
    };
    for (const Case& c :
         {Case{"9", 3}, Case{"-2", 0}, Case{nullptr, 0}, Case{"2", 2}, Case{"x", 0}})
    {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
        YXMLItem element("selector");
        if (c.stored != nullptr)
            element.SetAttribute("selected", YString::FromAnsi(c.stored));
        selector.RestoreState(element);
        Settle();
        EXPECT_EQ(selector.GetSelected(), c.selected);
        EXPECT_EQ(index, c.selected) << "the value follows";
    }
    EXPECT_EQ(changes.count, 0);

    YXMLItem element("bare");
    element.SetAttribute("selected", "3");
    bare.RestoreState(element);
    EXPECT_EQ(bare.GetSelected(), 0) << "no items";
}

} // namespace
