/*
 * Sets ranges and values on a progress bar and checks the fraction, the percentage text, the
 * painted text and the area left to repaint. The fixture supplies an unopened window with one bar,
 * and the tests that paint or read update areas open it first. Table rows share that bar, so each
 * sets the values it depends on; descriptions are loaded into a fresh bar instead, where the
 * defaults still show.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gui/controls/YProgressBar.h"
#include "services/YXMLItem.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/controls/ContentTestSupport.h"
#include "tests/gui/controls/ViewTestSupport.h"

namespace
{

constexpr double Infinity = std::numeric_limits<double>::infinity();

class YProgressBarTest : public LiveTest
{
protected:
    // At 201 pixels wide the last column is 200, so a fraction f fills to column trunc(200 * f)
    // and one percent covers two columns.
    YProgressBarTest() : window(&style, YSize{300, 60}), bar(&window, YString::FromLiteral("bar"))
    {
        PlaceFixed(bar, YPoint{10, 10}, YSize{201, 20});
    }

    // Declared before the bar, which is constructed with its address and is destroyed first.
    LiveWindow window;
    YProgressBar bar;
};

// The fraction is not limited and the percentage rounds halves up; what no integer holds
// shows the ends of the 32-bit range, and what is not a number shows 0%.
TEST_F(YProgressBarTest, ThePercentageOfTheValue)
{
    // 1 of 8 is 12.5%, shown as 13%; 4.99 of 1000 is 0.499% and shows 0%, while 5 is 0.5% and
    // shows 1%. An empty range counts as full whatever the value. 3e7 of 1 is 3e9 percent, above
    // 2147483647.
    const struct
    {
        double minimum, maximum, value;
        double fraction;
        const char* text;
    } cases[] = {
        {0, 8, 1, 0.125, "13%"},
        {0, 200, 250, 1.25, "125%"},
        {0, 200, -10, -0.05, "-5%"},
        {0, 10, 15, 1.5, "150%"},
        {0, 0, 7, 1.0, "100%"},
        {5, 5, -1e300, 1.0, "100%"},
        {0, 1000, 4.99, 0.00499, "0%"},
        {0, 1000, 5, 0.005, "1%"},
        {0, 1e-300, 1e300, Infinity, "2147483647%"},
        {0, 1e-300, -1e300, -Infinity, "-2147483648%"},
        {0, 1, 3e7, 3e7, "2147483647%"},
        {0, Infinity, Infinity, std::nan(""), "0%"},
    };
    for (const auto& c : cases)
    {
        bar.minimum = c.minimum;
        bar.maximum = c.maximum;
        bar.SetValue(c.value);
        const std::string name = std::to_string(c.minimum) + " .. " + std::to_string(c.maximum) +
                                 " at " + std::to_string(c.value);
        // A NaN equals nothing, itself included, so it needs its own check.
        if (std::isnan(c.fraction))
            EXPECT_TRUE(std::isnan(bar.GetFraction())) << name;
        else
            EXPECT_DOUBLE_EQ(bar.GetFraction(), c.fraction) << name;
        EXPECT_EQ(Ascii(bar.GetPercentText()), c.text) << name;
    }
}

TEST_F(YProgressBarTest, DescriptionsGiveTheRangeAndTheValue)
{
    using Attributes = std::vector<std::pair<const char*, const char*>>;
    // A missing mmax leaves 100, but the unreadable "lots" gives 0, and 250 stays as the value
    // although it lies above that maximum.
    const struct
    {
        Attributes attributes;
        double minimum, maximum, value;
    } cases[] = {
        {{}, 0, 100, 0},
        {{{"mmin", "-2.5"}, {"mmax", "7.25"}, {"value", "3"}}, -2.5, 7.25, 3},
        {{{"mmax", "lots"}, {"value", "250"}}, 0, 0, 250},
    };
    for (const auto& c : cases)
    {
        YXMLItem element(YString::FromLiteral("progressbar"));
        for (const auto& [name, value] : c.attributes)
            element.SetAttribute(YString::FromAnsi(name), YString::FromAnsi(value));
        YProgressBar loaded(&window, YString::FromLiteral("loaded"));
        loaded.LoadFromXml(element);
        EXPECT_EQ(loaded.minimum, c.minimum);
        EXPECT_EQ(loaded.maximum, c.maximum);
        EXPECT_EQ(loaded.GetValue(), c.value);
    }
    EXPECT_EQ(bar.GetResizeFlags(), 1);
}

// The bar writes its percentage on one line, centred in its client rectangle.
TEST_F(YProgressBarTest, ThePercentageIsWrittenOverTheBar)
{
    window.Open(YPoint{100, 100});
    Settle();
    // On the default range of 0 to 100 the value is the percentage; -7.5 rounds up to -7.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{42.4, "42%"}, {-7.5, "-7%"}, {250, "250%"}};
    for (const auto& c : cases)
    {
        bar.SetValue(c.value);
        ContentDrawer drawer;
        drawer.clip = YRectangle{0, 0, 1000, 1000};
        bar.Paint(drawer);
        ASSERT_EQ(drawer.texts.size(), 1u) << c.text;
        EXPECT_EQ(drawer.texts[0].text, c.text);
        // Drawn inside the client rectangle, as far from both of its sides.
        const YRectangle client = bar.GetClientRect();
        const YRectangle& drawn = drawer.texts[0].rectangle;
        EXPECT_EQ(drawn.left - client.left, client.right - drawn.right) << c.text;
        EXPECT_EQ(drawn.top - client.top, client.bottom - drawn.bottom) << c.text;
        EXPECT_GE(drawn.left, client.left) << c.text;
        EXPECT_GE(drawn.top, client.top) << c.text;
    }
}

// A new value whose percentage stays repaints the strip between the two fill positions;
// one that changes the percentage repaints the whole bar.
TEST_F(YProgressBarTest, ANewValueRepaintsWhatChanged)
{
    window.Open(YPoint{100, 100});
    Settle();
    const YPoint origin = bar.GetOrigin();
    // Rectangles are relative to the bar and include their last row and column: 20 pixels of
    // height end at 19. From 10.0 to 10.4 the fill goes from column 20 to trunc(20.8) = 20, a
    // strip of that single column.
    const struct
    {
        double from, to;
        ywin::Rect repainted;
    } cases[] = {
        // Both show 33%: columns trunc(200 * 0.333) and trunc(200 * 0.334).
        {33.3, 33.4, {66, 0, 66, 19}},
        {33.4, 33.0, {66, 0, 66, 19}},
        {10.0, 10.4, {20, 0, 20, 19}},
        {10.0, 10.49, {20, 0, 20, 19}},
        {20.0, 20.3, {40, 0, 40, 19}},
        // 33% to 34%.
        {33.4, 33.6, {0, 0, 200, 19}},
        {-10.0, 110.0, {0, 0, 200, 19}},
    };
    for (const auto& c : cases)
    {
        bar.SetValue(c.from);
        Settle();
        ywin::Rect area;
        // An area still pending from the earlier value would merge with the new one and spoil the
        // comparison.
        ASSERT_FALSE(Platform().GetUpdateRect(window.Handle(), area));
        bar.SetValue(c.to);
        ASSERT_TRUE(Platform().GetUpdateRect(window.Handle(), area)) << c.from << " to " << c.to;
        EXPECT_EQ(area.left, origin.x + c.repainted.left) << c.from << " to " << c.to;
        EXPECT_EQ(area.top, origin.y + c.repainted.top) << c.from << " to " << c.to;
        EXPECT_EQ(area.right, origin.x + c.repainted.right) << c.from << " to " << c.to;
        EXPECT_EQ(area.bottom, origin.y + c.repainted.bottom) << c.from << " to " << c.to;
        Settle();
    }
    // The same value again repaints nothing.
    bar.SetValue(110.0);
    ywin::Rect area;
    EXPECT_FALSE(Platform().GetUpdateRect(window.Handle(), area));
}

} // namespace
