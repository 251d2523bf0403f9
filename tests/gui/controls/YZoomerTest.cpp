/*
 * Checks a zoomer, a scroll bar with up to three buttons that shows a view (viewStart, viewSize)
 * of a range. The tests change the view through its methods, the bar, clicks or an XML
 * description, then compare the view with the bar's integer position and page, the buttons'
 * enabled state, the linked values and the number of notifications. Most zoomers come from the
 * fixture's Zoomer and live in its window. Where messages are involved, Settle has to run before
 * the results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/controls/YButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YZoomer.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ViewTestSupport.h"

namespace
{

// Bit 0 asks for the zoom-in button, the two bits of 6 for zoom-out and the whole range.
constexpr uint8_t AllButtons = 7;
// The bar's maximum, 0x3FFFFFFF, as a double: the whole range always spans this many scroll units,
// whatever its own width.
constexpr double Units = 1073741823.0;

// Members are destroyed in reverse order, so the zoomers go before the window that is their
// parent, and the window before the style it uses. Keep the declarations in this order.
class YZoomerTest : public LiveTest
{
protected:
    YZoomerTest() : window(&viewStyle, YSize{300, 60}) {}

    // Makes a zoomer in the shared window. The reference stays good while the vector grows, since
    // the vector holds pointers, but ends with pop_back.
    YZoomer& Zoomer(double minimum, double maximum, double minimumSize,
                    uint8_t buttons = AllButtons)
    {
        zoomers.push_back(std::make_unique<YZoomer>(&window, YString::FromLiteral("zoomer"), 1,
                                                    minimum, maximum, buttons, minimumSize));
        return *zoomers.back();
    }

    ViewStyle viewStyle;
    LiveWindow window;
    std::vector<std::unique_ptr<YZoomer>> zoomers;
};

// Zoom steps about the centre stop at the smallest view and come back from it; the
// buttons say which steps are left.
TEST_F(YZoomerTest, ZoomStepsStopAtTheSmallestView)
{
    YZoomer& zoomer = Zoomer(0.0, 1.0, 0.1);
    ASSERT_NE(zoomer.zoomInButton, nullptr);
    EXPECT_TRUE(zoomer.zoomInButton->IsEnabled());
    // The view starts as the whole range, so there is nothing to zoom out to or to restore.
    EXPECT_FALSE(zoomer.zoomOutButton->IsEnabled());
    EXPECT_FALSE(zoomer.zoomDefaultButton->IsEnabled());
    EXPECT_EQ(zoomer.scrollBar->GetPageSize(), 0x3FFFFFFF);
    EXPECT_TRUE(zoomer.scrollBar->IsEnabled());
    // Each step multiplies the size by 0.8. Ten steps give about 0.107, still above the smallest
    // size of 0.1; the eleventh would give 0.086 and is held at 0.1.
    for (int32_t i = 0; i < 10; ++i)
        zoomer.ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer.viewSize, std::pow(0.8, 10));
    EXPECT_DOUBLE_EQ(zoomer.viewStart + zoomer.viewSize * 0.5, 0.5);
    EXPECT_TRUE(zoomer.zoomInButton->IsEnabled());
    EXPECT_TRUE(zoomer.zoomOutButton->IsEnabled());
    zoomer.ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer.viewSize, 0.1);
    EXPECT_FALSE(zoomer.zoomInButton->IsEnabled());
    zoomer.ZoomOut(false);
    // Zooming out divides by 0.8, and it starts from the held size: 0.1 / 0.8 = 0.125.
    EXPECT_DOUBLE_EQ(zoomer.viewSize, 0.125);
    EXPECT_TRUE(zoomer.zoomInButton->IsEnabled());
    zoomer.ZoomDefault();
    EXPECT_EQ(zoomer.viewStart, 0.0);
    EXPECT_EQ(zoomer.viewSize, 1.0);
    EXPECT_FALSE(zoomer.zoomDefaultButton->IsEnabled());
}

// Each operation from one view, with the view and the scroll bar it leaves.
TEST_F(YZoomerTest, OperationsKeepTheViewInsideTheRange)
{
    const struct
    {
        const char* name;
        double minimum, maximum, minimumSize;
        std::function<void(YZoomer&)> change;
        double start, size;
        // The position truncates while the page rounds. A view from 12 for 2 in 10 to 20 has both
        // at 0.2 x 1073741823 = 214748364.6, hence 214748364 and 214748365.
        int32_t position, page;
    } cases[] = {
        {"range 10 to 20, from 12 for 2", 10, 20, 0.1,
         [](YZoomer& z) { z.SetAll(10, 20, 12, 2, false); }, 12, 2, 214748364, 214748365},
        {"a start beyond the range ends the view at the maximum", 0, 1, 0.1,
         [](YZoomer& z) { z.SetAll(0, 1, 0.9, 0.5, false); }, 0.5, 0.5, 536870911, 536870912},
        {"zoom in at the view's start keeps the start", 0, 1, 0.01,
         [](YZoomer& z)
         {
             z.SetAll(0, 1, 0.2, 0.5, false);
             // The size goes from 0.5 to 0.4, and the point at the left edge stays at the left
             // edge.
             z.ZoomInAt(0.2, false);
         },
         0.2, 0.4, int32_t(0.2 * Units), int32_t(std::lround(0.4 * Units))},
        {"zoom in at the view's end keeps the end", 0, 1, 0.01,
         [](YZoomer& z)
         {
             z.SetAll(0, 1, 0.2, 0.5, false);
             // Here the point is the right edge, 0.2 + 0.5 = 0.7, so the new start is 0.7 - 0.4 =
             // 0.3.
             z.ZoomInAt(0.7, false);
         },
         0.3, 0.4, int32_t(0.3 * Units), int32_t(std::lround(0.4 * Units))},
        {"zoom out at a point", 0, 1, 0.01,
         [](YZoomer& z)
         {
             z.SetAll(0, 1, 0.2, 0.4, false);
             // The size grows to 0.4 / 0.8 = 0.5. The point 0.6 is the view's end and stays there,
             // so the start moves to 0.1.
             z.ZoomOutAt(0.6, false);
         },
         0.1, 0.5, int32_t(0.1 * Units), int32_t(std::lround(0.5 * Units))},
        {"a ratio of the range about the centre", 0, 10, 0.01,
         [](YZoomer& z)
         {
             z.SetAll(0, 10, 4, 2, false);
             // The ratio is of the range, not of the view: 0.4 x 10 = 4, about the old centre 5,
             // starts at 3.
             z.SetZoom(0.4, false);
         },
         3, 4, int32_t(0.3 * Units), int32_t(std::lround(0.4 * Units))},
        {"a range of zero width keeps the smallest view", 5, 5, 0.25, [](YZoomer&) {}, 5, 0.25, 0,
         int32_t(std::lround(0.25 * Units))},
        // A reversed range holds nothing: the view stays at its minimum, with a real page.
        {"a reversed range", 0, 1, 0.1, [](YZoomer& z) { z.SetAll(20, 10, 15, 3, false); }, 20, 0.1,
         0, int32_t(std::lround(0.1 * Units))},
        {"the view size alone", 0, 1, 0.1, [](YZoomer& z) { z.SetViewSize(0.25, false); }, 0, 0.25,
         0, int32_t(std::lround(0.25 * Units))},
        {"the view start alone", 0, 1, 0.1,
         [](YZoomer& z)
         {
             // The size has to shrink first: a view of the whole range leaves no room for a start
             // at 0.5.
             z.SetViewSize(0.25, false);
             z.SetViewStart(0.5, false);
         },
         0.5, 0.25, int32_t(0.5 * Units), int32_t(std::lround(0.25 * Units))},
    };
    for (const auto& c : cases)
    {
        YZoomer& zoomer = Zoomer(c.minimum, c.maximum, c.minimumSize);
        c.change(zoomer);
        // Starts and sizes come from sums such as 0.7 - 0.4 that are not exact in binary, so they
        // get a tolerance. The bar's values are integers and must match exactly.
        EXPECT_NEAR(zoomer.viewStart, c.start, 1e-12) << c.name;
        EXPECT_NEAR(zoomer.viewSize, c.size, 1e-12) << c.name;
        EXPECT_EQ(zoomer.scrollBar->GetScrollPosition(), c.position) << c.name;
        EXPECT_EQ(zoomer.scrollBar->GetPageSize(), c.page) << c.name;
        EXPECT_EQ(zoomer.scrollBar->GetMinimum(), 0) << c.name;
        EXPECT_EQ(zoomer.scrollBar->GetMaximum(), 0x3FFFFFFF) << c.name;
        // A reversed range counts as empty, and an empty one is scaled by 1 instead of being
        // divided by. That is why a smallest view of 0.25 in the range 5 to 5 has a page of a
        // quarter of the units.
        const double range = std::max(zoomer.rangeMaximum - zoomer.rangeMinimum, 0.0);
        const double scale = range < 1e-50 ? 1.0 : 1.0 / range;
        // One step of the bar is 15% of the view: for a view of 2 in a range of 10, 0.15 x 0.2 of
        // the units, cut to 32212254.
        EXPECT_EQ(zoomer.scrollBar->step, int32_t(0.15 * zoomer.viewSize * scale * Units))
            << c.name;
        // Destroys this case's zoomer, so the reference above must not be used after this line.
        zoomers.pop_back();
    }
}

// A view may not shrink below one scroll unit: with no smallest size of its own, zooming
// in for long still leaves a view that zooming out widens.
TEST_F(YZoomerTest, TheSmallestViewIsAtLeastOneScrollUnit)
{
    YZoomer& zoomer = Zoomer(0.0, 4.0, 0.0);
    // Without a floor, 0.8 to the power 4000 is below the smallest double and the size would
    // become 0, which no division by 0.8 could widen again.
    for (int32_t i = 0; i < 4000; ++i)
        zoomer.ZoomIn(false);
    // The bound is the range over 2^30, a hair under one scroll unit (the range over 2^30 - 1),
    // which leaves room for rounding.
    EXPECT_GE(zoomer.viewSize, 4.0 * std::ldexp(1.0, -30));
    EXPECT_FALSE(zoomer.zoomInButton->IsEnabled());
    EXPECT_EQ(zoomer.scrollBar->GetPageSize(), 1);
    const double smallest = zoomer.viewSize;
    zoomer.ZoomOut(false);
    EXPECT_GT(zoomer.viewSize, smallest);
    EXPECT_TRUE(zoomer.zoomInButton->IsEnabled());
}

// What a zoomer tells: notifications only for changes asked to notify, the linked
// values after every update, the scroll bar's moves as view starts.
TEST_F(YZoomerTest, ChangesReachTheListenersAndTheLinkedValues)
{
    YZoomer& zoomer = Zoomer(0.0, 8.0, 0.1);
    // Values outside the range 0 to 8, so the first update is sure to show.
    double start = -1;
    double end = -1;
    zoomer.linkedStart = &start;
    zoomer.linkedEnd = &end;
    ChangeCounter changes(zoomer);
    // Not asked to notify: the linked values still follow, but the count stays 0.
    zoomer.SetAll(0, 8, 2, 2, false);
    Settle();
    EXPECT_EQ(start, 2.0);
    EXPECT_EQ(end, 4.0);
    EXPECT_EQ(changes.count, 0);
    // Asked to notify, but the start is already 2, and an unchanged view tells nobody.
    zoomer.SetViewStart(2.0, true);
    Settle();
    EXPECT_EQ(changes.count, 0);
    // Moving the start keeps the size of 2, so the linked end goes to 5.
    zoomer.SetViewStart(3.0, true);
    Settle();
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(end, 5.0);

    // The user moves the bar to a quarter of its units.
    zoomer.scrollBar->SetPosition(0x10000000, true);
    Settle();
    // A bar unit is the inverse of the units per range the view is shown in.
    EXPECT_DOUBLE_EQ(zoomer.viewStart, 8.0 * 0x10000000 / Units);
    EXPECT_EQ(start, zoomer.viewStart);
    // A move of the bar is notified like a change through the methods.
    EXPECT_EQ(changes.count, 2);

    // The buttons' clicks.
    const struct
    {
        YButton* button;
        double size;
    } clicks[] = {
        {zoomer.zoomInButton, 1.6},
        {zoomer.zoomOutButton, 2.0},
        {zoomer.zoomDefaultButton, 8.0},
    };
    // Each click goes on from the view the last one left: 2 x 0.8 = 1.6, then 1.6 / 0.8 = 2, then
    // the whole range of 8. The order of the rows matters.
    for (const auto& c : clicks)
    {
        c.button->Click();
        Settle();
        EXPECT_DOUBLE_EQ(zoomer.viewSize, c.size) << Ascii(c.button->GetName());
    }
    // The two changes before and one for each of the three clicks.
    EXPECT_EQ(changes.count, 5);
}

TEST_F(YZoomerTest, TheButtonsAreMadeAsAskedAndLieBesideTheBar)
{
    const struct
    {
        uint8_t buttons;
        bool in, out, whole;
    } cases[] = {
        {0, false, false, false},
        {1, true, false, false},
        {6, false, true, true},
        {7, true, true, true},
    };
    for (const auto& c : cases)
    {
        YZoomer& zoomer = Zoomer(0, 1, 0.1, c.buttons);
        EXPECT_EQ(zoomer.zoomInButton != nullptr, c.in);
        EXPECT_EQ(zoomer.zoomOutButton != nullptr, c.out);
        EXPECT_EQ(zoomer.zoomDefaultButton != nullptr, c.whole);
        // The bar is the client control even when there are no buttons beside it.
        EXPECT_EQ(zoomer.GetClientControl(), zoomer.scrollBar);
        for (YButton* button :
             {zoomer.zoomInButton, zoomer.zoomOutButton, zoomer.zoomDefaultButton})
        {
            // A button that was not asked for is a null pointer, as checked above.
            if (button == nullptr)
                continue;
            EXPECT_EQ(button->GetControlType(), YControlTypeNoBackground);
            EXPECT_FALSE(button->Flags().TabStop());
            EXPECT_TRUE(button->Flags().UseParentHelp());
        }
        zoomers.pop_back();
    }
}

// On screen the buttons line up after the bar, the first made outermost: to the right of
// a horizontal bar, below a vertical one.
TEST_F(YZoomerTest, TheButtonsAreDockedAfterTheBar)
{
    auto horizontal = std::make_unique<YZoomer>(&window, YString::FromLiteral("horizontal"), 1, 0.0,
                                                1.0, AllButtons, 0.1);
    // The argument after the name sets the direction: 1 lies across, 2 stands upright.
    auto vertical = std::make_unique<YZoomer>(&window, YString::FromLiteral("vertical"), 2, 0.0,
                                              1.0, AllButtons, 0.1);
    PlaceFixed(*horizontal, YPoint{10, 5}, YSize{200, 20});
    PlaceFixed(*vertical, YPoint{250, 0}, YSize{16, 150});
    // The fixture's window is only 60 high; the vertical zoomer needs 150.
    window.testSize = YSize{300, 160};
    window.Open(YPoint{100, 100});
    Settle();
    for (YZoomer* zoomer : {horizontal.get(), vertical.get()})
    {
        const bool across = zoomer == horizontal.get();
        // Places and lengths are measured along the bar's own direction, so one set of checks
        // serves both zoomers.
        const auto start = [&](YControl* c)
        { return across ? c->GetOrigin().x : c->GetOrigin().y; };
        const auto end = [&](YControl* c)
        { return start(c) + (across ? c->GetCurrentSize().width : c->GetCurrentSize().height); };
        EXPECT_GT(end(zoomer->scrollBar), start(zoomer->scrollBar));
        EXPECT_LE(end(zoomer->scrollBar), start(zoomer->zoomInButton));
        EXPECT_LE(end(zoomer->zoomInButton), start(zoomer->zoomOutButton));
        EXPECT_LE(end(zoomer->zoomOutButton), start(zoomer->zoomDefaultButton));
        // The last button must still end inside the 200 or 150 pixels the zoomer was given.
        EXPECT_LE(end(zoomer->zoomDefaultButton), start(zoomer) + (across ? 200 : 150));
    }
}

// Clicks on the buttons as a user makes them: zoom in twice, out once, then the whole
// range, each notified.
TEST_F(YZoomerTest, ClickedButtonsZoom)
{
    auto zoomer = std::make_unique<YZoomer>(&window, YString::FromLiteral("zoomer"), 1, 0.0, 1.0,
                                            AllButtons, 0.1);
    PlaceFixed(*zoomer, YPoint{10, 5}, YSize{200, 20});
    window.Open(YPoint{100, 100});
    Settle();
    ChangeCounter changes(*zoomer);
    // Presses and releases the mouse over the button's middle. The 100 added to each coordinate is
    // where the window was opened, so the two must change together.
    const auto click = [&](YButton* button)
    {
        const YPoint origin = button->GetOrigin();
        const YSize size = button->GetCurrentSize();
        backend->MouseMove(
            YPoint{100 + origin.x + size.width / 2, 100 + origin.y + size.height / 2});
        backend->ButtonDown(ywin::Button::Left);
        Settle();
        backend->ButtonUp(ywin::Button::Left);
        Settle();
        // Lets time pass so that the next press does not make a double click with this one; the
        // first two cases click the same button.
        backend->Advance(1000);
    };
    const struct
    {
        YButton* button;
        double size;
    } cases[] = {
        {zoomer->zoomInButton, 0.8},
        {zoomer->zoomInButton, 0.64},
        {zoomer->zoomOutButton, 0.8},
        {zoomer->zoomDefaultButton, 1.0},
    };
    int32_t clicks = 0;
    for (const auto& c : cases)
    {
        click(c.button);
        ++clicks;
        EXPECT_DOUBLE_EQ(zoomer->viewSize, c.size) << Ascii(c.button->GetName());
        // Every step here zooms about the centre, and the whole range has the same one.
        EXPECT_DOUBLE_EQ(zoomer->viewStart + zoomer->viewSize / 2, 0.5);
        EXPECT_EQ(changes.count, clicks);
    }
    EXPECT_FALSE(zoomer->zoomDefaultButton->IsEnabled());
}

// An empty description gives a vertical zoomer over 0 to 1 showing all of it. In the second case
// pagesize and position become the view's size and start; in the third, minpagesize raises the
// asked size of 0.01 to 0.5.
TEST_F(YZoomerTest, DescriptionsGiveTheRangeAndTheViewAndMakeEveryChild)
{
    using Attributes = std::vector<std::pair<const char*, const char*>>;
    const struct
    {
        Attributes attributes;
        bool horizontal;
        double minimum, maximum, start, size;
    } cases[] = {
        {{}, false, 0, 1, 0, 1},
        {{{"vertical", "0"}, {"mmin", "-4"}, {"mmax", "4"}, {"pagesize", "2"}, {"position", "1"}},
         true,
         -4,
         4,
         1,
         2},
        {{{"minpagesize", "0.5"}, {"pagesize", "0.01"}}, false, 0, 1, 0, 0.5},
    };
    for (const auto& c : cases)
    {
        YXMLItem element(YString::FromLiteral("zoomer"));
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        YZoomer zoomer(&window, YString::FromLiteral("zoomer"));
        // This constructor makes no children; the bar and all three buttons appear only when the
        // description is loaded.
        EXPECT_EQ(zoomer.scrollBar, nullptr);
        zoomer.LoadFromXml(element);
        ASSERT_NE(zoomer.scrollBar, nullptr);
        EXPECT_EQ(zoomer.scrollBar->IsHorizontal(), c.horizontal);
        EXPECT_NE(zoomer.zoomInButton, nullptr);
        EXPECT_NE(zoomer.zoomOutButton, nullptr);
        EXPECT_NE(zoomer.zoomDefaultButton, nullptr);
        EXPECT_EQ(zoomer.rangeMinimum, c.minimum);
        EXPECT_EQ(zoomer.rangeMaximum, c.maximum);
        EXPECT_EQ(zoomer.viewStart, c.start);
        EXPECT_EQ(zoomer.viewSize, c.size);
    }
}

} // namespace
